/*
 * Shows two detail forms as checklists: entries of a reference book are listed in memory, and an
 * entry is ticked where the owner's rows, CDS_, hold it. BeforeOpen fills the lists from the book
 * and AfterOpen sets the ticks, an order that matters because filling resets them. A click goes
 * the other way: the handler turns the tick in the list first, then SetCheck or SetDesc deletes
 * and adds rows to match it. FFilling holds back the scroll handlers and ApplyEditable while code
 * walks a list, and FIsEvent is switched off while code walks or changes the rows. The second form
 * adds a list of types whose current entry decides which characteristics are listed.
 */
#include "client/details/attributes/ChecklistForms.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_ChecksFrm);
ORMEL_REGISTER_DETAIL_FORM(T_BlagoFrm);

namespace {

using namespace forms;

// Values of the book's WorkName field, not keys; FlagID turns them into IDs at run time.
const QString kNeed = QStringLiteral("NeedUNachPlat"), kDone = QStringLiteral("DoneUNachPlat");

// A missing field and a null one both give an empty string, so a field the book may lack can be
// compared with "Y" directly.
QString TextOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A null tick counts as not ticked.
bool Ticked(const db::TDataSet& AList)
{
    const db::TField& f = AList.FieldByName(QStringLiteral("Nal"));
    return !f.IsNull() && f.AsBoolean();
}

// Edits and posts in one go, so the list is not left in edit between calls. The list must already
// stand on the entry to change.
void SetTick(db::TDataSet& AList, bool AOn)
{
    AList.Edit();
    AList.FieldByName(QStringLiteral("Nal")).SetAsBoolean(AOn);
    AList.Post();
}

// The list's fields: the entry's key and name, what the form asks of it, and the check column.
void MakeList(
    TCheckList& AList, QWidget* AParent, const char* AName, const std::vector<std::pair<const char*, TFieldType>>& AExtra)
{
    AList.List = std::make_unique<db::TMemDataSet>();
    AList.List->FieldDefs().Add(QStringLiteral("Nal"), TFieldType::ftBoolean);
    AList.List->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    AList.List->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 1024);
    for (const auto& [name, type] : AExtra)
        AList.List->FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftString ? 2048 : 0);
    // The field definitions have to be complete here, as the data set is created from them.
    AList.List->CreateDataSet();
    AList.cxGrid = new ui::TOrmelGrid(AParent);
    AList.cxGrid->setObjectName(QString::fromLatin1(AName));
    AList.Grid = AList.cxGrid->ActiveView();
    AList.Grid->setObjectName(QString::fromLatin1(AName) + QStringLiteral("View"));
    // The cells have no editor: a tick changes through the handler given to OnTick, which can
    // refuse it.
    AList.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// A click on the check column, or the space bar on a row, ticks it.
template <typename F> void OnTick(TCheckList& AList, QObject* AContext, F AHandler)
{
    QObject::connect(AList.Grid, &QAbstractItemView::clicked, AContext, [AHandler](const QModelIndex& AIndex) {
        // The column is told by its field name, so its place in the grid does not matter. The
        // handler gets no index and works on the list's current entry.
        if (AIndex.data(ui::TDataSetModel::FieldNameRole).toString() == QLatin1String("Nal"))
            AHandler();
    });
}

// The first row of the rows with the field's value; the rows stand on it.
bool LocateIn(db::TDataSet* ARows, const char* AField, int AValue)
{
    // Missing, closed and empty rows all answer false, so the result can be read as "a row
    // exists".
    if (!ARows || !ARows->Active() || ARows->IsEmpty())
        return false;
    return ARows->Locate(QString::fromLatin1(AField), Variant(int32_t(AValue)));
}

// Every row with the field's value deleted.
void DeleteRowsOf(db::TDataSet* ARows, const char* AField, int AValue)
{
    // A deletion moves the position, so the search starts anew until nothing is found. Duplicates
    // go too: with the values 5, 7, 5 and AValue 5, two rows are deleted and the third search ends
    // the loop.
    while (LocateIn(ARows, AField, AValue))
        ARows->Delete();
}

// Each entry of the list ticked where the rows hold it, the list back on its entry and the rows on theirs.
void TickFromRows(TCheckList& AList, db::TDataSet* ARows, const char* AField)
{
    TQuiet quiet(AList.List.get());
    // The place in the list is kept by ID, the place in the rows by bookmark, since LocateIn moves
    // the rows for each entry looked up.
    const int current = IntOf(AList.List.get(), QStringLiteral("ID"));
    TQuiet rows(ARows);
    const db::TBookmark mark = ARows->GetBookmark();
    for (AList.List->First(); !AList.List->Eof(); AList.List->Next()) {
        const bool has = LocateIn(ARows, AField, AList.List->FieldByName(QStringLiteral("ID")).AsInteger());
        // Entries whose tick is already right are not written.
        if (Ticked(*AList.List) != has)
            SetTick(*AList.List, has);
    }
    if (mark.Assigned() && ARows->BookmarkValid(mark))
        ARows->GotoBookmark(mark);
    // An ID of 0 means the list had no current entry; the first one is taken then, as it is when
    // the old entry can't be found.
    if (current == 0 || !AList.List->Locate(QStringLiteral("ID"), Variant(int32_t(current))))
        AList.List->First();
    AList.Grid->viewport()->update();
}

} // namespace

