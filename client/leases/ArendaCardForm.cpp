/*
 * Builds the window that shows a contract together with the other documents of its group:
 * operation buttons and a tree on the left, an embedded document card on the right. One class
 * serves property and land contracts, and a TBlockCardKind record holds most of what differs. The
 * outer list's row (OutCDS) names the group, ReOpenTree reads that group into TreeCDS, and
 * ReInitCard hands the current tree row to the card and refreshes the buttons. FIsEvent is off
 * while the code itself moves the tree, so that such moves do not pass for the user's. After
 * construction FirstInit or ObjectCard must run before the operations, and on closing SyncOuterRow
 * carries the changes back to the outer row.
 */
#include "client/leases/ArendaCardForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/LArCardForm.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetTreeModel.h"
#include "ui/OrmelDBTreeList.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace ormel::client::leases {

// What tells the property block from the land block.
struct TBlockCardKind {
    // The other fields hold differing data; this flag is tested directly where the steps
    // themselves differ, such as which card class is embedded.
    bool Land;
    const char* Reference; // the data module's current block card
    const char* Table;
    const char* TreeStorageName;
    const char* OperCaption;
    // PrepareTree picks one of the three by the register's query kind; the last one is also the
    // list ContractExistsOnServer asks.
    const char* Sources[3]; // the data-module datasets by query kind: tax potential, pledge, other
    // Compared with the register's query kind in PrepareTree, and with the card's in
    // UpdateButtons, where a tax match swaps the operations group for the shorter one.
    int TaxQuery, PledgeQuery;
    // ReOpenTree scans all four slots, so a kind with fewer items must fill the rest with nullptr,
    // which InItem takes as no match.
    const char* Items[4]; // the register-tree items of the tree, the default first
    std::vector<forms::TListColumn> TreeColumns;
    int PaintReestr; // the painter's register; 0: the current row's (default 115)
    QString NewLine; // the line break of its messages
};

namespace {

using forms::HasRow;
using forms::IntOf;
using forms::TextOf;

// The two kinds differ in just two places here: the field behind the contract kind column and the
// caption of the postal index.
std::vector<forms::TListColumn> TreeColumns(bool ALand)
{
    return {{"ID", QStringLiteral("Код")}, {"S", QStringLiteral("Площадь")}, {"DogNum", QStringLiteral("Номер документа")},
        {"Street", QStringLiteral("Улица")}, {"DogDat", QStringLiteral("Дата документа")}, {"Dom", QStringLiteral("Дом")},
        {"Gorod", QStringLiteral("Город")}, {"Litera", QStringLiteral("Литера")},
        {"AdrOther", QStringLiteral("Адресный ориентир")}, {"ArName", QStringLiteral("Субъект договора")},
        {"BegDat", QStringLiteral("Дата начала")}, {"EndDat", QStringLiteral("Дата окончания")},
        {"State", QStringLiteral("Состояние")}, {ALand ? "LArDogType" : "ArDogType", QStringLiteral("Вид договора")},
        {"PostIndex", ALand ? QStringLiteral("Почтовый индекс") : QStringLiteral("Индекс")},
        {"ArType", QStringLiteral("Тип договора")}, {"Napr", QStringLiteral("Направление")},
        {"DogS", QStringLiteral("Площадь по договору")}};
}

const TBlockCardKind& PropertyBlock()
{
    // Built once, on the first call. The 6 and 7 are TaxQuery and PledgeQuery: a register of query
    // kind 6 reads NalogCDS, one of kind 7 reads ZalogCDS, and any other kind reads ArendaCDS.
    static const TBlockCardKind k {false, "Tek_ArendaCardFrm", "Arenda", "Карточка договора имущества - дерево подобъектов",
        "Договоры, д.соглашения", {"NalogCDS", "ZalogCDS", "ArendaCDS"}, 6, 7, {"sArenda", "sOForm", "sZalogForm", "rNPForm"},
        TreeColumns(false), 0, QStringLiteral("\r")};
    return k;
}

const TBlockCardKind& LandBlock()
{
    // With three tree items the fourth slot is nullptr. The 170 is PaintReestr, so these rows are
    // painted by one fixed register and not by each row's own.
    static const TBlockCardKind k {true, "Tek_LArendaCardFrm", "LArenda", "Карточка договора ЗУ - дерево подобъектов",
        "Договоры, доп.соглаш-я", {"LNalogCDS", "LZalogCDS", "LArendaCDS"}, 9, 30,
        {"sLArenda", "sLZalogForm", "rLNPForm", nullptr}, TreeColumns(true), 170, QStringLiteral("\r\n")};
    return k;
}

bool Usable(const QPushButton* AButton)
{
    // isHidden looks at the button's own state, so a button inside a hidden group can still pass;
    // isEnabled does take a disabled parent into account.
    return AButton && !AButton->isHidden() && AButton->isEnabled();
}

bool InItem(int AReestr, const char* AItem)
{
    try {
        // The null test has to come first, since the land block's last item is nullptr.
        return AItem && services::IsReestrInItem(AReestr, QString::fromLatin1(AItem));
    } catch (const std::exception&) {
        return false; // the configuration lacks the item
    }
}

// The outer list's row changed by the block, not by its user: nothing logged, no rule run.
void EditOuterSilently(db::TDataSet* AOuter, const std::function<void()>& AChange)
{
    // A cast that fails leaves its pointer null and the matching step is skipped: a plain dataset
    // gets only its controls disabled, a client dataset also stops logging, and an Ormel one
    // silences its events too.
    auto* outer = dynamic_cast<db::TClientDataSet*>(AOuter);
    auto* ormel = dynamic_cast<TOrmelClientDataSet*>(AOuter);
    // The former state is remembered so that a list which did not log before is not switched to
    // logging afterwards.
    const bool logged = outer && outer->LogChanges();
    if (ormel)
        ormel->DisableControlsAndEvents();
    else if (AOuter)
        AOuter->DisableControls();
    if (outer)
        outer->SetLogChanges(false);
    // The destructor undoes everything even when AChange throws; otherwise the outer list would
    // stay frozen and unlogged. Logging comes back before the controls do.
    struct TRestore {
        db::TDataSet* Outer;
        db::TClientDataSet* Client;
        TOrmelClientDataSet* Ormel;
        bool Logged;
        ~TRestore()
        {
            if (Client)
                Client->SetLogChanges(Logged);
            if (Ormel)
                Ormel->EnableControlsAndEvents();
            else if (Outer)
                Outer->EnableControls();
        }
    } restore {AOuter, outer, ormel, logged};
    // The change runs even for a null dataset, so callers must have made sure that the outer row
    // exists.
    AChange();
}

} // namespace

// Works from its input alone, without datasets or widgets; rights come in as callbacks. Each
// callback stands last in its condition, so a right is asked for only when the cheaper tests have
// passed.
TBlockStates ComputeBlockStates(const TBlockStateInput& AIn)
{
    TBlockStates s;
    // The mode numbers as the form uses them: 1 and 7 are viewing, 2 is editing, 3 is adding a new
    // document, 4 is adding on the basis of the current one.
    const bool viewMode = AIn.Mode == 1 || AIn.Mode == 7;
    // A document that has a parent, or is being added under one, gets none of the operations
    // below. For instance, a row with Parent_ID 12 sets HasParent, and every operation state comes
    // out false.
    const bool topLevel = !AIn.HasParent && AIn.NewParentID == 0;
    const bool open = !AIn.Closed && topLevel;
    // A callback that was not supplied counts as a refusal.
    auto right = [&](int AOper) { return AIn.Right && AIn.Right(AOper); };
    if (AIn.Land) {
        // On land this follows the card's own add button and has no closing test, unlike the
        // property branch, where open already covers closing.
        s.AddGroupDog = AIn.CardAddEnabled && topLevel && right(36);
        s.AddNext = topLevel && right(35); // no closing test
        s.AddDS = AIn.CardAddEnabled && !AIn.Closed && !AIn.Locked && topLevel && AIn.DopSoglRight && AIn.DopSoglRight();
        s.AddPred = viewMode && topLevel && !AIn.HasPredArenda && AIn.AddPredRight && AIn.AddPredRight();
    } else {
        s.AddGroupDog = open && right(36);
        s.AddNext = open && right(35);
        // The -1 reaches the rights check as it is, unlike the -2 further down, which
        // UpdateButtons turns into an operation number.
        s.AddDS = !AIn.Closed && !AIn.Locked && topLevel && right(-1);
    }
    s.InGroupDog = viewMode && open && right(36);
    s.OutGroupDog = viewMode && open && right(37);
    // Taking both parts brings in the viewing and closing tests of InGroupDog. On a closed land
    // contract AddNext may be true, but InGroupDog is false, and so is this.
    s.AddNextGroup = s.AddNext && s.InGroupDog;
    s.ClosedShown = AIn.Closed;
    // The callback in UpdateButtons chooses between the same two numbers for -2, so the two places
    // must be changed together.
    s.ClosedOper = AIn.Closed ? 142 : 141;
    s.IsClosedEnabled = topLevel && right(-2); // -2: the closing or the reopening operation
    return s;
}

