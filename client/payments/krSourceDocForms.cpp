#include "client/payments/krSourceDocForms.h"

#include "client/payments/SpreadsheetCells.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/Registers.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/FileUtils.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>

#include <functional>
#include <optional>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TkrSourceDocFrm, &TkrSourceDocFrm::Init);
ORMEL_REGISTER_WINDOW(TkrSourceDocRevisionFrm, &TkrSourceDocRevisionFrm::Init);

namespace {

using namespace forms;

constexpr int kProgrammeKind = 29, kRevisionKind = 31;
const QString kNoDoc = QStringLiteral("Документ-основание обязательно должен быть указан!");

QString LikeLiteral(const QString& AText)
{
    QString t = AText;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return services::SQLQuoted(QLatin1Char('%') + t + QLatin1Char('%'));
}

void FillCombo(QComboBox* ACombo, db::TDataSet* AList)
{
    const int was = ACombo->currentData().toInt();
    ACombo->clear();
    ACombo->addItem(QString(), 0);
    if (AList && AList->Active())
        for (AList->First(); !AList->Eof(); AList->Next())
            ACombo->addItem(TextOf(AList, "Name"), IntOf(AList, "ID"));
    ACombo->setCurrentIndex(std::max(0, ACombo->findData(was)));
}

} // namespace