// ---- flags ----

const TTimeSlicedDecl& T_ChecksFrm::Decl()
{
    // Static, so the reference handed to the base constructor stays valid for the life of the
    // program. The two aliases share this form; BeforeOpen tells them apart by FAlias.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Checks"),
        .OtherAlias = QStringLiteral("EChecks"),
        .CurrentName = "Tek_ChecksFrm",
        .DataSetName = "ChecksCDS_",
        .Generator = QStringLiteral("Checks"),
        .Table = QStringLiteral("Checks"),
        .KindField = QStringLiteral("SpCheckName_ID"),
        .Caption = QStringLiteral("Признаки"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы признаков для данного объекта!\r"),
        .Grid = {.StorageName = QStringLiteral("Признаки"), .Columns = {{"CheckName", QStringLiteral("Признак"), 40}}}};
    return d;
}

// The base's parts are built as for an ordinary rows form, then its grid and its add and delete
// buttons are hidden and the checklist takes their place. SpPanel sits beside the checklist for
// the case of an empty list; FillList decides which of the two is visible.
T_ChecksFrm::T_ChecksFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_ChecksFrm;
    setObjectName(QStringLiteral("_ChecksFrm"));
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Group(ORMEL_MEMBER(InfoBox), QStringLiteral("Информация по признаку"), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
                }),
        });
    BuildRows(layout);
    PrimDBEdit->setMaximumHeight(3 * ui::kEditorHeight);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    // the rows are not shown: the book's entries are, ticked where a row exists
    cxGrid->hide();
    AddBtn->hide();
    DelBtn->hide();
    MakeList(Nal, this, "cxGridNal",
        {{"WorkName", TFieldType::ftString}, {"IsEmergencySystem", TFieldType::ftString},
            {"Calc_AdmSpTypeIDList", TFieldType::ftString}});
    static const TListDecl list {.StorageName = QStringLiteral("Признаки"),
        .Columns = {{"Nal", QStringLiteral(" "), 3}, {"Name", QStringLiteral("Признак"), 40}},
        .HiddenFields = {QStringLiteral("ID"), QStringLiteral("WorkName"), QStringLiteral("IsEmergencySystem"),
            QStringLiteral("Calc_AdmSpTypeIDList")}};
    ApplyListDecl(list, *Nal.Grid, *Nal.List);
    SpPanel = new QWidget(this);
    SpPanel->setObjectName(QStringLiteral("SpPanel"));
    auto* sl = new QVBoxLayout(SpPanel);
    sl->addWidget(new QLabel(QStringLiteral("Перечень признаков не определен"), SpPanel));
    DateNameBtn = new QPushButton(QStringLiteral("Классификатор наименований признаков"), SpPanel);
    DateNameBtn->setObjectName(QStringLiteral("DateNameBtn"));
    sl->addWidget(DateNameBtn);
    sl->addStretch(1);
    // Qualified because the local constant named layout hides the method. Places 0 and 1 put the
    // list and the panel above what BuildRows added.
    auto* root = static_cast<QVBoxLayout*>(QWidget::layout());
    root->insertWidget(0, Nal.cxGrid, 1);
    root->insertWidget(1, SpPanel, 1);
    SpPanel->hide();
    QObject::connect(DateNameBtn, &QPushButton::clicked, this, [this] { DateNameBtnClick(); });
    OnTick(Nal, this, [this] { GridNalPropertiesChange(); });
    // Moving to another entry must bring its note into the box. While FFilling is set, the moves
    // come from code that calls CanEdit itself afterwards or leaves that to its caller.
    Nal.List->AfterScroll = [this](db::TDataSet&) {
        if (!FFilling)
            CanEdit(false);
    };
}

T_ChecksFrm::~T_ChecksFrm()
{
    // The list is a member and is destroyed before the child widgets, which go with the QWidget
    // base. The grid has to let go of it first, or it would be left pointing at a freed data set.
    Nal.Grid->SetDataSet(nullptr);
}

// Gives the form's own list in memory, not the shared book of that name. The form keeps ownership,
// so the pointer must not outlive it.
db::TDataSet* T_ChecksFrm::SpCheckNameCDS() const
{
    return Nal.List.get();
}

// IsEmergencySystem is stored before InitDetail because BeforeOpen and FillList choose the rights
// table, the query parameter and the entries by it.
void T_ChecksFrm::InitChecks(db::TDataSet* ACDS, db::TDataSet* ACDS_, bool AIsEmergencySystem, int AEditMode, int AOldID)
{
    IsEmergencySystem = AIsEmergencySystem;
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = ACDS_;
    init.Card = CardForm;
    init.InFormDisplay = InFormDisplay;
    init.Mode = AEditMode;
    init.OldID = AOldID;
    init.Reestr = services::GetDataSetReestrID(ACDS);
    InitDetail(init);
}

