/*
 * Shows the rows of a server query in a modal table and hands back the picked one as a map of
 * values by lower-case field name. Init reads the query and hangs each row's full set of values on
 * its first cell; OkBtnClick copies the current row's set into Chosen. The two free functions
 * build the query, run the window and fill the caller's map only after a confirmed choice.
 */
#include "client/payments/PlatChooseForm.h"

#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "db/DataSet.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ormel::client::payments {

const forms::TDialogDecl& TPlatChooseFrm::Declaration()
{
    static const forms::TDialogDecl d {.Caption = QStringLiteral("Выбор"),
        .Body = {},
        .OkCaption = QStringLiteral("Выбрать"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 720,
        .MinHeight = 360};
    return d;
}

TPlatChooseFrm::TPlatChooseFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("PlatChooseFrm"));
    BuildForm();
    // BuildForm has to run first, as it makes the body that stands first in the window's layout. A
    // widget holds only one layout, so the built one is deleted before the vertical one is set.
    QWidget* body = layout()->itemAt(0)->widget();
    delete body->layout();
    auto* v = new QVBoxLayout(body);
    DescriptionLabel = new QLabel(body);
    DescriptionLabel->setObjectName(QStringLiteral("DescriptionLabel"));
    DescriptionLabel->setWordWrap(true);
    Grid = new QTableWidget(body);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setVisible(false);
    v->addWidget(DescriptionLabel);
    v->addWidget(Grid, 1);
    // A double click goes through OkBtnClick too, so Chosen is filled before the window closes.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (OkBtnClick())
            accept();
    });
}

// AColumns must name at least one column, since each row's values are kept on the cell of column
// 0. A field the query does not return shows as an empty column.
void TPlatChooseFrm::Init(const QString& ACaption, const QString& ADescription, const QString& ASQL, const QStringList& AColumns)
{
    setWindowTitle(ACaption);
    DescriptionLabel->setText(QStringLiteral("Фильтр: ") + ADescription);
    FFields.clear();
    QStringList captions;
    for (const QString& c : AColumns) {
        // "DogNum:Номер договора" gives the field DogNum and the caption Номер договора.
        FFields << c.section(QLatin1Char(':'), 0, 0);
        captions << c.section(QLatin1Char(':'), 1);
    }
    auto ds = services::CreateTempDataSet(ASQL);
    Grid->setColumnCount(int(FFields.size()));
    Grid->setHorizontalHeaderLabels(captions);
    Grid->setRowCount(0);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int row = Grid->rowCount();
        Grid->insertRow(row);
        for (int c = 0; c < FFields.size(); ++c) {
            db::TField* f = ds->FindField(FFields[c]);
            auto* item = new QTableWidgetItem(f && !f->IsNull() ? f->DisplayText() : QString());
            item->setData(Qt::UserRole, f && !f->IsNull() ? f->AsVariant().AsString() : QString());
            Grid->setItem(row, c, item);
        }
        // the fields not shown go with the first cell
        QVariantMap all;
        for (int i = 0; i < ds->Fields().Count(); ++i) {
            const db::TField* f = ds->Fields()[i];
            // Names go in lower case, so callers look up "id" and not "ID". A null field becomes
            // an invalid QVariant, which reads as 0 or an empty string.
            all.insert(f->FieldName().toLower(), f->IsNull() ? QVariant() : QVariant(f->AsVariant().AsString()));
        }
        Grid->item(row, 0)->setData(Qt::UserRole + 1, all);
    }
    Grid->resizeColumnsToContents();
    // With the first row selected at once, confirming without a click takes that row.
    if (Grid->rowCount() > 0)
        Grid->selectRow(0);
}

int TPlatChooseFrm::RowCount() const
{
    return Grid->rowCount();
}

void TPlatChooseFrm::SelectRow(int ARow)
{
    Grid->selectRow(ARow);
}

bool TPlatChooseFrm::OkBtnClick()
{
    // An empty list has no current row (-1), so the choice is refused and Chosen keeps its value.
    const int row = Grid->currentRow();
    if (row < 0 || !Grid->item(row, 0))
        return false;
    Chosen = Grid->item(row, 0)->data(Qt::UserRole + 1).toMap();
    return true;
}

bool ChooseSearchedContract(
    int AArDogType, const QString& ACaption, const QString& AWhere, const QString& ADescription, QVariantMap& AChosen)
{
    // AWhere goes in last, so arg() does not scan it for placeholders and a LIKE '%77...' inside
    // it stays whole. It is joined with "and" as it stands: a condition with an outer Or must
    // bring its own brackets, as BuildPlatDogSearch's does. The min() subqueries keep a contract
    // with several tenants on one row.
    const QString sql
        = QStringLiteral("select M.ID, M.DogNum, M.DogDat, M.SpArDogType_ID, M.SpKBK_ID, M.SpUNPThreme_ID,\r\n"
                         "  (select min(s.Subj_ID) from ArSubj s where s.Key_ID = M.Main_ID and s.SpSubjType_ID = 1) as ArID,\r\n"
                         "  (select min(u.FullName) from ArSubj s inner join UrFiz u on u.ID = s.Subj_ID\r\n"
                         "    where s.Key_ID = M.Main_ID and s.SpSubjType_ID = 1) as ArName\r\n"
                         "from AllArendaTableView M\r\n"
                         "where M.ID = M.Main_ID and IsNull(M.IsDel, 'N') <> 'Y' and M.SpArDogType_ID = %1 and %2\r\n"
                         "order by M.DogNum")
              .arg(AArDogType)
              .arg(AWhere.isEmpty() ? QStringLiteral("1=1") : AWhere);
    TPlatChooseFrm frm;
    frm.Init(ACaption, ADescription, sql,
        {QStringLiteral("ID:Код"), QStringLiteral("DogNum:Номер договора"), QStringLiteral("DogDat:Дата договора"),
            QStringLiteral("ArName:Арендатор")});
    if (frm.ShowModal() != 1 || frm.Chosen.isEmpty())
        return false;
    AChosen = frm.Chosen;
    return true;
}

bool ChooseSubjectByWhere(const QString& AWhere, const QString& ADescription, QVariantMap& AChosen)
{
    // A blank condition becomes 1=1 and sets no limit. FullName is read as Name, so the chosen map
    // holds it under "name".
    const QString sql = QStringLiteral("select M.ID, M.INN, M.FullName as Name from UrFiz M where %1 order by M.FullName")
                            .arg(AWhere.trimmed().isEmpty() ? QStringLiteral("1=1") : AWhere);
    TPlatChooseFrm frm;
    frm.Init(QStringLiteral("Субъекты"), ADescription.isEmpty() ? QStringLiteral("НЕТ") : ADescription, sql,
        {QStringLiteral("ID:Код"), QStringLiteral("INN:ИНН"), QStringLiteral("Name:Наименование")});
    if (frm.ShowModal() != 1 || frm.Chosen.isEmpty())
        return false;
    AChosen = frm.Chosen;
    return true;
}

} // namespace ormel::client::payments