// Build has to run before anything that touches a button or panel, and CreateEmbeddedCard comes
// last because it needs RPanel and replaces the default size with the stored one.
TContractBlockCardForm::TContractBlockCardForm(const TBlockCardKind& AKind, QWidget* AParent)
    : TOrmelForm(AParent)
    , FKind(AKind)
{
    using Self = TContractBlockCardForm;
    using namespace forms;
    // The name is also part of the key that showEvent uses for the first opening, so each of the
    // two blocks has its own.
    setObjectName(FKind.Land ? QStringLiteral("LArendaCardFrm") : QStringLiteral("ArendaCardFrm"));
    setWindowTitle(QStringLiteral("Блок договоров"));
    const QString oper = QString::fromUtf8(FKind.OperCaption);
    // Both groups are built for either kind of block; UpdateButtons shows one of them according to
    // the card's query kind.
    auto operations = [&](bool ATax) {
        if (ATax)
            return Group(ORMEL_MEMBER(NPOperGroupBox), oper, TLayout::Vertical,
                {Button(ORMEL_MEMBER(NPAddNextBtn), QStringLiteral("   Переоформить"))
                        .WithHint(QStringLiteral("Переоформить договор")),
                    Button(ORMEL_MEMBER(NPAddGroupDogBtn), QStringLiteral("Добавить в группу"))
                        .WithHint(QStringLiteral("Новый договор со множественностью лиц")),
                    Button(ORMEL_MEMBER(NPInGroupDogBtn), QStringLiteral("Включить в группу"))
                        .WithHint(
                            QStringLiteral("Данный договор присоединить к другому, образовав договор со множественностью лиц")),
                    Button(ORMEL_MEMBER(NPOutGroupDogBtn), QStringLiteral("Исключить "))
                        .WithHint(QStringLiteral("Данный договор сделать самостоятельным"))});
        return Group(ORMEL_MEMBER(OperGroupBox), oper, TLayout::Vertical,
            {Button(ORMEL_MEMBER(AddDSBtn), QStringLiteral("Доп. соглашение")),
                Button(ORMEL_MEMBER(AddNextBtn), QStringLiteral("   Переоформить"))
                    .WithHint(QStringLiteral("Переоформить договор")),
                Button(ORMEL_MEMBER(AddGroupDogBtn), QStringLiteral("Добавить в группу"))
                    .WithHint(QStringLiteral("Новый договор со множественностью лиц")),
                Button(ORMEL_MEMBER(AddNextGroupBtn), QStringLiteral("Переоформить в группе"))
                    .WithHint(QStringLiteral("Переоформить договор и включить его в эту группу")),
                Button(ORMEL_MEMBER(InGroupDogBtn), QStringLiteral("Включить в группу"))
                    .WithHint(QStringLiteral("Данный договор присоединить к другому, образовав договор со множественностью лиц")),
                Button(ORMEL_MEMBER(OutGroupDogBtn), QStringLiteral("Исключить "))
                    .WithHint(QStringLiteral("Данный договор сделать самостоятельным")),
                Button(ORMEL_MEMBER(AddNextMBtn), QStringLiteral("Разграничение прав"))
                    .WithHint(QStringLiteral("Разграничение прав государственной/муниципальной собственности на землю")),
                Button(ORMEL_MEMBER(AddPredBtn), QStringLiteral("Добавить пред-щий"))
                    .WithHint(QStringLiteral("Добавить предыдущий договор или претензию")),
                Button(ORMEL_MEMBER(IsClosedBtn), QStringLiteral("\"Закрыть\" договор"))
                    .WithHint(QStringLiteral("Блокировать договор от внесения изменений в ручном или автоматическом режимах")),
                Button(ORMEL_MEMBER(OpenEDOBtn), QStringLiteral("Открыть в ЭДО")).Hidden(),
                Button(ORMEL_MEMBER(SendEDOBtn), QStringLiteral("Отправить в ЭДО")).Hidden(),
                Button(ORMEL_MEMBER(ArendaCardBtn), QStringLiteral("Договор НИ")).Hidden(),
                Panel(ORMEL_MEMBER(LArendaPanel), TLayout::Horizontal,
                    {Button(ORMEL_MEMBER(LArendaBtn), QStringLiteral("Договор ЗУ")),
                        Button(ORMEL_MEMBER(AddLArendaBtn), QStringLiteral("+")),
                        Button(ORMEL_MEMBER(DelLArendaBtn), QStringLiteral("-"))})});
    };
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Panel(ORMEL_MEMBER(LPanel), TLayout::Vertical,
                        {operations(false), operations(true), Custom(ORMEL_MEMBER(TreeDBGrid)).WithStretch(1)})
                        .WithStretch(1),
                    Panel(ORMEL_MEMBER(RPanel), TLayout::Vertical, {}).WithStretch(3),
                })
                .WithStretch(1),
            Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(EditBtn), QStringLiteral("Изменить"))
                        .WithHint(QStringLiteral("Изменить карточку (F2)"))
                        .WithShortcut("F2"),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить"))
                        .WithHint(QStringLiteral("Добавить карточку (Ctrl+N)"))
                        .WithShortcut("Ctrl+N"),
                    Button(ORMEL_MEMBER(AddAsBtn), QStringLiteral("как..."))
                        .WithHint(QStringLiteral("Добавить карточку на основе текущей (Ctrl+Shift+N)"))
                        .WithShortcut("Ctrl+Shift+N"),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")).WithHint(QStringLiteral("Удалить карточку")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать"))
                        .WithHint(QStringLiteral("Формирование печатных форм (Ctrl+P)"))
                        .WithShortcut("Ctrl+P"),
                    Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить"))
                        .WithHint(QStringLiteral("Запомнить (Ctrl+S)"))
                        .WithShortcut("Ctrl+S"),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(HelpBtn), QStringLiteral("Справка")).WithHint(QStringLiteral("Справка")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Закрыть"))
                        .WithHint(QStringLiteral("Закрыть (F10)"))
                        .WithShortcut("F10"),
                }),
        });
    Build(*this, layout, this);
    // Added by hand after Build, so it stands below the declared buttons. It lives in OperGroupBox
    // and therefore disappears with that group on tax registers.
    IsClosedLabel = new QLabel(QStringLiteral("ДОГОВОР \"ЗАКРЫТ\""), OperGroupBox);
    IsClosedLabel->setObjectName(QStringLiteral("IsClosedLabel"));
    IsClosedLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    OperGroupBox->layout()->addWidget(IsClosedLabel);
    IsClosedLabel->hide();
    NPOperGroupBox->hide();
    LArendaPanel->hide();
    // both blocks open their contract in the document system; only the land block sends one there
    for (QPushButton* b : {AddNextMBtn, AddPredBtn, SendEDOBtn})
        b->setVisible(FKind.Land);
    // Declared hidden and shown here for both kinds; UpdateButtons keeps a hidden button disabled,
    // so without this call it could never be used.
    OpenEDOBtn->show();
    // The operation is offered only while entry 167 of the contract kinds exists and is not marked
    // as deleted. HasServices is tested first because both lookups need the services.
    if (FKind.Land)
        AddNextMBtn->setVisible(services::HasServices()
            && !services::SprValue(QStringLiteral("SpLArDogType"), 167, QStringLiteral("ID")).IsEmptyOrNull()
            && services::SprValue(QStringLiteral("SpLArDogType"), 167, QStringLiteral("IsDel")).AsString() != QLatin1String("Y"));
    // The form can also be built without services; the two captions then stay as declared.
    if (services::HasServices()) {
        const QString edo = services::GetEDOCaption();
        OpenEDOBtn->setText(QStringLiteral("Открыть в ") + edo);
        SendEDOBtn->setText(QStringLiteral("Отправить в ") + edo);
    }
    TreeDBGrid->setObjectName(QStringLiteral("TreeDBGrid"));
    TreeDBGrid->OrmelProperties().StorageName = QString::fromUtf8(FKind.TreeStorageName);
    // The tree serves for moving between documents; their fields are edited in the embedded card.
    TreeDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::ApplyMainTreeListStyles(*TreeDBGrid);
    LPanel->setMinimumWidth(300);
    RPanel->layout()->setContentsMargins(0, 0, 0, 0);
    HelpMenu = new QMenu(HelpBtn);
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    MenuItemHelp = HelpMenu->addAction(QStringLiteral("Справка"));
    MenuItemHelp->setObjectName(QStringLiteral("MenuItemHelp"));
    MenuItemHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
    MenuItemAdvice = HelpMenu->addAction(QStringLiteral("Советы"));
    MenuItemAdvice->setObjectName(QStringLiteral("MenuItemAdvice"));
    connect(MenuItemHelp, &QAction::triggered, this, [this] { HelpBtnClick(); });
    connect(MenuItemAdvice, &QAction::triggered, this, [this] { HelpBtnClick(); });
    HelpBtn->setMenu(HelpMenu);
    // HelpBtnClick tests this state too, so the menu's actions and F1 do nothing while the button
    // is disabled.
    HelpBtn->setEnabled(false); // no help pages ship with the program
    // Wraps each handler so that these exceptions do not leave a Qt slot. EAbort means a silent
    // stop and must be caught first, or a cancelled operation could show a message.
    auto guard = [this](void (TContractBlockCardForm::*AHandler)()) {
        return [this, AHandler] {
            try {
                (this->*AHandler)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        };
    };
    // The NP buttons share the handlers of their ordinary twins, which is why those handlers test
    // both buttons before acting.
    const std::pair<QPushButton*, void (TContractBlockCardForm::*)()> handlers[] = {{EditBtn, &Self::EditBtnClick},
        {AddBtn, &Self::AddBtnClick}, {AddAsBtn, &Self::AddAsBtnClick}, {DelBtn, &Self::DelBtnClick},
        {PrintBtn, &Self::PrintBtnClick}, {SaveBtn, &Self::SaveBtnClick}, {CancelBtn, &Self::CancelBtnClick},
        {ExitBtn, &Self::ExitBtnClick}, {AddDSBtn, &Self::AddDSBtnClick}, {AddNextBtn, &Self::AddNextBtnClick},
        {NPAddNextBtn, &Self::AddNextBtnClick}, {AddGroupDogBtn, &Self::AddGroupDogBtnClick},
        {NPAddGroupDogBtn, &Self::AddGroupDogBtnClick}, {AddNextGroupBtn, &Self::AddNextGroupBtnClick},
        {InGroupDogBtn, &Self::InGroupDogBtnClick}, {NPInGroupDogBtn, &Self::InGroupDogBtnClick},
        {OutGroupDogBtn, &Self::OutGroupDogBtnClick}, {NPOutGroupDogBtn, &Self::OutGroupDogBtnClick},
        {IsClosedBtn, &Self::IsClosedBtnClick}, {OpenEDOBtn, &Self::OpenEDOBtnClick}, {SendEDOBtn, &Self::SendEDOBtnClick},
        {AddNextMBtn, &Self::AddNextMBtnClick}, {AddPredBtn, &Self::AddPredBtnClick}, {ArendaCardBtn, &Self::ArendaCardBtnClick},
        {LArendaBtn, &Self::LArendaBtnClick}, {AddLArendaBtn, &Self::AddLArendaBtnClick},
        {DelLArendaBtn, &Self::DelLArendaBtnClick}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, guard(handler));
    resize(services::ScaledSize(795), services::ScaledSize(570));
    // The destructor unregisters under the same reference name, so the two calls must stay a pair.
    if (services::HasServices())
        services::Services().Windows().Register(QString::fromLatin1(FKind.Reference), this);
    CreateEmbeddedCard();
}