bool T_ChecksFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    // The base's refusal is final; the tests below can only narrow its consent.
    if (!TOrmelForm::CheckFormAvailable(ACard, AAlias))
        return false;
    // Needed as an argument of the rights check; its value is not used here.
    bool perRecord = false;
    const int reestr = ACard.OrmelProperties().Reestr();
    if (AAlias == QLatin1String("EChecks")) {
        // the emergency systems of dwellings only, where the department keeps them at all
        const QList<int> registers {1, 2, 21, 61, 71};
        if (!registers.contains(reestr) || !services::SystemConsts().WithEmergencySystemCategory)
            return false;
        return services::CheckUserRights(ACard.CDS, reestr, 1, QStringLiteral("EmergencySystem"), -1, true, perRecord, false);
    }
    if (AAlias == QLatin1String("Checks"))
        return services::CheckUserRights(ACard.CDS, reestr, 1, QStringLiteral("Checks"), -1, true, perRecord, false);
    return true;
}

// Returns 0 when the book is closed or has no such name, so callers must treat 0 as "no such
// flag". The comparison ignores case, the first match wins, and the book is put back on the row it
// stood on.
int T_ChecksFrm::FlagID(const QString& AWorkName) const
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpCheckNameCDS"));
    if (!book.Active())
        return 0;
    TQuiet quiet(&book);
    const db::TBookmark mark = book.GetBookmark();
    int id = 0;
    for (book.First(); !book.Eof() && id == 0; book.Next())
        if (TextOf(book, "WorkName").compare(AWorkName, Qt::CaseInsensitive) == 0)
            id = book.FieldByName(QStringLiteral("ID")).AsInteger();
    if (mark.Assigned())
        book.GotoBookmark(mark);
    return id;
}

void T_ChecksFrm::BeforeOpen()
{
    // The alias can only switch the mode on; under another alias the value given to InitChecks
    // stands.
    if (FAlias == QLatin1String("EChecks"))
        IsEmergencySystem = true;
    // The rights are checked against a different table in each mode, so these names must be set
    // before the rows are opened.
    AdmTable = IsEmergencySystem ? QStringLiteral("EmergencySystem") : QStringLiteral("Checks");
    AdmTableName = AdmTable;
    AdmMainCDS = CDS;
    // A parameter counts when the query is opened, so it is set only on closed rows, and only if
    // the query has it.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_); c && !c->Active())
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("IsEmergencySystem")))
            p->SetValue(Variant(int32_t(IsEmergencySystem ? 1 : 0)));
    FillList();
}

void T_ChecksFrm::FillList()
{
    // The text is not applied to the list. It serves as a key that tells whether the list must be
    // built again, while the loop below tests the same conditions in code, so a change to one has
    // to be made in the other.
    QString filter = IsEmergencySystem ? QStringLiteral("(IsEmergencySystem='Y')")
                                       : QStringLiteral("((IsEmergencySystem is Null) Or (IsEmergencySystem<>'Y'))");
    const int need = FlagID(kNeed), done = FlagID(kDone);
    // a supplementary agreement is not accrued on its own
    const bool agreement = CDS && CDS->FindField(QStringLiteral("IsDopSogl")) && IntOf(CDS, QStringLiteral("IsDopSogl")) == 1;
    // With need 12 and done 13 the key becomes ((ID <> 12) and (ID <> 13)), and the loop leaves
    // out exactly these two IDs along with deleted entries.
    if (agreement && need != 0)
        filter = QStringLiteral("((ID <> %1) and (ID <> %2))").arg(need).arg(done);
    // A filled list is kept while the register and the key are unchanged. The key is never empty,
    // so clearing OldFilter forces a rebuild; an empty list is rebuilt on each call.
    if (FReestr == OldReestr && filter == OldFilter && !Nal.List->IsEmpty())
        return;
    OldReestr = FReestr;
    OldFilter = filter;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpCheckNameCDS"));
    if (!book.Active())
        book.Open();
    // Read before the list is emptied, so that the user's entry can be found again at the end.
    const int current = IntOf(Nal.List.get(), QStringLiteral("ID"));
    FFilling = true;
    TQuiet quiet(Nal.List.get());
    Nal.List->EmptyDataSet();
    {
        TQuiet bookQuiet(&book);
        const db::TBookmark mark = book.GetBookmark();
        for (book.First(); !book.Eof(); book.Next()) {
            const int id = book.FieldByName(QStringLiteral("ID")).AsInteger();
            if (TextOf(book, "IsDel") == QLatin1String("Y"))
                continue;
            const bool emergency = TextOf(book, "IsEmergencySystem") == QLatin1String("Y");
            // For an agreement the two accrual flags are skipped; otherwise an entry stays if its
            // kind equals the form's mode, so with IsEmergencySystem false an entry marked "Y" is
            // passed over.
            if (agreement && need != 0 ? (id == need || id == done) : emergency != IsEmergencySystem)
                continue;
            Nal.List->Append();
            Nal.List->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            Nal.List->FieldByName(QStringLiteral("Name")).SetAsString(TextOf(book, "Name"));
            Nal.List->FieldByName(QStringLiteral("WorkName")).SetAsString(TextOf(book, "WorkName"));
            Nal.List->FieldByName(QStringLiteral("IsEmergencySystem")).SetAsString(emergency ? QStringLiteral("Y") : QString());
            // Unticked for now: the ticks come from the rows, so SetChecks must follow a rebuild.
            Nal.List->FieldByName(QStringLiteral("Nal")).SetAsBoolean(false);
            // a flag not saved yet has no list of register types: it is every register's, as an empty one
            if (const db::TField* types = book.FindField(QStringLiteral("Calc_AdmSpTypeIDList")))
                Nal.List->FieldByName(QStringLiteral("Calc_AdmSpTypeIDList"))
                    .SetAsString(types->IsNull() ? QString() : types->AsString());
            Nal.List->Post();
        }
        if (mark.Assigned())
            book.GotoBookmark(mark);
    }
    // only the flags meant for the owner's register: a land contract is not offered the premises' flags
    if (const auto& narrow = services::LookupListHooks().FilterListForReestr)
        narrow(Nal.List.get(), FReestr, QString());
    if (current == 0 || !Nal.List->Locate(QStringLiteral("ID"), Variant(int32_t(current))))
        Nal.List->First();
    FFilling = false;
    // Tested after the narrowing above, which may itself have emptied the list.
    SpPanel->setVisible(Nal.List->IsEmpty());
    Nal.cxGrid->setVisible(!Nal.List->IsEmpty());
}

