/*
 * Hosts one card at a time beside a tree of the object's sub-objects. SysQueryID picks the card: 2
 * for premises, 3 for land, 4 for subjects. FirstInit takes the row of the outer list, opens the
 * tree and, like the add, save and cancel buttons, ends in ReInitCard, which shows the card and
 * takes over its mode. Editing and saving are done by the embedded card; the window then re-reads
 * the tree. FIsEvent mutes the tree's scroll handlers while code moves the rows, and on closing
 * the outer row is brought up to date from the tree.
 */
#include "client/objects/CardForm.h"
#include "client/forms/FieldValues.h"

#include "client/forms/CardDesign.h"
#include "client/forms/CardForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Params.h"
#include "rpc/DispatchConnection.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetTreeModel.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelDockSite.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW_ENTRY(TCardFrm, "FirstInit", &TCardFrm::FirstInit);

namespace {

using forms::IntOf;
using forms::TextOf;

// The tree's columns: field and caption.
constexpr std::pair<const char*, const char*> kTreeColumns[]
    = {{"S", "Площадь"}, {"ID", "Код объекта"}, {"Street", "Улица"}, {"Kv", "Квартира"}, {"Dom", "Дом"}, {"Gorod", "Город"},
        {"Litera", "Литера"}, {"AdrOther", "Адресный ориентир"}, {"NKar", "№карточки"}, {"Name", "Наименование"},
        {"NReestr", "№ реестре"}, {"DReestr", "Дата включения в реестр"}, {"reestr", "Реестр/тип"},
        {"PodReestr", "Подреест/подтипр"}, {"BegDat", "Начало"}, {"EndDat", "Окончание"}, {"State", "Состояние"}};

// The registers of the add menu: caption, the tag register, the register set.
struct TAddItem {
    const char* Name;
    const char* Caption;
    // Reestr is the register a click sets. Tag is used only by AddTreeMenuPopup to judge whether
    // the item can take a copy, and 0 rules that out. The two may differ, as for land plots with
    // 20 and 82.
    int Tag, Reestr;
    bool SeparatorAfter;
};
constexpr TAddItem kAddItems[] = {{"N9", "Реестр. Земельные участки", 20, 82, true},
    {"N1", "Реестр.Жилые помещения", 1, 1, false}, {"N2", "Реестр.Нежилые помещения", 2, 2, false},
    {"N3", "Реестр.Объекты незавершенного строительства", 3, 3, false},
    {"N11", "Реестр. Объекты инженерной инфраструктуры", 0, 7, false}, {"N17", "Реестр. Объекты других типов", 0, 4, true},
    {"N13", "Имущественные комплексы", 9, 9, true}, {"N15", "Объекты наружной рекламы", 0, 5, true},
    {"N5", "Реестр. Муниципальные предприятия и учреждения", 11, 11, false}, {"N6", "Реестр. Акции, доли, паи", 12, 12, false},
    {"N7", "Справочник ЮЛ", 16, 16, false}, {"N10", "Справочник ФЛ", 17, 17, true}, {"N20", "Движимое имущество", 8, 8, false}};

// Null, closed and empty datasets all give false, so callers can pass a dataset that has not been
// made yet.
bool HasRow(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Restores a flag on every way out.
struct TFlagScope {
    // Scopes may nest: AddBtnClick sets FIsEvent to false, ReInitCard inside it does so again and
    // restores false, and only the outermost scope brings true back. The destructor does this
    // after an exception too.
    bool& Flag;
    bool Old;
    TFlagScope(bool& AFlag, bool AValue)
        : Flag(AFlag)
        , Old(AFlag)
    {
        Flag = AValue;
    }
    ~TFlagScope() { Flag = Old; }
};

} // namespace

// Builds the window from a declared layout, then adds what the layout does not describe: the
// design toolbar, the menus and the button handlers. No card is made here; that waits for
// ReInitCard.
TCardFrm::TCardFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FTreeDS(std::make_unique<db::TDataSource>())
{
    using Self = TCardFrm;
    using namespace forms;
    setObjectName(QStringLiteral("CardFrm"));
    setWindowTitle(QStringLiteral("Карточка объекта учета"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Карточки");
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Panel(ORMEL_MEMBER(LPanelMain), TLayout::Vertical,
                        {Panel(ORMEL_MEMBER(LPanel), TLayout::Vertical,
                            {
                                Group(ORMEL_MEMBER(GroupBox1), QStringLiteral("Подобъекты"), TLayout::Horizontal,
                                    {
                                        Button(ORMEL_MEMBER(AddTreeBtn), QStringLiteral("   Добавить"))
                                            .WithHint(QStringLiteral("Добавить карточку")),
                                        Button(ORMEL_MEMBER(AddAsTreeBtn), QStringLiteral("как...")),
                                        Button(ORMEL_MEMBER(AddChildBtn), QStringLiteral(" Добавить в"))
                                            .WithHint(QStringLiteral("Добавить карточку в")),
                                        Button(ORMEL_MEMBER(AddAsChildBtn), QStringLiteral("как...")),
                                        Button(ORMEL_MEMBER(DelTreeBtn), QStringLiteral("Удалить"))
                                            .WithHint(QStringLiteral("Удалить карточку подобъекта")),
                                    }),
                                Custom(ORMEL_MEMBER(TreeDBGrid)).WithStretch(1),
                            })
                                .WithStretch(1)}),
                    Panel(ORMEL_MEMBER(UpPanel), TLayout::Vertical, {Custom(ORMEL_MEMBER(NoCardLabel))}).WithStretch(3),
                })
                .WithStretch(1),
            Panel(ORMEL_MEMBER(DesignBottomPanel), TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(cxButton1), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(SaveLayoutBtn), QStringLiteral("Сохранить макет"))}),
            Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(EditBtn), QStringLiteral("Изменить")).WithShortcut("F2"),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")).WithShortcut("Ctrl+N"),
                    Button(ORMEL_MEMBER(AddAsBtn), QStringLiteral("как..."))
                        .WithHint(QStringLiteral("Добавить карточку на основе текущей"))
                        .WithShortcut("Ctrl+Shift+N"),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(OperationBtn), QStringLiteral("Операции")).Hidden(),
                    Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")).WithShortcut("Ctrl+S"),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")).WithShortcut("Ctrl+P"),
                    Button(ORMEL_MEMBER(HelpBtn), QStringLiteral("Справка")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Закрыть")).WithShortcut("F10"),
                }),
        });
    // Build creates the widgets and fills the members named in the layout, so code that uses them
    // has to come after it.
    Build(*this, layout, this);
    DesignBottomPanel->hide();
    DesignToolBar = new QToolBar(this);
    DesignToolBar->setObjectName(QStringLiteral("DesignToolBar"));
    DesignToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto* box = qobject_cast<QBoxLayout*>(QWidget::layout()))
        box->insertWidget(0, DesignToolBar);
    DesignToolBar->hide();
    DesignCardActions = new QActionGroup(this);
    DesignCardActions->setObjectName(QStringLiteral("DesignCardActions"));
    // These are separate commands, not choices among which one stays checked. The group is there
    // so that UpdateDesignActions can switch them together.
    DesignCardActions->setExclusive(false);
    // An exception must not leave a Qt handler and reach the event loop. EAbort is a quiet stop
    // and shows nothing; any other error is shown to the user.
    auto designAction = [this](const char* AName, const QString& ACaption, void (TCardFrm::*AExecute)()) {
        auto* a = new QAction(ACaption, DesignCardActions);
        a->setObjectName(QString::fromLatin1(AName));
        DesignToolBar->addAction(a);
        connect(a, &QAction::triggered, this, [this, AExecute] {
            try {
                (this->*AExecute)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
        return a;
    };
    dsgnactSaveMaket = designAction("dsgnactSaveMaket", QStringLiteral("Сохранить макет"), &TCardFrm::dsgnactSaveMaketExecute);
    dsgnactResetMaket
        = designAction("dsgnactResetMaket", QStringLiteral("Восстановить макет"), &TCardFrm::dsgnactResetMaketExecute);
    dsgnactAddDocks = designAction("dsgnactAddDocks", QStringLiteral("Добавить контейнеры"), &TCardFrm::dsgnactAddDocksExecute);
    dsgnactDelDock = designAction("dsgnactDelDock", QStringLiteral("Убрать контейнер"), &TCardFrm::dsgnactDelDockExecute);
    dsgnSetupDock = designAction("dsgnSetupDock", QStringLiteral("Настроить контейнер"), &TCardFrm::dsgnSetupDockExecute);
    // Must follow the creation of the dock actions, as it uses their pointers.
    UpdateDesignActions();
    NoCardLabel->hide();
    NoCardLabel->setWordWrap(true);
    TreeDBGrid->OrmelProperties().StorageName = QStringLiteral("Карточка объекта - дерево подобъектов");
    services::ApplyMainTreeListStyles(*TreeDBGrid);
    // never narrower than its row of buttons: a width of its own below theirs cut them to "Добавит"
    LPanel->setMinimumWidth(std::max(280, LPanel->layout() ? LPanel->layout()->minimumSize().width() : 0));
    HelpBtn->setEnabled(false);
    HelpMenu = new QMenu(HelpBtn);
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    MenuItemHelp = HelpMenu->addAction(QStringLiteral("Справка"));
    MenuItemHelp->setObjectName(QStringLiteral("MenuItemHelp"));
    MenuItemHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
    MenuItemAdvice = HelpMenu->addAction(QStringLiteral("Советы"));
    MenuItemAdvice->setObjectName(QStringLiteral("MenuItemAdvice"));
    connect(MenuItemHelp, &QAction::triggered, this, [this] { MenuItemHelpClick(); });
    connect(MenuItemAdvice, &QAction::triggered, this, [this] { MenuItemAdviceClick(); });
    HelpBtn->setMenu(HelpMenu);
    OperationBtn->hide();
    OperationPopupMenu = new QMenu(OperationBtn);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    InKaznaItem = OperationPopupMenu->addAction(QStringLiteral("Включить в казну"));
    OutKaznaItem = OperationPopupMenu->addAction(QStringLiteral("Исключить из казны"));
    ShowKaznaItem = OperationPopupMenu->addAction(QStringLiteral("Движение в казне"));
    OperationBtn->setMenu(OperationPopupMenu);
    // A plain pointer to the source that FTreeDS owns; it must not be deleted.
    TreeDS = FTreeDS.get();
    AddTreeMenu = new QMenu(this);
    AddTreeMenu->setObjectName(QStringLiteral("AddTreeMenu"));
    for (const TAddItem& i : kAddItems) {
        QAction* a = AddTreeMenu->addAction(QString::fromUtf8(i.Caption));
        a->setObjectName(QString::fromLatin1(i.Name));
        a->setData(i.Tag);
        // The register is set first and then the button whose menu was opened is clicked. So one
        // menu serves all four buttons, and the button decides whether the new object goes beside
        // or inside the current one, empty or as a copy.
        connect(a, &QAction::triggered, this, [this, reestr = i.Reestr] {
            OrmelProperties().SetReestr(reestr);
            SysQueryID = services::GetReestrQueryNameID(reestr);
            if (TekAddTreeBtn)
                TekAddTreeBtn->click();
        });
        if (i.SeparatorAfter)
            AddTreeMenu->addSeparator();
    }
    for (QPushButton* b : {AddTreeBtn, AddAsTreeBtn, AddChildBtn, AddAsChildBtn}) {
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint& p) { AddTreeMenuPopup(b, p); });
    }
    // Gives the buttons the same handling of exceptions as the design actions: EAbort stops
    // quietly, other errors are shown. Handlers may therefore throw to give up a step.
    auto guard = [this](void (TCardFrm::*AHandler)()) {
        return [this, AHandler] {
            try {
                (this->*AHandler)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(EditBtn, &QPushButton::clicked, this, guard(&TCardFrm::EditBtnClick));
    connect(AddBtn, &QPushButton::clicked, this, guard(&TCardFrm::AddBtnClick));
    connect(AddAsBtn, &QPushButton::clicked, this, guard(&TCardFrm::AddAsBtnClick));
    connect(DelBtn, &QPushButton::clicked, this, guard(&TCardFrm::DelBtnClick));
    connect(DelTreeBtn, &QPushButton::clicked, this, guard(&TCardFrm::DelBtnClick));
    connect(SaveBtn, &QPushButton::clicked, this, guard(&TCardFrm::SaveBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, guard(&TCardFrm::CancelBtnClick));
    connect(ExitBtn, &QPushButton::clicked, this, guard(&TCardFrm::ExitBtnClick));
    connect(PrintBtn, &QPushButton::clicked, this, guard(&TCardFrm::PrintBtnClick));
    connect(AddTreeBtn, &QPushButton::clicked, this, guard(&TCardFrm::AddTreeBtnClick));
    connect(AddAsTreeBtn, &QPushButton::clicked, this, guard(&TCardFrm::AddAsTreeBtnClick));
    connect(AddChildBtn, &QPushButton::clicked, this, guard(&TCardFrm::AddChildBtnClick));
    connect(AddAsChildBtn, &QPushButton::clicked, this, guard(&TCardFrm::AddAsChildBtnClick));
    connect(SaveLayoutBtn, &QPushButton::clicked, this, guard(&TCardFrm::SaveLayoutBtnClick));
    connect(cxButton1, &QPushButton::clicked, this, [this] { done(7); });
    resize(1200, 760);
    // Makes this window findable as the current card window. The destructor withdraws it under the
    // same test.
    if (services::HasServices())
        services::Services().Windows().Register(QStringLiteral("Tek_CardFrm"), this);
}

TCardFrm::~TCardFrm()
{
    FClosing = true;
    if (services::HasServices())
        services::Services().Windows().Unregister(QStringLiteral("Tek_CardFrm"), this);
    // The cards go before the datasets: they were initialised with the tree's dataset, which is
    // closed and freed further down.
    delete LCardFrm;
    delete UrCardFrm;
    delete ApCardFrm;
    if (TreeCDS && TreeCDS->Active())
        TreeCDS->Close();
    // TreeCDS points to one of these copies, so it must not be used after this loop.
    for (auto* copy : {&ACDS, &LCDS, &UCDS})
        if (*copy)
            services::FreeCDS(*copy);
}

// Sets the window's own mode and swaps the command buttons for the design panel and toolbar in
// mode 7. The embedded card is not told; ReInitCard passes it the mode.
void TCardFrm::SetMode(int AMode)
{
    FMode = AMode;
    BtnPanel->setVisible(AMode != 7);
    DesignBottomPanel->setVisible(AMode == 7);
    DesignToolBar->setVisible(AMode == 7);
    UpdateButtons();
    UpdateDesignActions();
}

void TCardFrm::SetActiveDockPanel(ui::TOrmelDockPanel* ADockPanel)
{
    InnerCurrentDock = ADockPanel;
    UpdateDesignActions();
}

void TCardFrm::UpdateDesignActions()
{
    // The design commands need mode 7, and the two that act on a dock also need one to be current.
    DesignCardActions->setEnabled(FMode == 7);
    dsgnactDelDock->setEnabled(!InnerCurrentDock.isNull());
    dsgnSetupDock->setEnabled(!InnerCurrentDock.isNull());
}

// Gives the tree's dataset for the current kind, making the working copy on first use and
// returning the same one afterwards. For kinds other than 2, 3 and 4 there is no tree and TreeCDS
// comes back as it is, possibly null.
db::TDataSet* TCardFrm::PrepareCDS()
{
    std::unique_ptr<TOrmelClientDataSet>* copy = SysQueryID == 2 ? &ACDS
        : SysQueryID == 3                                        ? &LCDS
        : SysQueryID == 4                                        ? &UCDS
                                                                 : nullptr;
    if (!copy)
        return TreeCDS;
    if (!*copy) {
        const char* source = SysQueryID == 2 ? "AppartCDS" : SysQueryID == 3 ? "LandCDS" : "UrFizCDS";
        auto c = std::make_unique<TOrmelClientDataSet>();
        // The copy is stored only after cloning succeeded, so after a failure the member is still
        // empty and the next call tries again.
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QString::fromLatin1(source)), c.get(), true, false))
            throw EAbort();
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("Parent")))
            p->SetValue(Variant(int32_t(1)));
        *copy = std::move(c);
    }
    return copy->get();
}