TContractBlockCardForm::~TContractBlockCardForm()
{
    // Taking things down moves datasets and widgets, and none of that may count as the user moving
    // the tree.
    FIsEvent = false;
    if (services::HasServices())
        services::Services().Windows().Unregister(QString::fromLatin1(FKind.Reference), this);
    // The card was given the tree's dataset and the outer row by Init, so it must go before both
    // are freed. Left to Qt, it would be deleted as a child only after this body had finished.
    delete ArCardFrm;
    // In the land block both pointers name the one card just deleted, so both are cleared.
    ArCardFrm = LArCardFrm = nullptr;
    if (FTreeCopy)
        services::FreeCDS(FTreeCopy);
    if (FOwnRow)
        services::FreeCDS(FOwnRow);
}

void TContractBlockCardForm::CreateEmbeddedCard()
{
    // The land card is kept under two pointers: LArCardFrm for the calls only it has, ArCardFrm
    // for the common ones. Elsewhere a non-null LArCardFrm is the sign of the land card.
    if (FKind.Land) {
        LArCardFrm = new TLArCardFrm(RPanel);
        ArCardFrm = LArCardFrm;
    } else
        ArCardFrm = new TArCardFrm(RPanel);
    // The plain widget flag lets the card lie inside RPanel and not open as a window of its own.
    ArCardFrm->setWindowFlags(Qt::Widget);
    ArCardFrm->Embed();
    RPanel->layout()->addWidget(ArCardFrm);
    // the block keeps its size and place beside the embedded card's
    OrmelProperties().FormStorageFileName = QStringLiteral("Договоры.") + ArCardFrm->OrmelProperties().FormStorageFileName;
    // Must follow the setting of the storage name, under which the size and place are looked up.
    OrmelProperties().RestoreForm();
}

db::TDataSet* TContractBlockCardForm::TreeDataSet()
{
    return TreeCDS;
}

bool TContractBlockCardForm::Flag(const QString& AName) const
{
    // IsChanged is the one flag known by name; any other name answers false and raises nothing.
    if (AName == QLatin1String("IsChanged"))
        return IsChanged;
    return false;
}

int TContractBlockCardForm::OuterInt(const char* AField) const
{
    // Without a row the answer is 0, which ReOpenTree takes as no document to find.
    return HasRow(OutCDS) ? IntOf(OutCDS, AField) : 0;
}

void TContractBlockCardForm::PrepareTree()
{
    // The tree's dataset is made once for the life of the form. The source is chosen by the
    // register at that moment, so FReestr must be set before, and a later change of it in
    // ReInitCard does not choose another source.
    if (TreeCDS)
        return;
    const int kind = services::GetReestrQueryNameID(FReestr);
    const char* source = kind == FKind.TaxQuery ? FKind.Sources[0]
        : kind == FKind.PledgeQuery             ? FKind.Sources[1]
                                                : FKind.Sources[2];
    auto copy = std::make_unique<TOrmelClientDataSet>();
    // A copy that fails ends the opening with EAbort, and TreeCDS is still null at that point.
    if (!services::CloneClientDataSet(
            Mode, &services::Services().DataSets().ClientDataSet(QString::fromLatin1(source)), copy.get(), true, false))
        throw EAbort();
    services::SetDataSetParam(copy.get(), QStringLiteral("Parent"), Variant(int32_t(1)));
    // FTreeCopy owns the copy and TreeCDS only points at it; the destructor frees it through
    // FTreeCopy.
    FTreeCopy = std::move(copy);
    TreeCDS = FTreeCopy.get();
}

