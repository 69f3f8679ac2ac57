/*
 * Runs the accounting object's card window, from opening one record to saving, copying, deleting
 * or designing its layout. Init is the centre: the buttons call it again with another mode (1
 * after a save or a cancel, 2 to edit, 3 to add, 4 to add from the current card, 7 to design the
 * layout), and it sets the mode, obtains the row, loads the layouts and switches the panels. The
 * record lives in a data set the card clones for itself, while OutDataSet is the caller's list,
 * brought up to date by RefreshListRow after a save or delete. Mode, register and menu item are
 * kept between calls, so they must be set before the row is opened.
 */
#include "client/refbooks/UCardForm.h"

#include "client/forms/CardDesign.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/LibQueryReestrs.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW_ENTRY(TUCardFrm, "Init", &TUCardFrm::Init);
// the card openers' entry beside the main window's
static const forms::TWindowRegistration<decltype(&TUCardFrm::ObjectCard)> ormelWindowRegistration_TUCardFrm_ObjectCard(
    "TUCardFrm", "ObjectCard", &TUCardFrm::ObjectCard);
ORMEL_REGISTER_CARD_CLASS(TUCardFrm);

namespace {

using forms::IntOf;

// Null, closed and empty data sets all count as having no row, so callers can read fields straight
// after a true result.
bool HasRow(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Runs a command of the card and shows what it raised.
template <typename F> void Guarded(F&& ARun)
{
    // EAbort ends a command quietly, as it is thrown where the user has already been told. Other
    // standard exceptions are shown here instead of leaving the Qt slot or event handler that
    // called the command.
    try {
        ARun();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace

// Built once, on the first call, and shared by all cards through a reference. Init also reads
// StorageName from it, so the declaration must stay unchanged while cards are open.
const forms::TCardDecl& TUCardFrm::Declaration()
{
    using Self = TUCardFrm;
    using namespace forms;
    static const TCardDecl d = [] {
        TCardDecl c;
        // The %s is replaced in Init by the register's number, so register 12 stores its window
        // settings under "Карточка_объекта_(реестр 12)", apart from those of other registers.
        c.StorageName = QStringLiteral("Карточка_объекта_(реестр %s)");
        c.MinWidth = 815;
        c.MainTab = {
            Panel(ORMEL_MEMBER(Panel1), TLayout::Horizontal,
                {
                    Row(QStringLiteral("Код"), {Field(ORMEL_MEMBER(KodDBEdit), "ID").ReadOnly()}),
                    Row(QStringLiteral("Состояние"),
                        {Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID").List("SpStateCDS").StateEditor().WithStretch(1)}),
                    Row(QStringLiteral("Реестр"),
                        {Field(ORMEL_MEMBER(ReestrDBLEdit), "SpCardsType_ID").List("SpCardsTypeCDS").ReadOnly().WithStretch(1)}),
                }),
            DockSite(ORMEL_MEMBER(MainTabDockSite)).WithStretch(1),
        };
        c.Buttons.Save = QStringLiteral("Запомнить");
        c.Buttons.Exit = QStringLiteral("Закрыть");
        return c;
    }();
    return d;
}

// BuildForm creates the declared editors and must run before anything here touches
// MainTabDockSite, StateDBLEdit or ReestrDBLEdit. The design tool bar and bottom panel are built
// for every card but stay hidden until Init is called in mode 7.
TUCardFrm::TUCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UCardFrm"));
    setWindowTitle(QStringLiteral("Карточка объекта учета"));
    // NewCardRecord asks the key hook for a new key under this generator name.
    Generator = QStringLiteral("Cards");
    BuildForm();
    MainTabDockSite->setMinimumHeight(320);
    OsnAdrInfo = &OsnAdr;
    services::ClearReestrMenuItem(ReestrMenuItem);
    CancelBtn->setVisible(true);
    const std::pair<QPushButton*, const char*> hints[] = {{EditBtn, "Изменить карточку (F2)"},
        {AddBtn, "Добавить карточку (Ctrl+N)"}, {AddAsBtn, "Добавить карточку на основе текущей (Ctrl+Shift+N)"},
        {SaveBtn, "Запомнить (Ctrl+S)"}, {ExitBtn, "Закрыть (F10)"}, {PrintBtn, "Формирование печатных форм (Ctrl+P)"}};
    for (const auto& [button, hint] : hints)
        button->setToolTip(QString::fromUtf8(hint));
    // the help pages of the original program are not shipped
    HelpBtn->setEnabled(false);

    auto* root = qobject_cast<QBoxLayout*>(layout());
    DesignToolBar = new QToolBar(this);
    DesignToolBar->setObjectName(QStringLiteral("DesignToolBar"));
    DesignToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    root->insertWidget(0, DesignToolBar);
    DesignCardActions = new QActionGroup(this);
    DesignCardActions->setObjectName(QStringLiteral("DesignCardActions"));
    // These actions are independent commands, not alternatives, so the group must not make them
    // exclude one another.
    DesignCardActions->setExclusive(false);
    struct TDesignAction {
        QAction** Slot;
        const char *Name, *Caption, *Hint;
        void (TUCardFrm::*Execute)();
    };
    // Each row ties a member pointer to its action and handler. A null hint leaves the tool tip to
    // Qt, which then falls back to the action's text.
    const TDesignAction actions[] = {
        {&dsgnactSaveMaket, "dsgnactSaveMaket", "Сохранить макет", nullptr, &TUCardFrm::dsgnactSaveMaketExecute},
        {&dsgnactResetMaket, "dsgnactResetMaket", "Восстановить макет", "Восстановить настройки макета по умолчанию",
            &TUCardFrm::dsgnactResetMaketExecute},
        {&dsgnactAddDocks, "dsgnactAddDocks", "Добавить контейнеры",
            "Выбрать один или несколько контейнеров для размещения в карточке", &TUCardFrm::dsgnactAddDocksExecute},
        {&dsgnSetupDock, "dsgnSetupDock", "Настроить контейнер", nullptr, &TUCardFrm::dsgnSetupDockExecute},
        {&dsgnactDelDock, "dsgnactDelDock", "Убрать контейнер", nullptr, &TUCardFrm::dsgnactDelDockExecute},
    };
    for (const TDesignAction& a : actions) {
        auto* action = new QAction(QString::fromUtf8(a.Caption), DesignCardActions);
        action->setObjectName(QString::fromLatin1(a.Name));
        if (a.Hint)
            action->setToolTip(QString::fromUtf8(a.Hint));
        DesignToolBar->addAction(action);
        // The handler pointer is captured by value because the table is local to the constructor
        // and is gone when the action is triggered.
        connect(action, &QAction::triggered, this, [this, run = a.Execute] { Guarded([&] { (this->*run)(); }); });
        *a.Slot = action;
    }
    DesignBottomPanel = new QWidget(this);
    DesignBottomPanel->setObjectName(QStringLiteral("DesignBottomPanel"));
    auto* bottom = new QHBoxLayout(DesignBottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    SaveLayoutBtn = new QPushButton(QStringLiteral("Сохранить макет"), DesignBottomPanel);
    SaveLayoutBtn->setObjectName(QStringLiteral("SaveLayoutBtn"));
    CancelLayoutBtn = new QPushButton(QStringLiteral("Отменить"), DesignBottomPanel);
    CancelLayoutBtn->setObjectName(QStringLiteral("CancelLayoutBtn"));
    bottom->addWidget(SaveLayoutBtn);
    bottom->addWidget(CancelLayoutBtn);
    // The position is looked up at this moment, after the tool bar went in at index 0, so the
    // panel lands directly above BtnPanel.
    root->insertWidget(root->indexOf(BtnPanel), DesignBottomPanel);
    connect(SaveLayoutBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SaveLayoutBtnClick(); }); });
    connect(CancelLayoutBtn, &QPushButton::clicked, this, [this] {
        // Set before done so that closeEvent does not ask about saving a layout the user has just
        // chosen to drop.
        FLayoutClosing = true;
        done(QDialog::Rejected);
    });
    DesignToolBar->hide();
    DesignBottomPanel->hide();

    // The right to change the state is checked only when the editor has already accepted the
    // value. A cleared editor is passed on as state 0.
    StateDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValid)
            AValid = StateDBLEditPropertiesValidate(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger(), AError);
    };
    // The focus may sit in a child widget inside the editor, so the filter goes on the editor and
    // on its descendants existing now; children created later would not be watched.
    for (QWidget* e : {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(ReestrDBLEdit)}) {
        e->installEventFilter(this);
        for (QWidget* w : e->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    UpdateDesignActions();
}

// Undoes only what Init did: FOwning and FPluginsInited tell whether the window was registered and
// the plug-ins were set up. The services may already be gone when a card is destroyed late, hence
// the check.
TUCardFrm::~TUCardFrm()
{
    if (FOwning && services::HasServices())
        services::Services().Windows().Unregister(QStringLiteral("Tek_UCardFrm"), this);
    if (FPluginsInited && forms::CardHooks().UnInitCardPlugins)
        forms::CardHooks().UnInitCardPlugins(*this);
}

// Gives 0 when no row is shown, which is what the buttons then pass to Init.
int TUCardFrm::ShownID() const
{
    return HasRow(CDS) ? IntOf(CDS, "ID") : 0;
}

// The argument order differs from Init: the register comes second here and the mode fourth. No
// list is passed on, so RefreshListRow does nothing for a card opened this way.
bool TUCardFrm::ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* /*Row*/)
{
    return Init(ObjID, Mode, Reestr, ReestrMenuID, nullptr);
}

// Can be called many times on one window. Returns false after closing the card when there is no
// row to show or a new one could not be made. With no menu item passed, the one from an earlier
// call is kept, and only a card that has none looks it up by the register.
bool TUCardFrm::Init(int ACardID, int AMode, int AReestr, int AReestrMenuItem, db::TDataSet* AOutDataSet)
{
    // Comes first because OpenCardRecord and NewCardRecord choose their path by the mode.
    OrmelProperties().Mode = AMode;
    OrmelProperties().SetReestr(AReestr);
    if (AReestrMenuItem != 0)
        ReestrMenuItem = *forms::ReestrItemOfArg(AReestrMenuItem);
    else if (ReestrMenuItem.ID == 0)
        services::GetReestrItemByReestrID(AReestr, QString(), ReestrMenuItem);
    OrmelProperties().ReestrMenuID = ReestrMenuItem.ID;
    OutDataSet = AOutDataSet;
    // Only the first call queries the record. Later calls from the buttons go on with the rows
    // already held, so in modes 1 and 2 ACardID has no effect on them.
    if (!FCDS)
        OpenCardRecord(AMode == 3 ? 0 : ACardID);
    // Mode 3 gets its row further down and mode 7 works without one. Mode 4 does need a row, as it
    // is the source of the copy.
    if (!HasRow(CDS) && AMode != 3 && AMode != 7) {
        close();
        return false;
    }
    if (FirstInit || AMode == 4) {
        PageControl->setCurrentIndex(0);
        if (AMode != 7)
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS))
                CDSSavePoint = cds->SavePoint();
    }
    // When no key is given out the card closes rather than showing a row without an ID.
    if ((AMode == 3 || AMode == 4) && !NewCardRecord()) {
        close();
        return false;
    }
    DoLoadCardLayouts();
    // The value is needed until the end of the call: it decides on the full set-up of the detail
    // forms, the restoring of the window's settings and the log entry.
    const bool first = FirstInit;
    UpdateCardButtons(first);
    if (AMode == 4)
        CreateAndInitAllDetailForms();
    else
        InitDetailForms(false);
    BtnPanel->setVisible(AMode != 7);
    DesignToolBar->setVisible(AMode == 7);
    DesignBottomPanel->setVisible(AMode == 7);
    if (AMode == 7) {
        // Disables controls across the card, so the design commands have to be switched on again
        // after it, not before.
        DisableControlForDesign();
        // only the design's own commands stay
        for (QWidget* w : DesignToolBar->findChildren<QWidget*>())
            w->setEnabled(true);
        SaveLayoutBtn->setEnabled(true);
        CancelLayoutBtn->setEnabled(true);
    }
    // The mode may have changed since the constructor or the previous call, and the design actions
    // depend on it.
    UpdateDesignActions();
    if (first) {
        OrmelProperties().FormStorageFileName
            = QString(Declaration().StorageName).replace(QLatin1String("%s"), QString::number(AReestr));
        OrmelProperties().RestoreForm();
        try {
            services::SendDataSetUserOper(CDS, ReestrMenuItem.ID, 0, 0, QStringLiteral("Cards"));
        } catch (const std::exception&) {
            // the log of openings is no reason to keep the card closed
        }
    }
    FirstInit = false;
    // the window of the card's rules while it lives, and the plug-ins' set-up once
    if (!FOwning && services::HasServices()) {
        // The flag keeps later calls from registering again and tells the destructor that there is
        // something to unregister.
        FOwning = true;
        services::Services().Windows().Register(QStringLiteral("Tek_UCardFrm"), this);
    }
    if (!FPluginsInited && forms::CardHooks().InitCardPlugins) {
        // Set before the call, so a set-up that fails halfway is not repeated and is still undone
        // by the destructor.
        FPluginsInited = true;
        forms::CardHooks().InitCardPlugins(*this);
    }
    return true;
}