// Decides whether a row may be taken over in a copy. The two accrual flags stay behind; if the
// book lacks one, FlagID gives 0, which matches no real flag ID.
bool T_ChecksFrm::CopyRow(const db::TDataSet& ARow) const
{
    if (IsEmergencySystem)
        return false; // emergency systems are never copied
    const int id = ARow.FieldByName(QStringLiteral("SpCheckName_ID")).AsInteger();
    return id != FlagID(kNeed) && id != FlagID(kDone);
}

void T_ChecksFrm::AfterOpen()
{
    SetChecks();
}

// Carries the state from the rows to the whole list; SetCheck goes the other way for the current
// entry alone.
void T_ChecksFrm::SetChecks()
{
    if (!CDS_ || !CDS_->Active())
        return;
    // The old value is put back rather than true, so that a caller that had already switched
    // events off keeps them off.
    const bool was = FIsEvent;
    FIsEvent = false;
    FFilling = true;
    TickFromRows(Nal, CDS_, "SpCheckName_ID");
    FFilling = false;
    FIsEvent = was;
    // Comes after FFilling is dropped, because ApplyEditable returns at once while it is set.
    CanEdit(false);
}

// Brings the rows into line with the current entry's tick, which the caller must have set already.
// The flag's rows are deleted in both cases and one new row is added if the entry is ticked, so
// earlier duplicates are reduced to one.
void T_ChecksFrm::SetCheck()
{
    if (!CDS_ || !CDS_->Active() || Nal.List->IsEmpty())
        return;
    const int flag = Nal.List->FieldByName(QStringLiteral("ID")).AsInteger();
    const bool was = FIsEvent;
    FIsEvent = false;
    try {
        // A note still being typed is posted first, before the search for rows to delete moves
        // away from its row.
        if (InEdit(CDS_))
            CDS_->Post();
        // a cleared flag takes its note with its row
        DeleteRowsOf(CDS_, "SpCheckName_ID", flag);
        if (Ticked(*Nal.List)) {
            const int id = services::GetGenValue(FDecl.Generator, true);
            // Raised before Append, so a failure to get a key leaves no half-made row.
            if (id == 0)
                throw EOrmelError(QStringLiteral("Не удалось получить новый код записи"));
            CDS_->Append();
            CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            CDS_->FieldByName(QStringLiteral("SpCheckName_ID")).SetAsInteger(flag);
            CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(OwnerKey());
            CDS_->Post();
        }
    } catch (const std::exception& e) {
        // An unfinished row is dropped before the rows are searched again.
        if (InEdit(CDS_))
            CDS_->Cancel();
        ui::ShowWarningMsg(QStringLiteral("Не выполнено!\r\n") + QString::fromUtf8(e.what()));
        // The tick follows what the rows really hold now, not what it was before the click: if the
        // old row was deleted and the insert failed, the entry ends up unticked.
        SetTick(*Nal.List, LocateIn(CDS_, "SpCheckName_ID", flag));
    }
    FIsEvent = was;
    CanEdit(false);
}

void T_ChecksFrm::GridNalPropertiesChange()
{
    // All refusals come before the tick is touched, so a click in view mode or without an owner
    // record changes nothing.
    if (ViewMode() || Nal.List->IsEmpty() || !CDS || !CDS->Active() || CDS->IsEmpty()
        || !KindAllowed(Nal.List->FieldByName(QStringLiteral("ID")).AsInteger(), true))
        return;
    const bool on = !Ticked(*Nal.List);
    const QString work = TextOf(*Nal.List, "WorkName");
    // The order is fixed: SetCheck reads the tick from the list to decide whether a row is added.
    SetTick(*Nal.List, on);
    SetCheck();
    // an accrual asked for and one done exclude each other
    QString partner;
    if (on && work.compare(kNeed, Qt::CaseInsensitive) == 0)
        partner = kDone;
    else if (on && work.compare(kDone, Qt::CaseInsensitive) == 0)
        partner = kNeed;
    if (partner.isEmpty())
        return;
    // The entry clicked is remembered, since clearing its partner moves the list.
    const int here = Nal.List->FieldByName(QStringLiteral("ID")).AsInteger();
    FFilling = true;
    const int other = FlagID(partner);
    // Ticking kDone while kNeed is ticked moves the list to kNeed, unticks it and lets SetCheck
    // delete its row; the list then returns to kDone. A partner that is unknown, not in the list
    // or not ticked is left alone.
    if (other != 0 && Nal.List->Locate(QStringLiteral("ID"), Variant(int32_t(other))) && Ticked(*Nal.List)) {
        SetTick(*Nal.List, false);
        SetCheck();
    }
    Nal.List->Locate(QStringLiteral("ID"), Variant(int32_t(here)));
    FFilling = false;
    // The CanEdit inside the second SetCheck had no effect on the editors under FFilling, so their
    // state is worked out again for the entry clicked.
    CanEdit(false);
}

