/*
 * A shared tick-list dialog copies rows of a reference book into a local in-memory list, where the
 * user marks them. The base class owns the list, grid and buttons; each subclass names its book,
 * adds its own fields in its constructor and fills them per row through FillRow. FillList creates
 * the list from the fields known by then, so it must run after construction. The state control
 * dialog can also append the ticked bodies to the caller's dataset on acceptance, while the
 * template dialog leaves its rows for the opener to read.
 */
#include "client/details/queue_land/ZkChooseForms.h"

#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TzkChooseCrossOrgFrm, &TzkChooseCrossOrgFrm::InitByContract);

namespace {

// Only an exact "Y" counts, so a row whose tick was never written reads as not ticked.
bool Ticked(const db::TDataSet& AList, const char* AField)
{
    return AList.FieldByName(QString::fromLatin1(AField)).AsString() == QLatin1String("Y");
}

} // namespace

TZkTickListFrm::TZkTickListFrm(const TDecl& ADecl, QWidget* AParent)
    : TOrmelForm(AParent)
    , FDecl(ADecl)
    , FList(std::make_unique<TOrmelMemDataSet>())
    , FSource(std::make_unique<db::TDataSource>())
{
    setWindowTitle(FDecl.Caption);
    FList->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    FList->AddField(QString::fromLatin1(FDecl.TickField), TFieldType::ftString, 1);
    FList->AddField(QStringLiteral("Name"), TFieldType::ftString, 1024);
    auto* root = new QVBoxLayout(this);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    View = Grid->ActiveView();
    View->setObjectName(QStringLiteral("GridView"));
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Grid, 1);
    auto* bar = new QHBoxLayout;
    SpBtn = new QPushButton(FDecl.BookButton, this);
    SpBtn->setObjectName(QStringLiteral("SpBtn"));
    bar->addWidget(SpBtn);
    bar->addStretch(1);
    SelectBtn = new QPushButton(QStringLiteral("Выбрать  "), this);
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    CancelBtn = new QPushButton(QStringLiteral(" Отменить"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    bar->addWidget(SelectBtn);
    bar->addWidget(CancelBtn);
    root->addLayout(bar);
    QObject::connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(SpBtn, &QPushButton::clicked, this, [this] { SpBtnClick(); });
    QObject::connect(View, &QAbstractItemView::doubleClicked, this, [this] { ToggleCurrent(); });
    resize(560, 420);
}

TZkTickListFrm::~TZkTickListFrm()
{
    // The view is a child widget and lives until the base class destructor, whereas FList is a
    // member and goes before that. Detaching here keeps the view from pointing at a destroyed
    // dataset.
    View->SetDataSet(nullptr);
}

db::TDataSet& TZkTickListFrm::List()
{
    return *FList;
}

// Returns null without services. FillList then creates no list, which is why the click handlers
// test Active before they touch a row.
db::TDataSet* TZkTickListFrm::Book()
{
    return services::HasServices() ? &services::RefBookDataSet(QString::fromLatin1(FDecl.Book)) : nullptr;
}

void TZkTickListFrm::FillList()
{
    db::TDataSet* book = Book();
    if (!book)
        return;
    services::OpenDataSetIfClosed(book);
    const bool first = !FList->Active();
    if (first)
        FList->CreateDataSet();
    // Append moves the list to the new row, so the current ID is remembered first and sought again
    // at the end. On a first fill there is none, and the list opens at its first row.
    const Variant current = FList->IsEmpty() ? Variant() : FList->FieldByName(QStringLiteral("ID")).Value();
    FList->DisableControls();
    book->DisableControls();
    // The book is a shared dataset, so its position is remembered too and put back after the walk.
    const Variant bookRow = book->IsEmpty() ? Variant() : book->FieldByName(QStringLiteral("ID")).Value();
    try {
        for (book->First(); !book->Eof(); book->Next()) {
            const Variant id = book->FieldByName(QStringLiteral("ID")).Value();
            // Skipping known IDs is what preserves the ticks: with 1 and 2 listed and the book now
            // holding 1, 2 and 3, only 3 is appended and passes through FillRow.
            if (FList->Locate(QStringLiteral("ID"), id))
                continue;
            FList->Append();
            FList->FieldByName(QStringLiteral("ID")).SetValue(id);
            FList->FieldByName(QStringLiteral("Name")).SetValue(book->FieldByName(QStringLiteral("Name")).Value());
            FillRow(*book);
            FList->Post();
        }
    } catch (...) {
        // A failure may come between Append and Post. Cancelling drops the half-filled row, and
        // both datasets get their controls back before the error goes on.
        if (FList->State() == db::dsInsert)
            FList->Cancel();
        FList->EnableControls();
        book->EnableControls();
        throw;
    }
    if (!bookRow.IsEmptyOrNull())
        book->Locate(QStringLiteral("ID"), bookRow);
    book->EnableControls();
    if (current.IsEmptyOrNull() || !FList->Locate(QStringLiteral("ID"), current))
        FList->First();
    FList->EnableControls();
    // Columns are applied and the view attached once, after the first fill; a refill finds the
    // list active and leaves the grid's setup alone.
    if (first) {
        forms::ApplyListDecl(
            {.Columns = {{FDecl.TickField, QStringLiteral("   !"), 4}, {"Name", FDecl.NameCaption, 60}}}, *View, *FList);
        View->SetDataSet(FList.get());
    }
}

void TZkTickListFrm::ToggleCurrent()
{
    if (!FList->Active() || FList->IsEmpty())
        return;
    const bool now = !Ticked(*FList, FDecl.TickField);
    FList->Edit();
    FList->FieldByName(QString::fromLatin1(FDecl.TickField)).SetAsString(now ? QStringLiteral("Y") : QStringLiteral("N"));
    FList->Post();
}

void TZkTickListFrm::SelectBtnClick()
{
    if (!FList->Active() || FList->IsEmpty())
        return;
    bool any = false;
    const Variant current = FList->FieldByName(QStringLiteral("ID")).Value();
    FList->DisableControls();
    // Looks for a first tick. If row 3 is current and no row is ticked, row 3 gets ticked and is
    // the choice; if row 1 is ticked, row 3 is left out. Locate comes before ToggleCurrent because
    // the walk has moved off the user's row.
    for (FList->First(); !FList->Eof() && !any; FList->Next())
        any = Ticked(*FList, FDecl.TickField);
    FList->Locate(QStringLiteral("ID"), current);
    FList->EnableControls();
    if (!any)
        ToggleCurrent();
    accept();
}

void TZkTickListFrm::SpBtnClick()
{
    if (db::TDataSet* book = Book())
        services::ShowSpr(book, QString::fromLatin1(FDecl.BookTable), FDecl.BookCaption, false, this, nullptr);
    FillList();
}

// ---------------------------------------------------------------------------------------------------------------------

TzkChooseCrossOrgFrm::TzkChooseCrossOrgFrm(QWidget* AParent)
    : TZkTickListFrm({.Book = "zkSpCrossOrgCDS",
                         .BookTable = "zkSpCrossOrg",
                         .TickField = "Selected",
                         .Caption = QStringLiteral("Органы государственного контроля"),
                         .NameCaption = QStringLiteral("Наименование"),
                         .BookButton = QStringLiteral("Справочник органов государственного контроля"),
                         .BookCaption = QStringLiteral("Справочник органов государственного контроля")},
        AParent)
{
    setObjectName(QStringLiteral("zkChooseCrossOrgFrm"));
    FList->AddField(QStringLiteral("Sp_ID"), TFieldType::ftInteger);
}

void TzkChooseCrossOrgFrm::Init(db::TDataSet* ACDS)
{
    CDS = ACDS;
    FillList();
}

// A nonzero MainID is what tells done to append rows; a dialog set up through Init alone keeps 0
// and leaves the dataset's rows as they were. Without a dataset the result is false.
bool TzkChooseCrossOrgFrm::InitByContract(int AMainID, db::TDataSet* ACrossOrg)
{
    MainID = AMainID;
    Init(ACrossOrg);
    return CDS != nullptr;
}

// Appending comes before the inherited call, so the new rows are in the caller's dataset by the
// time the dialog reports its result.
void TzkChooseCrossOrgFrm::done(int AResult)
{
    if (AResult == QDialog::Accepted && MainID != 0)
        AddChosen(MainID);
    TZkTickListFrm::done(AResult);
}

// With bodies 4, 7 and 9 ticked and 7 already linked, rows are added for 4 and 9.
void TzkChooseCrossOrgFrm::AddChosen(int AMainID)
{
    if (!CDS || !CDS->Active())
        return;
    for (FList->First(); !FList->Eof(); FList->Next()) {
        if (!Ticked(*FList, "Selected"))
            continue;
        const Variant body = FList->FieldByName(QStringLiteral("Sp_ID")).Value();
        if (CDS->Locate(QStringLiteral("zkSpCrossOrg_ID"), body))
            continue; // unticking a linked body removes nothing
        // A key is taken only once the body is known to be missing. A key of 0 ends the loop, and
        // rows appended before it stay.
        const int id = services::GetGenValue(QStringLiteral("zkCrossOrg"), true);
        if (id == 0)
            break;
        CDS->Append();
        CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        CDS->FieldByName(QStringLiteral("zkMain_ID")).SetAsInteger(AMainID);
        CDS->FieldByName(QStringLiteral("zkSpCrossOrg_ID")).SetValue(body);
        CDS->Post();
    }
    CDS->First();
}

// Runs while FillList has the new list row open, so it sets fields and leaves posting to the
// caller. The walk over CDS ends at the first match; an absent or inactive dataset leaves the body
// unticked.
void TzkChooseCrossOrgFrm::FillRow(db::TDataSet& ABook)
{
    const Variant id = ABook.FieldByName(QStringLiteral("ID")).Value();
    FList->FieldByName(QStringLiteral("Sp_ID")).SetValue(id);
    bool linked = false;
    if (CDS && CDS->Active()) {
        // the card's row comes back however the walk ends
        const Variant row = CDS->IsEmpty() ? Variant() : CDS->FieldByName(QStringLiteral("ID")).Value();
        CDS->DisableControls();
        for (CDS->First(); !CDS->Eof() && !linked; CDS->Next())
            linked = CDS->FieldByName(QStringLiteral("zkSpCrossOrg_ID")).AsInteger() == id.AsInteger();
        if (!row.IsEmptyOrNull())
            CDS->Locate(QStringLiteral("ID"), row);
        CDS->EnableControls();
    }
    FList->FieldByName(QStringLiteral("Selected")).SetAsString(linked ? QStringLiteral("Y") : QStringLiteral("N"));
}

// ---------------------------------------------------------------------------------------------------------------------

TChoosePrescriptTextFrm::TChoosePrescriptTextFrm(QWidget* AParent)
    : TZkTickListFrm({.Book = "zkSpPrescriptTextCDS",
                         .BookTable = "zkSpPrescriptText",
                         .TickField = "IsChoose",
                         .Caption = QStringLiteral("Шаблоны предписаний"),
                         .NameCaption = QStringLiteral("Содержание"),
                         .BookButton = QStringLiteral("Классификатор шаблонов"),
                         .BookCaption = QStringLiteral("Классификатор шаблонов содержаний вынесенных решений")},
        AParent)
{
    setObjectName(QStringLiteral("ChoosePrescriptTextFrm"));
    FList->AddField(QStringLiteral("zkSpPrescript_ID"), TFieldType::ftInteger);
    FList->AddField(QStringLiteral("WithSum"), TFieldType::ftString, 1);
}

void TChoosePrescriptTextFrm::FillRow(db::TDataSet& ABook)
{
    // Both fields are optional in the book: one that is missing is skipped, leaving the list's
    // field unset. The tick is not written here, so a new template starts unticked.
    for (const char* f : {"zkSpPrescript_ID", "WithSum"})
        if (const db::TField* src = ABook.FindField(QString::fromLatin1(f)))
            FList->FieldByName(QString::fromLatin1(f)).SetValue(src->Value());
}

} // namespace ormel::client::details