void TUCardFrm::OpenCardRecord(int AKey)
{
    // The clone is kept only once it has succeeded. After a failure FCDS stays null, so the next
    // Init tries again. FCDS owns the data set; CDS is a plain pointer to it.
    if (!FCDS) {
        auto made = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                Mode(), &services::Services().DataSets().ClientDataSet(QStringLiteral("CardsCDS")), made.get(), true, false))
            throw EAbort();
        FCDS = std::move(made);
        CDS = FCDS.get();
        DS->SetDataSet(CDS);
    }
    // Designing a layout needs the data set but no record, so nothing is queried.
    if (Mode() == 7)
        return;
    // the register's own text (a register of this kind lists by its library query) under its filter with the
    // record's key; an older version's key finds the object's current row
    QString own = ReestrMenuItem.SpQueryName_ID == 26 ? services::GetSysQuerySQL(26, &ReestrMenuItem) : QString();
    // Without a library text for the register, the text cloned along with the data set is used.
    if (own.trimmed().isEmpty())
        own = services::GetDataSetSQLText(FCDS.get());
    const QString key = QString::number(AKey);
    // Each attempt starts again from the unfiltered text, so the second one does not carry the key
    // condition of the first.
    auto open = [&](const QString& AWhere) {
        services::SetDataSetSQL(FCDS.get(), own);
        services::TReestrFilterOptions options;
        options.WhereSQL = AWhere;
        options.OnDataSetSQL = true;
        QString text;
        if (!services::ApplyReestrMenuFilter(&ReestrMenuItem, FCDS.get(), text, options))
            throw EAbort(); // told already
    };
    open(QStringLiteral("M.ID=") + key);
    // Runs only when the exact key gave nothing. For key 57 it takes the Main_ID stored with row
    // 57 and looks for the rows that share it.
    if (FCDS->IsEmpty())
        open(QStringLiteral("M.Main_ID = (SELECT Main_ID FROM Cards WHERE ID=") + key + QLatin1Char(')'));
    services::FindRecordByID(FCDS.get(), AKey, QStringLiteral("ID"), false);
}