void T_ChecksFrm::DateNameBtnClick()
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpCheckNameCDS"));
    services::ShowSpr(
        &book, QStringLiteral("SpCheckName"), QStringLiteral("Классификатор наименований признаков"), false, this, nullptr);
    // Closed and opened to read the book anew. The key is then cleared so that FillList can't keep
    // the old list, and SetChecks comes last because the rebuilt entries are all unticked.
    book.Close();
    book.Open();
    OldFilter.clear();
    FillList();
    SetChecks();
}

// On success CDS_ stays on the flag's row, which ApplyEditable relies on to show that row's note.
bool T_ChecksFrm::LocateRow(int AFlagID)
{
    TQuiet quiet(CDS_);
    return AFlagID != 0 && LocateIn(CDS_, "SpCheckName_ID", AFlagID);
}

void T_ChecksFrm::ApplyEditable(bool, bool)
{
    // While a list is being filled its current entry is passing, and looking up its row would move
    // CDS_ for nothing.
    if (FFilling)
        return;
    const bool emptyList = Nal.List->IsEmpty();
    const int flag = IntOf(Nal.List.get(), QStringLiteral("ID"));
    // A row in edit is not searched for but taken as the current one, since a search would leave
    // it in the middle of the user's typing. Otherwise the rows are moved to the entry's own row.
    const bool hasRow = !emptyList && !InEdit(CDS_) ? LocateRow(flag) : InEdit(CDS_);
    if (emptyList) {
        PrimDBEdit->SetDataSource(nullptr);
        InfoBox->setTitle(QStringLiteral("Информация по признаку"));
    } else {
        // Without a row of its own the entry gets no data source; the box would otherwise show the
        // note of whatever flag CDS_ stands on.
        PrimDBEdit->SetDataSource(hasRow ? DS : nullptr);
        InfoBox->setTitle(QStringLiteral("Признак: ") + TextOf(*Nal.List, "Name"));
    }
    const bool view = ViewMode() || emptyList || !CDS || !CDS->Active() || CDS->IsEmpty() || !KindAllowed(flag, false);
    // The grid stays enabled in view mode so that entries can still be selected and their notes
    // read. The property changes the look; the refusal itself is in GridNalPropertiesChange.
    Nal.Grid->setEnabled(true);
    Nal.Grid->setProperty("ReadOnlyLook", view);
    // A note is a field of the row, so an entry has to be ticked before its note can be typed.
    PrimDBEdit->SetReadOnly(view || !hasRow);
}

// Commands arrive by name from outside the form; an unknown one just works out the editors' state
// again.
void T_ChecksFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("SetChecks"))
        SetChecks();
    else if (AName == QLatin1String("FollowBook")) {
        // the book's entries as they now stand (an added or renamed flag), ticked from the rows
        OldFilter.clear();
        FillList();
        SetChecks();
    } else if (AName == QLatin1String("SetCheck"))
        SetCheck();
    else
        CanEdit(false);
}

void T_ChecksFrm::closeEvent(QCloseEvent* e)
{
    // The list lives in memory, so an unfinished edit in it can be dropped without touching the
    // rows.
    if (InEdit(Nal.List.get()))
        Nal.List->Cancel();
    TTimeSlicedForm::closeEvent(e);
}

// ---- improvements ----

const TTimeSlicedDecl& T_BlagoFrm::Decl()
{
    // The kind field, PartsType, holds the ID of the characteristic's type, as written by SetDesc.
    // That is why KindAllowed is asked about the type here and not about the characteristic.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Blago"),
        .CurrentName = "Tek_BlagoFrm",
        .DataSetName = "DescCDS_",
        .Generator = QStringLiteral("PartsDesc"),
        .Table = QStringLiteral("Blago"),
        .KindField = QStringLiteral("PartsType"),
        .Caption = QStringLiteral("Благоустройство"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы характеристик частей помещений для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Благоустройство"), .Columns = {{"SpPartsHar_ID", QStringLiteral("Код"), 8}}},
        .KeyField = QStringLiteral("Parts_ID")};
    return d;
}