bool ReadFirstColumn(const QString& AFileName, QStringList& ACells, QString& AError)
{
    ACells.clear();
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        AError = f.errorString();
        return false;
    }
    try {
        for (const QStringList& row : ReadSpreadsheetCells(f.readAll()))
            if (!row.value(0).trimmed().isEmpty())
                ACells << row.value(0).trimmed();
    } catch (const std::exception& e) {
        AError = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

QString krUnrecognisedCondition()
{
    return QStringLiteral("(m.SpGorod_ID is null or\tm.SpStreet_ID is null or RTrim(LTrim(IsNull(m.Dom,''))) = '')");
}

QString krSourceDocWhere(const TkrSourceDocFilter& F, bool ARevision)
{
    QStringList c;
    if (F.Gorod != 0)
        c << QStringLiteral("m.SpGorod_ID = %1").arg(F.Gorod);
    if (F.Street != 0)
        c << QStringLiteral("m.SpStreet_ID = %1").arg(F.Street);
    // a typed text is a literal: its quotes do not end the string
    if (!F.Dom.trimmed().isEmpty())
        c << (F.DomContains ? QStringLiteral("m.Dom like ") + LikeLiteral(F.Dom.trimmed())
                            : QStringLiteral("m.Dom = ") + services::SQLQuoted(F.Dom.trimmed()));
    if (!F.Prim.trimmed().isEmpty())
        c << QStringLiteral("m.Prim like ") + LikeLiteral(F.Prim.trimmed());
    if (ARevision) {
        if (F.Doc != 0)
            c << QStringLiteral("m.krSpSourceDoc_ID = %1").arg(F.Doc);
        if (!F.AdrStr.trimmed().isEmpty())
            c << QStringLiteral("m.AdrStr like ") + LikeLiteral(F.AdrStr.trimmed());
        if (F.Unrecognised)
            c << krUnrecognisedCondition();
    } else {
        if (F.Doc != 0)
            c << (F.DocOut ? QStringLiteral("m.krSpSourceDocOut_ID = %1") : QStringLiteral("m.krSpSourceDocIn_ID = %1"))
                     .arg(F.Doc);
        if (F.ActualToday)
            c << QStringLiteral("current_date between coalesce(m.BegDat, '1900-01-01') and coalesce(m.EndDat, '2079-01-01')");
    }
    return c.isEmpty() ? QStringLiteral("1=0") : c.join(QStringLiteral(" and \r\n"));
}

QString krHouseKey(const QString& ADom)
{
    QString k = ADom;
    k.remove(QRegularExpression(QStringLiteral("\\s")));
    return k.toLower();
}

namespace {

// The list window: its buttons, the filter, the grid with its search line and the count. The two lists
// differ in the filter's rows (the edition's imported address and its unrecognised entries; the
// programme's choice of the document's side and its houses actual today) and the edition's two buttons.
forms::TNode ListLayout(bool ARevision)
{
    using namespace forms;
    using Self = TkrSourceDocFrm;
    std::vector<TNode> bar {
        Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить запись")).WithShortcut("Ctrl+N"),
        Button(ORMEL_MEMBER(AddAsBtn), QStringLiteral("Добавить как")),
        Button(ORMEL_MEMBER(EditBtn), QStringLiteral("Редактировать запись")).WithShortcut("Ctrl+E"),
        Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить запись")),
        Button(ORMEL_MEMBER(FindBtn), QStringLiteral("Поиск")).WithShortcut("Ctrl+F"),
        Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")),
        Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт в MS Excel")),
    };
    if (ARevision) {
        bar.push_back(Button(ORMEL_MEMBER(ImportBtn), QStringLiteral("Импортировать"))
                          .WithHint(QStringLiteral("Загрузить адреса из файла")));
        bar.push_back(Button(ORMEL_MEMBER(FixBtn), QStringLiteral("Зафиксировать"))
                          .WithHint(QStringLiteral("Актуализировать список домов, включенных в программу капитального ремонта")));
    }
    bar.push_back(Stretch());
    // each pair of choices in its own row, apart from the other
    std::vector<TNode> filter {
        Field(ORMEL_MEMBER(GorodCB), "", QStringLiteral("Населенный пункт")),
        Field(ORMEL_MEMBER(StreetCB), "", QStringLiteral("Улица")),
        Row(QStringLiteral("Дом"),
            {
                Custom(ORMEL_MEMBER(DomEdit)),
                Button(ORMEL_MEMBER(DomEqualRB), QStringLiteral("равно")),
                Button(ORMEL_MEMBER(DomContainsRB), QStringLiteral("содержит")),
            }),
    };
    if (ARevision)
        filter.push_back(Field(ORMEL_MEMBER(AdrStrEdit), "", QStringLiteral("Адрес в файле")));
    filter.push_back(Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание")));
    std::vector<TNode> doc {Custom(ORMEL_MEMBER(DocCB)).WithStretch(1)};
    if (!ARevision) {
        doc.push_back(Button(ORMEL_MEMBER(DocInRB), QStringLiteral("включения")));
        doc.push_back(Button(ORMEL_MEMBER(DocOutRB), QStringLiteral("исключения")));
    }
    filter.push_back(Row(QStringLiteral("Документ-основание:"), std::move(doc)));
    filter.push_back(Panel(TLayout::Horizontal,
        {
            ARevision ? Button(ORMEL_MEMBER(UnrecognisedCB), QStringLiteral("Нераспознанный адрес"))
                      : Button(ORMEL_MEMBER(ActualCB), QStringLiteral("Актуальные на сегодня")),
            Stretch(),
            Button(ORMEL_MEMBER(ClearBtn), QStringLiteral("Очистить")),
        })
                         .Tight());
    return Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal, std::move(bar)).Tight(),
            Group(QStringLiteral("Фильтр"), TLayout::Form, std::move(filter)),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Custom(ORMEL_MEMBER(FindEdit)).Hidden(),
            Panel(TLayout::Horizontal, {Stretch(), Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}).Tight(),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
}

const forms::TNode& ListLayoutOf(bool ARevision)
{
    static const forms::TNode programme = ListLayout(false), revision = ListLayout(true);
    return ARevision ? revision : programme;
}

// The edit panel of one entry: the edition's entry has its imported address and one document, the
// programme's its dates and the documents of its inclusion and exclusion.
class TkrSourceDocEditDlg : public QDialog {
public:
    using QDialog::QDialog;
    ui::TOrmelDBTextEdit *AdrStrEdit = nullptr, *DomEdit = nullptr;
    ui::TOrmelDBLookupComboBox *SpGorod_IDEdit = nullptr, *SpStreet_IDEdit = nullptr, *krSpSourceDoc_IDEdit = nullptr,
                               *krSpSourceDocIn_IDEdit = nullptr, *krSpSourceDocOut_IDEdit = nullptr;
    ui::TOrmelDBDateEdit *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    ui::TOrmelDBMemo* PrimEdit = nullptr;
    // the next house of a street list is entered without going back to the list
    QPushButton *SaveAddSameStreetBtn = nullptr, *SaveAddOtherStreetBtn = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

forms::TNode EditLayout(bool ARevision)
{
    using namespace forms;
    using Self = TkrSourceDocEditDlg;
    std::vector<TNode> rows;
    if (ARevision)
        rows.push_back(Field(ORMEL_MEMBER(AdrStrEdit), "AdrStr", QStringLiteral("Адрес в файле")));
    rows.push_back(Field(ORMEL_MEMBER(SpGorod_IDEdit), "SpGorod_ID", QStringLiteral("Населенный пункт")));
    rows.push_back(Field(ORMEL_MEMBER(SpStreet_IDEdit), "SpStreet_ID", QStringLiteral("Улица")));
    rows.push_back(Field(ORMEL_MEMBER(DomEdit), "Dom", QStringLiteral("Дом")));
    if (ARevision) {
        rows.push_back(Field(ORMEL_MEMBER(krSpSourceDoc_IDEdit), "krSpSourceDoc_ID", QStringLiteral("Документ-основание")));
    } else {
        rows.push_back(Field(ORMEL_MEMBER(BegDatEdit), "BegDat", QStringLiteral("Дата включения")));
        rows.push_back(Field(ORMEL_MEMBER(EndDatEdit), "EndDat", QStringLiteral("Дата исключения")));
        rows.push_back(
            Field(ORMEL_MEMBER(krSpSourceDocIn_IDEdit), "krSpSourceDocIn_ID", QStringLiteral("Документ-основание включения")));
        rows.push_back(
            Field(ORMEL_MEMBER(krSpSourceDocOut_IDEdit), "krSpSourceDocOut_ID", QStringLiteral("Документ-основание исключения")));
    }
    rows.push_back(Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")));
    rows.push_back(Button(ORMEL_MEMBER(SaveAddSameStreetBtn), QStringLiteral("Сохранить и добавить дом на этой улице")));
    rows.push_back(Button(ORMEL_MEMBER(SaveAddOtherStreetBtn), QStringLiteral("Сохранить и добавить дом на другой улице")));
    rows.push_back(Custom(ORMEL_MEMBER(Buttons)));
    return Panel(TLayout::Form, std::move(rows));
}

const forms::TNode& EditLayoutOf(bool ARevision)
{
    static const forms::TNode programme = EditLayout(false), revision = EditLayout(true);
    return ARevision ? revision : programme;
}

// The fixing's panel: the counts and the rows, the exclusions first.
class TFixPanel : public QDialog {
public:
    using QDialog::QDialog;
    QLabel *OutCountLabel = nullptr, *InCountLabel = nullptr, *FixList = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};

const forms::TNode& FixPanelLayout()
{
    using namespace forms;
    using Self = TFixPanel;
    static const TNode n = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(OutCountLabel)),
            Custom(ORMEL_MEMBER(InCountLabel)),
            Custom(ORMEL_MEMBER(FixList)).WithStretch(1),
            Custom(ORMEL_MEMBER(Buttons)),
        });
    return n;
}

} // namespace