// Returns false without touching the shown record if no key is given out. Otherwise it leaves an
// appended, unposted row with the new key in ID and Main_ID, filled from the previous card in mode
// 4.
bool TUCardFrm::NewCardRecord()
{
    const int key = forms::CardHooks().NewKey ? forms::CardHooks().NewKey(Generator) : 0;
    if (key <= 0)
        return false;
    QHash<QString, Variant> copied;
    // The values must be taken before OpenCardRecord(0) below, which replaces the rows they come
    // from. In mode 3 the map stays empty and the last loop sets nothing.
    if (Mode() == 4 && HasRow(CDS)) {
        OldCDSID = IntOf(CDS, "ID");
        OldCDSState = IntOf(CDS, "SpState_ID");
        services::FillSprCommonRecord(CDS, services::SprChoice());
        for (const db::TField* f : CDS->Fields())
            if (f->FieldKind() == db::TFieldKind::fkData && f->Tag == 0)
                copied.insert(f->FieldName(), f->Value());
    }
    OpenCardRecord(0);
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(key)));
    CDS->FieldByName(QStringLiteral("Main_ID")).SetValue(Variant(int32_t(key)));
    CDS->FieldByName(QStringLiteral("SpCardsType_ID")).SetValue(Variant(int32_t(OrmelProperties().Reestr())));
    CDS->FieldByName(QStringLiteral("SpState_ID")).SetValue(Variant(int32_t(1)));
    // A base of 0 leaves SpBase_ID as the append left it.
    const int base = services::GetCurrentUserBaseID();
    if (base != 0)
        CDS->FieldByName(QStringLiteral("SpBase_ID")).SetValue(Variant(int32_t(base)));
    // the copy's own keys, register, state and database stay the new row's
    static const QStringList kOwn {QStringLiteral("ID"), QStringLiteral("Main_ID"), QStringLiteral("Parent_ID"),
        QStringLiteral("SpCardsType_ID"), QStringLiteral("SpState_ID"), QStringLiteral("SpBase_ID"),
        QStringLiteral("LastAccess")};
    for (db::TField* f : CDS->Fields()) {
        // Only plain data fields that are still empty take a copied value, so what was set above,
        // or filled in by the append, is not overwritten.
        if (f->FieldKind() != db::TFieldKind::fkData || f->Tag != 0 || !f->IsNull()
            || kOwn.contains(f->FieldName(), Qt::CaseInsensitive))
            continue;
        const Variant v = copied.value(f->FieldName());
        if (!v.IsEmptyOrNull())
            f->SetValue(v);
    }
    return true;
}