// Opens the block for a row of an outer list. The register must be known before PrepareTree, and
// the tree is read before the card is initialised. The answer is false when viewing is asked for
// without a row, or when the card could not be opened.
bool TContractBlockCardForm::FirstInit(db::TDataSet* AOutCDS, int RM, int FormMode, bool ACanEditCard, db::TDataSet* ABuildCDS)
{
    FIsEvent = false;
    ReestrMenuItem = *forms::ReestrItemOfArg(RM);
    OrmelProperties().ReestrMenuID = ReestrMenuItem.ID;
    FReestr = services::GetCardReestrID(AOutCDS, &ReestrMenuItem, FormMode);
    OrmelProperties().SetReestr(FReestr);
    BuildCDS = ABuildCDS;
    Mode = FormMode;
    PrepareTree();
    if ((Mode == 1 || Mode == 7) && !HasRow(AOutCDS))
        return false;
    const services::THourGlass cursor;
    OutCDS = AOutCDS;
    CanEditCard = ACanEditCard;
    // Only a new document needs to know here which main and parent document it belongs to;
    // ReInitCard clears these values for the other modes.
    if (Mode == 3)
        services::GetArCardOpenIDs(OutCDS, 0, NewMainID, NewParentID, IsDopSogl);
    // For the two adding modes the reading is left to ReInitCard, which decides by the tree's rows
    // and the new document's main ID.
    if (Mode != 3 && Mode != 4)
        ReOpenTree(OuterInt("Group_ID"), FKind.Land ? 0 : OuterInt("Main_ID"), OuterInt("ID"), false, QString());
    // ApplyReestrButtons looks for the LArenda_ID field in this dataset; ReInitCard then switches
    // CDS to the tree.
    CDS = dynamic_cast<TOrmelClientDataSet*>(OutCDS) ? OutCDS : TreeCDS;
    if (!FKind.Land)
        ApplyReestrButtons();
    FIsEvent = true;
    const bool shown = ReInitCard(Mode, FKind.Land && (Mode == 3 || Mode == 4), false, false, 0);
    FIsEvent = true; // from here the tree's moves are the user's
    return shown;
}

// Opens the block by an object's ID when the caller has no list row at hand. A row that is passed
// in is used as it is, and nothing is created.
bool TContractBlockCardForm::ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int AMode, db::TDataSet* Row)
{
    db::TDataSet* row = Row;
    if (!row) {
        services::TReestrMenuItem item;
        services::GetReestrItemByReestrID(Reestr, QString(), item);
        // Kept in a member because OutCDS will point at it until the form is destroyed.
        FOwnRow = services::CreateObjectRowDataSet(ObjID, &item, AMode);
        row = FOwnRow.get();
    }
    return FirstInit(row, ReestrMenuID, AMode, true, nullptr);
}

void TContractBlockCardForm::ApplyReestrButtons()
{
    // a re-issue is not made on these registers, nor a group with it
    const bool next = FReestr != 183 && FReestr != 186;
    for (QPushButton* b : {AddNextBtn, AddGroupDogBtn, InGroupDogBtn, OutGroupDogBtn})
        b->setVisible(next);
    static const int kWithLand[] = {131, 132, 162, 165, 182, 188};
    // The register must be on the list and the row must have a field for the link. A hidden panel
    // afterwards tells ReInitCanLArenda that there is nothing to refresh.
    LArendaPanel->setVisible(std::find(std::begin(kWithLand), std::end(kWithLand), FReestr) != std::end(kWithLand) && CDS
        && CDS->FindField(QStringLiteral("LArenda_ID")));
}

void TContractBlockCardForm::ShowTreeColumns()
{
    forms::ApplyTreeListColumns(FKind.TreeColumns, *TreeDBGrid, *TreeCDS);
    // The column numbers depend on the columns just applied, so they are looked up only after
    // that.
    const ui::TDataSetModel& model = *TreeDBGrid->TreeModel()->Source();
    // a pledge's block shows no address, area or kind of lease
    if (InItem(FReestr, "sZalogForm"))
        for (const char* f : {"S", "Street", "Dom", "Litera", "AdrOther", "Gorod", "PostIndex", "ArType", "Napr"})
            if (const int c = model.ColumnOfField(QString::fromLatin1(f)); c >= 0)
                TreeDBGrid->header()->setSectionHidden(c, true);
    // The painter works with these column numbers, so they are renewed with each successful
    // reading; a number from an earlier set of columns could point at the wrong cell.
    FTreePaint.SubAr = model.ColumnOfField(QStringLiteral("ForSubAr"));
    FTreePaint.State = model.ColumnOfField(QStringLiteral("SpState_ID"));
    FTreePaint.EndDat = model.ColumnOfField(QStringLiteral("EndDat"));
    // The painter's BegDat slot takes the DogDat column, not the column of the field with the same
    // name.
    FTreePaint.BegDat = model.ColumnOfField(QStringLiteral("DogDat"));
}

// Reads the documents of one group into the tree and puts the cursor on TekID, or on MainID when
// TekID is 0. For example, group 42 with TekID 7 reads the rows with M.Group_ID=42 and then looks
// for document 7. With both IDs at 0 no document is looked for.
void TContractBlockCardForm::ReOpenTree(int GroupID, int MainID, int TekID, bool ShowNotFoundMsg, const QString& NewFilter)
{
    if (!TreeCDS)
        return;
    const char* itemName = FKind.Items[0];
    // The first item that holds the register wins, so the order in Items matters; with no match
    // the default item stays.
    for (int i = 1; i < 4; ++i)
        if (InItem(FReestr, FKind.Items[i])) {
            itemName = FKind.Items[i];
            break;
        }
    // Closing, reading and locating all move the current row, and none of these moves is the
    // user's. The old value comes back on each way out.
    const QScopedValueRollback events(FIsEvent, false);
    TreeCDS->Close();
    // The order is dropped while the dataset is closed, since the next reading may bring other
    // fields; it is set again only if BegDat is there.
    TreeCDS->SetIndexFieldNames(QString());
    QString text;
    services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.Group_ID=") + QString::number(GroupID);
    options.NewFilterStr = NewFilter;
    // When the filter is not applied, the method stops here and leaves the columns, the painter
    // and the cursor alone.
    if (!services::ApplyReestrMenuFilter(
            services::GetReestrItemByWorkName(QString::fromLatin1(itemName)), TreeCDS, text, options))
        return;
    // the documents of the block by their start
    if (TreeCDS->FindField(QStringLiteral("BegDat")))
        TreeCDS->SetIndexFieldNames(QStringLiteral("BegDat"));
    // a reading makes the dataset's fields anew, and with them the tree's columns
    ShowTreeColumns();
    // The painter is attached once. It looks at TreeCDS and FTreePaint at the time of painting, so
    // later readings need no new one.
    if (!FTreeShown) {
        services::SetCustomDrawCell(*TreeDBGrid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
            int reestr = FKind.PaintReestr;
            // In the property block a row with SpArDogType_ID 131 is painted as register 131, and
            // a row with 0 there as 115.
            if (reestr == 0)
                reestr = HasRow(TreeCDS) && IntOf(TreeCDS, "SpArDogType_ID") != 0 ? IntOf(TreeCDS, "SpArDogType_ID") : 115;
            services::PaintReestrTreeListCell(*TreeDBGrid, AIndex, AOption, reestr, FTreePaint);
        });
        FTreeShown = true;
    }
    const int current = TekID != 0 ? TekID : MainID;
    if (current != 0)
        LocateByID(TreeCDS, current, QStringLiteral("ID"), QString(), ShowNotFoundMsg);
    TreeDBGrid->expandAll();
}

bool TContractBlockCardForm::BeforeTreeScroll()
{
    // Only caFree lets the cursor leave the row; with any other answer the card keeps its document
    // and the tree must stay on it.
    return !ArCardFrm || ArCardFrm->CanCloseCard(true) == forms::TCloseAction::caFree;
}