// Everything the base shows for its rows is hidden, the edit panel included, and a splitter with
// two lists replaces it: types on the left, the current type's characteristics on the right.
T_BlagoFrm::T_BlagoFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_BlagoFrm"));
    BuildRows(Panel(TLayout::Vertical, {}));
    cxGrid->hide();
    AddBtn->hide();
    DelBtn->hide();
    EditPanel->hide();
    SpPartsTypeHarCDS = std::make_unique<db::TMemDataSet>();
    for (const auto& [name, type] : std::vector<std::pair<const char*, TFieldType>> {{"ID", TFieldType::ftInteger},
             {"Name", TFieldType::ftString}, {"CanMultiSelect", TFieldType::ftString}, {"Ur", TFieldType::ftInteger}})
        SpPartsTypeHarCDS->FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftString ? 1024 : 0);
    SpPartsTypeHarCDS->CreateDataSet();
    Splitter = new QSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    cxTypeGrid = new ui::TOrmelGrid(Splitter);
    cxTypeGrid->setObjectName(QStringLiteral("cxTypeGrid"));
    TypeGrid = cxTypeGrid->ActiveView();
    TypeGrid->setObjectName(QStringLiteral("TypeGrid"));
    TypeGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    static const TListDecl types {.StorageName = QStringLiteral("Благоустройство"),
        .Columns = {{"Name", QStringLiteral("Тип"), 30}},
        .HiddenFields = {QStringLiteral("ID"), QStringLiteral("CanMultiSelect"), QStringLiteral("Ur")}};
    ApplyListDecl(types, *TypeGrid, *SpPartsTypeHarCDS);
    MakeList(Har, Splitter, "cxPartsHarGrid", {{"K", TFieldType::ftFloat}});
    static const TListDecl har {
        .Columns = {{"Nal", QStringLiteral(" "), 3}, {"Name", QStringLiteral("Наименование"), 30}, {"K", QStringLiteral("K"), 8}},
        .HiddenFields = {QStringLiteral("ID")}};
    ApplyListDecl(har, *Har.Grid, *Har.List);
    Splitter->addWidget(cxTypeGrid);
    Splitter->addWidget(Har.cxGrid);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, Splitter, 1);
    OnTick(Har, this, [this] { PartsHarGridNalPropertiesChange(); });
    // Another type means other characteristics, and refilling clears the ticks, so both calls are
    // needed in this order. FFilling keeps this from running for each type appended by FillTypes.
    SpPartsTypeHarCDS->AfterScroll = [this](db::TDataSet&) {
        if (!FFilling) {
            FillHar();
            SetCheckHar();
        }
    };
    OnParentDockActivate = [this](QWidget*, bool AActive) { OrmelFormParentDockActivate(AActive); };
}

// When the dock loses activity a row still in edit is posted, so the change does not stay pending
// behind another form.
void T_BlagoFrm::OrmelFormParentDockActivate(bool AActive)
{
    if (AActive)
        BecomeCurrent();
    else if (InEdit(CDS_))
        CDS_->Post();
}

T_BlagoFrm::~T_BlagoFrm()
{
    // Both lists are members destroyed before the child grids, so the grids are detached first.
    TypeGrid->SetDataSet(nullptr);
    Har.Grid->SetDataSet(nullptr);
}

void T_BlagoFrm::InitBlago(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AUr, int AEditMode, int AOldID)
{
    // Stored before InitDetail, because FillTypes picks the types by it.
    Ur = AUr;
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = ACDS_;
    init.Card = CardForm;
    init.InFormDisplay = InFormDisplay;
    init.Mode = AEditMode;
    init.OldID = AOldID;
    // A register already known is kept; it is looked up from the owner data set only while FReestr
    // is 0.
    init.Reestr = FReestr ? FReestr : services::GetDataSetReestrID(services::GetKoefOwnerDataSet(ACDS, ACDS_));
    InitDetail(init);
}

bool T_BlagoFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpPartsTypeHarCDS"));
    if (!types.Active())
        types.Open();
    // Without a single type of level 41 in the book there would be nothing to tick, so the form is
    // not offered and the rights are not asked for. The walk stops at the first such type and
    // restores the book's position.
    bool any = false;
    {
        TQuiet quiet(&types);
        const db::TBookmark mark = types.GetBookmark();
        for (types.First(); !types.Eof() && !any; types.Next())
            any = IntOf(&types, QStringLiteral("Ur")) == 41;
        if (mark.Assigned())
            types.GotoBookmark(mark);
    }
    bool perRecord = false;
    return any && TOrmelForm::CheckFormAvailable(ACard, AAlias)
        && services::CheckUserRights(
            ACard.CDS, ACard.OrmelProperties().Reestr(), 1, QStringLiteral("Blago"), -1, true, perRecord, false);
}

void T_BlagoFrm::BeforeOpen()
{
    FillTypes();
}