// The entry of the window. Order matters: the register gives SysQueryID, that decides whether
// there is a tree, the tree is read, and then the card is shown. False means there was no row to
// view or design.
bool TCardFrm::FirstInit(db::TDataSet* AOutCDS, int RM, int FormMode, bool ACanEditCard, int ANewID, db::TDataSet* ABuildCDS,
    db::TDataSet* AAppartCDS, int ADATUMAddObjID)
{
    NewID = ANewID;
    BuildCDS = ABuildCDS;
    AppartCDS = AAppartCDS;
    DATUMAddObjID = ADATUMAddObjID;
    // Viewing and designing need an existing record. Modes 3 and 4 may start without one, for
    // example when a first object is added.
    if ((FormMode == 1 || FormMode == 7) && !HasRow(AOutCDS))
        return false;
    CanEditCard = ACanEditCard;
    OutCDS = AOutCDS;
    // A local object, so the wait cursor is taken back on every way out, exceptions included.
    struct TCursor {
        TCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    const TFlagScope events(FIsEvent, false);
    ReestrMenuItem = *forms::ReestrItemOfArg(RM);
    OrmelProperties().ReestrMenuID = ReestrMenuItem.ID;
    OrmelProperties().SetReestr(services::GetCardReestrID(OutCDS, &ReestrMenuItem, FormMode));
    SysQueryID = services::GetReestrQueryNameID(OrmelProperties().Reestr());
    SetMode(FormMode);
    const bool withTree = SysQueryID >= 2 && SysQueryID <= 4;
    if (withTree && !TreeCDS) {
        TreeCDS = PrepareCDS();
        FTreeDS->SetDataSet(TreeCDS);
    }
    LPanel->setEnabled(withTree);
    TreeDBGrid->setEnabled(withTree);
    NewMainID = 0;
    NewParentID = 0;
    // A row without Main_ID is itself the main object. Row 57 with Main_ID 50 opens tree 50
    // standing on 57; row 50 with Main_ID 0 opens tree 50 standing on 50. For an add the tree is
    // left to ReInitCard.
    if (withTree && (FormMode == 1 || FormMode == 2 || FormMode == 7) && HasRow(OutCDS))
        ReOpenTree(IntOf(OutCDS, "Main_ID") != 0 ? IntOf(OutCDS, "Main_ID") : IntOf(OutCDS, "ID"), IntOf(OutCDS, "ID"));
    // A provisional choice: once a tree dataset exists, ReInitCard makes it the card's dataset.
    CDS = dynamic_cast<TOrmelClientDataSet*>(OutCDS) ? OutCDS : TreeCDS;
    // Adding goes through the button handlers, which also decide between a new main object and one
    // placed beside the current sub-object.
    if (FormMode == 3)
        AddBtnClick();
    else if (FormMode == 4)
        AddAsBtnClick();
    else
        ReInitCard(FormMode, OrmelProperties().Reestr(), NewID);
    return true;
}

// Reads the tree of the main object MainID and puts it on the record TekID, or leaves the position
// alone when TekID is 0. Scroll events are muted throughout, so the card is not reloaded by the
// moves made here.
void TCardFrm::ReOpenTree(int MainID, int TekID)
{
    if (!TreeCDS)
        return;
    const TFlagScope events(FIsEvent, false);
    const int reestr = OrmelProperties().Reestr();
    services::TReestrMenuItem item;
    const services::TReestrMenuItem* use = nullptr;
    // The first item that contains the register supplies the filter. The try stands inside the
    // loop so that an item missing from the configuration leads on to the next name instead of
    // ending the search.
    for (const char* name : {"sAppartTable", "sLandTable", "sUrFiz"})
        try {
            if (services::IsReestrInItem(reestr, QString::fromLatin1(name))) {
                use = services::GetReestrItemByWorkName(QString::fromLatin1(name));
                break;
            }
        } catch (const std::exception&) {
            // the configuration lacks the item: the next
        }
    // No named item fits, so one is looked up by the register itself. It is a local variable and
    // use points to it, which holds for the filter call below.
    if (!use) {
        services::GetReestrItemByReestrID(reestr, QString(), item);
        use = &item;
    }
    TreeCDS->Close();
    TreeCDS->SetIndexFieldNames(QString());
    QString text;
    services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.Main_ID = ") + QString::number(MainID);
    if (!services::ApplyReestrMenuFilter(use, TreeCDS, text, options))
        return;
    // the columns of the tree
    for (db::TField* f : TreeCDS->Fields())
        f->SetVisible(false);
    for (const auto& [field, caption] : kTreeColumns)
        if (db::TField* f = TreeCDS->FindField(QString::fromLatin1(field))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(caption));
        }
    if (ReestrMenuItem.SpQueryName_ID == 4)
        if (db::TField* f = TreeCDS->FindField(QStringLiteral("ID")))
            f->SetDisplayLabel(QStringLiteral("Код субъекта"));
    if (TekID != 0)
        LocateByID(TreeCDS, TekID, QStringLiteral("ID"), QString(), false);
    // housing premises by flat
    if (services::GetDataSetReestrID(TreeCDS) == 1 && TreeCDS->FindField(QStringLiteral("Kv"))) {
        // The key is kept because sorting by Kv may leave another record current; it is located
        // again afterwards.
        const int current = IntOf(TreeCDS, "ID");
        TreeCDS->SetIndexFieldNames(QStringLiteral("Kv"));
        if (current != 0)
            LocateByID(TreeCDS, current, QStringLiteral("ID"), QString(), false);
    }
    // the tree nests by the parent's key, which it reads from a column of its own, never shown
    db::TField* parent = TreeCDS->FindField(QStringLiteral("Parent_ID"));
    // Visible at the moment the dataset is attached, so that the model gets a column for the key.
    // The header hides that column again below.
    if (parent)
        parent->SetVisible(true);
    // The dataset is attached once; later reads of the same dataset keep the model.
    if (TreeDBGrid->DataSet() != TreeCDS)
        TreeDBGrid->SetDataSet(TreeCDS, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    if (parent)
        if (const int c
            = TreeDBGrid->TreeModel() ? TreeDBGrid->TreeModel()->Source()->ColumnOfField(QStringLiteral("Parent_ID")) : -1;
            c >= 0)
            TreeDBGrid->header()->setSectionHidden(c, true);
    TreeDBGrid->expandAll();
    // the record located above is the tree's selected row again: the read reset the tree's rows
    if (ui::TDataSetTreeModel* rows = TreeDBGrid->TreeModel())
        if (const QModelIndex current = rows->IndexOfSourceRow(rows->Source()->CurrentRow()); current.isValid()) {
            const TFlagScope quiet(FIsEvent, false);
            TreeDBGrid->setCurrentIndex(current);
        }
    // the tree's moves, unless the data module's rules of the dataset already make them
    if (!TreeCDS->BeforeScroll)
        TreeCDS->BeforeScroll = [this](db::TDataSet&) {
            if (FIsEvent && isVisible() && !BeforeTreeScroll())
                throw EAbort();
        };
    if (!TreeCDS->AfterScroll) {
        TreeCDS->AfterScroll = [this](db::TDataSet&) {
            // In modes 3 and 4 the card holds a record being added, and a reload in view mode
            // would throw it away.
            if (!FIsEvent || !isVisible() || FMode == 3 || FMode == 4)
                return;
            // A tree can hold objects of several registers, so the row's own one is used, and the
            // window's only when the row has none.
            const int reestr = IntOf(TreeCDS, "SpReestr_ID");
            try {
                ReInitCard(1, reestr != 0 ? reestr : OrmelProperties().Reestr(), 0);
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        };
    }
}

// Reads the tree again on the same record. Both keys are fetched before ReOpenTree closes the
// dataset. The main object is taken from the outer row, else from the tree row, and if that gives
// 0 the current record is taken as the main one.
void TCardFrm::RefreshTree()
{
    const int current = IntOf(TreeCDS, "ID");
    const int main = HasRow(OutCDS) ? IntOf(OutCDS, "Main_ID") : IntOf(TreeCDS, "Main_ID");
    ReOpenTree(main != 0 ? main : current, current);
}

// Asks the card whether it can be left, which may bring up its question about unsaved changes. The
// move goes on only for caFree.
bool TCardFrm::BeforeTreeScroll()
{
    if (SysQueryID < 2 || SysQueryID > 4)
        return true;
    if (!EmbeddedForm)
        return SysQueryID != 3; // a card the program has not got lets the tree move
    return EmbeddedForm->CanCloseCard(true) == forms::TCloseAction::caFree;
}

// The one place where the embedded card is chosen, made and initialised. The callers set NewMainID
// and NewParentID beforehand to place a new record in the tree; in the other modes they are
// cleared. If a step fails, the former mode and buttons come back and the exception goes on to the
// caller.
void TCardFrm::ReInitCard(int AMode, int AReestr, int ANewID)
{
    const TFlagScope events(FIsEvent, false);
    const int oldMode = FMode;
    try {
        NewID = ANewID;
        SetMode(AMode);
        OrmelProperties().SetReestr(AReestr);
        SysQueryID = services::GetReestrQueryNameID(AReestr);
        if (AMode != 3 && AMode != 4) {
            NewMainID = 0;
            NewParentID = 0;
            NewID = 0;
        } else if (NewID == 0) {
            // The key is taken before the card opens, so a new record has its ID from the start.
            // Without a known table it stays 0.
            const char* table = SysQueryID == 2 ? "Appart" : SysQueryID == 3 ? "Land" : SysQueryID == 4 ? "UrFiz" : nullptr;
            if (table)
                NewID = services::GetGenValue(QString::fromLatin1(table), true);
        }
        if (TreeCDS)
            CDS = TreeCDS;
        // An existing record decides its own register, whatever was asked for, and with it the
        // card to show. Adding keeps AReestr, since the add menu may have chosen it.
        if ((AMode == 1 || AMode == 2 || AMode == 7) && HasRow(CDS)) {
            const int own = IntOf(CDS, "SpReestr_ID");
            if (own != 0) {
                OrmelProperties().SetReestr(own);
                SysQueryID = services::GetReestrQueryNameID(own);
            }
        }
        // the tree the new record joins: the given record's, or an empty one when the card is given none (a
        // first object made from the GIS map or from another card)
        if ((AMode == 3 || AMode == 4) && NewMainID == 0 && TreeCDS && !HasRow(TreeCDS))
            ReOpenTree(HasRow(OutCDS) ? IntOf(OutCDS, "Main_ID") : 0, 0);
        switch (SysQueryID) {
        case 3: {
            // The card is made on first need and afterwards just hidden and shown, so moving
            // between kinds in one tree does not rebuild it.
            if (!LCardFrm) {
                LCardFrm = new TLandCardFrm(UpPanel);
                // With this flag the form lies inside UpPanel instead of opening as a window of
                // its own.
                LCardFrm->setWindowFlags(Qt::Widget);
                LCardFrm->Embed();
                UpPanel->layout()->addWidget(LCardFrm);
                CardFormDisplayEmbeddingForm(*LCardFrm);
            }
            if (ApCardFrm)
                ApCardFrm->hide();
            EmbeddedForm = LCardFrm;
            if (UrCardFrm)
                UrCardFrm->hide();
            NoCardLabel->hide();
            LCardFrm->show();
            // False means the card refused, for instance for a missing right. The EAbort lands in
            // the catch below, which restores the mode, and ends quietly in the button's guard.
            if (!LCardFrm->Init(CDS, OutCDS, DATUMAddObjID, true, NewParentID, NewMainID, NewID, CanEditCard, false,
                    ReestrMenuItem.ID, OrmelProperties().Reestr(), AMode))
                throw EAbort();
            break;
        }
        case 4: {
            // the subject card is the subjects' own window: made by its class name
            if (!UrCardFrm) {
                UrCardFrm = forms::CreateCardOf(QStringLiteral("TUrFizCardFrm"), UpPanel);
                if (UrCardFrm) {
                    UrCardFrm->setWindowFlags(Qt::Widget);
                    UrCardFrm->Embed();
                    UpPanel->layout()->addWidget(UrCardFrm);
                    CardFormDisplayEmbeddingForm(*UrCardFrm);
                }
            }
            if (LCardFrm)
                LCardFrm->hide();
            if (ApCardFrm)
                ApCardFrm->hide();
            // Without a registered class there is no card to show. The label takes its place, and
            // UpdateButtons, finding no embedded form, switches the buttons off.
            if (!UrCardFrm) {
                EmbeddedForm = nullptr;
                NoCardLabel->setText(QStringLiteral("Карточка субъекта (TUrFizCardFrm) пока не входит в программу."));
                NoCardLabel->show();
                break;
            }
            EmbeddedForm = UrCardFrm;
            NoCardLabel->hide();
            UrCardFrm->show();
            forms::TCardInit init;
            init.CDS = CDS;
            init.OutCDS = OutCDS;
            init.Reestr = OrmelProperties().Reestr();
            init.Mode = AMode;
            init.ReestrMenuID = ReestrMenuItem.ID;
            init.CanEditCard = CanEditCard;
            init.ShowButtons = false;
            init.ReInit = true;
            init.NewID = NewID;
            init.NewParentID = NewParentID;
            init.NewMainID = NewMainID;
            if (!UrCardFrm->InitInHost(init))
                throw EAbort();
            break;
        }
        case 2: {
            if (!ApCardFrm) {
                ApCardFrm = new TAppartCardFrm(UpPanel);
                ApCardFrm->setWindowFlags(Qt::Widget);
                ApCardFrm->Embed();
                UpPanel->layout()->addWidget(ApCardFrm);
                CardFormDisplayEmbeddingForm(*ApCardFrm);
            }
            if (LCardFrm)
                LCardFrm->hide();
            if (UrCardFrm)
                UrCardFrm->hide();
            EmbeddedForm = ApCardFrm;
            NoCardLabel->hide();
            ApCardFrm->show();
            if (!ApCardFrm->Init(CDS, OutCDS, AMode, OrmelProperties().Reestr(), ReestrMenuItem.ID, false, CanEditCard, NewID,
                    NewMainID, NewParentID, true, BuildCDS, AppartCDS))
                throw EAbort();
            break;
        }
        default: throw EOrmelError(QStringLiteral("Неправильно указан реестр записи"));
        }
        // From here the card's own mode counts, which need not be the one asked for.
        if (EmbeddedForm)
            FMode = EmbeddedForm->Mode();
        UpdateButtons();
    } catch (...) {
        FMode = oldMode;
        UpdateButtons();
        throw;
    }
}

// Derives every button from the mode, the embedded card and the current row, so it must run after
// a change to any of them.
void TCardFrm::UpdateButtons()
{
    const bool card = EmbeddedForm != nullptr;
    const bool edit = FMode == 2 || FMode == 3 || FMode == 4;
    const bool view = card && !edit && CanEditCard;
    // the embedded card's own enabling (its mode, the user's rights, the lock) decides what its buttons here may do
    const auto follows = [&](const QPushButton* AOwn) { return view && AOwn && AOwn->isEnabled(); };
    EditBtn->setEnabled(follows(card ? EmbeddedForm->EditBtn : nullptr));
    AddBtn->setEnabled(follows(card ? EmbeddedForm->AddBtn : nullptr));
    // A copy needs a source row, which a plain add does not.
    AddAsBtn->setEnabled(follows(card ? EmbeddedForm->AddAsBtn : nullptr) && HasRow(CDS));
    DelBtn->setEnabled(follows(card ? EmbeddedForm->DelBtn : nullptr));
    SaveBtn->setEnabled(card && edit);
    CancelBtn->setEnabled(card && edit);
    // Printing does not depend on CanEditCard; it just waits until editing is over.
    PrintBtn->setEnabled(card && !edit && EmbeddedForm->PrintBtn && EmbeddedForm->PrintBtn->isEnabled());
    // a sub-object needs the add (copy) right in the card's register; buildings take none
    bool child = false, childAs = false, sub = false;
    db::TDataSet* row = card ? EmbeddedForm->CDS : nullptr;
    if (view && HasRow(row)) {
        const int reestr = EmbeddedForm->OrmelProperties().Reestr();
        bool build = false;
        try {
            // The item is asked about for premises only. If the configuration lacks it, build
            // stays false and sub-objects remain possible.
            build = SysQueryID == 2 && services::IsReestrInItem(reestr, QStringLiteral("sBuild"));
        } catch (const std::exception&) {
            // the configuration lacks the item
        }
        if (!build) {
            // the object card asks the register's add right; the plot and subject cards the right for a child record
            forms::ICardRights& rights = forms::CardRights();
            auto right = [&](int AOper) {
                return SysQueryID == 2 ? rights.OperRight(*EmbeddedForm, AOper) : rights.ChildOperRight(*EmbeddedForm, AOper);
            };
            // The operation numbers match the modes: 3 adds, 4 adds as a copy.
            child = right(3);
            childAs = right(4);
        }
        // Can be true only when a card is in view, which is why the DelTreeBtn line may use
        // EmbeddedForm without testing it.
        sub = IntOf(row, "Parent_ID") != 0;
    }
    AddChildBtn->setEnabled(child);
    AddAsChildBtn->setEnabled(childAs);
    // Adding beside the current object gives the new one the same parent, so the current one must
    // have a parent.
    AddTreeBtn->setEnabled(sub && child);
    AddAsTreeBtn->setEnabled(sub && childAs);
    // the main object is deleted with the card's own button, never as a sub-object
    DelTreeBtn->setEnabled(sub && follows(EmbeddedForm->DelBtn));
}

// The add handlers of the tree ask this first: a new card would replace the one being edited.
// Modes 1 and 7 hold no unsaved record; in the others the user is told to save or cancel.
bool TCardFrm::TreeMayAdd()
{
    if (FMode == 1 || FMode == 7)
        return true;
    services::ShowTitledMessage(QStringLiteral("Информация"),
        QStringLiteral("Карточка текущего объекта находится в режиме добавления или изменения.\r\nЗапомните или отмените "
                       "изменения и попробуйте снова!\r\nДобавление невозможно!"));
    return false;
}

void TCardFrm::EditBtnClick()
{
    if (EditBtn->isHidden() || !EditBtn->isEnabled() || !EmbeddedForm)
        return;
    const TFlagScope events(FIsEvent, false);
    EmbeddedForm->EditBtnClick();
    // Read back from the card instead of being set to 2, as the card decides whether editing
    // really began.
    FMode = EmbeddedForm->Mode();
    UpdateButtons();
}

void TCardFrm::AddBtnClick()
{
    const TFlagScope events(FIsEvent, false);
    // True when the user has moved in the tree from the outer row to a sub-object. With outer row
    // 50 and the tree on 57 under 50, "Добавить" puts the new object beside 57. AddTreeBtnClick
    // returns here only for a row without a parent, so the two cannot call each other endlessly.
    const bool subNode
        = TreeCDS && HasRow(TreeCDS) && IntOf(TreeCDS, "ID") != IntOf(OutCDS, "ID") && IntOf(TreeCDS, "Parent_ID") != 0;
    if (AddTreeBtn->isEnabled() && SysQueryID >= 2 && SysQueryID <= 4 && subNode) {
        AddTreeBtnClick();
        return;
    }
    // No main object and no parent: the record becomes the root of a tree of its own.
    NewID = 0;
    NewMainID = 0;
    NewParentID = 0;
    ReInitCard(3, OrmelProperties().Reestr(), 0);
}

void TCardFrm::AddAsBtnClick()
{
    const TFlagScope events(FIsEvent, false);
    // The row selected in the tree is the one to be copied.
    if (TreeCDS)
        CDS = TreeCDS;
    const bool subNode
        = TreeCDS && HasRow(TreeCDS) && IntOf(TreeCDS, "ID") != IntOf(OutCDS, "ID") && IntOf(TreeCDS, "Parent_ID") != 0;
    if (AddAsTreeBtn->isEnabled() && SysQueryID >= 2 && SysQueryID <= 4 && subNode) {
        AddAsTreeBtnClick();
        return;
    }
    NewID = 0;
    NewMainID = 0;
    NewParentID = 0;
    ReInitCard(4, OrmelProperties().Reestr(), 0);
}

void TCardFrm::AddTreeBtnClick()
{
    if (!TreeMayAdd())
        return;
    // A main object has no siblings, so adding beside it means adding another main object.
    if (IntOf(TreeCDS, "Parent_ID") == 0) {
        AddBtnClick();
        return;
    }
    // A sibling shares both keys with the current row. Beside object 57, whose parent is 52 in
    // tree 50, the new one gets main object 50 and parent 52.
    NewMainID = IntOf(TreeCDS, "Main_ID");
    NewParentID = IntOf(TreeCDS, "Parent_ID");
    ReInitCard(3, OrmelProperties().Reestr(), 0);
}

void TCardFrm::AddAsTreeBtnClick()
{
    if (!TreeMayAdd())
        return;
    if (IntOf(TreeCDS, "Parent_ID") == 0) {
        AddAsBtnClick();
        return;
    }
    NewMainID = IntOf(TreeCDS, "Main_ID");
    NewParentID = IntOf(TreeCDS, "Parent_ID");
    ReInitCard(4, OrmelProperties().Reestr(), 0);
}

void TCardFrm::AddChildBtnClick()
{
    // Here the current row becomes the parent: under object 57 in tree 50 the new one gets main
    // object 50 and parent 57.
    if (!TreeMayAdd())
        return;
    NewMainID = IntOf(TreeCDS, "Main_ID");
    NewParentID = IntOf(TreeCDS, "ID");
    ReInitCard(3, OrmelProperties().Reestr(), 0);
}

void TCardFrm::AddAsChildBtnClick()
{
    if (!TreeMayAdd())
        return;
    NewMainID = IntOf(TreeCDS, "Main_ID");
    NewParentID = IntOf(TreeCDS, "ID");
    ReInitCard(4, OrmelProperties().Reestr(), 0);
}

// Serves both delete buttons, hence the test that either is enabled. The deletion, with its
// questions, is the card's own.
void TCardFrm::DelBtnClick()
{
    if (!EmbeddedForm || !(DelBtn->isEnabled() || DelTreeBtn->isEnabled()))
        return;
    const TFlagScope events(FIsEvent, false);
    // Remembered before the deletion, because afterwards the datasets may stand on other rows.
    const int node = IntOf(CDS, "ID"), outer = IntOf(OutCDS, "ID");
    EmbeddedForm->DelBtnClick();
    // Nothing is left to show when there is no register, when the record of the outer list was the
    // one deleted, or when the tree has run empty.
    if (OrmelProperties().Reestr() == 0 || (node == outer && (!HasRow(OutCDS) || IntOf(OutCDS, "ID") != outer))
        || (TreeCDS && !HasRow(TreeCDS))) {
        close();
        return;
    }
    // Another current record means the deletion took place, and the new current one is shown. The
    // same ID means nothing was removed, and the card stays as it is.
    if (IntOf(CDS, "ID") != node) {
        if (CDS != TreeCDS)
            ReOpenTree(IntOf(CDS, "Main_ID"), IntOf(CDS, "ID"));
        ReInitCard(1, IntOf(CDS, "SpReestr_ID"), 0);
    }
}

void TCardFrm::SaveBtnClick()
{
    if (SaveBtn->isHidden() || !SaveBtn->isEnabled() || !EmbeddedForm)
        return;
    // Takes the focus from the editor in use, so its leaving handlers run before the data is
    // saved.
    SaveBtn->setFocus();
    const TFlagScope events(FIsEvent, false);
    // Kept because a successful save takes the card out of its edit mode, and the tree below has
    // to know whether a record was added.
    const int mode = FMode;
    // the card's own save command: its checks and number questions, then its save; a card that saved is in view
    EmbeddedForm->SaveBtnClick();
    // Still in an edit mode means the save was refused or given up. The input stays in the card
    // and the tree is not read again.
    if (EmbeddedForm->IsEditMode()) {
        FMode = EmbeddedForm->Mode();
        UpdateButtons();
        return;
    }
    // saved: the tree and the outer row follow, the card shows the row again for viewing
    IsChanged = true;
    const int id = IntOf(CDS, "ID");
    if (TreeCDS && (mode == 3 || mode == 4)) {
        // A new main object heads its own tree: saved as 80 with NewMainID 0, it opens tree 80. A
        // sub-object 81 added to tree 50 opens tree 50 standing on 81.
        const int main = NewMainID != 0 ? NewMainID : id;
        ReOpenTree(main, id);
    } else
        RefreshTree();
    ReInitCard(1, IntOf(CDS, "SpReestr_ID") != 0 ? IntOf(CDS, "SpReestr_ID") : OrmelProperties().Reestr(), 0);
}

void TCardFrm::CancelBtnClick()
{
    if (!EmbeddedForm)
        return;
    const TFlagScope events(FIsEvent, false);
    const int node = IntOf(TreeCDS, "ID");
    const int mode = FMode;
    // False means the changes were kept, so the card stays in its mode.
    if (!EmbeddedForm->CancelUpdatesCDS())
        return;
    // Happens when the first object of an empty list is cancelled: there is no record to go back
    // to.
    if (!HasRow(CDS) && !HasRow(OutCDS)) {
        close();
        return;
    }
    if (CDS && CDS->Eof() && TreeCDS)
        CDS = TreeCDS;
    // In view mode on an unchanged row the card already shows the right data, so it is not loaded
    // again.
    if (IntOf(TreeCDS, "ID") != node || mode != 1)
        ReInitCard(1, IntOf(CDS, "SpReestr_ID") != 0 ? IntOf(CDS, "SpReestr_ID") : OrmelProperties().Reestr(), 0);
}

void TCardFrm::ExitBtnClick()
{
    ExitBtn->setFocus();
    close();
}

void TCardFrm::PrintBtnClick()
{
    if (EmbeddedForm && PrintBtn->isEnabled())
        EmbeddedForm->PrintBtnClick();
}

// False only when the save hook reports failure. With no card to save or no hook installed there
// is nothing to do, and that counts as success.
bool TCardFrm::SaveEmbeddedLayouts()
{
    if (SysQueryID < 2 || SysQueryID > 4 || !EmbeddedForm)
        return true;
    const auto& save = forms::CardDesignHooks().SaveDefaultLayouts;
    return !save || save(*EmbeddedForm);
}

void TCardFrm::SaveLayoutBtnClick()
{
    // The window closes only after the layouts were saved; otherwise the design stays open.
    if (SaveEmbeddedLayouts())
        accept();
}

void TCardFrm::dsgnactSaveMaketExecute()
{
    SaveEmbeddedLayouts();
}

void TCardFrm::dsgnactResetMaketExecute()
{
    if (FMode != 7)
        return;
    if (ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите восстановить настройки макета по умолчанию?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1, QStringLiteral("Сброс настроек макета"))
        != 1)
        return;
    // the card of the kind is made afresh over the register's default layouts
    forms::TCardForm* old = nullptr;
    // The member is emptied as the card is taken out, so that ReInitCard finds none of this kind
    // and makes a new one.
    switch (SysQueryID) {
    case 2: old = std::exchange(ApCardFrm, nullptr); break;
    case 3: old = std::exchange(LCardFrm, nullptr); break;
    case 4: old = std::exchange(UrCardFrm, nullptr); break;
    default: break;
    }
    // Cleared before the delete, as the code below would otherwise work with a destroyed form. The
    // current dock is dropped for the same reason.
    if (old == EmbeddedForm)
        EmbeddedForm = nullptr;
    InnerCurrentDock = nullptr;
    delete old;
    const int reestr = OrmelProperties().Reestr();
    // The server restores the defaults before ReInitCard runs, so the new card is built after the
    // reset.
    services::Services().AppServer().Call(QStringLiteral("RestoreDefaultSettingsForReestr"), int32_t(reestr), int32_t(1));
    services::Services().AppServer().Call(QStringLiteral("RestoreDefaultSettingsForReestr"), int32_t(reestr), int32_t(2));
    ReInitCard(FMode, reestr, NewID);
    UpdateDesignActions();
}

void TCardFrm::dsgnactAddDocksExecute()
{
    // The hooks may be unset; the command then does nothing.
    if (EmbeddedForm && forms::CardDesignHooks().ShowDockChoicer)
        forms::CardDesignHooks().ShowDockChoicer(*EmbeddedForm);
}

void TCardFrm::dsgnactDelDockExecute()
{
    if (InnerCurrentDock)
        InnerCurrentDock->close();
    InnerCurrentDock = nullptr;
    UpdateDesignActions();
}

void TCardFrm::dsgnSetupDockExecute()
{
    if (InnerCurrentDock && forms::CardDesignHooks().ShowDockManager)
        forms::CardDesignHooks().ShowDockManager(*InnerCurrentDock);
}

void TCardFrm::AddTreeMenuPopup(QPushButton* AButton, const QPoint& APos)
{
    // Remembered for the menu item's handler, which clicks this button once the register is set.
    TekAddTreeBtn = AButton;
    const bool asCopy = AButton == AddAsTreeBtn || AButton == AddAsChildBtn;
    for (QAction* a : AddTreeMenu->actions()) {
        if (a->isSeparator())
            continue;
        const int tag = a->data().toInt();
        bool on = true;
        // A copy has to stay within its kind: with a premises card open, items of land registers
        // are switched off. Items with Tag 0 are off for copies as well, while a plain add leaves
        // every item on.
        if (asCopy && tag != 0) {
            const int kind = services::GetReestrQueryNameID(tag);
            on = SysQueryID == 2 ? kind == 2 : kind == SysQueryID;
        } else if (asCopy)
            on = false;
        a->setEnabled(on);
    }
    AddTreeMenu->popup(AButton->mapToGlobal(APos));
}

// Brings the outer list's row in line with what was done here. The tree is searched for that row:
// a found one is copied over if something was saved, a missing one is dropped from the list once
// the server confirms it no longer exists.
void TCardFrm::SyncOuterRow()
{
    if (!HasRow(OutCDS) || !HasRow(TreeCDS))
        return;
    const int outer = IntOf(OutCDS, "ID");
    bool found = false;
    TreeCDS->DisableControls();
    // Moving the tree would otherwise ask the card to close or load another record. The handlers
    // are taken off for the search and put back on both ways out.
    const auto before = TreeCDS->BeforeScroll;
    const auto after = TreeCDS->AfterScroll;
    TreeCDS->BeforeScroll = nullptr;
    TreeCDS->AfterScroll = nullptr;
    try {
        found = LocateByID(TreeCDS, outer, QStringLiteral("ID"), QString(), false);
        if (found && IsChanged)
            services::CopyRecordFields(TreeCDS, OutCDS, true, false, true, true, QString());
    } catch (...) {
        TreeCDS->BeforeScroll = before;
        TreeCDS->AfterScroll = after;
        TreeCDS->EnableControls();
        throw;
    }
    TreeCDS->BeforeScroll = before;
    TreeCDS->AfterScroll = after;
    TreeCDS->EnableControls();
    // Absence from the tree is not enough, since the tree holds just one main object's records;
    // hence the question to the server.
    if (!found && !services::ObjExistsOnServer(outer))
        if (auto* c = dynamic_cast<db::TClientDataSet*>(OutCDS)) {
            const bool log = c->LogChanges();
            // With the change log off, the row disappears from the client's list without being
            // recorded as a deletion to send to the server.
            c->SetLogChanges(false);
            c->Delete();
            c->SetLogChanges(log);
        }
}

void TCardFrm::CardFormDisplayEmbeddingForm(ui::TOrmelCustomForm& AForm)
{
    // The window's stored settings get a name that includes the embedded card's, so the kinds of
    // card keep theirs apart. They are restored each time a card is first made.
    OrmelProperties().FormStorageFileName = QStringLiteral("Карточки.") + AForm.OrmelProperties().FormStorageFileName;
    OrmelProperties().RestoreForm();
}

void TCardFrm::MenuItemHelpClick()
{
    if (EmbeddedForm)
        EmbeddedForm->HelpBtnClick();
}

void TCardFrm::MenuItemAdviceClick()
{
    // the advice pages are the embedded card's help
    MenuItemHelpClick();
}

void TCardFrm::closeEvent(QCloseEvent* AEvent)
{
    FormClose(AEvent);
}

void TCardFrm::FormClose(QCloseEvent* AEvent)
{
    if (FMode == 7) {
        const int answer = ui::MessageDlgButtons(QStringLiteral("Сохранить макет перед закрытием?"), ui::miConfirmation,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1, QStringLiteral("Сохранение макета"));
        // SaveLayoutBtnClick ends the dialog itself when the save succeeds, so this close event is
        // ignored for both "Да" and "Отмена". Only "Нет" goes on to close here.
        if (answer == 1)
            SaveLayoutBtn->click();
        if (answer != 2) {
            AEvent->ignore();
            return;
        }
    }
    if (EmbeddedForm) {
        forms::TCloseAction may = forms::TCloseAction::caFree;
        // A card whose check fails with an error must not keep the window open for good, so that
        // counts as leave to close.
        try {
            may = EmbeddedForm->CanCloseCard(true);
        } catch (const std::exception&) {
            may = forms::TCloseAction::caFree;
        }
        if (may != forms::TCloseAction::caFree) {
            AEvent->ignore();
            return;
        }
    }
    const TFlagScope events(FIsEvent, false);
    // Done last, once the card has agreed to close. A failure here is only reported: the saved
    // data is not affected and the window still closes.
    try {
        SyncOuterRow();
    } catch (const std::exception& e) {
        services::ShowTitledMessage(QStringLiteral("Ошибка"),
            QStringLiteral("Не удалось отобразить все изменения в основном списке.\r\nЕсли это необходимо нажмите на кнопку "
                           "\"Обновить\" основного окна\r\n")
                + QString::fromUtf8(e.what()));
    }
    TOrmelForm::closeEvent(AEvent);
}

void TCardFrm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    if (services::CheckFirstUse(objectName() + QStringLiteral("_Open")))
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // From now on the user's moves in the tree reload the card; until the window is shown they are
    // ignored.
    FIsEvent = true;
}

} // namespace ormel::client::objects