// The path by which the embedded card gets its document and mode. If adding or editing cannot be
// started in a window already on screen, the card falls back to viewing. The answer is false when
// the card did not open and there is no visible window, or no tree row, to fall back on.
bool TContractBlockCardForm::ReInitCard(
    int AMode, bool FullReInit, bool AddNext, bool AddInGroup, int NewReestrID, bool AddNextM, bool AddPred)
{
    TreeDBGrid->setUpdatesEnabled(false);
    // The method has several returns, so the destructor turns the tree's painting on again.
    struct TEndUpdate {
        QWidget* Tree;
        ~TEndUpdate() { Tree->setUpdatesEnabled(true); }
    } endUpdate {TreeDBGrid};
    const QScopedValueRollback events(FIsEvent, false);
    // Only the property block can change its register here; the land block keeps the one found by
    // FirstInit.
    if (NewReestrID != 0 && !FKind.Land) {
        FReestr = NewReestrID;
        services::GetReestrItemByReestrID(NewReestrID, QString(), ReestrMenuItem);
    }
    const services::THourGlass cursor;
    Mode = AMode;
    CDS = TreeCDS;
    // Viewing and editing need a document, so a tree without one is read again for the outer row.
    if ((AMode == 1 || AMode == 2 || AMode == 7) && IntOf(TreeCDS, "ID") == 0)
        ReOpenTree(OuterInt("Group_ID"), OuterInt("Main_ID"), OuterInt("ID"), false, QString());
    // Values left from an earlier addition must not survive: a stale NewParentID would make
    // ComputeBlockStates treat a top-level contract as a subordinate one and switch off its
    // operations.
    if (AMode != 3) {
        NewMainID = 0;
        NewParentID = 0;
        IsDopSogl = 0;
    }
    // The tree is empty and the new document has no main one. As a basis, mode 4 needs the outer
    // row's group; mode 3 reads group 0 with nothing to locate.
    if (!HasRow(TreeCDS) && (AMode == 3 || AMode == 4) && NewMainID == 0 && !AddInGroup) {
        if (AMode == 4)
            ReOpenTree(OuterInt("Group_ID"), OuterInt("ID"), OuterInt("ID"), false, QString());
        else
            ReOpenTree(0, 0, 0, false, QString());
    }
    bool ok = false;
    try {
        // The two Init calls order their last arguments differently: the land card takes
        // AddInGroup before AddNext, the property card takes AddNext, then BuildCDS, then
        // AddInGroup. Swapped flags would still compile.
        if (LArCardFrm)
            ok = LArCardFrm->Init(CDS, OutCDS, FReestr, ReestrMenuItem.ID, AMode, false, CanEditCard, NewMainID, NewParentID,
                IsDopSogl, FullReInit, AddInGroup, AddNext, AddNextM, AddPred);
        else
            ok = ArCardFrm->Init(CDS, OutCDS, FReestr, ReestrMenuItem.ID, AMode, false, CanEditCard, NewMainID, NewParentID,
                IsDopSogl, FullReInit, AddNext, BuildCDS, AddInGroup);
    } catch (const EAbort&) {
        // EAbort counts as a refusal without a message; other errors are shown first and then
        // treated the same way.
        ok = false;
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!ok) {
        if (FKind.Land && !isVisible())
            return false;
        // While the window is not on screen yet, a refusal is handed to the caller, and there is
        // no point in falling back without a row.
        if (!isVisible() || !HasRow(TreeCDS))
            return false;
        // The retry asks for mode 1, which this test excludes, so the method calls itself once at
        // most.
        if (AMode != 1 && AMode != 7)
            return ReInitCard(1, true, false, false, 0);
    }
    // The card may have settled on another mode than the one asked for, so its own mode is taken
    // over before the buttons are set.
    Mode = ArCardFrm->Mode();
    setWindowTitle(ArCardFrm->windowTitle());
    UpdateButtons();
    if (!FKind.Land)
        ReInitCanLArenda(AMode != 1 && AMode != 7);
    return true;
}

// Collects the state of the row and the card, lets ComputeBlockStates decide, and applies the
// answer. It must run after a change of document or mode, or the handlers' Usable tests would go
// by old states.
void TContractBlockCardForm::UpdateButtons()
{
    if (!ArCardFrm)
        return;
    // the bottom buttons as the embedded card's own
    const std::pair<QPushButton*, QPushButton*> same[] = {{EditBtn, ArCardFrm->EditBtn}, {AddBtn, ArCardFrm->AddBtn},
        {AddAsBtn, ArCardFrm->AddAsBtn}, {DelBtn, ArCardFrm->DelBtn}, {PrintBtn, ArCardFrm->PrintBtn}};
    // A button that the card does not have counts as disabled.
    for (const auto& [mine, its] : same)
        mine->setEnabled(its && its->isEnabled());
    // the card hides its own buttons in the block: saving and cancelling follow its mode
    const bool edit = Mode == 2 || Mode == 3 || Mode == 4;
    SaveBtn->setEnabled(edit);
    CancelBtn->setEnabled(edit);
    const bool row = HasRow(CDS);
    TBlockStateInput in;
    in.Land = FKind.Land;
    in.Mode = Mode;
    // Without a row the contract counts as open, with no parent and no predecessor, and the fields
    // are not read.
    in.Closed = row && services::IsDogClosed(CDS);
    in.Locked = ArCardFrm->CardIsLocked();
    in.HasParent = row && IntOf(CDS, "Parent_ID") != 0;
    in.NewParentID = NewParentID;
    in.CardAddEnabled = ArCardFrm->AddBtn && ArCardFrm->AddBtn->isEnabled();
    in.HasPredArenda = row && IntOf(CDS, "PredArenda_ID") != 0;
    const int reestr = ArCardFrm->Reestr();
    // Closed is copied at this point, so in.Closed must be filled before the callback is made. For
    // a closed contract -2 asks for operation 142, for an open one 141; other numbers are passed
    // on unchanged.
    in.Right = [this, reestr, closed = in.Closed](int AOper) {
        if (AOper == -2) // closing and reopening are operations of their own
            return services::CheckReestrOperRight(CDS, reestr, -1, closed ? 142 : 141, false, false);
        return services::CheckReestrOperRight(CDS, reestr, 3, AOper, false, false);
    };
    // Register 170 asks for operation 32 and any other register for 31.
    in.DopSoglRight
        = [this, reestr] { return services::CheckReestrOperRight(CDS, reestr, 3, reestr == 170 ? 32 : 31, false, true); };
    in.AddPredRight = [this] { return services::CheckReestrOperRight(CDS, 170, 3, -1, false, false); };
    const TBlockStates s = ComputeBlockStates(in);
    // Both sets of buttons get the same states below, whichever group is on screen.
    const bool tax = ArCardFrm->SysQueryID() == FKind.TaxQuery;
    OperGroupBox->setVisible(!tax);
    NPOperGroupBox->setVisible(tax);
    AddDSBtn->setEnabled(s.AddDS);
    AddNextBtn->setEnabled(s.AddNext);
    AddGroupDogBtn->setEnabled(s.AddGroupDog);
    AddNextGroupBtn->setEnabled(s.AddNextGroup);
    InGroupDogBtn->setEnabled(s.InGroupDog);
    OutGroupDogBtn->setEnabled(s.OutGroupDog);
    NPAddNextBtn->setEnabled(s.AddNext);
    NPAddGroupDogBtn->setEnabled(s.AddGroupDog);
    NPInGroupDogBtn->setEnabled(s.InGroupDog);
    NPOutGroupDogBtn->setEnabled(s.OutGroupDog);
    AddPredBtn->setEnabled(s.AddPred);
    // a pledge is not re-issued
    if (!FKind.Land && ArCardFrm->SysQueryID() == FKind.PledgeQuery)
        AddNextBtn->hide();
    IsClosedLabel->setVisible(s.ClosedShown);
    IsClosedBtn->setText(s.ClosedShown ? QStringLiteral("\"Открыть\" договор") : QStringLiteral("\"Закрыть\" договор"));
    IsClosedBtn->setToolTip(s.ClosedShown
            ? QStringLiteral("Разблокировать договор для внесения изменений в ручном или автоматическом режимах")
            : QStringLiteral("Блокировать договор от внесения изменений в ручном или автоматическом режимах"));
    IsClosedBtn->setEnabled(s.IsClosedEnabled);
    // These two rights are asked for directly and not through ComputeBlockStates; the hidden test
    // comes first and spares the check for a button that is not shown.
    OpenEDOBtn->setEnabled(!OpenEDOBtn->isHidden() && in.Right(82));
    SendEDOBtn->setEnabled(!SendEDOBtn->isHidden() && in.Right(81));
    // The button appears only while there is a linked contract to open.
    if (FKind.Land && LArCardFrm)
        ArendaCardBtn->setVisible(LArCardFrm->LinkedArendaID != 0);
}

