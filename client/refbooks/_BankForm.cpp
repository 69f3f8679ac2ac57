/*
 * Shows and edits the bank detail rows of one owner, working on the two datasets the caller hands
 * to Init: one supplies the owner's ID, the other holds the detail rows. Init has to run before
 * the buttons do anything useful, since until then there is no dataset and the mode is view. It
 * settles the mode, loads or copies the rows, and leaves CanEdit to turn the mode and the presence
 * of rows into enabled controls. The editors write to the current row through one shared data
 * source, and a row stays pending until it is posted or cancelled.
 */
#include "client/refbooks/_BankForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(T_BankFrm, &T_BankFrm::Init);

namespace {

using namespace forms;

// The destructor must unregister under the same key the constructor registered with, so both take
// it from here.
const QString kReference = QStringLiteral("Tek_BankFrm");

// Gives 0 when there is no dataset, no ID field or a null ID. The same value selects the rows to
// open and fills Key_ID of new rows, so added rows belong to the set that was loaded.
int OwnerID(db::TDataSet* ACDS)
{
    const db::TField* f = ACDS ? ACDS->FindField(QStringLiteral("ID")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

T_BankFrm::T_BankFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = T_BankFrm;
    setObjectName(QStringLiteral("_BankFrm"));
    setWindowTitle(QStringLiteral("Банковские реквизиты"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {Label(QStringLiteral("Банк")),
                    Panel(TLayout::Horizontal,
                        {Custom(ORMEL_MEMBER(BankDBLEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(BankBtn), QStringLiteral("Выбрать из справочника"))}),
                    Label(QStringLiteral("Расчетный счет")), Custom(ORMEL_MEMBER(RSHDBEdit)),
                    Label(QStringLiteral("Лицевой счет")), Custom(ORMEL_MEMBER(LSHDBEdit)), Label(QStringLiteral("Получатель")),
                    Custom(ORMEL_MEMBER(PoluchMemo))}),
            Group(QStringLiteral("Период действия"), TLayout::Horizontal,
                {Label(QStringLiteral("Начало")), Custom(ORMEL_MEMBER(BegDatDBEdit)), Label(QStringLiteral("Окончание")),
                    Custom(ORMEL_MEMBER(EndDatDBEdit)), Label(QString()).WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить реквизиты")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить реквизиты")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить"))}),
        });
    // Build fills the member pointers named in the layout. They are null before it, so everything
    // below that dereferences the grid, the editors or the buttons has to follow it.
    Build(*this, layout, this);
    Grid = cxGrid->ActiveView();
    services::SetupGridView(*Grid);
    // The grid is for choosing a row; values are changed in the editors under it.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDS = std::make_unique<db::TDataSource>();
    for (auto [e, f] : {std::pair<ui::TOrmelDataEditor*, const char*> {BankDBLEdit, "SpBank_ID"}, {RSHDBEdit, "RSH"},
             {LSHDBEdit, "LSH"}, {PoluchMemo, "poluch"}, {BegDatDBEdit, "BegDat"}, {EndDatDBEdit, "EndDat"}}) {
        e->SetDataSource(FDS.get());
        e->SetDataField(QString::fromLatin1(f));
    }
    resize(760, 520);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(BankBtn, &QPushButton::clicked, this, [this] { BankBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(0); });
    services::Services().Windows().Register(kReference, this);
}

// The editors are child widgets and outlive the members of this class during destruction, so they
// are detached while FDS still exists. Otherwise they would be left pointing at a destroyed data
// source.
T_BankFrm::~T_BankFrm()
{
    services::Services().Windows().Unregister(kReference, this);
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(BankDBLEdit), RSHDBEdit, LSHDBEdit, PoluchMemo, BegDatDBEdit, EndDatDBEdit})
        e->SetDataSource(nullptr);
}

// Returns true or throws; a refused right is no failure but opens the window for viewing. It may
// be called again on the same window, and the caller keeps ownership of both datasets, which must
// outlive their use here.
bool T_BankFrm::Init(int EditMode, int Reestr, int OldDocID, db::TDataSet* ACDS, db::TDataSet* ACDS_)
{
    if (!ACDS || !ACDS_)
        throw EOrmelError(QStringLiteral("Не переданы наборы данных банковских реквизитов"));
    CDS = ACDS;
    CDS_ = ACDS_;
    FDS->SetDataSet(CDS_);
    OrmelProperties().SetReestr(Reestr);
    // Mode 7 is folded into 1, so the rest of Init deals with a single view mode.
    Mode = EditMode == 7 ? 1 : EditMode;
    if (!ViewMode()) {
        bool perRecord = false;
        bool allowed = false;
        // An exception during the rights check counts as a refusal, so an error can only narrow
        // what the user may do.
        try {
            allowed = services::CheckUserRights(CDS, Reestr, Mode, QStringLiteral("Bank"), -1, false, perRecord, false);
        } catch (const std::exception&) {
            allowed = false;
        }
        if (!allowed)
            Mode = 1;
    }
    // IsEvent() reports false while rows are loaded and copied, and true again only once Init has
    // finished.
    IsEvent_ = false;
    // Controls stay disabled during loading and copying. The catch block enables them before
    // rethrowing, which keeps the disable and enable calls paired.
    CDS_->DisableControls();
    try {
        OkBtn->setEnabled(!ViewMode());
        // read again only for another owner: the owner starts the window again on every show, and its
        // rows not yet saved stay
        services::OpenDataSetWithParam(CDS_, Variant(int32_t(OwnerID(CDS))), QStringLiteral("Key_ID"));
        // Copying happens once. If a first start in mode 4 brought two rows, a second start finds
        // them, switches to mode 3 and does not append the same two again.
        if (Mode == 4 && !CDS_->IsEmpty())
            Mode = 3;
        if (Mode == 4)
            CopyFrom(OldDocID);
    } catch (...) {
        CDS_->EnableControls();
        throw;
    }
    CDS_->EnableControls();
    if (db::TDataSet* banks
        = services::Services().RefBooks ? services::Services().RefBooks(QStringLiteral("SpBankCDS")) : nullptr) {
        services::OpenDataSetIfClosed(banks);
        BankDBLEdit->SetListSource(banks, QStringLiteral("ID"), QStringLiteral("Name"));
    }
    TListDecl decl {.StorageName = QStringLiteral("Банковские реквизиты"),
        .Columns = {{"RSH", QStringLiteral("Расчетный счет"), 22}, {"LSH", QStringLiteral("Лицевой счет"), 22},
            {"BegDat", QStringLiteral("Начало действия"), 12}, {"EndDat", QStringLiteral("Окончание действия"), 12}}};
    // The bank's name is preferred as the first column, then its code; with neither field the list
    // starts at the settlement account.
    if (Fld(CDS_, "Bank"))
        decl.Columns.insert(decl.Columns.begin(), {"Bank", QStringLiteral("Банк"), 30});
    else if (Fld(CDS_, "SpBank_ID"))
        decl.Columns.insert(decl.Columns.begin(), {"SpBank_ID", QStringLiteral("Банк"), 8});
    ApplyListDecl(decl, *Grid, *CDS_);
    if (Mode == 4)
        Mode = 3;
    CanEdit();
    IsEvent_ = true;
    return true;
}

// Does nothing without a client dataset to clone or a positive source ID. Errors are shown to the
// user and not passed on, so Init still completes and the window opens.
void T_BankFrm::CopyFrom(int AOldDocID)
{
    auto* source = dynamic_cast<db::TClientDataSet*>(CDS_);
    if (!source || AOldDocID <= 0)
        return;
    // The source rows are read through a separate dataset, so CDS_ keeps the current owner's rows
    // while the other owner's are walked.
    TOrmelClientDataSet old;
    try {
        if (!services::CloneClientDataSet(0, source, &old, false, false))
            return;
        services::OpenDataSetWithParam(&old, Variant(int32_t(AOldDocID)), QStringLiteral("Key_ID"), true);
        for (old.First(); !old.Eof(); old.Next()) {
            NewID = services::GetGenValue(QStringLiteral("Bank"), true);
            if (NewID <= 0) {
                // a copy without codes of the database's would collide: none of it stays
                CancelDataSetUpdates(CDS_);
                return;
            }
            CDS_->Append();
            // The identity fields are left out here and set just below. For example, a row with ID
            // 15 and Key_ID 40, copied for owner 52 under new code 90, ends up with ID 90 and
            // Key_ID 52.
            services::CopyRecordFields(&old, CDS_, false, false, true, false, QStringLiteral("ID,KEY_ID,LASTACCESS"));
            CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID);
            CDS_->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(OwnerID(CDS));
            CDS_->Post();
        }
        CDS_->First();
    } catch (const std::exception& e) {
        services::ShowError(
            QStringLiteral("Ошибка импорта таблицы документов для данного объекта!\r") + QString::fromUtf8(e.what()));
    }
}