void T_BlagoFrm::FillTypes()
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpPartsTypeHarCDS"));
    if (!book.Active())
        book.Open();
    // Holds back the scroll handler, which would otherwise refill the characteristics while the
    // types are still being added. FillHar is called once at the end instead.
    FFilling = true;
    {
        TQuiet quiet(SpPartsTypeHarCDS.get());
        SpPartsTypeHarCDS->EmptyDataSet();
        TQuiet bookQuiet(&book);
        const db::TBookmark mark = book.GetBookmark();
        for (book.First(); !book.Eof(); book.Next()) {
            // the types of this level, of every register or of the owner's
            const int reestr = IntOf(&book, QStringLiteral("SpReestr_ID"));
            // A register of 0 on either side matches all: with FReestr 2, types of register 0 or 2
            // stay and one of 21 is skipped.
            if (IntOf(&book, QStringLiteral("Ur")) != Ur || TextOf(book, "IsDel") == QLatin1String("Y")
                || (reestr != 0 && FReestr != 0 && reestr != FReestr))
                continue;
            SpPartsTypeHarCDS->Append();
            SpPartsTypeHarCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(book.FieldByName(QStringLiteral("ID")).AsInteger());
            SpPartsTypeHarCDS->FieldByName(QStringLiteral("Name")).SetAsString(TextOf(book, "Name"));
            SpPartsTypeHarCDS->FieldByName(QStringLiteral("CanMultiSelect")).SetAsString(TextOf(book, "CanMultiSelect"));
            SpPartsTypeHarCDS->FieldByName(QStringLiteral("Ur")).SetAsInteger(Ur);
            SpPartsTypeHarCDS->Post();
        }
        if (mark.Assigned())
            book.GotoBookmark(mark);
        SpPartsTypeHarCDS->First();
    }
    FFilling = false;
    FillHar();
}

void T_BlagoFrm::FillHar()
{
    const int type = IntOf(SpPartsTypeHarCDS.get(), QStringLiteral("ID"));
    // Saved and put back because the callers differ: FillTypes has already dropped the flag, and
    // the scroll handler and FollowBook have their own state.
    const bool wasFilling = FFilling;
    FFilling = true;
    TQuiet quiet(Har.List.get());
    Har.List->EmptyDataSet();
    if (type != 0) {
        // The characteristics of all types are read once and kept; changing the type then filters
        // them in memory without a new query. FollowBook keeps this copy in step with the book.
        if (!FAllHar) {
            FAllHar = services::CreateTempDataSet(QStringLiteral(
                "select ID, SpPartsTypeHar_ID, Name, K from SpPartsHar where coalesce(IsDel, 'N') <> 'Y' order by Name"));
        }
        for (FAllHar->First(); !FAllHar->Eof(); FAllHar->Next()) {
            if (IntOf(FAllHar.get(), QStringLiteral("SpPartsTypeHar_ID")) != type)
                continue;
            Har.List->Append();
            Har.List->FieldByName(QStringLiteral("ID")).SetAsInteger(IntOf(FAllHar.get(), QStringLiteral("ID")));
            Har.List->FieldByName(QStringLiteral("Name")).SetAsString(TextOf(*FAllHar, "Name"));
            // A null K is left null in the list and not turned into 0.
            if (const db::TField* k = FAllHar->FindField(QStringLiteral("K")); k && !k->IsNull())
                Har.List->FieldByName(QStringLiteral("K")).SetAsFloat(k->AsFloat());
            Har.List->FieldByName(QStringLiteral("Nal")).SetAsBoolean(false);
            Har.List->Post();
        }
    }
    Har.List->First();
    FFilling = wasFilling;
}

void T_BlagoFrm::FollowBook()
{
    // the book's current row is the one just posted; it is not saved yet, so it is taken from the book
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("_SpPartsHarCDS"));
    // Without the copy there is nothing to bring up to date.
    if (!FAllHar || !book.Active() || book.IsEmpty())
        return;
    const Variant id = book.FieldByName(QStringLiteral("ID")).Value();
    if (id.IsEmptyOrNull())
        return;
    const bool deleted = TextOf(book, "IsDel") == QLatin1String("Y");
    {
        TQuiet quiet(FAllHar.get());
        // Three cases change the copy: a known entry is deleted or put into edit, and an unknown
        // one is appended. An entry that is both unknown and deleted changes nothing.
        if (FAllHar->Locate(QStringLiteral("ID"), id)) {
            if (deleted)
                FAllHar->Delete();
            else
                FAllHar->Edit();
        } else if (!deleted) {
            FAllHar->Append();
            FAllHar->FieldByName(QStringLiteral("ID")).SetValue(id);
        }
        // True after Edit and Append but not after Delete, so one block fills in both the changed
        // and the new entry.
        if (InEdit(FAllHar.get())) {
            FAllHar->FieldByName(QStringLiteral("SpPartsTypeHar_ID"))
                .SetValue(book.FieldByName(QStringLiteral("SpPartsTypeHar_ID")).Value());
            FAllHar->FieldByName(QStringLiteral("Name")).SetValue(book.FieldByName(QStringLiteral("Name")).Value());
            if (const db::TField* k = book.FindField(QStringLiteral("K")))
                FAllHar->FieldByName(QStringLiteral("K")).SetValue(k->Value());
            FAllHar->Post();
        }
    }
    const int current = IntOf(Har.List.get(), QStringLiteral("ID"));
    FillHar();
    // If the entry was the one deleted, or now belongs to another type, the search fails and the
    // list stays on the first entry, where FillHar left it.
    if (current != 0)
        Har.List->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    // FillHar added the entries unticked, so the ticks are taken from the rows again.
    SetCheckHar();
}

void T_BlagoFrm::AfterOpen()
{
    SetCheckHar();
}

void T_BlagoFrm::SetCheckHar()
{
    if (!CDS_ || !CDS_->Active())
        return;
    const bool was = FIsEvent;
    FIsEvent = false;
    // Both flags are restored to their former values, so the method can be called from within
    // another fill.
    const bool wasFilling = FFilling;
    FFilling = true;
    TickFromRows(Har, CDS_, "SpPartsHar_ID");
    FFilling = wasFilling;
    FIsEvent = was;
    CanEdit(false);
}