void TContractBlockCardForm::ReInitCanLArenda(bool IsEnabled)
{
    // The panel is hidden by the constructor and shown only by ApplyReestrButtons, so for
    // registers without this link nothing is done.
    if (LArendaPanel->isHidden() || !HasRow(CDS))
        return;
    const db::TField* f = CDS->FindField(QStringLiteral("LArenda_ID"));
    // A dataset without the field is treated like a row without a link.
    const bool linked = f && !f->IsNull();
    AddLArendaBtn->setVisible(!linked);
    DelLArendaBtn->setVisible(linked);
    QFont font = LArendaBtn->font();
    font.setBold(linked);
    LArendaBtn->setFont(font);
    // With a link the button opens the contract, which is allowed while viewing too; without one
    // it chooses a contract, and that needs IsEnabled.
    LArendaBtn->setEnabled(IsEnabled || linked);
    // The right on either of the two registers is enough.
    const bool mayAdd = services::CheckReestrOperRight(CDS, 169, 3, -1, false, false)
        || services::CheckReestrOperRight(CDS, 189, 3, -1, false, false);
    AddLArendaBtn->setEnabled(IsEnabled && !linked && mayAdd);
    DelLArendaBtn->setEnabled(IsEnabled && linked);
}

// ---- the bottom buttons ----

void TContractBlockCardForm::EditBtnClick()
{
    if (Usable(EditBtn))
        ReInitCard(2, false, false, false, 0);
}

// The common path of most adding operations. AKind tells GetArCardOpenIDs what is added: 0 a new
// document, 1 a re-issue or predecessor, 2 a supplementary agreement, 4 a member of the group. If
// it answers false, the card stays as it was.
void TContractBlockCardForm::AddByKind(
    int AKind, int AMode, bool AFull, bool AAddNext, bool AAddInGroup, bool AAddNextM, bool AAddPred)
{
    if (!services::GetArCardOpenIDs(TreeCDS, AKind, NewMainID, NewParentID, IsDopSogl))
        return;
    ReInitCard(AMode, AFull, AAddNext, AAddInGroup, 0, AAddNextM, AAddPred);
}

void TContractBlockCardForm::AddBtnClick()
{
    if (Usable(AddBtn))
        AddByKind(0, 3, FKind.Land, false, false);
}

void TContractBlockCardForm::AddAsBtnClick()
{
    // A document with a parent is not taken as a basis.
    if (!Usable(AddAsBtn) || !HasRow(TreeCDS) || IntOf(TreeCDS, "Parent_ID") != 0)
        return;
    ReInitCard(4, FKind.Land, false, false, 0);
}

void TContractBlockCardForm::DelBtnClick()
{
    if (!Usable(DelBtn))
        return;
    // Both IDs are noted beforehand, because the delete moves the cursor and may remove the outer
    // row.
    const int current = IntOf(CDS, "ID"), outer = OuterInt("ID");
    const QScopedValueRollback events(FIsEvent, false);
    static_cast<forms::TCardForm*>(ArCardFrm)->DelBtnClick();
    ArCardFrm->show(); // the card closes itself after a delete; in the block it stays
    // The window closes when the document deleted was the outer row's own and that row is gone, or
    // when no row is left to show.
    if ((current == outer && (!HasRow(OutCDS) || OuterInt("ID") != outer)) || !HasRow(CDS)) {
        close();
        return;
    }
    if (CDS->Eof()) {
        close();
        return;
    }
    // An unchanged ID means that the cursor is still on the same document, so there is nothing to
    // reload.
    if (IntOf(CDS, "ID") != current) {
        if (CDS != TreeCDS)
            ReOpenTree(IntOf(CDS, "Group_ID"), 0, IntOf(CDS, "ID"), false, QString());
        ReInitCard(1, FKind.Land, false, false, 0);
    }
}

void TContractBlockCardForm::PrintBtnClick()
{
    if (Usable(PrintBtn))
        static_cast<forms::TCardForm*>(ArCardFrm)->PrintBtnClick();
}

void TContractBlockCardForm::SaveBtnClick()
{
    if (!Usable(SaveBtn))
        return;
    // The focus leaves the field being edited, so that what was typed last reaches the row before
    // it is saved.
    SaveBtn->setFocus();
    const int before = IntOf(CDS, "ID");
    const QScopedValueRollback events(FIsEvent, false);
    // the card's save in one call; in the block the card then shows the saved document
    if (!ArCardFrm->Save(true, true))
        return;
    // Set only after a successful save; on closing it allows SyncOuterRow to copy the row into the
    // outer list.
    IsChanged = true;
    if (HasRow(CDS) && IntOf(CDS, "ID") != before)
        ReOpenTree(IntOf(CDS, "Group_ID"), 0, IntOf(CDS, "ID"), false, QString());
    else if (HasRow(CDS))
        ReOpenTree(IntOf(CDS, "Group_ID"), 0, IntOf(CDS, "ID"), false, QString());
    ReInitCard(1, true, false, false, 0);
}

void TContractBlockCardForm::CancelBtnClick()
{
    if (!Usable(CancelBtn))
        return;
    // Noted before the card's cancel so that the two states can be compared afterwards.
    const int mode = Mode, current = IntOf(CDS, "ID");
    const QScopedValueRollback events(FIsEvent, false);
    static_cast<forms::TCardForm*>(ArCardFrm)->CancelBtnClick();
    Mode = ArCardFrm->Mode();
    // Same document and same mode: the cancel changed nothing, so the buttons are refreshed and no
    // reading is made.
    if (HasRow(CDS) && IntOf(CDS, "ID") == current && Mode == mode) {
        UpdateButtons();
        return;
    }
    if (!HasRow(CDS) && !HasRow(TreeCDS)) {
        close();
        return;
    }
    if (CDS && CDS->Eof())
        CDS = TreeCDS;
    if (!HasRow(OutCDS)) {
        close();
        return;
    }
    // The tree's own document is preferred; the outer row's serves when the tree has none.
    ReOpenTree(OuterInt("Group_ID"), 0, IntOf(TreeCDS, "ID") != 0 ? IntOf(TreeCDS, "ID") : OuterInt("ID"), false, QString());
    // A reload is needed when another document is current now or the card is not in viewing mode
    // yet.
    if (IntOf(TreeCDS, "ID") != current || Mode != 1)
        ReInitCard(1, true, false, false, 0);
    UpdateButtons();
}

void TContractBlockCardForm::ExitBtnClick()
{
    // The focus moves first, so that a value still being typed is in place when closeEvent asks
    // the card about unsaved changes.
    ExitBtn->setFocus();
    close();
}

void TContractBlockCardForm::HelpBtnClick()
{
    if (ArCardFrm && HelpBtn->isEnabled())
        static_cast<forms::TCardForm*>(ArCardFrm)->HelpBtnClick();
}

// ---- the block's operations ----

void TContractBlockCardForm::AddDSBtnClick()
{
    if (Usable(AddDSBtn))
        AddByKind(2, 3, FKind.Land, false, false);
}

void TContractBlockCardForm::AddNextBtnClick()
{
    // One of the twin buttons is enough, as the group on screen depends on the register.
    if (Usable(AddNextBtn) || Usable(NPAddNextBtn))
        AddByKind(1, 4, true, true, false);
}

bool TContractBlockCardForm::ShareOptionAllowed()
{
    // Land contracts and the registers of sOForm need no share option; for the rest the contract's
    // type must have it. The warning is shown here, so callers simply stop on false.
    if (FKind.Land || InItem(FReestr, "sOForm"))
        return true;
    if (services::IsArDogTypeWithDolja(services::GetDataSetReestrID(CDS, FReestr)))
        return true;
    services::ShowWarning(QStringLiteral(
        "Для данного типа договора не активна опция работы с долями!\r\nОперация прервана.\r\n\r\nИнформация для "
        "администратора:\r\nОпция работы с долями настраивается в справочнике \"Виды договоров\", колонка \"Учитывать доли "
        "объекта\"."));
    return false;
}