TkrSourceDocFrm::TkrSourceDocFrm(QWidget* AParent, bool ARevision)
    : TOrmelForm(AParent)
    , ForRevision(ARevision)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(ARevision ? QStringLiteral("krSourceDocRevisionFrm") : QStringLiteral("krSourceDocFrm"));
    setWindowTitle(ARevision
            ? QStringLiteral("Список домов, включенных в редакцию постановления об утверждении программы капитального ремонта")
            : QStringLiteral("Список домов, включенных в программу капитального ремонта"));
    forms::Build(*this, ListLayoutOf(ARevision), this);
    DomEqualRB->setChecked(true);
    if (DocInRB)
        DocInRB->setChecked(true);
    View = Grid->ActiveView();
    View->setObjectName(ARevision ? QStringLiteral("krSourceDocRevisionView") : QStringLiteral("krSourceDocView"));
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    FindEdit->setPlaceholderText(QStringLiteral("Поиск по улице, дому или адресу"));
    CountLabel = new QLabel(QStringLiteral("Записей: "), StatusBar);
    StatusBar->addWidget(CountLabel, 1);
    resize(1100, 700);

    auto guarded = [this](QPushButton* AButton, std::function<void()> AHandler) {
        connect(AButton, &QPushButton::clicked, this, [AHandler] {
            try {
                AHandler();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    guarded(AddBtn, [this] {
        if (AddEntry(asFilter))
            EditEntry();
    });
    guarded(AddAsBtn, [this] {
        if (AddEntry(asCurrent))
            EditEntry();
    });
    guarded(EditBtn, [this] { EditEntry(); });
    guarded(DelBtn, [this] { DeleteEntry(); });
    guarded(RefreshBtn, [this] { ApplyFilter(); });
    guarded(ClearBtn, [this] { ClearFilter(); });
    guarded(ExportBtn, [this] { services::ExportGridOfForm(Grid, ForRevision ? 303 : 302, services::DefaultExportMenuIndex()); });
    connect(FindBtn, &QPushButton::clicked, this, [this] {
        FindEdit->setVisible(!FindEdit->isVisible());
        if (FindEdit->isVisible())
            FindEdit->setFocus();
    });
    connect(FindEdit, &QLineEdit::returnPressed, this, [this] {
        const QString t = FindEdit->text().trimmed();
        if (t.isEmpty() || !CDS || !CDS->Active())
            return;
        for (CDS->Next(); !CDS->Eof(); CDS->Next())
            for (const char* f : {"Street", "Dom", "AdrStr", "Gorod"})
                if (CDS->FindField(QString::fromLatin1(f)) && TextOf(CDS, f).contains(t, Qt::CaseInsensitive))
                    return;
        CDS->First();
    });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        try {
            EditEntry();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    if (ImportBtn)
        guarded(ImportBtn, [this] {
            if (Filter().Doc == 0) {
                services::ShowWarning(kNoDoc);
                return;
            }
            const QString file = ui::ChooseOpenFile(
                this, QStringLiteral("Импорт адресов"), QString(), QStringLiteral("MS Excel (*.xls *.xlsx)"));
            if (!file.isEmpty())
                ImportFile(file);
        });
    if (FixBtn)
        guarded(FixBtn, [this] { FixRevision(); });
    // a change reapplies the filter while its editor has the focus
    auto reapply = [this](QWidget* AEditor) {
        return [this, AEditor] {
            if (!FLoading && AEditor->hasFocus())
                ApplyFilter();
        };
    };
    connect(GorodCB, &QComboBox::currentIndexChanged, this, [this] {
        FillStreets();
        if (!FLoading && GorodCB->hasFocus())
            ApplyFilter();
    });
    connect(StreetCB, &QComboBox::currentIndexChanged, this, reapply(StreetCB));
    connect(DocCB, &QComboBox::currentIndexChanged, this, reapply(DocCB));
    connect(DomEdit, &QLineEdit::textEdited, this, reapply(DomEdit));
    connect(PrimEdit, &QLineEdit::textEdited, this, reapply(PrimEdit));
    if (AdrStrEdit)
        connect(AdrStrEdit, &QLineEdit::textEdited, this, reapply(AdrStrEdit));
    for (QAbstractButton* b :
        std::initializer_list<QAbstractButton*> {DomEqualRB, DomContainsRB, DocInRB, DocOutRB, ActualCB, UnrecognisedCB})
        if (b)
            connect(b, &QAbstractButton::toggled, this, reapply(b));
}

TkrSourceDocFrm::~TkrSourceDocFrm() = default;

TkrSourceDocRevisionFrm::TkrSourceDocRevisionFrm(QWidget* AParent)
    : TkrSourceDocFrm(AParent, true)
{
}

bool TkrSourceDocRevisionFrm::Init(QString Caption, int Reestr, int InitID, int Operator, QString WhereSQL, QString NewFilterStr,
    bool ForChoose, db::TDataSet* DataSet)
{
    return TkrSourceDocFrm::Init(Caption, Reestr, InitID, Operator, WhereSQL, NewFilterStr, ForChoose, DataSet);
}

bool TkrSourceDocFrm::Init(QString ACaption, int, int, int, QString, QString, bool, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    OrmelProperties().SetReestr(ForRevision ? 303 : 302);
    CDS = ADataSet;
    if (!CDS) {
        // a working copy of the data module's list, freed with the window
        FCopy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(0,
                &services::Services().DataSets().ClientDataSet(
                    ForRevision ? QStringLiteral("krSourceDocRevisionCDS") : QStringLiteral("krSourceDocCDS")),
                FCopy.get(), true, false))
            return false;
        CDS = FCopy.get();
    }
    FDS->SetDataSet(CDS);
    FBaseSQL = services::GetSysQuery(ForRevision ? kRevisionKind : kProgrammeKind).EtalonSQL;
    if (FBaseSQL.isEmpty())
        FBaseSQL = services::GetDataSetSQLText(CDS, ForRevision ? kRevisionKind : kProgrammeKind);
    FLoading = true;
    FLists.push_back(services::CreateTempDataSet(QStringLiteral("select ID, Name from SpGorod order by Name")));
    FillCombo(GorodCB, FLists.back().get());
    FLists.push_back(services::CreateTempDataSet(
        QStringLiteral("select ID, Name, RevisionDate from krSpSourceDoc where coalesce(IsDel, 'N') <> 'Y' order by Name")));
    FillCombo(DocCB, FLists.back().get());
    FillStreets();
    FLoading = false;
    // the list opens empty; the city of the constant is only preset
    const bool applied = ApplyFilter();
    bool ok = false;
    const int city = services::ReadConstValue(QStringLiteral("DefGorod_ID"), QStringLiteral("0"), true).toInt(&ok);
    if (ok && city != 0 && GorodCB->findData(city) > 0) {
        FLoading = true;
        GorodCB->setCurrentIndex(GorodCB->findData(city));
        FLoading = false;
    }
    return applied;
}

void TkrSourceDocFrm::FillStreets()
{
    const int city = GorodCB->currentData().toInt();
    std::unique_ptr<TOrmelClientDataSet> streets = services::CreateTempDataSet(city == 0
            ? QStringLiteral("select ID, Name from SpStreet order by Name")
            : QStringLiteral("select ID, Name from SpStreet where SpGorod_ID = %1 order by Name").arg(city));
    const bool was = FLoading;
    FLoading = true;
    FillCombo(StreetCB, streets.get());
    FLoading = was;
}

TkrSourceDocFilter TkrSourceDocFrm::Filter() const
{
    TkrSourceDocFilter f;
    f.Gorod = GorodCB->currentData().toInt();
    f.Street = StreetCB->currentData().toInt();
    f.Dom = DomEdit->text();
    f.DomContains = DomContainsRB->isChecked();
    f.Prim = PrimEdit->text();
    f.Doc = DocCB->currentData().toInt();
    f.DocOut = DocOutRB && DocOutRB->isChecked();
    f.ActualToday = ActualCB && ActualCB->isChecked();
    f.AdrStr = AdrStrEdit ? AdrStrEdit->text() : QString();
    f.Unrecognised = UnrecognisedCB && UnrecognisedCB->isChecked();
    return f;
}

bool TkrSourceDocFrm::ApplyFilter()
{
    const int kind = ForRevision ? kRevisionKind : kProgrammeKind;
    const QString sql = services::AddWhereToSQL(krSourceDocWhere(Filter(), ForRevision), FBaseSQL);
    services::SetDataSetSQL(CDS, sql);
    if (!services::RefreshDataSet(CDS, false, kind, false, 0))
        return false;
    if (!FColumnsApplied) {
        FColumnsApplied = true;
        const TListDecl programme {.StorageName = QStringLiteral("Список домов программы капитального ремонта"),
            .Columns
            = {{"Gorod", QStringLiteral("Населенный пункт")}, {"Street", QStringLiteral("Улица")}, {"Dom", QStringLiteral("Дом")},
                {"BegDat", QStringLiteral("Дата включения")}, {"EndDat", QStringLiteral("Дата исключения")},
                {"Prim", QStringLiteral("Примечание")}, {"DocIn", QStringLiteral("Документ-основание включения")},
                {"DocOut", QStringLiteral("Документ-основание исключения")}, {"AddDat", QStringLiteral("Дата добавления")},
                {"AddUser", QStringLiteral("Добавил")}, {"ChangeDat", QStringLiteral("Дата изменения")},
                {"ChangeUser", QStringLiteral("Изменил")}, {"ID", QStringLiteral("Код записи")}}};
        const TListDecl revision {.StorageName = QStringLiteral("Список домов редакции программы капитального ремонта"),
            .Columns = {{"Gorod", QStringLiteral("Населенный пункт")}, {"Street", QStringLiteral("Улица")},
                {"Dom", QStringLiteral("Дом")}, {"AdrStr", QStringLiteral("Адрес в файле")},
                {"Doc", QStringLiteral("Документ-основание включения")}, {"AddDat", QStringLiteral("Дата добавления")},
                {"AddUser", QStringLiteral("Добавил")}, {"ChangeDat", QStringLiteral("Дата изменения")},
                {"ChangeUser", QStringLiteral("Изменил")}, {"ID", QStringLiteral("Код записи")}}};
        TListDecl d = ForRevision ? revision : programme;
        std::erase_if(d.Columns, [this](const TListColumn& c) { return !CDS->FindField(QString::fromLatin1(c.Field)); });
        ApplyListDecl(d, *View, *CDS);
        if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("ID")); c >= 0)
            View->header()->setSectionHidden(c, true);
        View->Loaded();
    }
    CountLabel->setText(QStringLiteral("Записей: ") + services::GetRecordCountStr(CDS));
    CanEdit();
    return true;
}

void TkrSourceDocFrm::ClearFilter()
{
    FLoading = true;
    for (QComboBox* c : {GorodCB, StreetCB, DocCB})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {DomEdit, PrimEdit, AdrStrEdit})
        if (e)
            e->clear();
    for (QCheckBox* b : {ActualCB, UnrecognisedCB})
        if (b)
            b->setChecked(false);
    FLoading = false;
    ApplyFilter();
}