// The rights are recomputed on every call, the detail forms are set up anew only when asked.
void TUCardFrm::UpdateCardButtons(bool AReInit)
{
    ReInitCanCard(false);
    if (AReInit)
        InitDetailForms(true);
}

void TUCardFrm::AfterReInitCanCard(bool)
{
    const bool edit = IsEditMode();
    SaveBtn->setText(edit ? QStringLiteral("Сохранить") : QStringLiteral("Запомнить"));
    CancelBtn->setEnabled(edit);
}

// Choosing the state the row already has passes without a check of rights. An accepted change is
// only noted here; StateDBLEditExit acts on it when the focus leaves the editor.
bool TUCardFrm::StateDBLEditPropertiesValidate(int AState, QString& AError)
{
    if (!HasRow(CDS) || AState == IntOf(CDS, "SpState_ID"))
        return true;
    if (!services::CheckStateChangeRight(CDS, OrmelProperties().Reestr(), AState, true)) {
        // An empty text with a false result rejects the value without a second message.
        AError.clear(); // the check told the user
        return false;
    }
    FStateChanged = true;
    return true;
}

void TUCardFrm::StateDBLEditExit()
{
    if (!FStateChanged)
        return;
    // Cleared first, so the focus leaving again does not repeat the work without another change of
    // state.
    FStateChanged = false;
    UpdateCardButtons(true);
}