void TContractBlockCardForm::AddGroupDogBtnClick()
{
    if (!Usable(AddGroupDogBtn) && !Usable(NPAddGroupDogBtn))
        return;
    if (ShareOptionAllowed())
        AddByKind(4, 4, true, false, true);
}

void TContractBlockCardForm::AddNextGroupBtnClick()
{
    // Both flags together ask for a re-issue that also becomes a member of the group.
    if (Usable(AddNextGroupBtn))
        AddByKind(4, 4, true, true, true);
}

void TContractBlockCardForm::AddNextMBtnClick()
{
    // The same call as for a re-issue with one more flag, which ReInitCard passes on only to the
    // land card.
    if (Usable(AddNextMBtn))
        AddByKind(1, 4, true, true, false, true, false);
}

void TContractBlockCardForm::AddPredBtnClick()
{
    // A predecessor is not a re-issue, so AAddNext stays false and only the last flag is set.
    if (Usable(AddPredBtn))
        AddByKind(1, 4, true, false, false, false, true);
}

bool TContractBlockCardForm::SameGroupAsOuter()
{
    // SetOuterGroup later writes the new group into the outer row, which holds true only if that
    // row belongs to the same group as the current document.
    if (HasRow(CDS) && HasRow(OutCDS) && IntOf(CDS, "Group_ID") == OuterInt("Group_ID"))
        return true;
    services::ShowWarning(QStringLiteral("В настоящий момент операция невозможна.") + FKind.NewLine
        + QStringLiteral("Закройте карточку, откройте ее снова и повторите операцию."));
    return false;
}

void TContractBlockCardForm::SetOuterGroup(int AGroupID)
{
    // The server has already changed the group by now; this only brings the list's copy into line,
    // so it must not be logged as a change.
    EditOuterSilently(OutCDS, [this, AGroupID] {
        EditDataSet(OutCDS);
        OutCDS->FieldByName(QStringLiteral("Group_ID")).SetValue(Variant(int32_t(AGroupID)));
        OutCDS->Post();
    });
}

void TContractBlockCardForm::InGroupDogBtnClick()
{
    if (!Usable(InGroupDogBtn) && !Usable(NPInGroupDogBtn))
        return;
    if (!ShareOptionAllowed() || !SameGroupAsOuter())
        return;
    // The values are read before the choice list opens and the tree is read again, since both can
    // change what is current.
    const int group = IntOf(CDS, "Group_ID"), current = IntOf(CDS, "ID"), object = IntOf(CDS, "Obj_ID");
    QString where, caption;
    if (object != 0) {
        // The list leaves out the contract's own group. With group 42 and object 7 the condition
        // begins M.Group_ID<>42 and ends with Obj_ID=7. A contract without an object gets no
        // condition.
        caption = QStringLiteral("Неархивные договоры с данным объектом");
        where = QStringLiteral("M.Group_ID<>%1 And M.SpState_ID<>3 And Exists (Select ID From ArObj Where Key_ID=M.ID And "
                               "Obj_ID=%2)")
                    .arg(group)
                    .arg(object);
    }
    bool chosen = false;
    if (FKind.Land)
        chosen = services::ShowLArSpis(services::GetReestrItemByWorkName(QStringLiteral("sLArenda")), 0, true, where, caption);
    else {
        services::TReestrMenuItem item;
        services::GetReestrItemByReestrID(services::GetDataSetReestrID(CDS, FReestr), QString(), item);
        chosen = services::ShowArSpis(&item, 0, true, where, caption);
    }
    if (!chosen || services::SprChoice().ID == 0)
        return;
    int newGroup = 0;
    QString error;
    // The server does the joining and returns the resulting group. After a refusal nothing has
    // been changed on this side.
    if (!services::ServerInGroupDog(QString::fromLatin1(FKind.Table), group, services::SprChoice().ID, newGroup, error)) {
        services::ShowWarning(error + QStringLiteral("\r\n\r\n") + QStringLiteral("Операция не произведена!"));
        return;
    }
    // The outer row comes first, because ReInitCard goes back to its Group_ID when the tree has no
    // current document.
    SetOuterGroup(newGroup);
    ReOpenTree(newGroup, 0, current, true, QString());
    IsChanged = true;
    ReInitCard(1, true, false, false, 0);
}

void TContractBlockCardForm::OutGroupDogBtnClick()
{
    if (!Usable(OutGroupDogBtn) && !Usable(NPOutGroupDogBtn))
        return;
    if (!HasRow(CDS) || !HasRow(OutCDS) || OuterInt("Group_ID") != IntOf(CDS, "Group_ID")) {
        services::ShowWarning(QStringLiteral("В настоящий момент операция невозможна.\r\nЗакройте карточку, откройте ее снова и "
                                             "повторите операцию."));
        return;
    }
    // Main_ID is needed besides the group, because the server takes out a contract by its main
    // document.
    const int group = IntOf(CDS, "Group_ID"), current = IntOf(CDS, "ID"), main = IntOf(CDS, "Main_ID");
    int newGroup = 0;
    QString error;
    if (!services::ServerOutGroupDog(QString::fromLatin1(FKind.Table), group, main, newGroup, error)) {
        services::ShowWarning(error + QStringLiteral("\r\n\r\n") + QStringLiteral("Операция не произведена!"));
        return;
    }
    // The outer row moves to the new group only if it belongs to the contract taken out; otherwise
    // it stays in the old group.
    if (OuterInt("Main_ID") == main)
        SetOuterGroup(newGroup);
    // The tree shows the old group, where the document may no longer be found, so the message
    // about that is off.
    ReOpenTree(group, 0, current, false, QString());
    ReInitCard(1, true, false, false, 0);
}