// Makes the rows match the tick of the current characteristic, which
// PartsHarGridNalPropertiesChange has just turned. Old rows are deleted first, and a new one is
// added only for a ticked entry.
void T_BlagoFrm::SetDesc()
{
    if (!CDS_ || !CDS_->Active() || Har.List->IsEmpty())
        return;
    const int har = Har.List->FieldByName(QStringLiteral("ID")).AsInteger();
    const int type = IntOf(SpPartsTypeHarCDS.get(), QStringLiteral("ID"));
    // Suppose characteristic 7 has a row and 8 of the same type is ticked. With "Y" only rows of 8
    // are deleted before 8 is added, so 7 stays; otherwise all rows of the type go and 8 alone
    // remains.
    const bool multi = TextOf(*SpPartsTypeHarCDS, "CanMultiSelect") == QLatin1String("Y");
    const bool was = FIsEvent;
    FIsEvent = false;
    try {
        if (InEdit(CDS_))
            CDS_->Post();
        // one characteristic of a type excludes the others unless the type allows several
        if (multi)
            DeleteRowsOf(CDS_, "SpPartsHar_ID", har);
        else
            DeleteRowsOf(CDS_, "PartsType", type);
        if (Ticked(*Har.List)) {
            const int id = services::GetGenValue(FDecl.Generator, true);
            if (id == 0)
                throw EOrmelError(QStringLiteral("Не удалось получить новый код записи"));
            CDS_->Append();
            CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            CDS_->FieldByName(QStringLiteral("SpPartsHar_ID")).SetAsInteger(har);
            CDS_->FieldByName(QStringLiteral("PartsType")).SetAsInteger(type);
            // An owner row with ID 5, Key_ID 9 and Obj_ID 30 gives ArObj_ID 5, Arenda_ID 9 and
            // Parts_ID 30. At another level, or if the owner lacks either field, just Parts_ID is
            // set, to 5.
            if (Ur == 41 && CDS->FindField(QStringLiteral("Key_ID")) && CDS->FindField(QStringLiteral("Obj_ID"))) {
                // a lease object's characteristics are its object's
                CDS_->FieldByName(QStringLiteral("ArObj_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
                CDS_->FieldByName(QStringLiteral("Arenda_ID")).SetValue(CDS->FieldByName(QStringLiteral("Key_ID")).Value());
                CDS_->FieldByName(QStringLiteral("Parts_ID")).SetValue(CDS->FieldByName(QStringLiteral("Obj_ID")).Value());
            } else
                CDS_->FieldByName(QStringLiteral("Parts_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
            CDS_->Post();
        }
    } catch (const std::exception& e) {
        if (InEdit(CDS_))
            CDS_->Cancel();
        ui::ShowWarningMsg(QStringLiteral("Не выполнено!\r\n") + QString::fromUtf8(e.what()));
        // The tick is set from the rows as they stand after the failure, since the deletion may
        // already have gone through.
        SetTick(*Har.List, LocateIn(CDS_, "SpPartsHar_ID", har));
    }
    FIsEvent = was;
}

void T_BlagoFrm::PartsHarGridNalPropertiesChange()
{
    const int type = IntOf(SpPartsTypeHarCDS.get(), QStringLiteral("ID"));
    // The type is tested, not the characteristic, as the rights by kind follow the PartsType
    // field.
    if (ViewMode() || Har.List->IsEmpty() || !CDS || !CDS->Active() || CDS->IsEmpty() || !KindAllowed(type, true))
        return;
    SetTick(*Har.List, !Ticked(*Har.List));
    SetDesc();
    // In a type with a single choice SetDesc has deleted the rows of the other characteristics,
    // while their ticks still stand in the list; reading all ticks back from the rows clears them.
    SetCheckHar();
}

void T_BlagoFrm::ApplyEditable(bool, bool)
{
    if (FFilling)
        return;
    const int type = IntOf(SpPartsTypeHarCDS.get(), QStringLiteral("ID"));
    const bool view = ViewMode() || !CDS || !CDS->Active() || CDS->IsEmpty();
    // The characteristics also depend on the right to the current type, the list of types only on
    // the form's mode and its owner record. This sets the look alone; the click handler repeats
    // the tests before it changes anything.
    Har.Grid->setProperty("ReadOnlyLook", view || !KindAllowed(type, false));
    TypeGrid->setProperty("ReadOnlyLook", view);
}

void T_BlagoFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("SetCheckHar"))
        SetCheckHar();
    else if (AName == QLatin1String("FollowBook"))
        FollowBook();
    else if (AName == QLatin1String("SetDesc"))
        SetDesc();
    else
        CanEdit(false);
}

void T_BlagoFrm::closeEvent(QCloseEvent* e)
{
    // Neither list is stored, so unfinished edits in them are cancelled; the rows themselves are
    // left to the base.
    for (db::TDataSet* d : {static_cast<db::TDataSet*>(SpPartsTypeHarCDS.get()), static_cast<db::TDataSet*>(Har.List.get())})
        if (InEdit(d))
            d->Cancel();
    TTimeSlicedForm::closeEvent(e);
}

} // namespace ormel::client::details