void TkrSourceDocFrm::CanEdit()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    for (QPushButton* b : {AddAsBtn, EditBtn, DelBtn, FindBtn, ExportBtn})
        b->setEnabled(rows);
}

bool TkrSourceDocFrm::AddEntry(TAddSource ASource)
{
    const bool rows = CDS->Active() && !CDS->IsEmpty();
    int city = 0, street = 0, docIn = 0, docOut = 0;
    QString dom;
    if (ASource == asFilter) {
        const TkrSourceDocFilter f = Filter();
        city = f.Gorod;
        street = f.Street;
        dom = f.Dom.trimmed();
        (f.DocOut ? docOut : docIn) = f.Doc;
    } else if (rows) {
        city = IntOf(CDS, "SpGorod_ID");
        street = ASource == asCurrent ? IntOf(CDS, "SpStreet_ID") : 0;
        docIn = IntOf(CDS, ForRevision ? "krSpSourceDoc_ID" : "krSpSourceDocIn_ID");
        docOut = ForRevision ? 0 : IntOf(CDS, "krSpSourceDocOut_ID");
    }
    // a street without a city takes the street's city
    if (street != 0 && city == 0) {
        std::unique_ptr<TOrmelClientDataSet> s
            = services::CreateTempDataSet(QStringLiteral("select SpGorod_ID from SpStreet where ID = %1").arg(street));
        city = s && s->Active() && !s->IsEmpty() ? IntOf(s.get(), "SpGorod_ID") : 0;
    }
    if (ForRevision) {
        const int id = services::GetGenValue(QStringLiteral("krSourceDocRevision"), true);
        if (id == 0)
            return false;
        CDS->Append();
        CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    } else {
        CDS->Append();
    }
    auto set = [this](const char* AField, int AValue) {
        if (AValue != 0)
            CDS->FieldByName(QString::fromLatin1(AField)).SetAsInteger(AValue);
    };
    set("SpGorod_ID", city);
    set("SpStreet_ID", street);
    if (!dom.isEmpty())
        CDS->FieldByName(QStringLiteral("Dom")).SetAsString(dom);
    set(ForRevision ? "krSpSourceDoc_ID" : "krSpSourceDocIn_ID", docIn);
    if (!ForRevision)
        set("krSpSourceDocOut_ID", docOut);
    CDS->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::GetCurrentUserID());
    CDS->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
    return true;
}