bool TContractBlockCardForm::SaveChangesFirst()
{
    // True means that nothing unsaved is left; false means the user cancelled or the save failed,
    // and callers must then stop.
    if (!ArCardFrm->IsChangeCard())
        return true;
    if (services::AskButtons(QStringLiteral("Карточка содержит несохраненные изменения\r\nСохранить изменения?"), 250,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    return ArCardFrm->Save(true, true);
}

void TContractBlockCardForm::IsClosedBtnClick()
{
    if (!Usable(IsClosedBtn) || !HasRow(CDS) || !SaveChangesFirst())
        return;
    const int group = IntOf(CDS, "Group_ID");
    // The direction is decided after any save, from the row as it is now. Closing goes through the
    // debt check, reopening does not.
    const bool done = services::IsDogClosed(CDS) ? services::ReopenClosedDog(CDS) : services::CloseDogWithDebtCheck(CDS);
    if (!done)
        return;
    ReOpenTree(group, 0, 0, false, QString());
    ReInitCard(Mode, true, false, false, 0);
    IsChanged = true;
}

void TContractBlockCardForm::OpenEDOBtnClick()
{
    // The contract is asked for by its Main_ID, not by the ID of the current document.
    if (Usable(OpenEDOBtn) && HasRow(CDS))
        services::OpenEDOForArenda(IntOf(CDS, "Main_ID"));
}

void TContractBlockCardForm::SendEDOBtnClick()
{
    // the document system registers the contract as saved
    if (Usable(SendEDOBtn) && SaveChangesFirst() && HasRow(CDS))
        services::RegisterDogInEDMS(CDS, FReestr);
}

void TContractBlockCardForm::ArendaCardBtnClick()
{
    if (LArCardFrm && LArCardFrm->LinkedArendaID != 0)
        services::ShowObjectCard(LArCardFrm->LinkedArendaID, 0, 1);
}

void TContractBlockCardForm::LArendaBtnClick()
{
    if (!Usable(LArendaBtn) || !HasRow(CDS))
        return;
    const db::TField* f = CDS->FindField(QStringLiteral("LArenda_ID"));
    // An existing link is opened and nothing is changed; only a row without one goes on to the
    // choice below.
    if (f && !f->IsNull()) {
        services::ShowObjectCard(f->AsInteger(), 0, 1);
        return;
    }
    if (!services::ShowLArSpis(services::GetReestrItemByWorkName(QStringLiteral("sLArenda")), 0, true, QString(), QString())
        || services::SprChoice().ID == 0)
        return;
    forms::PutValue(CDS, "LArenda_ID", Variant(int32_t(services::SprChoice().ID)));
    // Without a link the button was usable only with IsEnabled on, so true can be passed here.
    ReInitCanLArenda(true);
}

void TContractBlockCardForm::AddLArendaBtnClick()
{
    if (!Usable(AddLArendaBtn) || !HasRow(CDS) || !ArCardFrm || FKind.Land)
        return;
    TArCardAdapter card(*ArCardFrm);
    const int id = services::CreateLArendaFromArCard(card);
    // An ID of 0 means that no contract was created, and the link is left as it was.
    if (id == 0)
        return;
    forms::PutValue(CDS, "LArenda_ID", Variant(int32_t(id)));
    ReInitCanLArenda(true);
}

void TContractBlockCardForm::DelLArendaBtnClick()
{
    if (!Usable(DelLArendaBtn))
        return;
    if (services::AskButtons(
            QStringLiteral("Удалить ссылку на договор ЗУ?"), 99, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    // Only the reference is emptied; the land contract itself is not touched.
    forms::PutValue(CDS, "LArenda_ID", Variant::Null());
    ReInitCanLArenda(Mode != 1 && Mode != 7);
}

// ---- showing and closing ----

void TContractBlockCardForm::showEvent(QShowEvent* AEvent)
{
    // the tree's first showing walks its rows: the document shown stays the current one
    const int current = IntOf(TreeCDS, "ID");
    {
        const QScopedValueRollback events(FIsEvent, false);
        TOrmelForm::showEvent(AEvent);
        if (current != 0 && IntOf(TreeCDS, "ID") != current)
            LocateByID(TreeCDS, current, QStringLiteral("ID"), QString(), false);
    }
    // The window is maximised when CheckFirstUse answers true for this block's key; otherwise only
    // a stored minimised state is undone, so that the window does not open out of sight.
    if (services::HasServices() && services::CheckFirstUse(objectName() + QStringLiteral("_Open")))
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // the current document in sight, the tree at its first columns: the current cell may lie in a column moved to the end
    if (TreeDBGrid->currentIndex().isValid()) {
        TreeDBGrid->scrollTo(TreeDBGrid->currentIndex());
        TreeDBGrid->horizontalScrollBar()->setValue(0);
    }
}

// Brings the outer list's row into line when the window closes. A row found in the tree is copied
// if something was changed; a row missing from the tree is removed, but only after the server
// confirms that it is gone.
void TContractBlockCardForm::SyncOuterRow()
{
    if (!HasRow(OutCDS) || !HasRow(TreeCDS))
        return;
    const int outer = OuterInt("ID");
    bool found = false;
    // The search moves through the rows, and neither the tree nor the card may follow it.
    TreeCDS->DisableControlsAndEvents();
    try {
        // The loop stops on the row it finds, and the copying below relies on TreeCDS standing
        // there.
        for (TreeCDS->First(); !TreeCDS->Eof(); TreeCDS->Next())
            if (IntOf(TreeCDS, "ID") == outer) {
                found = true;
                break;
            }
        if (found && IsChanged)
            EditOuterSilently(OutCDS, [this] {
                services::CopyRecordFields(TreeCDS, OutCDS, true, false, true, true, QString());
                PostDataSetWithDetails(OutCDS);
            });
    } catch (...) {
        // The controls must come back before the exception goes on to closeEvent, which only warns
        // and lets the window close.
        TreeCDS->EnableControlsAndEvents();
        throw;
    }
    TreeCDS->EnableControlsAndEvents();
    // Missing from the tree is no proof of deletion, since the tree holds one group and the
    // document may now be in another. The removal is not logged, so it affects the list alone.
    if (!found && !ContractExistsOnServer(outer))
        EditOuterSilently(OutCDS, [this] { OutCDS->Delete(); });
}

bool TContractBlockCardForm::ContractExistsOnServer(int AID)
{
    // the server's object check knows no contracts: the contract list is asked for the row
    auto copy = std::make_unique<TOrmelClientDataSet>();
    const char* source = FKind.Sources[2];
    // A false answer makes SyncOuterRow drop the row, so each case of doubt answers true: a copy
    // that fails, a filter not applied, or an error.
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QString::fromLatin1(source)), copy.get(), false, false))
        return true;
    services::SetDataSetParam(copy.get(), QStringLiteral("Parent"), Variant(int32_t(1)));
    QString text;
    services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID=") + QString::number(AID);
    bool exists = true;
    try {
        // Only a completed reading that brought no rows turns the answer to false.
        if (services::ApplyReestrMenuFilter(
                services::GetReestrItemByWorkName(QString::fromLatin1(FKind.Items[0])), copy.get(), text, options))
            exists = !copy->IsEmpty();
    } catch (const std::exception&) {
        exists = true; // when the server cannot tell, the row stays
    }
    services::FreeCDS(copy);
    return exists;
}

void TContractBlockCardForm::closeEvent(QCloseEvent* AEvent)
{
    if (ArCardFrm) {
        forms::TCloseAction may = forms::TCloseAction::caFree;
        try {
            // The card is asked before anything is undone, so a refusal leaves the window exactly
            // as it was.
            may = ArCardFrm->CanCloseCard(true);
        } catch (const std::exception&) {
            // An error in the question itself counts as consent, or the user could not close the
            // window at all.
            may = forms::TCloseAction::caFree;
        }
        if (may != forms::TCloseAction::caFree) {
            AEvent->ignore();
            return;
        }
    }
    // It is not switched on again: the tree's moves from here on belong to the closing.
    FIsEvent = false;
    // A failed update of the list is only a warning, and the window closes all the same.
    try {
        SyncOuterRow();
    } catch (const std::exception& e) {
        const QString n = FKind.NewLine;
        services::ShowWarning(QStringLiteral("Не удалось отобразить все изменения в основном списке.") + n
            + (FKind.Land ? QStringLiteral("Если это необходимо нажмите на кнопку ОБНОВИТЬ в основном окне системы")
                          : QStringLiteral("Если это необходимо нажмите на кнопку ОБНОВИТЬ основного окна"))
            + n + QString::fromUtf8(e.what()));
    }
    TOrmelForm::closeEvent(AEvent);
}

TArendaCardFrm::TArendaCardFrm(QWidget* AParent)
    : TContractBlockCardForm(PropertyBlock(), AParent)
{
}

TLArendaCardFrm::TLArendaCardFrm(QWidget* AParent)
    : TContractBlockCardForm(LandBlock(), AParent)
{
}

void TLArendaCardFrm::CopyFromArCard(services::ICard& AArCard)
{
    // The land card is made in the base constructor, so this can be called as soon as the form
    // exists.
    if (LArCardFrm)
        LArCardFrm->CopyFromArCard(AArCard);
}

namespace {

using TObjectCardEntry = bool (TContractBlockCardForm::*)(int, int, int, int, db::TDataSet*);
// The entries are found by these class and method names, so a renamed string or a changed
// signature must be matched by the code that opens the window.
const forms::TWindowRegistration<bool (TArendaCardFrm::*)(db::TDataSet*, int, int, bool, db::TDataSet*)> kArFirst(
    "TArendaCardFrm", "FirstInit", &TContractBlockCardForm::FirstInit);
// The cast pins down the signature with the optional row, the same one for both blocks.
const forms::TWindowRegistration<bool (TArendaCardFrm::*)(int, int, int, int, db::TDataSet*)> kArObject(
    "TArendaCardFrm", "ObjectCard", static_cast<TObjectCardEntry>(&TContractBlockCardForm::ObjectCard));
// The land entry takes four arguments, without the last dataset that the property entry has.
const forms::TWindowRegistration<bool (TLArendaCardFrm::*)(db::TDataSet*, int, int, bool)> kLArFirst(
    "TLArendaCardFrm", "FirstInit", &TLArendaCardFrm::FirstInit);
const forms::TWindowRegistration<bool (TLArendaCardFrm::*)(int, int, int, int, db::TDataSet*)> kLArObject(
    "TLArendaCardFrm", "ObjectCard", static_cast<TObjectCardEntry>(&TContractBlockCardForm::ObjectCard));

} // namespace

} // namespace ormel::client::leases
