/*
 * Lets the user pick one or several document templates of a register from a modal list.
 * FillTemplates copies the suitable rows of the reference book into an in-memory set, adds the
 * looked-up names and the two working columns IsExists and ForChoose, and shows the set in the
 * grid. Init runs the window over that list, after which the caller reads the marked rows of
 * TemplateCDS while the form is alive. Prepare is the other way in: it fills the list for a single
 * choice, and WindowValue gives the ID that SelBtnClick kept. CanMultiChoose, set by
 * FillTemplates, decides whether the marks or the current row make the choice.
 */
#include "client/details/documents/ChooseDocsTemplateForm.h"

#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Adm.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::details {

namespace {

const QString kUsedLocked = QStringLiteral(
    "Среди списка документов уже имеется документ, добавленный на основе данного шаблона!\r\n\r\n"
    "В связи с тем, что настройками данного шаблона запрещено редактирование реквизитов связанных с ним документов,\r\n"
    "повторное добавление документа на основе данного шаблона не представляется возможным!");

// A missing column and a NULL both read as 0, so callers can treat 0 as no value without testing
// for the field first.
int IntIn(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TextIn(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The register among the template's registers, whole IDs between commas.
bool ForReestr(const QString& AList, int AReestr)
{
    // The commas added at both ends make the first and last IDs match like the inner ones. With
    // the list "15, 155" the text searched is ",15,155,": register 15 is found, register 5 is not.
    // An empty list becomes ",," and suits no register.
    QString list = AList;
    list.remove(QLatin1Char(' '));
    return (QLatin1Char(',') + list + QLatin1Char(',')).contains(QStringLiteral(",%1,").arg(AReestr));
}

// A null or closed documents set, or one without the template column, counts as not using the
// template. Prepare relies on this when it passes no documents.
bool UsedIn(db::TDataSet* ADocs, const Variant& ATemplate)
{
    if (!ADocs || !ADocs->Active() || !ADocs->FindField(QStringLiteral("SpDocsTemplate_ID")))
        return false;
    for (db::TRecordId id : ADocs->VisibleRecords())
        if (ADocs->RecordValue(id, ADocs->FieldByName(QStringLiteral("SpDocsTemplate_ID"))) == ATemplate)
            return true;
    return false;
}

} // namespace

T_ChooseDocsTemplateFrm::T_ChooseDocsTemplateFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FTemplates(std::make_unique<TOrmelMemDataSet>())
{
    setObjectName(QStringLiteral("_ChooseDocsTemplateFrm"));
    setWindowTitle(QStringLiteral("Шаблоны документов"));
    auto* root = new QVBoxLayout(this);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    View = Grid->ActiveView();
    View->setObjectName(QStringLiteral("GridView"));
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Grid, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    SelBtn = new QPushButton(QStringLiteral("Выбрать  "), this);
    SelBtn->setObjectName(QStringLiteral("SelBtn"));
    ExitBtn = new QPushButton(QStringLiteral("  Отменить"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    bar->addWidget(SelBtn);
    bar->addWidget(ExitBtn);
    root->addLayout(bar);
    QObject::connect(SelBtn, &QPushButton::clicked, this, [this] { SelBtnClick(); });
    QObject::connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
    // only the mark is changed in the list, by a double click on its column
    QObject::connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        if (CanMultiChoose && AIndex.column() == View->Model().ColumnOfField(QStringLiteral("ForChoose")))
            MarkCurrent(IntIn(*FTemplates, "ForChoose") != 1);
    });
    // Rows of templates already used by the documents get a green background. A field the grid has
    // no column for reads as an empty value, which leaves the row plain.
    services::SetCustomDrawCell(*View, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        const int row = View->DataController().SourceRow(AIndex);
        if (row < 0)
            return;
        auto value = [&](const char* AField) {
            const int c = View->Model().ColumnOfField(QString::fromLatin1(AField));
            return c < 0 ? Variant() : View->Model().Value(row, c);
        };
        const Variant used = value("IsExists");
        if (used.IsEmptyOrNull() || used.AsInteger() != 1)
            return;
        AOption.backgroundBrush = QColor(163, 222, 167);
        // The underline marks the used templates that MarkCurrent refuses, by the same test: in
        // use and CanDocsEdit is anything but Y.
        if (value("CanDocsEdit").AsString() != QLatin1String("Y"))
            AOption.font.setUnderline(true);
    });
    resize(900, 420);
}

// The members are destroyed before the base class deletes the child widgets, so the grid would
// outlive FTemplates. Detaching it here keeps it from holding a pointer to a destroyed set.
T_ChooseDocsTemplateFrm::~T_ChooseDocsTemplateFrm()
{
    View->SetDataSet(nullptr);
}

// The reference is good until the next FillTemplates, which replaces the whole set with a new one.
db::TDataSet& T_ChooseDocsTemplateFrm::TemplateCDS()
{
    return *FTemplates;
}

bool T_ChooseDocsTemplateFrm::Init(db::TDataSet* ACDS, db::TDataSet* ADocsCDS, int AReestr, int AMode, bool ACanMultiChoose)
{
    FillTemplates(ACDS, ADocsCDS, AReestr, AMode, ACanMultiChoose);
    return exec() == QDialog::Accepted;
}

void T_ChooseDocsTemplateFrm::FillTemplates(
    db::TDataSet* ACDS, db::TDataSet* ADocsCDS, int AReestr, int AMode, bool ACanMultiChoose)
{
    CanMultiChoose = ACanMultiChoose;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpDocsTemplateCDS"));
    services::OpenDataSetIfClosed(&book);
    // The view has to let go of the old set before the assignment below destroys it.
    View->SetDataSet(nullptr);
    FTemplates = std::make_unique<TOrmelMemDataSet>();
    // The columns repeat the book's own, so the rows can be copied field by field by name further
    // down. The extra columns have to be added before CreateDataSet.
    for (const db::TField* f : book.Fields())
        FTemplates->AddField(f->FieldName(), f->DataType(), f->Size());
    for (const char* text : {"DocNapr", "DocType", "DocIst", "DocState"})
        FTemplates->AddField(QString::fromLatin1(text), TFieldType::ftString, 256);
    FTemplates->AddField(QStringLiteral("IsExists"), TFieldType::ftInteger);
    FTemplates->AddField(QStringLiteral("ForChoose"), TFieldType::ftInteger);
    FTemplates->CreateDataSet();
    {
        // the caller's documents are read by their records: their row and events stay as they were
        services::TDataSetWalk bookWalk(&book);
        for (book.First(); !book.Eof(); book.Next()) {
            if (TextIn(book, "IsDel") == QLatin1String("Y") || !ForReestr(TextIn(book, "SpReestrIDList"), AReestr))
                continue;
            bool perRecord = false;
            if (!services::CheckUserRights(
                    ACDS, AReestr, AMode, QStringLiteral("Docs"), IntIn(book, "SpDocNapr_ID"), false, perRecord, false))
                continue;
            FTemplates->Append();
            for (const db::TField* f : book.Fields())
                FTemplates->FieldByName(f->FieldName()).SetValue(f->Value());
            const struct {
                const char *Text, *Book, *Key;
            } lookups[] = {{"DocNapr", "SpDocNapr", "SpDocNapr_ID"}, {"DocType", "SpDocType", "SpDocType_ID"},
                {"DocIst", "SpDocIst", "SpDocIst_ID"}, {"DocState", "SpDocState", "SpDocState_ID"}};
            // A key of 0 means the template leaves that requisite open; its name column then stays
            // NULL and no lookup is made.
            for (const auto& l : lookups)
                if (const int key = IntIn(book, l.Key))
                    FTemplates->FieldByName(QString::fromLatin1(l.Text))
                        .SetValue(services::SprValue(QString::fromLatin1(l.Book), key, QStringLiteral("Name")));
            FTemplates->FieldByName(QStringLiteral("ForChoose")).SetAsInteger(0);
            // IsExists is set to 1 or left NULL. Its readers treat NULL as 0, so a new reader has
            // to allow for it too. The value is a snapshot: documents added after the list was
            // filled do not change it.
            if (UsedIn(ADocsCDS, book.FieldByName(QStringLiteral("ID")).Value()))
                FTemplates->FieldByName(QStringLiteral("IsExists")).SetAsInteger(1);
            FTemplates->Post();
        }
    }
    // In a single choice the current row is the answer, so the list starts on its first row and
    // can be confirmed at once.
    FTemplates->First();
    forms::ApplyListDecl(
        {.StorageName = QStringLiteral("Выбор шаблонов документов"),
            .Columns = {{"ForChoose", QStringLiteral("!"), 3}, {"DocType", QStringLiteral("Тип"), 16},
                {"NDoc", QStringLiteral("Номер"), 12}, {"DDoc", QStringLiteral("Дата"), 10},
                {"DocNapr", QStringLiteral("Направление"), 16}, {"DocIst", QStringLiteral("Источник"), 16},
                {"Name", QStringLiteral("Наименование"), 40},
                {"NReg", QStringLiteral("Номер регистрации/период выполнения оценки"), 14},
                {"DReg", QStringLiteral("Дата регистрации/оценки"), 10}, {"EndDat", QStringLiteral("Дата окончания"), 10},
                {"DocState", QStringLiteral("Состояние"), 14}, {"Prim", QStringLiteral("Примечание"), 30}}},
        *View, *FTemplates);
    View->SetDataSet(FTemplates.get());
    if (const int c = View->Model().ColumnOfField(QStringLiteral("ForChoose")); c >= 0)
        View->setColumnHidden(c, !CanMultiChoose);
}

// Works on the current row. Taking a mark off is not restricted. With CanDocsEdit empty and
// IsExists 1 setting the mark shows the message and returns false; with IsExists NULL the same
// template is marked.
bool T_ChooseDocsTemplateFrm::MarkCurrent(bool AOn)
{
    if (!FTemplates->Active() || FTemplates->IsEmpty())
        return false;
    // a template whose documents keep its requisites is used once per list
    if (AOn && TextIn(*FTemplates, "CanDocsEdit") != QLatin1String("Y") && IntIn(*FTemplates, "IsExists") == 1) {
        ui::ShowErrorMsg(kUsedLocked);
        return false;
    }
    FTemplates->Edit();
    FTemplates->FieldByName(QStringLiteral("ForChoose")).SetAsInteger(AOn ? 1 : 0);
    FTemplates->Post();
    return true;
}

// Confirms the choice. In a single choice a list with rows is enough, while in a multiple choice
// at least one row must carry the mark; otherwise a warning is shown and the window stays open.
void T_ChooseDocsTemplateFrm::SelBtnClick()
{
    if (FTemplates->Active() && (FTemplates->State() == db::dsEdit || FTemplates->State() == db::dsInsert))
        FTemplates->Post();
    bool found = FTemplates->Active() && !FTemplates->IsEmpty();
    if (found && CanMultiChoose) {
        found = false;
        // The marks are read by record, so the search does not move the current row.
        for (db::TRecordId id : FTemplates->VisibleRecords())
            if (FTemplates->RecordValue(id, FTemplates->FieldByName(QStringLiteral("ForChoose"))).AsString()
                == QLatin1String("1"))
                found = true;
    }
    if (!found) {
        ui::ShowWarningMsg(QStringLiteral("Ни один из шаблонов не выбран!"));
        return;
    }
    // The ID is kept for WindowValue in a single choice. After a multiple choice the caller walks
    // TemplateCDS and looks at ForChoose.
    if (!CanMultiChoose)
        FChosenID = IntIn(*FTemplates, "ID");
    accept();
}

bool T_ChooseDocsTemplateFrm::Prepare(db::TDataSet* ADataSet, int AReestr, int AMode)
{
    // Resetting the ID first makes WindowValue return 0 when the window is closed without a
    // choice, whatever an earlier use had left there.
    FChosenID = 0;
    FillTemplates(ADataSet, nullptr, AReestr, AMode, false);
    return true;
}

Variant T_ChooseDocsTemplateFrm::WindowValue(const QString& AName) const
{
    return AName == QLatin1String("ID") ? Variant(FChosenID) : Variant();
}

ORMEL_REGISTER_WINDOW_ENTRY(T_ChooseDocsTemplateFrm, "Choose", &T_ChooseDocsTemplateFrm::Prepare);

} // namespace ormel::client::details