// The card follows the row's register: when it differs from the current one, the layouts of the
// new register are loaded. An empty register changes nothing.
void TUCardFrm::ReestrDBLEditExit()
{
    if (!HasRow(CDS))
        return;
    const int reestr = IntOf(CDS, "SpCardsType_ID");
    if (reestr == 0 || reestr == OrmelProperties().Reestr())
        return;
    OrmelProperties().SetReestr(reestr);
    DoLoadCardLayouts();
}

bool TUCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(AObject);
        // The event may come from the editor itself or from a widget inside it; both count as
        // leaving the editor.
        auto within = [w](QWidget* AEditor) { return w && (w == AEditor || AEditor->isAncestorOf(w)); };
        if (within(StateDBLEdit))
            Guarded([this] { StateDBLEditExit(); });
        else if (within(ReestrDBLEdit))
            Guarded([this] { ReestrDBLEditExit(); });
    }
    // The event is only observed, never consumed here, so the editors still finish their own
    // handling of the lost focus.
    return TCardForm::eventFilter(AObject, AEvent);
}

void TUCardFrm::EditBtnClick()
{
    Init(ShownID(), 2, OrmelProperties().Reestr(), ReestrMenuItem.ID, OutDataSet);
}

void TUCardFrm::AddBtnClick()
{
    Init(0, 3, OrmelProperties().Reestr(), ReestrMenuItem.ID, OutDataSet);
}