// Must be called after each change of mode or of the number of rows. Adding needs only an editing
// mode, because it creates the first row; the editors and deletion also need a row to act on.
void T_BankFrm::CanEdit()
{
    const bool rows = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    const bool editable = !ViewMode() && rows;
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(BankDBLEdit), RSHDBEdit, LSHDBEdit, PoluchMemo, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!editable);
    AddBtn->setEnabled(!ViewMode());
    DelBtn->setEnabled(editable);
    BankBtn->setEnabled(rows);
    OkBtn->setEnabled(!ViewMode());
}

// The code is obtained before Append, so a failure to get one leaves no half-made row. The new row
// is not posted here: it stays in insert state for the user to fill in. EAbort ends the action
// quietly, while other exceptions reach the caller.
bool T_BankFrm::AddBtnClick()
{
    if (ViewMode() || !CDS_)
        return false;
    NewID = services::GetGenValue(QStringLiteral("Bank"), true);
    if (NewID == 0)
        return false;
    try {
        CDS_->Append();
        CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID);
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(OwnerID(CDS));
    } catch (const EAbort&) {
        return false;
    }
    CanEdit();
    return true;
}

bool T_BankFrm::DelBtnClick()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    CDS_->Delete();
    // Deleting the last row leaves nothing to edit, so the editors and the delete button must be
    // switched off.
    CanEdit();
    return true;
}