bool TkrSourceDocFrm::EditEntry()
{
    if (!CDS->Active() || (CDS->IsEmpty() && CDS->State() != db::dsInsert))
        return false;
    TkrSourceDocEditDlg d(this);
    d.setObjectName(QStringLiteral("krSourceDocEditDlg"));
    d.setWindowTitle(QStringLiteral("Редактирование записи"));
    const forms::TBuiltForm built = forms::Build(d, EditLayoutOf(ForRevision), &d, FDS.get());
    std::vector<ui::TOrmelDataEditor*> editors;
    for (const forms::TBuiltComponent& c : built.Components)
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(c.Widget))
            editors.push_back(e);
    const QString docs = QStringLiteral("select ID, Name from krSpSourceDoc order by Name");
    for (const auto& [lookup, sql] : {std::pair {d.SpGorod_IDEdit, QStringLiteral("select ID, Name from SpGorod order by Name")},
             std::pair {d.SpStreet_IDEdit, QStringLiteral("select ID, Name from SpStreet order by Name")},
             std::pair {d.krSpSourceDoc_IDEdit, docs}, std::pair {d.krSpSourceDocIn_IDEdit, docs},
             std::pair {d.krSpSourceDocOut_IDEdit, docs}})
        if (lookup) {
            FLists.push_back(services::CreateTempDataSet(sql));
            lookup->SetListSource(FLists.back().get(), QStringLiteral("ID"), QStringLiteral("Name"));
        }
    QPushButton* save = d.Buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = d.Buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole);
    save->setObjectName(QStringLiteral("SaveBtn"));
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QPushButton *sameStreet = d.SaveAddSameStreetBtn, *otherStreet = d.SaveAddOtherStreetBtn;
    bool saved = false;
    std::optional<TAddSource> next;
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    auto changed = [&] { return CDS->State() == db::dsEdit || CDS->State() == db::dsInsert || (cds && cds->ChangeCount() > 0); };
    auto doSave = [&]() -> bool {
        for (ui::TOrmelDataEditor* e : editors)
            e->FinishEditing();
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert) {
            if (CDS->State() == db::dsEdit) {
                CDS->FieldByName(QStringLiteral("ChangeUser_ID")).SetAsInteger(services::GetCurrentUserID());
                CDS->FieldByName(QStringLiteral("ChangeDat")).SetAsDateTime(TDateTime::Now());
            }
            CDS->Post();
        }
        return !cds || cds->ChangeCount() == 0 || services::ApplyCDS(cds);
    };
    auto doCancel = [&] {
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
            CDS->Cancel();
        if (cds)
            cds->CancelUpdates();
    };
    connect(save, &QPushButton::clicked, &d, [&] {
        try {
            if (doSave()) {
                saved = true;
                d.accept();
            }
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    for (const auto& [button, source] : {std::pair {sameStreet, asCurrent}, std::pair {otherStreet, asCurrentCity}})
        connect(button, &QPushButton::clicked, &d, [&, source] {
            try {
                if (doSave()) {
                    saved = true;
                    next = source;
                    d.accept();
                }
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    connect(cancel, &QPushButton::clicked, &d, [&] {
        doCancel();
        d.reject();
    });
    d.exec();
    if (next) {
        CountLabel->setText(QStringLiteral("Записей: ") + services::GetRecordCountStr(CDS));
        CanEdit();
        if (AddEntry(*next))
            EditEntry();
        return true;
    }
    if (!saved && d.result() != QDialog::Rejected && changed()) {
        // closed by the window's own button with changes
        switch (services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
        case 1: saved = doSave(); break;
        case 2: doCancel(); break;
        default: return EditEntry();
        }
    } else if (!saved && changed()) {
        doCancel();
    }
    CountLabel->setText(QStringLiteral("Записей: ") + services::GetRecordCountStr(CDS));
    CanEdit();
    return saved;
}

bool TkrSourceDocFrm::DeleteEntry()
{
    if (!CDS->Active() || CDS->IsEmpty())
        return false;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить текущую запись?"), ui::miConfirmation,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    CDS->Delete();
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    const bool ok = !cds || services::ApplyCDS(cds);
    CountLabel->setText(QStringLiteral("Записей: ") + services::GetRecordCountStr(CDS));
    CanEdit();
    return ok;
}

bool TkrSourceDocFrm::ImportFile(const QString& AFileName)
{
    const int doc = Filter().Doc;
    if (doc == 0) {
        services::ShowWarning(kNoDoc);
        return false;
    }
    if (IsFileInUse(AFileName)) {
        services::ShowWarning(QStringLiteral("Файл \"") + AFileName
            + QStringLiteral("\"\r\nиспользуется другим приложением!\r\nОсвободите файл и повторите операцию."));
        return false;
    }
    QStringList cells;
    QString error;
    if (!ReadFirstColumn(AFileName, cells, error)) {
        services::ShowError(QStringLiteral("Не удалось открыть файл \"") + AFileName + QStringLiteral("\".\r\n\r\n") + error);
        return false;
    }
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    const QString title = windowTitle();
    setEnabled(false);
    try {
        int done = 0, percent = -1;
        const int before = cds ? cds->SavePoint() : 0;
        for (const QString& cell : cells) {
            const int p = cells.isEmpty() ? 100 : int(100.0 * ++done / cells.size());
            if (p != percent) {
                percent = p;
                setWindowTitle(QStringLiteral("Чтение файла %1%").arg(p));
            }
            const int id = services::GetGenValue(QStringLiteral("krSourceDocRevision"), true);
            if (id == 0) {
                // the entries read so far are discarded
                if (cds)
                    cds->SetSavePoint(before);
                break;
            }
            CDS->Append();
            CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            CDS->FieldByName(QStringLiteral("krSpSourceDoc_ID")).SetAsInteger(doc);
            CDS->FieldByName(QStringLiteral("AdrStr")).SetAsString(cell.left(256));
            CDS->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::GetCurrentUserID());
            CDS->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
            CDS->Post();
        }
        setWindowTitle(QStringLiteral("Сохранение ..."));
        if (cds && cds->ChangeCount() > 0 && !services::ApplyCDS(cds))
            throw EOrmelError(QStringLiteral("Записи не сохранены"));
        setWindowTitle(QStringLiteral("Распознавание адресов ..."));
        services::ExecUniversalStoredProc(QStringLiteral("krSourceDocRevisionAdrRecognition"), {Variant(int32_t(doc))});
        std::unique_ptr<TOrmelClientDataSet> left = services::CreateTempDataSet(
            QStringLiteral("select count(*) as N from krSourceDocRevision m where krSpSourceDoc_ID = %1 and (%2)")
                .arg(doc)
                .arg(krUnrecognisedCondition()));
        const int unrecognised = left && left->Active() ? IntOf(left.get(), "N") : 0;
        setWindowTitle(title);
        setEnabled(true);
        FLoading = true;
        ClearFilter();
        DocCB->setCurrentIndex(DocCB->findData(doc));
        FLoading = false;
        ApplyFilter();
        if (unrecognised > 0)
            services::ShowWarning(
                QStringLiteral("Импорт завершен!\r\n\r\nИмеются нераспознанные адреса (%1).").arg(unrecognised));
        else
            services::ShowInfo(QStringLiteral("Импорт завершен!"));
        return true;
    } catch (const std::exception& e) {
        setWindowTitle(title);
        setEnabled(true);
        services::ShowError(QStringLiteral("Ошибка загрузки файла!\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TkrSourceDocFrm::PrepareFixing(int ADoc, std::vector<int>& AOut, std::vector<int>& AIn, QString& AError)
{
    AOut.clear();
    AIn.clear();
    if (ADoc == 0) {
        AError = kNoDoc;
        return false;
    }
    std::unique_ptr<TOrmelClientDataSet> doc = services::CreateTempDataSet(
        QStringLiteral("select RevisionDate from krSpSourceDoc where ID = %1 and RevisionDate is not null").arg(ADoc));
    if (!doc || !doc->Active() || doc->IsEmpty()) {
        AError = QStringLiteral("Дата редакции документа-основания обязательно должна быть указана!");
        return false;
    }
    std::unique_ptr<TOrmelClientDataSet> later = services::CreateTempDataSet(QStringLiteral(
        "select count(*) as N from krSourceDoc m join krSpSourceDoc d on d.ID in (m.krSpSourceDocIn_ID, m.krSpSourceDocOut_ID) "
        "where d.RevisionDate > (select RevisionDate from krSpSourceDoc where ID = %1)")
                                                                                 .arg(ADoc));
    if (later && later->Active() && IntOf(later.get(), "N") > 0) {
        AError = QStringLiteral("Имеется фиксация более поздней редакции!\r\n\r\nВыполнение операции запрещено.");
        return false;
    }
    std::unique_ptr<TOrmelClientDataSet> bad = services::CreateTempDataSet(
        QStringLiteral("select count(*) as N from krSourceDocRevision m where m.krSpSourceDoc_ID = %1 and %2")
            .arg(ADoc)
            .arg(krUnrecognisedCondition()));
    if (bad && bad->Active() && IntOf(bad.get(), "N") > 0) {
        AError = QStringLiteral("Обнаружены нераспознанные адреса!\r\n\r\nВыполнение операции запрещено.");
        return false;
    }
    // houses match on city, street and the number without blanks
    const QString key = QStringLiteral("lower(regexp_replace(coalesce(%1.Dom, ''), '\\s', '', 'g'))");
    std::unique_ptr<TOrmelClientDataSet> out = services::CreateTempDataSet(
        QStringLiteral("select p.ID from krSourceDoc p where p.EndDat is null and coalesce(p.IsDel, 'N') <> 'Y' and not exists ("
                       "select 1 from krSourceDocRevision r where r.krSpSourceDoc_ID = %1 and r.SpGorod_ID = p.SpGorod_ID "
                       "and r.SpStreet_ID = p.SpStreet_ID and %2 = %3) order by p.ID")
            .arg(ADoc)
            .arg(key.arg(QStringLiteral("r")), key.arg(QStringLiteral("p"))));
    std::unique_ptr<TOrmelClientDataSet> in = services::CreateTempDataSet(
        QStringLiteral("select r.ID from krSourceDocRevision r where r.krSpSourceDoc_ID = %1 and not %2 and not exists ("
                       "select 1 from krSourceDoc p where p.EndDat is null and coalesce(p.IsDel, 'N') <> 'Y' "
                       "and p.SpGorod_ID = r.SpGorod_ID and p.SpStreet_ID = r.SpStreet_ID and %3 = %4) order by r.ID")
            .arg(ADoc)
            .arg(QString(krUnrecognisedCondition()).replace(QStringLiteral("m."), QStringLiteral("r.")))
            .arg(key.arg(QStringLiteral("p")), key.arg(QStringLiteral("r"))));
    for (auto [set, list] : {std::pair {out.get(), &AOut}, {in.get(), &AIn}})
        if (set && set->Active())
            for (set->First(); !set->Eof(); set->Next())
                list->push_back(IntOf(set, "ID"));
    return true;
}

bool TkrSourceDocFrm::FixRevision()
{
    const int doc = Filter().Doc;
    std::vector<int> out, in;
    QString error;
    if (!PrepareFixing(doc, out, in, error)) {
        services::ShowWarning(error);
        return false;
    }
    try {
        std::unique_ptr<TOrmelClientDataSet> revDate
            = services::CreateTempDataSet(QStringLiteral("select RevisionDate from krSpSourceDoc where ID = %1").arg(doc));
        const TDateTime revision = revDate->FieldByName(QStringLiteral("RevisionDate")).AsDateTime();
        // the working copy of the programme with the two sets, shown before it is saved
        auto copy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QStringLiteral("krSourceDocCDS")), copy.get(), true, false))
            return false;
        QStringList ids;
        for (int id : out)
            ids << QString::number(id);
        QString sql = services::GetDataSetSQLText(copy.get(), kProgrammeKind);
        sql = services::AddWhereToSQL(
            out.empty() ? QStringLiteral("1=0") : QStringLiteral("m.ID in (%1)").arg(ids.join(QLatin1Char(','))), sql);
        services::SetDataSetSQL(copy.get(), sql);
        copy->Open();
        QStringList lines;
        for (copy->First(); !copy->Eof(); copy->Next()) {
            copy->Edit();
            copy->FieldByName(QStringLiteral("krSpSourceDocOut_ID")).SetAsInteger(doc);
            copy->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(revision.Value() - 1));
            copy->FieldByName(QStringLiteral("ChangeUser_ID")).SetAsInteger(services::GetCurrentUserID());
            copy->FieldByName(QStringLiteral("ChangeDat")).SetAsDateTime(TDateTime::Now());
            copy->Post();
            lines << QStringLiteral("Исключение: ") + TextOf(copy.get(), "Gorod") + QStringLiteral(", ")
                    + TextOf(copy.get(), "Street") + QStringLiteral(", ") + TextOf(copy.get(), "Dom");
        }
        QStringList inIds;
        for (int id : in)
            inIds << QString::number(id);
        std::unique_ptr<TOrmelClientDataSet> rows = services::CreateTempDataSet(
            QStringLiteral(
                "select r.SpGorod_ID, r.SpStreet_ID, r.Dom, r.Prim, g.Name as Gorod, s.Name as Street from krSourceDocRevision r "
                "left join SpGorod g on g.ID = r.SpGorod_ID left join SpStreet s on s.ID = r.SpStreet_ID where %1 order by r.ID")
                .arg(in.empty() ? QStringLiteral("1=0") : QStringLiteral("r.ID in (%1)").arg(inIds.join(QLatin1Char(',')))));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            copy->Append();
            copy->FieldByName(QStringLiteral("SpGorod_ID")).SetAsInteger(IntOf(rows.get(), "SpGorod_ID"));
            copy->FieldByName(QStringLiteral("SpStreet_ID")).SetAsInteger(IntOf(rows.get(), "SpStreet_ID"));
            copy->FieldByName(QStringLiteral("Dom")).SetAsString(TextOf(rows.get(), "Dom"));
            if (!TextOf(rows.get(), "Prim").isEmpty())
                copy->FieldByName(QStringLiteral("Prim")).SetAsString(TextOf(rows.get(), "Prim"));
            copy->FieldByName(QStringLiteral("krSpSourceDocIn_ID")).SetAsInteger(doc);
            copy->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(revision);
            copy->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::GetCurrentUserID());
            copy->FieldByName(QStringLiteral("AddDat")).SetAsDateTime(TDateTime::Now());
            copy->Post();
            lines << QStringLiteral("Включение: ") + TextOf(rows.get(), "Gorod") + QStringLiteral(", ")
                    + TextOf(rows.get(), "Street") + QStringLiteral(", ") + TextOf(rows.get(), "Dom");
        }
        TFixPanel d(this);
        d.setObjectName(QStringLiteral("FixPanel"));
        d.setWindowTitle(QStringLiteral("Фиксирование редакции"));
        forms::Build(d, FixPanelLayout(), &d);
        d.OutCountLabel->setText(QStringLiteral("Исключаются: %1").arg(out.size()));
        d.InCountLabel->setText(QStringLiteral("Включаются: %1").arg(in.size()));
        d.FixList->setText(lines.join(QLatin1Char('\n')));
        QPushButton* run = d.Buttons->addButton(QStringLiteral("Выполнить"), QDialogButtonBox::AcceptRole);
        d.Buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole);
        run->setEnabled(!out.empty() || !in.empty());
        connect(d.Buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(d.Buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        if (d.exec() != QDialog::Accepted)
            return false;
        const bool ok = services::ApplyCDS(copy.get());
        copy->Close();
        return ok;
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка фиксирования!\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace ormel::client::payments