void TUCardFrm::AddAsBtnClick()
{
    Init(ShownID(), 4, OrmelProperties().Reestr(), ReestrMenuItem.ID, OutDataSet);
}

void TUCardFrm::CancelBtnClick()
{
    // If the changes were not cancelled, the card stays in its present mode.
    if (!CancelUpdatesCDS())
        return;
    Init(ShownID(), 1, OrmelProperties().Reestr(), ReestrMenuItem.ID, OutDataSet);
}

void TUCardFrm::SaveBtnClick()
{
    // Taking the focus makes the active editor lose it, so its pending exit work, such as
    // StateDBLEditExit, runs before the save.
    SaveBtn->setFocus();
    bool saved = false;
    {
        // The inner block ends the hourglass before Init rebuilds the card.
        services::THourGlass wait;
        saved = Save();
    }
    if (saved)
        Init(ShownID(), 1, OrmelProperties().Reestr(), ReestrMenuItem.ID, OutDataSet);
}

bool TUCardFrm::Save()
{
    // An unchanged card counts as saved, so the Save button still takes it back to mode 1.
    if (!IsChangeCard())
        return true;
    // The row being edited has to be posted before CardSave.
    PostCDS();
    const bool saved = forms::CardSave(*this);
    if (saved)
        try {
            RefreshListRow(false);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            // the card is saved; only the list lags behind
            services::ShowError(QString::fromUtf8(e.what()));
        }
    return saved;
}

void TUCardFrm::DelBtnClick()
{
    // Remembered before the delete, since afterwards ShownID may find no row and give 0.
    FDeletedID = ShownID();
    if (!forms::CardDelete(*this))
        return;
    RefreshListRow(true);
    close();
}