bool T_BankFrm::BankBtnClick()
{
    db::TDataSet* banks = services::Services().RefBooks ? services::Services().RefBooks(QStringLiteral("SpBankCDS")) : nullptr;
    if (!banks || !CDS_ || CDS_->IsEmpty())
        return false;
    if (!services::ShowSpr(banks, QStringLiteral("SpBank"), QStringLiteral("Справочник Банков"), true, this, nullptr))
        return false;
    // A field can be assigned only in edit or insert state, so this precedes the assignment. It
    // runs after the choice is confirmed, so a cancelled choice leaves the row as it was.
    EditDataSet(CDS_);
    CDS_->FieldByName(QStringLiteral("SpBank_ID")).SetAsInteger(services::SprChoice().ID);
    return true;
}

// If posting is stopped by EAbort, the window stays open with the row still there to correct.
// Result 1 is given only after a successful post; the cancel button gives 0.
bool T_BankFrm::OkBtnClick()
{
    if (ViewMode())
        return false;
    try {
        PostDataSetWithDetails(CDS_);
    } catch (const EAbort&) {
        return false;
    }
    done(1);
    return true;
}

// Only the row being edited is cancelled; rows already posted stay in the dataset. The mode then
// falls back to view until Init sets it again.
void T_BankFrm::closeEvent(QCloseEvent* AEvent)
{
    if (CDS_ && (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert))
        CDS_->Cancel();
    Mode = 1;
    CanEdit();
    TOrmelForm::closeEvent(AEvent);
}

// Finds the widget by object name at any depth; an unknown name is ignored.
void T_BankFrm::FocusEditor(const QString& AName)
{
    if (QWidget* w = findChild<QWidget*>(AName))
        w->setFocus();
}

void T_BankFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("CanEdit"))
        CanEdit();
}

// Answers to the two member names only and gives null for others, as it does for both before Init.
db::TDataSet* T_BankFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("CDS_"))
        return CDS_;
    return nullptr;
}

} // namespace ormel::client::refbooks