// Brings the caller's list in line with the database for one record, by dropping its row or by
// reading it again with the list's own query. Does nothing without an open list. It may throw;
// Save shows the message and still reports the card as saved.
void TUCardFrm::RefreshListRow(bool ADeleted)
{
    if (!OutDataSet || !OutDataSet->Active())
        return;
    auto* list = dynamic_cast<db::TClientDataSet*>(OutDataSet);
    // the list's rows follow the database; they are no change of the list's own
    const bool log = list && list->LogChanges();
    // The destructor switches change logging back on at each way out, including the early return
    // and exceptions. When logging was off from the start, List is null and nothing is restored.
    struct TLog {
        db::TClientDataSet* List;
        bool Was;
        ~TLog()
        {
            if (List)
                List->SetLogChanges(Was);
        }
    } restore {log ? list : nullptr, log};
    if (log)
        list->SetLogChanges(false);
    const int id = ADeleted ? FDeletedID : IntOf(CDS, "ID");
    if (ADeleted) {
        if (services::FindRecordByID(OutDataSet, id, QStringLiteral("ID"), false))
            OutDataSet->Delete();
        return;
    }
    // the list's own text for this one row: its WHERE section gives way to the key, where the section was,
    // so a sort after it stays a sort
    QString sql = services::GetDataSetSQL(OutDataSet);
    if (sql.trimmed().isEmpty())
        sql = services::GetProviderSQL(OutDataSet);
    const qsizetype begin = sql.indexOf(QLatin1String("/*Begin_Where*"), 0, Qt::CaseInsensitive);
    const QString endMarker = QStringLiteral("/*End_Where*/");
    // Searched from the opening marker on, so a closing marker without one counts as no section
    // and the condition is then added at the end of the text.
    const qsizetype end = begin < 0 ? -1 : sql.indexOf(endMarker, begin, Qt::CaseInsensitive);
    // a text whose own condition stands before the section ("where ... /*Begin_Where*/") goes on with it
    const bool open = services::WhereClauseOpenAt(sql, end >= 0 ? begin : sql.size());
    const QString condition = (open ? QStringLiteral("\r\nAND M.ID = ") : QStringLiteral("\r\nWHERE M.ID = "))
        + QString::number(id) + QStringLiteral("\r\n");
    if (end >= 0)
        sql = sql.left(begin) + condition + sql.mid(end + endMarker.size());
    else
        sql += condition;
    std::unique_ptr<TOrmelClientDataSet> row = services::CreateTempDataSet(sql);
    if (!HasRow(row.get()))
        throw EOrmelError(
            QStringLiteral("Не удалось обновить запись в основном реестре, т.к. данные для обновления не получены."));
    // Still the mode the card was saved in, because SaveBtnClick calls Init with mode 1 only after
    // Save returns. A new card is appended without a search; an edited one missing from the list
    // is appended too.
    const int mode = Mode();
    if (mode == 3 || mode == 4)
        OutDataSet->Append();
    else if (services::FindRecordByID(OutDataSet, id, QStringLiteral("ID"), false))
        OutDataSet->Edit();
    else
        OutDataSet->Append();
    try {
        // Fields are matched by name: those the list lacks, and its fields that are not plain
        // data, are passed over.
        for (const db::TField* f : row->Fields())
            if (db::TField* target = OutDataSet->FindField(f->FieldName());
                target && target->FieldKind() == db::TFieldKind::fkData) {
                const bool readOnly = target->ReadOnly();
                // Lifted for the assignment, so that columns the user may not edit in the list are
                // refreshed as well.
                target->SetReadOnly(false);
                target->SetValue(f->Value());
                target->SetReadOnly(readOnly);
            }
        OutDataSet->Post();
    } catch (...) {
        // Drops the half-filled row, so the list is not left in edit or insert state, and lets the
        // error go on to the caller.
        OutDataSet->Cancel();
        throw;
    }
}

void TUCardFrm::PrintBtnClick()
{
    // The command does nothing while its button is hidden or disabled, whichever way it was
    // called.
    if (!PrintBtn->isVisible() || !PrintBtn->isEnabled())
        return;
    services::OpenReportsWindow(true, OrmelProperties().Reestr(), CDS, QStringLiteral("ID"), false, false, false, false);
}

void TUCardFrm::HelpBtnClick()
{
}

void TUCardFrm::ExitBtnClick()
{
    // As in SaveBtnClick, moves the focus out of the active editor so its exit work is done before
    // the card closes.
    ExitBtn->setFocus();
    close();
}

// In mode 7 only the layout is asked about; in the other modes CanCloseCard decides, and caNone
// keeps the window open.
void TUCardFrm::closeEvent(QCloseEvent* e)
{
    if (Mode() == 7) {
        // The flag says that the layout buttons have already settled the matter. It is used up
        // here, so a later attempt to close asks again.
        if (!std::exchange(FLayoutClosing, false)) {
            const int answer = ui::MessageDlgButtons(QStringLiteral("Сохранить макет перед закрытием?"), ui::miConfirmation,
                {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1, QStringLiteral("Сохранение макета"));
            // Answers are counted from 1 in the order of the captions: 1 saves, 2 closes without
            // saving, anything else keeps the window. For 1 this close is dropped, and the save
            // button closes the window itself once the layout is stored.
            if (answer == 1) {
                e->ignore();
                SaveLayoutBtn->click();
                return;
            }
            if (answer != 2) {
                e->ignore();
                return;
            }
        }
        ui::TOrmelCardForm::closeEvent(e);
        return;
    }
    if (CanCloseCard(SaveBtn->isEnabled()) == forms::TCloseAction::caNone) {
        e->ignore();
        return;
    }
    ui::TOrmelCardForm::closeEvent(e);
}

void TUCardFrm::SetActiveDockPanel(ui::TOrmelDockPanel* ADockPanel)
{
    InnerCurrentDock = ADockPanel;
    UpdateDesignActions();
}

void TUCardFrm::UpdateDesignActions()
{
    const bool design = Mode() == 7;
    dsgnactSaveMaket->setEnabled(design);
    dsgnactResetMaket->setEnabled(design);
    dsgnactAddDocks->setEnabled(design);
    // Setting up and removing need a chosen container as well as design mode, so
    // SetActiveDockPanel calls this method at each change of the choice.
    dsgnSetupDock->setEnabled(design && !InnerCurrentDock.isNull());
    dsgnactDelDock->setEnabled(design && !InnerCurrentDock.isNull());
}

// The first page is the main tab and stays. Pages go from the last one down, and each is deleted
// explicitly, because removing a tab in Qt does not delete its widget.
void TUCardFrm::ClearCardLayouts()
{
    while (PageControl->count() > 1) {
        QWidget* page = PageControl->widget(PageControl->count() - 1);
        PageControl->removeTab(PageControl->count() - 1);
        delete page;
    }
    TCardForm::ClearCardLayouts();
}

void TUCardFrm::SaveLayoutBtnClick()
{
    const auto& save = forms::CardDesignHooks().SaveDefaultLayouts;
    // A refused save leaves the window open with the layout as it is.
    if (save && !save(*this))
        return;
    FLayoutClosing = true;
    done(QDialog::Accepted);
}

void TUCardFrm::dsgnactSaveMaketExecute()
{
    if (const auto& save = forms::CardDesignHooks().SaveDefaultLayouts)
        save(*this);
}

void TUCardFrm::dsgnactResetMaketExecute()
{
    if (Mode() != 7)
        return;
    if (ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите восстановить настройки макета по умолчанию?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1, QStringLiteral("Сброс настроек макета"))
        != 1)
        return;
    // The container chosen may be on a page about to be deleted, so the choice is dropped first.
    InnerCurrentDock = nullptr;
    ClearCardLayouts();
    const int reestr = OrmelProperties().Reestr();
    services::Services().AppServer().Call(QStringLiteral("RestoreDefaultSettingsForReestr"), int32_t(reestr), int32_t(1));
    services::Services().AppServer().Call(QStringLiteral("RestoreDefaultSettingsForReestr"), int32_t(reestr), int32_t(2));
    // Must follow the server calls: Init loads the layouts again and so picks up the restored
    // defaults.
    Init(0, 7, reestr, ReestrMenuItem.ID, OutDataSet);
}

void TUCardFrm::dsgnactAddDocksExecute()
{
    if (const auto& choose = forms::CardDesignHooks().ShowDockChoicer)
        choose(*this);
}

void TUCardFrm::dsgnSetupDockExecute()
{
    if (InnerCurrentDock)
        if (const auto& setup = forms::CardDesignHooks().ShowDockManager)
            setup(*InnerCurrentDock);
}

void TUCardFrm::dsgnactDelDockExecute()
{
    if (!InnerCurrentDock)
        return;
    InnerCurrentDock->close();
    // Dropped at once, so that the actions for a single container go grey until another is chosen.
    InnerCurrentDock = nullptr;
    UpdateDesignActions();
}

} // namespace ormel::client::refbooks
