/*
 * Shows the registers of the main window: a tree of register items on one side and, on the page
 * beside it, the chosen register's grid, a journal, a map window or the logo. RebuildReestrMenu
 * turns the user's rows into tree nodes and picks the starting one; a chosen node passes through
 * InitReestrMenuNode to Init, which switches the page, opens the dataset through the filter and
 * restores the grid's layout. ReestrMenuItem, CDS and cxDBGrid hold what is shown now, and the
 * buttons, status labels, side panels and cards read them. TMain::CreateReestrPage makes the page
 * once the services exist, and must set up the bar code listener and the menus before the first
 * register opens.
 */
#include "client/shell/MainReestrPage.h"
#include "client/integrations/EmbeddedBrowser.h"
#include "client/services/openers/DocumentChooser.h"

#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/MainPanels.h"

#include "client/forms/FormDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardLayoutReads.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/GridDrag.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/LibQueryReestrs.h"
#include "client/services/openers/ListCount.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/services/rights/UserReestrTree.h"
#include "client/shell/AppIdleLock.h"
#include "client/shell/AttentionForm.h"
#include "client/shell/AttentionParamsForm.h"
#include "client/shell/BarCodeListener.h"
#include "client/shell/Main.h"
#include "client/shell/MainCards.h"
#include "client/shell/MainGridColumns.h"
#include "client/shell/MainGridDesign.h"
#include "client/shell/MainGridPainting.h"
#include "client/shell/MainGridPopup.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainSavedFilters.h"
#include "client/shell/MainSysQueries.h"
#include "client/shell/MainTreePopup.h"
#include "client/startup/AppUnLockForm.h"
#include "client/startup/BootProcessForm.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "shared/TempQuery.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelGrid.h"
#include "ui/ToolButtonFit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <utility>

namespace ormel::client {

namespace {

// One filter function for the whole program, empty until SetReestrFilter gives one.
// RunReestrFilter, OpenWithFilter and ShowCardExt test it before the call and use
// OpenReestrWithoutFilterWindow when it is empty, so an empty function is a valid state.
TReestrFilter GReestrFilter;

// Enter in a register list opens the card (the card button); any other key starts the incremental search.
class TListKeys : public QObject {
public:
    // The view is the parent of this object, so the filter dies with the view and the FView
    // reference cannot outlive it. That is why GridOfView creates it with a bare new and keeps no
    // pointer.
    TListKeys(ui::TOrmelGridDBTableView& AView, std::function<void()> AOnEnter)
        : QObject(&AView)
        , FView(AView)
        , FOnEnter(std::move(AOnEnter))
    {
        AView.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched == &FView && AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FOnEnter();
                // Returning true ends the key here, so the view does not also treat Enter as its
                // own activation of the cell.
                return true;
            }
            // The search is only switched on at this point; the key itself still goes on to the
            // view through the base call below.
            ui::EnableGridIncSearch(FView, key);
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    ui::TOrmelGridDBTableView& FView;
    std::function<void()> FOnEnter;
};

// Lets constants be compared with "Y" whatever their case or surrounding blanks: " y" becomes "Y".
QString Upper(const QString& AValue)
{
    return AValue.trimmed().toUpper();
}

QString ReportedError(const std::exception& E)
{
    return QString::fromUtf8(E.what());
}

} // namespace

void SetReestrFilter(TReestrFilter AFilter)
{
    GReestrFilter = std::move(AFilter);
}

const TReestrFilter& ReestrFilter()
{
    return GReestrFilter;
}

// The way a register opens when no filter function is set: the condition and description go
// straight to the service and ACall.ShowWindow is not looked at. Without a dataset or an item it
// returns false and leaves AFilterText as it was, which OpenWithFilter then reports as a cancelled
// opening.
bool OpenReestrWithoutFilterWindow(const TReestrFilterCall& ACall, QString& AFilterText)
{
    if (!ACall.DataSet || !ACall.Item)
        return false;
    services::TReestrFilterOptions options;
    options.WhereSQL = ACall.Condition;
    options.NewFilterStr = ACall.Description;
    options.View = ACall.View;
    return services::ApplyReestrMenuFilter(ACall.Item, ACall.DataSet, AFilterText, options);
}

// Takes the same arguments as the function kept by SetReestrFilter, but may ask for the filter
// window. The window is requested when the caller wants it and has given neither a condition nor a
// description: ShowWindow with an empty condition shows it, ShowWindow with "0=0" does not.
bool ApplyRegisterFilterWindow(const TReestrFilterCall& ACall, QString& AFilterText)
{
    if (!ACall.DataSet || !ACall.Item)
        return false;
    services::TReestrFilterOptions options;
    options.WhereSQL = ACall.Condition;
    options.NewFilterStr = ACall.Description;
    options.View = ACall.View;
    options.WithWindow = ACall.ShowWindow && ACall.Condition.isEmpty() && ACall.Description.isEmpty();
    return services::ApplyReestrMenuFilter(ACall.Item, ACall.DataSet, AFilterText, options);
}

// The register page: the register's buttons (the way back from a window shown in its place before them, the
// map's after), and below them the logo, a window's panel or the register's grids, one at a time.
const forms::TNode& TMainReestrPage::Layout()
{
    using namespace forms;
    using Self = TMainReestrPage;
    // a window shown in the register's place, with its text until the window is registered
    const auto windowPanel = [](TMemberRef APanel, TMemberRef AText) {
        return Panel(std::move(APanel), TLayout::Vertical, {Label(std::move(AText), QString())}).Tight();
    };
    // Built once and reused, which works because the nodes name members of the class and not
    // widgets of one page. The widgets themselves appear when forms::Build walks this description
    // for a given page.
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
                {
                    Panel(ORMEL_MEMBER(ReturnInReestrBtnPanel), TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(ReturnInReestrBtn), QStringLiteral("Назад"))})
                        .Tight()
                        .Hidden(),
                    Panel(ORMEL_MEMBER(ReestrBtnPanel), TLayout::Horizontal,
                        {Custom(ORMEL_MEMBER(CardBtn)), Custom(ORMEL_MEMBER(AddBtn)), Custom(ORMEL_MEMBER(AddAsBtn)),
                            Custom(ORMEL_MEMBER(FilterBtn)), Custom(ORMEL_MEMBER(ClearFilterBtn)), Custom(ORMEL_MEMBER(TreeBtn)),
                            Custom(ORMEL_MEMBER(PrintBtn)), Custom(ORMEL_MEMBER(ExportBtn)), Custom(ORMEL_MEMBER(MassOperBtn)),
                            Custom(ORMEL_MEMBER(RefreshBtn))})
                        .Tight(),
                    Panel(ORMEL_MEMBER(MapBtnPanel), TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(MapPrintBtn), QStringLiteral("Печать")),
                            Button(ORMEL_MEMBER(MapRefreshBtn), QStringLiteral("Обновить"))})
                        .Tight()
                        .Hidden(),
                    Stretch(),
                })
                .Tight(),
            Stack(ORMEL_MEMBER(ReestrPanel),
                {
                    Custom(ORMEL_MEMBER(LogoImage)),
                    windowPanel(ORMEL_MEMBER(OtherReestrPanel), forms::Member(&Self::OtherReestrText, "OtherReestrPanelText")),
                    windowPanel(ORMEL_MEMBER(MapPanel), forms::Member(&Self::MapText, "MapPanelText")),
                    Custom(ORMEL_MEMBER(cxDBGridContainer)),
                })
                .WithStretch(1),
        });
    return n;
}

// The order of the steps matters: forms::Build creates the widgets the rest configures, the panels
// come before the callbacks that use them, and the system queries are registered before a register
// can open. Callbacks made early must cope with members set later, such as Menus.
TMainReestrPage::TMainReestrPage(TMain& AMain, QTreeWidget* ATree, QWidget* AMainTab)
    : QObject(&AMain)
    , ReestrMenu(ATree)
    , MainTab(AMainTab)
    , FMain(AMain)
    , FCount(new services::TListCountRequest(this))
{
    // Decides whether a tree item may be opened. The grand administrator and items without
    // registers pass at once; otherwise the right to one register of the list is enough, so an
    // item over registers {3, 7} opens for a user who may see just 7.
    ViewRight = [](const TReestrMenuItem& AItem) {
        auto& svc = services::Services();
        if (svc.UserGrandAdmin || AItem.ReestrIDList.empty())
            return true;
        for (int r : AItem.ReestrIDList)
            if (QuietReestrRight(r, 1))
                return true;
        return false;
    };

    forms::Build(*this, Layout(), MainTab);
    MainTab->layout()->setContentsMargins(2, 2, 2, 2);
    // the buttons do not push the register tree below its width: in a narrow window the last ones are cut
    BtnPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // the way back is reached after the map's buttons, as it always was
    QWidget::setTabOrder(MapRefreshBtn, ReturnInReestrBtn);

    // The action has to be added to MainTab as well as to its button, since a shortcut works
    // through a widget that holds the action. Every action made here belongs to MainTab.
    auto makeAction = [this](const char* AName, const QString& ACaption, const QKeySequence& AKey, QStyle::StandardPixmap AIcon) {
        auto* a = new QAction(MainTab->style()->standardIcon(AIcon), ACaption, MainTab);
        a->setObjectName(QString::fromLatin1(AName));
        a->setShortcut(AKey);
        a->setShortcutContext(Qt::WindowShortcut);
        MainTab->addAction(a);
        return a;
    };
    ActionCard = makeAction(
        "ActionCard", QStringLiteral("Карточка"), QKeySequence(QStringLiteral("Ctrl+O")), QStyle::SP_FileDialogDetailedView);
    ActionAdd = makeAction("ActionAdd", QStringLiteral("Добавить"), QKeySequence(QStringLiteral("Ctrl+N")), QStyle::SP_FileIcon);
    ActionAdd->setToolTip(QStringLiteral("Добавить новую карточку"));
    ActionAddAs = makeAction(
        "ActionAddAs", QStringLiteral("Добавить как"), QKeySequence(QStringLiteral("Ctrl+Shift+N")), QStyle::SP_FileLinkIcon);
    ActionAddAs->setToolTip(QStringLiteral("Добавить новую карточку на сонове данных выделеной"));
    ActionFilter = makeAction(
        "ActionFilter", QStringLiteral("Фильтр"), QKeySequence(QStringLiteral("Ctrl+F")), QStyle::SP_FileDialogContentsView);
    ActionClearFilter = makeAction("ActionClearFilter", QStringLiteral("Очистить фильтр"), QKeySequence(QStringLiteral("Ctrl+D")),
        QStyle::SP_DialogResetButton);
    ActionTree = makeAction("ActionTree", QStringLiteral("Подобъекты"), QKeySequence(), QStyle::SP_DirLinkIcon);
    ActionTree->setToolTip(QStringLiteral("Показать подобъекты"));
    ActionPrint = makeAction(
        "ActionPrint", QStringLiteral("Печать"), QKeySequence(QStringLiteral("Ctrl+P")), QStyle::SP_DialogSaveButton);
    ActionExport
        = makeAction("ActionExport", QStringLiteral("Экспорт"), QKeySequence(QStringLiteral("Ctrl+E")), QStyle::SP_DriveFDIcon);
    ActionMassOper = makeAction("ActionMassOper", QStringLiteral("Массовые операции"), QKeySequence(QStringLiteral("Ctrl+M")),
        QStyle::SP_FileDialogListView);
    ActionMassOper->setCheckable(true);
    ActionRefresh = makeAction("ActionRefresh", QStringLiteral("Обновить"), QKeySequence(Qt::Key_F5), QStyle::SP_BrowserReload);

    // With a default action the button takes its icon, hint and enabled state from the action.
    // Later code therefore enables and disables the actions, and tests them, not the buttons.
    for (auto [button, action] : {std::pair {CardBtn, ActionCard}, std::pair {AddBtn, ActionAdd},
             std::pair {AddAsBtn, ActionAddAs}, std::pair {FilterBtn, ActionFilter},
             std::pair {ClearFilterBtn, ActionClearFilter}, std::pair {TreeBtn, ActionTree}, std::pair {PrintBtn, ActionPrint},
             std::pair {ExportBtn, ActionExport}, std::pair {MassOperBtn, ActionMassOper}, std::pair {RefreshBtn, ActionRefresh}})
        button->setDefaultAction(action);
    ClearFilterBtn->setText(QStringLiteral("Снять"));
    for (QToolButton* b : {CardBtn, AddBtn, AddAsBtn, FilterBtn, ClearFilterBtn, TreeBtn, PrintBtn, ExportBtn, MassOperBtn,
             RefreshBtn, MapPrintBtn, MapRefreshBtn, ReturnInReestrBtn})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ReturnInReestrBtn->setIcon(MainTab->style()->standardIcon(QStyle::SP_ArrowBack));
    ui::FitToolButtonsToWidth(*BtnPanel, *ReestrBtnPanel);
    connect(ReturnInReestrBtn, &QToolButton::clicked, this, [this] { ReturnInReestrBtnClick(); });
    connect(MapPrintBtn, &QToolButton::clicked, this, [this] { MapPrintBtnClick(); });
    connect(MapRefreshBtn, &QToolButton::clicked, this, [this] { MapRefreshBtnClick(); });

    LogoImage->setAlignment(Qt::AlignCenter);
    LogoImage->setText(QApplication::applicationDisplayName());
    for (QLabel* text : {OtherReestrText, MapText}) {
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
    }
    Panels = new TMainPanels(*MainTab, *ReestrPanel);
    // The callbacks read the members when they are called, so the panels follow a change of
    // register without being told. Null means that no register is shown.
    Panels->ShownDataSet = [this] { return ReestrMenuItem ? CDS : nullptr; };
    // the last selected row's object, else the focused record's
    Panels->CurrentObjectID = [this] {
        const int column = cxDBGrid ? cxDBGrid->Model().ColumnOfField(QStringLiteral("ID")) : -1;
        if (column >= 0) {
            const QModelIndexList rows = cxDBGrid->selectionModel()->selectedRows(column);
            if (!rows.isEmpty())
                return rows.back().data(Qt::EditRole).toInt();
        }
        // Reached when the grid has no ID column or no row is selected. A closed or empty dataset,
        // or one without an ID field, gives 0, meaning no object.
        db::TField* id = CDS && CDS->Active() && !CDS->IsEmpty() ? CDS->FindField(QStringLiteral("ID")) : nullptr;
        return id ? id->AsInteger() : 0;
    };
    // Brings the action and the menu entry in line however the panel was shown or hidden. Menus is
    // created further down, hence the null test. setChecked does not emit triggered, so this does
    // not run the toggle handler again.
    Panels->OnExtPanelVisible = [this](bool AOn) {
        ActionMassOper->setChecked(AOn);
        if (QAction* item = Menus ? Menus->Item(QStringLiteral("MassOperN")) : nullptr) {
            item->setCheckable(true);
            item->setChecked(AOn);
        }
    };
    Panels->OnPreviewVisible = [this](bool AOn) {
        if (QAction* item = Menus ? Menus->Item(QStringLiteral("NPreview")) : nullptr) {
            item->setCheckable(true);
            item->setChecked(AOn);
        }
    };
    // Qt has already flipped the check mark when triggered arrives, so the handler asks the panel
    // itself whether it is visible and turns that state over.
    connect(
        ActionMassOper, &QAction::triggered, this, [this] { Panels->SetMainMassOperVisible(!Panels->MainMassOperVisible()); });
    FMain.ShowMainMassOper = [this](bool ALoadLastList) {
        Panels->SetMainMassOperVisible(true);
        if (ALoadLastList && Panels->MainMassOperFrm())
            Panels->MainMassOperFrm()->LoadAutoSaved();
    };
    // A program-wide hook through which other code gets the mass-operation list. Asking for the
    // list also shows its panel, so the window exists by the time it is returned. The destructor
    // empties the hook because the function holds this page.
    MainMassOperList() = [this]() -> IMassOperWindow* {
        Panels->SetMainMassOperVisible(true);
        return Panels->MainMassOperFrm();
    };

    // status panels 0-2 before the user's
    CountStatus = new QLabel(&FMain);
    CountStatus->setObjectName(QStringLiteral("CountStatus"));
    CountStatus->setMinimumWidth(220);
    ReestrStatus = new QLabel(&FMain);
    ReestrStatus->setObjectName(QStringLiteral("ReestrStatus"));
    ReestrStatus->setMinimumWidth(285);
    FilterStatus = new QLabel(&FMain);
    FilterStatus->setObjectName(QStringLiteral("FilterStatus"));
    FilterStatus->setMinimumWidth(350);
    FMain.statusBar()->insertWidget(0, CountStatus);
    FMain.statusBar()->insertWidget(1, ReestrStatus);
    FMain.statusBar()->insertWidget(2, FilterStatus, 1);

    connect(ActionCard, &QAction::triggered, this, [this] {
        if (CanActOnCurrentRecord())
            ShowCard(1);
    });
    connect(ActionAdd, &QAction::triggered, this, [this] {
        if (ReestrMenuItem && ReestrMenuItem->SpQueryName_ID != 0 && cxDBGrid && CDS && CDS->Active() && CanAdmReestrAdd)
            ShowCard(3);
    });
    // the actions act only while enabled: the button states follow every opening and selection
    connect(ActionAddAs, &QAction::triggered, this, [this] { ShowCard(4); });
    connect(ActionFilter, &QAction::triggered, this, [this] { FilterBtnClick(); });
    connect(ActionClearFilter, &QAction::triggered, this, [this] { ClearFilterBtnClick(); });
    connect(ActionPrint, &QAction::triggered, this, [this] { PrintBtnClick(); });
    connect(ActionTree, &QAction::triggered, this, [this] { TreeBtnClick(); });
    connect(ActionRefresh, &QAction::triggered, this, [this] { RefreshBtnClick(); });
    connect(ReestrMenu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* ANode) {
        ReestrMenu->setCurrentItem(ANode);
        InitReestrMenuNode(ANode);
    });
    connect(ReestrMenu, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* ANode) { InitReestrMenuNode(ANode); });

    // the saved filters of the shown item under the filter button
    SavedFilterPM = new QMenu(FilterBtn);
    SavedFilterPM->setObjectName(QStringLiteral("SavedFilterPM"));
    FilterBtn->setMenu(SavedFilterPM);
    FilterBtn->setPopupMode(QToolButton::MenuButtonPopup);
    connect(SavedFilterPM, &QMenu::aboutToShow, this, [this] {
        // The menu is filled anew at each opening, so filters saved or deleted since the last one,
        // and a change of register, are taken into account.
        FillSavedFilterMenu(SavedFilterPM, *this);
        if (SavedFilterPM->actions().isEmpty())
            QTimer::singleShot(0, this, [this] {
                // Put off to the next turn of the event loop: aboutToShow comes before the menu is
                // on screen, so closing it there would be too early and the message would stand
                // over an empty menu.
                SavedFilterPM->close();
                services::ShowInfo(QStringLiteral("У Вас нет сохраненных фильтров. Сохранить настройки фильтрации Вы можете в "
                                                  "окне параметров фильтрации."));
            });
    });
    AddBtnPM = new QMenu(AddBtn);
    AddBtnPM->setObjectName(QStringLiteral("AddBtnPM"));
    for (const auto& [caption, workName] : {std::pair {"Имущество", "sAppart"}, std::pair {"Земельный участок", "sLand"}}) {
        QAction* a = AddBtnPM->addAction(QString::fromUtf8(caption));
        const QString name = QString::fromLatin1(workName);
        connect(a, &QAction::triggered, this, [this, name] {
            // CDS is read at the click, so the new card gets the list shown at that moment, while
            // the explicit item replaces the shown one in ShowCard. A work name without an item
            // does nothing.
            if (const TReestrMenuItem* item = services::GetReestrItemByWorkName(name))
                ShowCard(3, CDS, item);
        });
    }
    // each entry as the user may add to its item
    connect(AddBtnPM, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : AddBtnPM->actions()) {
            const QString name = a->text() == QStringLiteral("Имущество") ? QStringLiteral("sAppart") : QStringLiteral("sLand");
            // Stays false when the item is not found or the rights check throws, so a failed check
            // greys the entry out and does not interrupt the opening of the menu.
            bool may = false;
            try {
                const TReestrMenuItem* item = services::GetReestrItemByWorkName(name);
                auto& svc = services::Services();
                may = item && (svc.UserGrandAdmin || services::CheckReestrItemOperRight(nullptr, item, 3, -1, false, false));
            } catch (const std::exception&) {
            }
            a->setEnabled(may);
        }
    });
    ReestrMenuPM = new QMenu(ReestrMenu);
    ReestrMenuPM->setObjectName(QStringLiteral("ReestrMenuPM"));
    ReestrMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReestrMenu, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (BuildReestrMenuPM(ReestrMenuPM, *this, ReestrMenu->itemAt(APos)))
            ReestrMenuPM->popup(ReestrMenu->viewport()->mapToGlobal(APos));
    });
    GridPopup = std::make_unique<TMainGridPopup>(*this);
    // the register grids pass their context menu to the container
    cxDBGridContainer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxDBGridContainer, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // Ctrl is read at the moment of the right click, because the popup is prepared differently
        // with it and the request signal carries no key state.
        GridPopup->Prepare(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
        GridPopup->GridPopupMenu->popup(cxDBGridContainer->mapToGlobal(APos));
    });
    Menus = std::make_unique<TMainMenus>(FMain.menuBar());
    Menus->Context = [this] {
        // Kind 0 stands for no register, and the second argument is true when there is no record
        // to act on: no dataset, a closed one or an empty one.
        return MainMenuContext(ReestrMenuItem ? ReestrMenuItem->SpQueryName_ID : 0, !CDS || !CDS->Active() || CDS->IsEmpty());
    };
    Menus->Apply(QStringLiteral("HelpN"), Menus->Context());
    // Has to happen before the first register opens: Init throws for a kind that has no registered
    // query with its dataset.
    RegisterMainSysQueries();
    // the service layer's map opener reaches the map nodes of this tree
    services::Services().MainReestrTree.Items = [this] {
        // One entry for each node in the order of the tree walk, a null pointer included when a
        // node has no item. OpenForMap counts nodes in the same order, so a position in this list
        // is the ANode it expects; skipping an entry would shift the positions after it.
        std::vector<const TReestrMenuItem*> items;
        for (QTreeWidgetItemIterator it(ReestrMenu); *it; ++it)
            items.push_back(NodeItem(*it));
        return items;
    };
    services::Services().MainReestrTree.OpenForMap
        = [this](int ANode, const QString& AIDs, const TReestrMenuItem* AMapRM, int AMapSpTypeID) {
              int i = 0;
              for (QTreeWidgetItemIterator it(ReestrMenu); *it; ++it, ++i)
                  if (i == ANode) {
                      // The node gives only its first map kind, and OpenMapNode then looks for the
                      // page of that kind. The maps group, which carries the kind of its first
                      // page, thus leads to that page and not to itself.
                      if (const TReestrMenuItem* item = NodeItem(*it))
                          OpenMapNode(item->ReestrIDList.empty() ? 0 : item->ReestrIDList.front(),
                              TMapOpening {AIDs, AMapRM, AMapSpTypeID, {}});
                      return;
                  }
          };
    // before any register opens (a user who may open none) the buttons are off and say why
    UpdateRegisterButtons();
}

// the grids are the window's widgets and go with it
TMainReestrPage::~TMainReestrPage()
{
    // The hooks hold functions that captured this page, so they are emptied before it goes. The
    // services may already be gone when the main window is destroyed, and are asked for first.
    MainMassOperList() = nullptr;
    if (services::HasServices())
        services::Services().MainReestrTree = {};
}

// Reads a yes/no style constant for the tree. If the read fails the default is returned as
// written, so building the tree goes on without the constant.
QString TMainReestrPage::Const(const char* AName, const char* ADefault) const
{
    try {
        return Upper(services::ReadConstValue(QString::fromLatin1(AName), QString::fromLatin1(ADefault)));
    } catch (const std::exception&) {
        return QString::fromLatin1(ADefault);
    }
}

// The items are owned by FItems and held through pointers, so a pointer from here stays good while
// other nodes are added, until RemoveNode or a rebuild drops this one. An unknown node, or null,
// gives null.
TReestrMenuItem* TMainReestrPage::NodeItem(QTreeWidgetItem* ANode) const
{
    auto it = FItems.find(ANode);
    return it == FItems.end() ? nullptr : it->second.get();
}

QTreeWidgetItem* TMainReestrPage::FindNode(int AItemID) const
{
    for (QTreeWidgetItemIterator it(ReestrMenu); *it; ++it)
        if (TReestrMenuItem* item = NodeItem(*it); item && item->ID == AItemID)
            return *it;
    return nullptr;
}

// Deleting a tree node deletes its children with it, but not their entries in FItems, so the whole
// branch is forgotten first. If the shown item is in the branch, ReestrMenuItem is cleared before
// the item is freed; otherwise it would point to freed memory.
void TMainReestrPage::RemoveNode(QTreeWidgetItem* ANode)
{
    std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* ANodeToForget) {
        for (int i = 0; i < ANodeToForget->childCount(); ++i)
            forget(ANodeToForget->child(i));
        if (TReestrMenuItem* item = NodeItem(ANodeToForget); item && item == ReestrMenuItem)
            ReestrMenuItem = nullptr;
        FItems.erase(ANodeToForget);
    };
    forget(ANode);
    delete ANode;
}

// Throws away the whole tree and builds it again, then opens a register: the one asked for, else
// the one kept from the last run, else the first node that is not a folder. ASelectID of 0 means
// that nothing in particular is asked for.
void TMainReestrPage::RebuildReestrMenu(int ASelectID)
{
    // While this is set, Init accepts the Ctrl key as a request for the previous filter, and
    // ShowUppJournal opens its list empty. The guard below lowers it and lets the tree repaint
    // even when an exception leaves the method.
    FRebuilding = true;
    struct TEnd {
        TMainReestrPage* P;
        ~TEnd()
        {
            P->FRebuilding = false;
            P->ReestrMenu->setUpdatesEnabled(true);
        }
    } end {this};
    ReestrMenu->setUpdatesEnabled(false);
    // Cleared before FItems, since it points to an item owned there.
    ReestrMenuItem = nullptr;
    ReestrMenu->clear();
    FItems.clear();

    const std::vector<TReestrMenuItem> rows
        = services::ReadUserReestrTree(services::GetCurrentUserID(services::Services().UserID));
    BuildLevel(nullptr, 0, rows);
    SetBootProgress(QStringLiteral("Построение дерева реестров (Карты)"), 80);
    BuildMapsBranch();

    // folders and groups left without children go
    std::vector<QTreeWidgetItem*> all;
    // Nodes are collected first because removing them during the walk would upset the iterator.
    // The list has parents before children, so going through it backwards removes an empty inner
    // folder before its parent is tested: with folder A holding only the empty folder B, B goes
    // first, then A has no children and goes too.
    for (QTreeWidgetItemIterator it(ReestrMenu); *it; ++it)
        all.push_back(*it);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        TReestrMenuItem* item = NodeItem(*it);
        if ((*it)->childCount() == 0 && item && (item->IsFolder || item->IsGroup))
            RemoveNode(*it);
    }
    ReestrMenu->expandAll();

    SetBootProgress(QStringLiteral("Инициализация активного в предыдущий сеанс реестра"), 80);
    int id = ASelectID;
    if (id == 0)
        id = QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
                 .value(QStringLiteral("MainForm/ActiveReestr"), 0)
                 .toInt();
    QTreeWidgetItem* node = id != 0 ? FindNode(id) : nullptr;
    if (!node)
        for (QTreeWidgetItemIterator it(ReestrMenu); *it; ++it)
            if (TReestrMenuItem* item = NodeItem(*it); item && !item->IsFolder) {
                node = *it;
                break;
            }
    FStartNode = nullptr;
    if (node) {
        ReestrMenu->setCurrentItem(node);
        // A start register can wait until the window is on screen. Its node is then kept for
        // OpenStartRegister and merely marked as current; in the other cases it opens at once.
        if (StartRegisterAfterShow() && !FMain.isVisible())
            FStartNode = node;
        else
            InitReestrMenuNode(node);
    } else {
        // No node can be opened, so the page goes to its logo and the buttons are switched off.
        Init(nullptr);
    }
}

// Returned by reference so that the start-up code can set it. The default, false, opens the start
// register during the rebuild.
bool& TMainReestrPage::StartRegisterAfterShow()
{
    static bool after = false;
    return after;
}

// Opens the register put off by RebuildReestrMenu. The node is taken out of FStartNode at once, so
// a second call does nothing, and it is compared with the current node before it is used, because
// the tree may have been cleared since.
void TMainReestrPage::OpenStartRegister()
{
    QTreeWidgetItem* node = std::exchange(FStartNode, nullptr);
    // a tree rebuilt meanwhile has opened its own
    if (node && ReestrMenu->currentItem() == node && !ReestrMenuItem)
        InitReestrMenuNode(node);
}

// Builds the nodes below one parent and calls itself for each of them. True means the level is
// fine: it had no rows, or at least one node was kept. False means that it had rows and none
// survived, and the caller then drops the parent: a group whose two registers are both hidden for
// lack of rights disappears with them.
bool TMainReestrPage::BuildLevel(QTreeWidgetItem* AParent, int AParentID, const std::vector<TReestrMenuItem>& ARows)
{
    std::vector<const TReestrMenuItem*> level;
    for (const TReestrMenuItem& r : ARows)
        if (r.Parent_ID == AParentID)
            level.push_back(&r);
    if (level.empty())
        return true;
    // With "Y" an item the user may not view is left out; otherwise it is shown greyed and
    // InitReestrMenuNode refuses to open it.
    const bool hide = Const("HideReestrWithoutRights", "N") == QLatin1String("Y");
    const bool addAll = Const("IsAddAllInGroupRM", "Y") == QLatin1String("Y");
    bool added = false;
    for (const TReestrMenuItem* row : level) {
        QTreeWidgetItem* node = nullptr;
        try {
            if (!AParent)
                SetBootProgress(QStringLiteral("Построение дерева реестров (%1)").arg(row->MenuName), 80);
            const int kind = row->SpQueryName_ID;
            if ((kind == 6 || kind == 9) && Const("EnableNPForm", "N") != QLatin1String("Y"))
                continue;
            if (kind == 13 && Const("zkEnabled", "N") != QLatin1String("Y"))
                continue;
            // Each node gets its own copy, because ARows belongs to RebuildReestrMenu and is gone
            // once the tree is built, while the page keeps pointers to the items.
            auto item = std::make_unique<TReestrMenuItem>(*row);
            const bool right = ViewRight(*item);
            if (!right && hide)
                continue;
            QString text = item->MenuName;
            if (item->IsGroup && addAll)
                text += QStringLiteral(" (все)");
            node = AParent ? new QTreeWidgetItem(AParent, {text}) : new QTreeWidgetItem(ReestrMenu, {text});
            node->setDisabled(!right);
            const bool folder = item->ShownAsFolder();
            // The picture depends on the right, then on the level, then on being a folder: a
            // register the user may open below a parent gets 49, at the top level 45, and one
            // without rights gets 117 on either level.
            const int image = !right ? (folder ? 116 : 117) : AParent ? (folder ? 115 : 49) : (folder ? 66 : 45);
            node->setData(0, kNodeImageRole, image);
            node->setIcon(0, ReestrMenu->style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
            // the windows opened for the node find its item by ID
            services::KeepUserTreeReestrItem(*item);
            // Stored before the recursion, so RemoveNode can find and free the item if the branch
            // is dropped or fails. The local pointer is empty from here on, and the code below
            // goes back to row.
            FItems[node] = std::move(item);
            const bool hadChildren
                = std::any_of(ARows.begin(), ARows.end(), [&](const TReestrMenuItem& r) { return r.Parent_ID == row->ID; });
            if (!BuildLevel(node, row->ID, ARows) && hadChildren) {
                RemoveNode(node);
                continue;
            }
            // Added after the recursion, so it stands below the node's own children. Its special
            // kind makes Init open the reminders window and leave the shown register alone.
            if (!AParent && kind == 13) {
                auto* reminders = new QTreeWidgetItem(node, {QStringLiteral("Напоминания")});
                reminders->setData(0, kNodeImageRole, 109);
                auto r = std::make_unique<TReestrMenuItem>();
                r.get()->MenuName = QStringLiteral("Напоминания");
                r->SpQueryName_ID = kRemindersKind;
                FItems[reminders] = std::move(r);
            }
            added = true;
        } catch (const std::exception& e) {
            // An error costs one branch: the half-built node is removed together with its children
            // and items, the user is told which row failed, and the loop goes on with the next
            // one.
            if (node)
                RemoveNode(node);
            services::ShowError(
                QStringLiteral("Ошибка формирования ветки дерева реестров \"%1\"!\r\n%2").arg(row->MenuName, ReportedError(e)));
        }
    }
    return added;
}

void TMainReestrPage::BuildMapsBranch()
{
    // the map pages need the map window, which is the program's embedded browser
    if (!integrations::EmbeddedBrowsingOn()
        || !services::IsServiceWindowRegistered(QStringLiteral("TMapFrm"), QStringLiteral("InMainForm")))
        return;
    QString geoIS;
    // If the address cannot be read it stays empty, and the page that needs it is left out below.
    try {
        services::GetGeoISMapURL(geoIS);
    } catch (const std::exception&) {
    }
    // Makes a node and its item together and returns the item, which FItems owns. The map kind is
    // kept as the single entry of ReestrIDList, where OpenMapNode and ShowMapPane look for it.
    auto add = [this](QTreeWidgetItem* AParent, const QString& AText, int AMapKind, int AImage, bool AGroup) {
        auto* node = AParent ? new QTreeWidgetItem(AParent, {AText}) : new QTreeWidgetItem(ReestrMenu, {AText});
        node->setData(0, kNodeImageRole, AImage);
        node->setIcon(0, ReestrMenu->style()->standardIcon(AGroup ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        auto item = std::make_unique<TReestrMenuItem>();
        item->MenuName = AText;
        item->IsGroup = AGroup;
        item->SpQueryName_ID = kMapPageKind;
        item->ReestrIDList = {AMapKind};
        TReestrMenuItem* raw = item.get();
        FItems[node] = std::move(item);
        return raw;
    };
    TReestrMenuItem* group = add(nullptr, QStringLiteral("Карты"), 0, 53, true);
    QTreeWidgetItem* groupNode = ReestrMenu->topLevelItem(ReestrMenu->topLevelItemCount() - 1);
    if (!geoIS.trimmed().isEmpty())
        add(groupNode, QStringLiteral("ГеоИС"), 3, 84, false);
    add(groupNode, QStringLiteral("Яндекс.Карты"), 1, 85, false);
    add(groupNode, QStringLiteral("Google Карты"), 2, 87, false);
    add(groupNode, QStringLiteral("ПКК (Росреестр)"), 4, 86, false);
    // The group takes over the map kind of its first page: 3 when there is an address for "ГеоИС",
    // otherwise 1. The child exists in either case, since three of the pages are added without a
    // condition.
    group->ReestrIDList = NodeItem(groupNode->child(0))->ReestrIDList;
}

// Opens the tree's page for a map kind with the given objects, and offers a way back to the
// register it was called from. Returns false, changing nothing, when the tree has no such page.
bool TMainReestrPage::OpenMapNode(int AMapKind, const TMapOpening& AMap)
{
    for (QTreeWidgetItemIterator it(ReestrMenu); *it; ++it) {
        const TReestrMenuItem* item = NodeItem(*it);
        if (!item || item->SpQueryName_ID != kMapPageKind || item->IsGroup || item->ReestrIDList.empty()
            || item->ReestrIDList.front() != AMapKind)
            continue;
        // The register to come back to. From one map page to another there is none, and 0 keeps
        // the return button hidden.
        const int before = ReestrMenuItem && ReestrMenuItem->SpQueryName_ID != kMapPageKind ? ReestrMenuItem->ID : 0;
        ReestrMenu->setCurrentItem(*it);
        InitReestrMenuNode(*it, {}, {}, false, AMap);
        // Set after the page has opened, because Init hides the return panel on each switch; set
        // earlier, it would be lost.
        ReturnInReestrBtn->setProperty("Tag", before);
        ReturnInReestrBtnPanel->setVisible(before != 0);
        return true;
    }
    return false;
}

// Goes straight to Init with the return flag, which keeps the list and its filter as they were
// left if no other item has used the same query since. A register that is no longer in the tree is
// not opened.
void TMainReestrPage::ReturnInReestrBtnClick()
{
    const int id = ReturnInReestrBtn->property("Tag").toInt();
    if (id == 0)
        return;
    if (QTreeWidgetItem* node = FindNode(id)) {
        ReestrMenu->setCurrentItem(node);
        Init(NodeItem(node), {}, {}, true);
    }
}

void TMainReestrPage::ShowWindowMissing(QLabel* AText, const QString& AClassName, const QString& AMenuName)
{
    AText->setText(QStringLiteral("%1\n\nОкно \"%2\" не зарегистрировано").arg(AMenuName, AClassName));
    AText->show();
}

// The map window is created at the first map page and then kept; each later call gives the same
// window the new map kind and objects. While the window is not registered the panel shows a text,
// and the next opening tries again.
void TMainReestrPage::ShowMapPane(const TReestrMenuItem* ARM, const TMapOpening& AMap)
{
    const QString cls = QStringLiteral("TMapFrm"), entry = QStringLiteral("InMainForm");
    if (!MapFrm) {
        if (!services::IsServiceWindowRegistered(cls, entry)) {
            ShowWindowMissing(MapText, cls, ARM->MenuName);
            return;
        }
        MapFrm = services::CreateServiceWindow(cls, entry);
        if (QWidget* w = MapFrm->Widget()) {
            // the panel frees the window with the main window: the holder must not free it again
            connect(w, &QObject::destroyed, this, [this] { (void)MapFrm.release(); });
            w->setParent(MapPanel);
            w->setWindowFlags(Qt::Widget);
            MapPanel->layout()->addWidget(w);
            w->show();
        }
        MapText->hide();
    }
    QString address;
    // A failed read leaves the address empty, and the window is still shown for the maps that do
    // not depend on it.
    try {
        services::GetGeoISMapURL(address);
    } catch (const std::exception&) {
    }
    services::InitServiceWindow(*MapFrm, cls, entry,
        {{"MapKind", ARM->ReestrIDList.empty() ? 0 : ARM->ReestrIDList.front()}, {"Flag", false}, {"MapAddress", address},
            {"ObjType", AMap.MapSpTypeID}, {"MapRM", AMap.MapRM ? AMap.MapRM->ID : 0}, {"ObjIDs", AMap.MapObjID}});
}

// Works like ShowMapPane for the journal: one window, created at first need and set up again at
// each opening. AItemChanged tells it that another register of the journal was shown before.
void TMainReestrPage::ShowUppJournal(const TReestrMenuItem* ARM, bool AItemChanged)
{
    const QString cls = QStringLiteral("TUppJournalFrm"), entry = QStringLiteral("InMainForm");
    if (!UppJournalFrm) {
        if (!services::IsServiceWindowRegistered(cls, entry)) {
            ShowWindowMissing(OtherReestrText, cls, ARM->MenuName);
            return;
        }
        UppJournalFrm = services::CreateServiceWindow(cls, entry);
        if (QWidget* w = UppJournalFrm->Widget()) {
            // the panel frees the window with the main window: the holder must not free it again
            connect(w, &QObject::destroyed, this, [this] { (void)UppJournalFrm.release(); });
            w->setParent(OtherReestrPanel);
            w->setWindowFlags(Qt::Widget);
            OtherReestrPanel->layout()->addWidget(w);
            w->show();
        }
        OtherReestrText->hide();
    }
    // "1=0" holds for no row, so a journal opened as part of a tree rebuild starts empty;
    // otherwise the condition is empty.
    services::InitServiceWindow(*UppJournalFrm, cls, entry,
        {{"UNPReestr", ARM->ReestrIDList.empty() ? 0 : ARM->ReestrIDList.front()}, {"InMainForm", true},
            {"WhereSQL", FRebuilding ? QStringLiteral("1=0") : QString()}, {"ReestrChanged", AItemChanged},
            {"MainCDS", services::GetSysQuery(10).EtalonCDS}});
}

namespace {

// The map window's print and refresh of its active page are its actions of those names.
void TriggerMapAction(services::IServiceWindow* AMap, const QString& AName)
{
    // The action is found by its object name among the window's children, so it must carry the
    // name given here. Without a window or such an action the user gets a message.
    QWidget* w = AMap ? AMap->Widget() : nullptr;
    QAction* a = w ? w->findChild<QAction*>(AName) : nullptr;
    if (a)
        a->trigger();
    else
        services::ShowError(QStringLiteral("Окно \"TMapFrm\" не выполняет \"%1\"").arg(AName));
}

} // namespace

void TMainReestrPage::MapPrintBtnClick()
{
    TriggerMapAction(MapFrm.get(), QStringLiteral("ChromiumPrint"));
}

void TMainReestrPage::MapRefreshBtnClick()
{
    TriggerMapAction(MapFrm.get(), QStringLiteral("ChromiumRefresh"));
}

// The gate between the tree and Init. A null or unknown node is ignored, and one that cannot be
// opened leaves the page as it is.
void TMainReestrPage::InitReestrMenuNode(QTreeWidgetItem* ANode, const QString& ASavedFilterSQL, const QString& ASavedFilterSTR,
    bool AIsReturn, const TMapOpening& AMap)
{
    TReestrMenuItem* item = ANode ? NodeItem(ANode) : nullptr;
    if (!item)
        return;
    // Choosing the open register again brings its tab forward and offers the filter, without
    // opening it anew. Items that open at once and map pages are exempt and go through Init again,
    // a map page because it may have new objects to show.
    if (ReestrMenuItem && item->ID == ReestrMenuItem->ID && !item->ImmediateOpen && item->SpQueryName_ID != kMapPageKind) {
        if (auto* pages = MainTab->parentWidget() ? qobject_cast<QStackedWidget*>(MainTab->parentWidget()) : nullptr)
            pages->setCurrentWidget(MainTab);
        FilterBtnClick();
        return;
    }
    // Disabled nodes, folders and items without a kind have nothing to open, and neither does an
    // item of kind 26 that spans more than one register.
    if (ANode->isDisabled() || item->IsFolder || item->SpQueryName_ID == 0
        || (item->SpQueryName_ID == 26 && item->ReestrIDList.size() > 1))
        return;
    Init(item, ASavedFilterSQL, ASavedFilterSTR, AIsReturn, AMap);
}

// Keeps one grid for each view name, created at first use. Registers whose queries name the same
// view share the grid, so Init has to restore the layout of the item it shows. Handlers are
// connected here once and must therefore look up the current item when they run.
ui::TOrmelGrid* TMainReestrPage::GridOfView(const QString& AViewName)
{
    auto it = FGrids.find(AViewName);
    if (it != FGrids.end())
        return it->second;
    auto* grid = new ui::TOrmelGrid(cxDBGridContainer);
    grid->setObjectName(AViewName + QStringLiteral("Grid"));
    grid->ActiveView()->setObjectName(AViewName);
    grid->ActiveView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->ActiveView()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxDBGridContainer->addWidget(grid);
    connect(grid->ActiveView()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        SetCountStatusStr();
        UpdateRegisterButtons();
        // the same report for the newly selected object
        Panels->Refresh(Panels->PreviewReportTag);
    });
    ui::TOrmelGridDBTableView* view = grid->ActiveView();
    // a user column opens the user's card, a group row nothing, any other cell the record's card
    connect(view, &QAbstractItemView::doubleClicked, this, [this, view](const QModelIndex& AIndex) {
        if (AIndex.data(ui::TDataSetProxy::GroupRowRole).toBool())
            return;
        if (services::OpenUserCardFromColumn(*view, AIndex.column()))
            return;
        if (CanActOnCurrentRecord())
            ShowCard(1);
    });
    // Enter goes through the card button, so it follows the same enabled state and the same
    // handler as a click.
    new TListKeys(*view, [this] {
        if (CardBtn->isEnabled())
            CardBtn->click();
    });
    // rows of the list drag onto the mass-operation list; its own rows dropped back here leave it, without its question
    services::EnableRowDrag(view);
    services::AcceptRowDrop(
        view,
        [this](QAbstractItemView* ASource) {
            IMassOperWindow* massOper = Panels->MainMassOperFrm();
            return massOper && ASource == massOper->MassOperGridDBTableView();
        },
        [this](QAbstractItemView*, const QPoint&) {
            // The drop arrives in a Qt event handler, where an exception must not pass through, so
            // an error ends in a message.
            try {
                Panels->MainMassOperFrm()->DeleteObj(false);
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    // a new grouping fits the shown view to its data mode; the plug-ins still hear of it
    view->DataController().OnGroupingChanged = [this](ui::TDataSetProxy& AProxy) {
        if (cxDBGrid)
            ui::AdjustViewToGridMode(*cxDBGrid);
        if (!AProxy.NotUseGlobalGroupingProc && ui::Hooks().GlobalGroupingChangedProc)
            ui::Hooks().GlobalGroupingChangedProc(AProxy);
    };
    connect(view->header(), &QHeaderView::sectionMoved, this, [view](int ALogical, int, int) {
        OnColumnPosChanged(*view, ALogical, services::SystemConsts().Flag(QStringLiteral("WithGridOptimization")));
    });
    // The painting gets a function and not the item itself, because the same grid later shows
    // other items.
    InstallMainGridPainting(*grid->ActiveView(), [this] { return ReestrMenuItem; });
    SetColor(*grid->ActiveView());
    // a new sorting reopens the register sorted by the server, not only the rows read so far
    if (SortsOnServer(AViewName)) {
        ui::TOrmelGridDBTableView* view = grid->ActiveView();
        // A grid stays alive after another register takes its place, so the handler makes sure
        // that its view is the shown one before it reopens the dataset.
        view->OnSortingChanged = [this, view] {
            if (ReestrMenuItem && cxDBGrid == view)
                services::RefreshGridDataSet(view, ReestrMenuItem->SpQueryName_ID);
        };
    }
    FGrids[AViewName] = grid;
    GridPopup->Attach(grid);
    return grid;
}

// Makes ARM the shown register; null shows the logo. The old layout is stored first, then the
// page, buttons and rights are set, and after that maps and the journal leave for their own
// windows. A grid register goes on to its dataset, filter, design and stored layout. It throws if
// the kind has no registered query or grid.
void TMainReestrPage::Init(const TReestrMenuItem* ARM, const QString& ASavedFilterSQL, const QString& ASavedFilterSTR,
    bool AIsReturn, const TMapOpening& AMap)
{
    if (ARM && ARM->SpQueryName_ID == kRemindersKind) {
        services::ShowZkEtapReminders(false);
        return;
    }
    // Declared before the early returns and the throws below, so the buttons and side panels are
    // brought up to date on each way out from here, including a cancelled or failed opening.
    struct TEnd {
        TMainReestrPage* P;
        ~TEnd()
        {
            P->UpdateRegisterButtons();
            P->Panels->Refresh(0);
        }
    } end {this};
    // Must come before ReestrMenuItem and cxDBGrid change: the layout is stored under the ID of
    // the item being left.
    if (cxDBGrid && ReestrMenuItem)
        StoreGridLayout(cxDBGrid, ReestrMenuItem);
    // the count of the list shown so far is not this one's
    FCount->Cancel();
    ReestrMenuItem = ARM;
    const int kind = ARM ? ARM->SpQueryName_ID : 0;
    if (BarCode)
        BarCode->SetListening(kind == 3);
    BtnPanel->setVisible(kind != 10);
    MapBtnPanel->setVisible(kind == kMapPageKind);
    ReestrBtnPanel->setVisible(kind != kMapPageKind);
    CountStatus->clear();
    FilterStatus->clear();
    ReestrStatus->setText(QStringLiteral("Реестр:"));
    // From here until the new grid is chosen no dataset counts as open, so if the opening stops
    // half way the buttons do not act on the previous register's list.
    cxDBGrid = nullptr;
    CDS = nullptr;
    if (!ARM || kind == 0)
        ReestrPanel->setCurrentWidget(LogoImage);
    else if (kind == 10)
        ReestrPanel->setCurrentWidget(OtherReestrPanel);
    else if (kind == kMapPageKind)
        ReestrPanel->setCurrentWidget(MapPanel);
    else
        ReestrPanel->setCurrentWidget(cxDBGridContainer);
    AddAsBtn->setVisible(kind != 12 && kind != 13 && kind != 15);
    // a list of objects and land plots adds either
    AddBtn->setMenu(kind == 1 ? AddBtnPM : nullptr);
    AddBtn->setPopupMode(kind == 1 ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    FilterBtn->setMenu(kind == 26 ? nullptr : SavedFilterPM);
    FilterBtn->setPopupMode(kind == 26 ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    ReturnInReestrBtnPanel->hide();
    // Rights start as refused and stay so if the check throws. The export right is asked for the
    // item's first register, the right to add for the item as a whole.
    CanAdmReestrExport = CanAdmReestrAdd = false;
    if (ARM && kind != 0) {
        auto& svc = services::Services();
        const bool admin = svc.UserGrandAdmin;
        const int first = ARM->ReestrIDList.empty() ? -1 : ARM->ReestrIDList.front();
        try {
            CanAdmReestrExport = admin || QuietReestrRight(first, -1, 51);
            // adding is a right of its own: editing the register's records does not give it
            CanAdmReestrAdd = admin || services::CheckReestrItemOperRight(nullptr, ARM, 3, -1, false, false);
        } catch (const std::exception&) {
        }
    }
    if (!ARM || kind == 0)
        return;
    ReestrStatus->setText(QStringLiteral("Реестр: ") + ARM->MenuName);
    if (kind == kMapPageKind) {
        ShowMapPane(ARM, AMap);
        return;
    }
    services::TSysQuery& sys = const_cast<services::TSysQuery&>(services::GetSysQuery(kind));
    // The query record of a kind remembers the last item shown through it, and items of one kind
    // share its dataset and grid. If items 12 and 15 have the same kind, opening 15 after 12 is a
    // change, so the old rows are closed and the layout is reset; going to a map and back to 12 is
    // not.
    const bool sameItem = sys.PrevReestrMenuID == ARM->ID;
    // A return counts only while the dataset still belongs to this item; otherwise it is an
    // ordinary opening.
    const bool isReturn = AIsReturn && sameItem;
    if (kind == 10) {
        if (ARM->ReestrIDList.size() > 1)
            throw EOrmelError(QStringLiteral("Реестр журнала поступлений не может быть составным."));
        sys.PrevReestrMenuID = ARM->ID;
        ShowUppJournal(ARM, !sameItem);
        return;
    }
    const TMainSysQueryRow* row = FindMainSysQueryRow(kind);
    // a kind without a grid of the main page, or whose registration failed (its error was shown at start)
    if (!row || !*row->GridView || !sys.EtalonCDS)
        throw EOrmelError(QStringLiteral("Системный запрос с кодом \"%1\" не зарегистрирован!").arg(kind));
    CDS = sys.EtalonCDS;
    ui::TOrmelGrid* grid = GridOfView(QString::fromLatin1(row->GridView));
    cxDBGrid = grid->ActiveView();
    cxDBGridContainer->setCurrentWidget(grid);
    sys.PrevReestrMenuID = ARM->ID;
    // Remembered before the flag is lowered, because the sorting is cleared much later, after the
    // stored layout has put it back.
    const bool firstOpening = ARM->IsFirstInit;
    if (ARM->IsFirstInit)
        const_cast<TReestrMenuItem*>(ARM)->IsFirstInit = false;
    if (CDS->Active() && !sameItem)
        CDS->Close();
    if (cxDBGrid->DataSet() != CDS)
        cxDBGrid->SetDataSet(CDS);

    QString condition;
    QString description;
    if (FRebuilding && GlobalInfo().ClientConfig.SavePreviousFilterEnabled
        && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier)) {
        // the user's previous filter of the item, held with Ctrl at start
        if (!FindPreviousFilter(ARM->ID, condition, description) || condition.trimmed().isEmpty())
            condition = QStringLiteral("1=0");
    } else if (ARM->ImmediateOpen) {
        // True for each row, and not empty, so OpenWithFilter lists the whole register without
        // asking for the filter window. An empty condition in the branch below does ask for it.
        condition = QStringLiteral("0=0");
    } else {
        condition = ASavedFilterSQL;
        description = ASavedFilterSTR;
    }
    if (!isReturn && kind == 26) {
        // a register of the query library lists by its own query, the user giving its values
        QString own;
        services::GetReestrQueryText(ARM, false, own);
        // An empty text means the user gave no values, so the dataset is not opened anew and the
        // status says that the opening was cancelled.
        if (own.trimmed().isEmpty()) {
            SetFilterStatus(QStringLiteral("Отменен "));
            return;
        }
        services::SetDataSetSQL(CDS, own);
    }
    // On a return the dataset keeps its rows, position and filter, and only the view around it is
    // prepared again.
    if (!isReturn)
        OpenWithFilter(condition, description);
    // the view's design once, then the user's layout of it for this item
    if (!FDesigned.contains(cxDBGrid)) {
        DesignMainGridView(*cxDBGrid);
        ApplyNoRegColumns(*cxDBGrid, true);
        FNoRegInDesign[cxDBGrid] = NoRegColumnShown(*cxDBGrid);
        cxDBGrid->Loaded();
        FDesigned.insert(cxDBGrid);
    }
    // The columns come from the query's own result, so they are made again after each opening, and
    // the stored layout can only be applied once they exist.
    if (kind == 26 && !isReturn) {
        services::BuildQueryGridColumns(ARM, CDS, cxDBGrid);
        RestoreGridLayout(cxDBGrid, ARM, false);
    }
    // another item of the view starts from the design, then takes its own stored layout
    if (kind != 26) {
        if (!sameItem)
            cxDBGrid->RestoreDefaultColumnSettings();
        RestoreGridLayout(cxDBGrid, ARM, false);
        // the register's first opening in the run without the sorting the layout kept
        if (firstOpening && services::SystemConsts().Flag(QStringLiteral("ClearSortingOnFirstOpen")))
            cxDBGrid->DataController().SetSortColumns({});
    }
    ApplyConstColumns(*cxDBGrid);
    // constants edited since the design: the column as they now say, not as the default layout has it
    ApplyNoRegColumns(*cxDBGrid, NoRegColumnShown(*cxDBGrid) != FNoRegInDesign[cxDBGrid]);
    InitDopFields(*cxDBGrid);
    // a library query's columns are its own fields
    if (kind != 26)
        AdaptReestrColumns(*cxDBGrid, ARM);
    ApplyKadastrMasks(*cxDBGrid);
    SetTableChanged(cxDBGrid->objectName(), false);
    SetTableVisibleColumns(cxDBGrid->objectName(), cxDBGrid->header()->count() - cxDBGrid->header()->hiddenSectionCount());
    ShowMassOperForItem();
    SetCountStatus();
    // Gives the freshly opened list a selected row where it has a current one, so the count label,
    // buttons and panels that follow the selection have a record to work with.
    if (cxDBGrid->selectionModel() && !cxDBGrid->selectionModel()->hasSelection() && cxDBGrid->currentIndex().isValid())
        cxDBGrid->selectionModel()->select(cxDBGrid->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // the list opens at its first shown column: a current cell in a hidden column scrolled it to the far right
    QHeaderView* header = cxDBGrid->header();
    if (const QModelIndex current = cxDBGrid->currentIndex(); current.isValid() && header->isSectionHidden(current.column()))
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical)) {
                // NoUpdate moves the current cell and leaves the selected row alone. The loop goes
                // by what is seen, not by column number: with the visual order 0, 2, 1 and column
                // 0 hidden, the current cell moves to column 2.
                cxDBGrid->selectionModel()->setCurrentIndex(
                    current.sibling(current.row(), logical), QItemSelectionModel::NoUpdate);
                break;
            }
    cxDBGrid->horizontalScrollBar()->setValue(0);
}

void TMainReestrPage::SetColor(ui::TOrmelGridDBTableView& AView)
{
    // the grid font of the user's settings for the rows and the headers; the platform's without one
    const TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    QFont font = AView.font();
    if (!c.GridFont.trimmed().isEmpty())
        font.setFamily(c.GridFont.trimmed());
    if (c.GridFontSize > 0)
        font.setPointSize(c.GridFontSize);
    AView.setFont(font);
    AView.header()->setFont(font);
    // the rows' background of the look (the skin's spreadsheet colour)
    if (const QColor content = services::MainGridLook().GridContentBackgroundStyle.Color; content.isValid()) {
        QPalette p = AView.palette();
        p.setColor(QPalette::Base, content);
        AView.setPalette(p);
    }
}

// Applies edited constants to the views already designed. A view not opened yet needs nothing,
// since its first opening reads the constants as they then are.
void TMainReestrPage::ApplySystemConstsToViews()
{
    for (ui::TOrmelGridDBTableView* view : FDesigned) {
        ApplyNoRegColumns(*view, true);
        InitDopFields(*view);
        ApplyKadastrMasks(*view);
    }
}

void TMainReestrPage::SetColor()
{
    for (const auto& [name, grid] : FGrids)
        SetColor(*grid->ActiveView());
}

// Shows the mass-operation panel for items that ask for it, once there are rows to work on. It
// does not hide the panel for other items, so the user's own choice stays.
void TMainReestrPage::ShowMassOperForItem()
{
    if (ReestrMenuItem && ReestrMenuItem->InitMassOper && CDS && CDS->Active() && !CDS->IsEmpty()
        && !Panels->MainMassOperVisible())
        Panels->SetMainMassOperVisible(true);
}

// Filters the register already shown, for the filter button and a bar code. The set filter
// function is used whenever there is one, regardless of the MainFilter setting that OpenWithFilter
// obeys.
bool TMainReestrPage::RunReestrFilter(const QString& ACondition, bool AShowWindow, QString& AFilterText)
{
    TReestrFilterCall call;
    call.Item = ReestrMenuItem;
    call.DataSet = CDS;
    call.View = cxDBGrid;
    call.Condition = ACondition;
    call.ShowWindow = AShowWindow;
    return GReestrFilter ? GReestrFilter(call, AFilterText) : OpenReestrWithoutFilterWindow(call, AFilterText);
}

// Opens the dataset for Init and shows the filter that was applied. Without a condition the filter
// window is wanted; a given one, such as "0=0", opens the list directly. With MainFilter off, both
// the condition and the window are dropped and the register opens by the plain way.
void TMainReestrPage::OpenWithFilter(const QString& ACondition, const QString& ADescription)
{
    TReestrFilterCall call;
    call.Item = ReestrMenuItem;
    call.DataSet = CDS;
    call.View = cxDBGrid;
    call.Condition = ACondition;
    call.Description = ADescription;
    call.ShowWindow = ACondition.isEmpty();
    QString text;
    services::THourGlass wait;
    bool ok;
    if (GlobalInfo().ClientConfig.MainFilter) {
        ok = GReestrFilter ? GReestrFilter(call, text) : OpenReestrWithoutFilterWindow(call, text);
    } else {
        call.Condition.clear();
        call.ShowWindow = false;
        ok = OpenReestrWithoutFilterWindow(call, text);
    }
    // A refused opening that explains itself keeps its own text; one without a text is shown as
    // cancelled.
    if (!ok && text.isEmpty())
        text = QStringLiteral("Отменен ");
    SetFilterStatus(text);
}

// Finds the scanned object in the shown register. A code that yields no condition is ignored, and
// a failed search leaves both status labels as they were.
void TMainReestrPage::GetBarCode(const QString& ABarCode)
{
    const QString condition = BarCodeCondition(ABarCode);
    if (!ReestrMenuItem || !CDS || condition.isEmpty())
        return;
    QString text;
    if (!RunReestrFilter(condition, false, text))
        return;
    if (!text.isEmpty())
        SetFilterStatus(text);
    SetCountStatus();
}

void TMainReestrPage::FilterBtnClick()
{
    if (!FilterBtn->isVisible() || !ActionFilter->isEnabled() || !CDS)
        return;
    QString text;
    // An empty condition lets the set filter function show its window. The fallback has no window,
    // so it gets "0=0" and lists the register in full.
    if (RunReestrFilter(GReestrFilter ? QString() : QStringLiteral("0=0"), true, text)) {
        SetFilterStatus(text);
        SetCountStatus();
        ShowMassOperForItem();
    }
}

void TMainReestrPage::ClearFilterBtnClick()
{
    if (!ClearFilterBtn->isVisible() || !ActionClearFilter->isEnabled() || !CDS || !ReestrMenuItem)
        return;
    // An unfiltered list can be long, so it is read only after the answer 1; other answers leave
    // the filter in place.
    if (services::AskButtons(
            QStringLiteral("Операция может занять некоторое время!\r\nВы действительно хотите отобразить все записи?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
        != 1)
        return;
    QString text;
    {
        services::THourGlass wait;
        services::ClearReestrMenuFilter(CDS, ReestrMenuItem, cxDBGrid, text);
    }
    SetFilterStatus(text);
    SetCountStatus();
}

void TMainReestrPage::PrintBtnClick()
{
    // On a map page the shared command and its shortcut pass to the map's own button, which does
    // nothing while it is disabled.
    if (ReestrMenuItem && ReestrMenuItem->SpQueryName_ID == kMapPageKind) {
        MapPrintBtn->click();
        return;
    }
    if (!PrintBtn->isVisible() || !ActionPrint->isEnabled() || !CDS)
        return;
    // the rows chosen in the grid, top to bottom, for a mass report over them
    std::vector<int> selected;
    if (cxDBGrid && cxDBGrid->selectionModel()) {
        QModelIndexList rows = cxDBGrid->selectionModel()->selectedRows(0);
        // Qt returns selected rows in the order of the selection, which depends on how the user
        // clicked, so they are put into the order seen on screen.
        std::sort(rows.begin(), rows.end(), [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
        const int c = cxDBGrid->Model().ColumnOfField(QStringLiteral("ID"));
        // A row of the view is not a row of the data once the grid is sorted or grouped, so it is
        // translated first. Rows with no data row behind them, and records without an ID, are left
        // out.
        for (const QModelIndex& i : rows)
            if (const int row = cxDBGrid->DataController().SourceRow(i); row >= 0 && c >= 0)
                if (const Variant v = cxDBGrid->Model().Value(row, c); !v.IsEmptyOrNull())
                    selected.push_back(v.AsInteger());
    }
    services::OpenReportsWindow(
        false, services::GetDataSetReestrID(CDS), CDS, QStringLiteral("ID"), false, false, false, false, selected);
    // a mass report walks the rows: the user's choice stays as it was
    if (selected.size() > 1 && cxDBGrid && services::SelectedRowCount(*cxDBGrid) != int(selected.size()))
        services::SelectKeys(*cxDBGrid, selected, QStringLiteral("ID"));
}

// Shows the objects below the current record. A null or absent Main_ID or ID is passed on as 0.
void TMainReestrPage::TreeBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->Eof() || !ReestrMenuItem || !ActionTree->isEnabled())
        return;
    db::TField* main = CDS->FindField(QStringLiteral("Main_ID"));
    db::TField* id = CDS->FindField(QStringLiteral("ID"));
    services::ShowSubObjTree(
        CDS, ReestrMenuItem, main && !main->IsNull() ? main->AsInteger() : 0, id && !id->IsNull() ? id->AsInteger() : 0, false);
}

void TMainReestrPage::RefreshBtnClick()
{
    if (ReestrMenuItem && ReestrMenuItem->SpQueryName_ID == kMapPageKind) {
        MapRefreshBtn->click();
        return;
    }
    if (!ReestrMenuItem || !RefreshBtn->isVisible() || !ActionRefresh->isEnabled() || !CDS)
        return;
    services::THourGlass wait;
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    // The key is taken before the dataset closes, because reopening loses the position. Afterwards
    // the cursor goes back to the same record, provided it is still in the list.
    const Variant id
        = CDS->FindField(QStringLiteral("ID")) && !CDS->IsEmpty() ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    if (cds) {
        cds->Close();
        cds->Open();
    }
    if (!id.IsEmptyOrNull())
        CDS->Locate(QStringLiteral("ID"), id);
    SetCountStatus();
}

// The buttons are updated first, and even without a register, because a change of filter can empty
// the list or fill it.
void TMainReestrPage::SetFilterStatus(const QString& AFilterStr)
{
    UpdateRegisterButtons();
    if (!ReestrMenuItem || !CDS)
        return;
    // a text that already carries the prefix is shown as it stands
    if (AFilterStr.startsWith(QStringLiteral("Фильтр: ")))
        FilterStatus->setText(AFilterStr);
    else
        services::ShowFilterStatus(FilterStatus, AFilterStr);
}

// Asks for the number of records without making the user wait. If it is not known at once, a
// placeholder is shown and the callback puts the number in later; Init cancels the request when
// the register changes, so an old count does not reach the new list.
void TMainReestrPage::SetCountStatus()
{
    if (!ReestrMenuItem || !CDS)
        return;
    const bool known = FCount->Ask(CDS, cxDBGrid ? cxDBGrid->viewport() : nullptr, [this](const QString& AText) {
        RecordCountStatusStr = QStringLiteral(" Записей: ") + AText;
        SetCountStatusStr();
    });
    if (!known) {
        RecordCountStatusStr = QStringLiteral(" Записей: ") + services::TListCountRequest::PendingText();
        SetCountStatusStr();
    }
}

int TMainReestrPage::SelectedRowCount() const
{
    if (!cxDBGrid || !cxDBGrid->selectionModel())
        return 0;
    return int(cxDBGrid->selectionModel()->selectedRows().size());
}

// The record count is kept apart from the selection, so selecting rows rewrites the label without
// counting again: a count text of 120 and 3 selected rows give " Записей: 120 (выделено: 3)".
void TMainReestrPage::SetCountStatusStr()
{
    QString text = RecordCountStatusStr;
    if (const int n = SelectedRowCount(); n > 0)
        text += QStringLiteral(" (выделено: %1)").arg(n);
    CountStatus->setText(text);
}

// A register counts as usable when it has a kind, an open dataset and at least one row in the
// grid's model.
bool TMainReestrPage::CanActOnRegister() const
{
    return cxDBGrid && cxDBGrid->model() && cxDBGrid->model()->rowCount() > 0 && ReestrMenuItem
        && ReestrMenuItem->SpQueryName_ID != 0 && CDS && CDS->Active();
}

// No selected row is accepted as well as one, since the current record then serves; two or more
// leave it unclear which record is meant.
bool TMainReestrPage::CanActOnCurrentRecord() const
{
    return CanActOnRegister() && SelectedRowCount() <= 1;
}

// The one place that switches the register's actions. It has to run after each change of the
// dataset, the selection or the rights, because several handlers rely on a disabled action instead
// of checking again.
void TMainReestrPage::UpdateRegisterButtons()
{
    const int kind = ReestrMenuItem ? ReestrMenuItem->SpQueryName_ID : 0;
    const bool single = !cxDBGrid || SelectedRowCount() <= 1;
    const bool open = kind != 0 && CDS && CDS->Active();
    const bool mapPage = kind == kMapPageKind;
    // a button that cannot act says why in its hint: no register open, no rows, several rows, or no right
    const QString noReestr = QStringLiteral("Откройте реестр в дереве реестров слева");
    const QString noRows = open ? QStringLiteral("В списке нет записей") : noReestr;
    // The reasons build on each other: with no open register the hint says to open one, with an
    // empty list that there are no records, and with rows present that one record must be
    // selected.
    const QString oneRow = CanActOnRegister() ? QStringLiteral("Выделите одну запись списка") : noRows;
    const QString noRight = QStringLiteral("У Вас нет прав на эту операцию в реестре. Обратитесь к администратору!");
    // The action's own hint is put aside at the first call and each later text is made from it, so
    // reasons do not pile up: "Показать подобъекты" becomes "Показать подобъекты — В списке нет
    // записей" and later goes back to the plain hint.
    auto set = [](QAction* AAction, bool AOn, const QString& AWhy) {
        if (!AAction->property("OwnHint").isValid())
            AAction->setProperty("OwnHint", AAction->toolTip());
        AAction->setEnabled(AOn);
        const QString own = AAction->property("OwnHint").toString();
        AAction->setToolTip(AOn ? own : own + QStringLiteral(" — ") + AWhy);
        AAction->setStatusTip(AOn ? QString() : AWhy);
    };
    set(ActionClearFilter, open && kind != kMapPageKind, noReestr);
    set(ActionRefresh, open || mapPage, noReestr);
    set(ActionTree, single && open && kind != 11 && kind != 14 && kind != 15 && CanActOnCurrentRecord(),
        open && (kind == 11 || kind == 14 || kind == 15) ? QStringLiteral("У записей этого реестра нет подобъектов") : oneRow);
    set(ActionFilter, kind != 0, noReestr);
    set(ActionCard, CanActOnCurrentRecord(), oneRow);
    set(ActionAdd, kind != 0 && cxDBGrid && open && CanAdmReestrAdd, open && cxDBGrid ? noRight : noReestr);
    set(ActionAddAs, CanAdmReestrAdd && open && cxDBGrid && (CanActOnCurrentRecord() || CDS->IsEmpty()),
        !open || !cxDBGrid     ? noReestr
            : !CanAdmReestrAdd ? noRight
                               : oneRow);
    set(ActionPrint, CanActOnRegister() || (mapPage && MapFrm), noRows);
    set(ActionExport, CanActOnRegister() && CanAdmReestrExport, CanActOnRegister() ? noRight : noRows);
    // the map page's buttons act on the map window's page, and say which window they wait for
    const bool map = MapFrm && MapFrm->Widget();
    for (QToolButton* b : {MapPrintBtn, MapRefreshBtn}) {
        b->setEnabled(map);
        b->setToolTip(map ? QString() : QStringLiteral("Окно \"TMapFrm\" не зарегистрировано"));
    }
}

// Opens the card for the current record of ADataSet, or of the shown list when none is given; ARM
// likewise replaces the shown item. Modes 1, 2 and 7 need a record and do nothing without one.
// Mode 4 starts from an existing record, so on an empty list it becomes 3, the mode of the plain
// add command.
void TMainReestrPage::ShowCard(int AMode, db::TDataSet* ADataSet, const TReestrMenuItem* ARM)
{
    db::TDataSet* ds = ADataSet ? ADataSet : CDS;
    if (!ds)
        return;
    const bool empty = !ds->Active() || ds->IsEmpty();
    if ((AMode == 1 || AMode == 2 || AMode == 7) && empty)
        return;
    if (AMode == 4 && empty)
        AMode = 3;
    const TReestrMenuItem* item = ARM ? ARM : ReestrMenuItem;
    if (!item)
        return;
    // 0 means there is no record, and the comparison after the card relies on that.
    db::TField* idField = empty ? nullptr : ds->FindField(QStringLiteral("ID"));
    const int id = idField && !idField->IsNull() ? idField->AsInteger() : 0;
    // a mixed list (no table kind of its own) opens the card of the kind of the record's register; a list
    // without a table kind but with a card of its own (the buildings, the transfers) keeps its card
    int kind = item->SpQueryName_ID;
    if (item->SpTableName_ID == 0 && !empty && !HasCardOfKind(kind))
        if (const int reestr = services::GetDataSetReestrID(ds); reestr != 0)
            if (const int own = services::GetSQLInt(QStringLiteral("select cfgSpQueryName_ID from cfg.SpType where ID = :ID"),
                    {{QStringLiteral("ID"), Variant(int32_t(reestr))}});
                own != 0)
                kind = own;
    const TCardCall call = CardCallOfKind(kind, AMode, ds, *item, id, item->SpQueryName_ID);
    // Undoes the state shared with the card windows when the method ends, also when the card
    // throws. The cursor and the menu item are set next to it, so each has its counterpart here.
    struct TReset {
        ~TReset()
        {
            // the choice a card's reference windows made is not the next card's
            services::SprChoice().Choose = false;
            SetCardReestrMenuItem(nullptr);
            QApplication::restoreOverrideCursor();
        }
    };
    // Overrides the wait cursor a caller may have on, since the user is about to work in the card.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    TReset reset;
    SetCardReestrMenuItem(item);
    // the card's reads of its row are answered while it is made
    const std::unique_ptr<services::TReadsAhead> ahead
        = services::SendReadsBeforeMaking(call.ClassName, ds, services::GetDataSetReestrID(ds, 0), item->ID, AMode);
    if (item->SpQueryName_ID == 3 && !services::IsServiceWindowRegistered(call.ClassName, call.Entry)
        && services::IsServiceWindowRegistered(QStringLiteral("TLandCardFrm")))
        // until the object-tree card is built the land plot's own card opens as a window of its own
        services::OpenServiceWindow(QStringLiteral("TLandCardFrm"),
            {{"CDS", ds}, {"OutCDS", nullptr}, {"DATUMAddObjID", 0}, {"ReInit", false}, {"NewParentID", 0}, {"NewMainID", 0},
                {"NewID", 0}, {"CanEditCard", CanAdmReestrAdd}, {"ShowButtons", true}, {"AReestrMenuItem", item->ID},
                {"AReestr", item->ReestrIDList.empty() ? 0 : item->ReestrIDList.front()}, {"AMode", AMode}});
    else if ((kind == 5 || kind == 6 || kind == 7) && !services::IsServiceWindowRegistered(call.ClassName, call.Entry)
        && services::IsServiceWindowRegistered(QStringLiteral("TArCardFrm")))
        // until the contract-block card is built the contract's own card opens as a window of its own
        services::OpenServiceWindow(QStringLiteral("TArCardFrm"),
            services::ContractCardArgs(
                false, ds, item->ReestrIDList.empty() ? 0 : item->ReestrIDList.front(), item->ID, AMode, CanAdmReestrAdd));
    else if ((kind == 8 || kind == 9 || kind == 30) && !services::IsServiceWindowRegistered(call.ClassName, call.Entry)
        && services::IsServiceWindowRegistered(QStringLiteral("TLArCardFrm")))
        // the same for the land contracts until their block card is built
        services::OpenServiceWindow(QStringLiteral("TLArCardFrm"),
            services::ContractCardArgs(
                true, ds, item->ReestrIDList.empty() ? 0 : item->ReestrIDList.front(), item->ID, AMode, CanAdmReestrAdd));
    else
        services::OpenServiceWindowEntry(call.ClassName, call.Entry, call.Args);
    // If the dataset stands on another record than before, the list may have grown or shrunk and
    // is counted again. Adding to an empty list goes from 0 to the new record's ID; closing a card
    // on the same record asks for no count.
    db::TField* after = ds->Active() && !ds->IsEmpty() ? ds->FindField(QStringLiteral("ID")) : nullptr;
    const int idAfter = after && !after->IsNull() ? after->AsInteger() : 0;
    if (idAfter != id)
        SetCountStatus();
}

// Opens the card of an object known by its ID, whatever register is shown. It works on a private
// copy of the dataset of the object's kind, so the shown list keeps its rows and position. The
// result is 0 on each path.
int TMainReestrPage::ShowCardExt(int AObjID, int AReestr)
{
    int reestr = AReestr;
    // A caller that does not know the register passes 0, and the server is asked for it.
    if (reestr == 0) {
        const Variant v = services::Services().AppServer().Call(QStringLiteral("GetObjReestrID"), int32_t(AObjID));
        reestr = v.IsEmptyOrNull() ? 0 : v.AsInteger();
    }
    if (reestr == 0) {
        services::ShowError(QStringLiteral("Не определен реестр объекта!"));
        return 0;
    }
    // A menu item made for this one call, since the object's register may have no node in the
    // tree. It lives on the stack, so nothing may keep a pointer to it after the return.
    TReestrMenuItem item;
    item.ReestrIDList = {reestr};
    item.SpQueryName_ID = services::GetSQLInt(QStringLiteral("select cfgSpQueryName_ID from cfg.SpType where ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(reestr))}});
    item.SpTableName_ID = services::GetSQLInt(QStringLiteral("select cfgSpTableName_ID from cfg.SpType where ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(reestr))}});
    item.FilterSQL = QStringLiteral("SpReestr_ID in (%1)").arg(reestr);
    const services::TSysQuery& sys = services::GetSysQuery(item.SpQueryName_ID);
    auto copy = std::make_unique<TOrmelClientDataSet>();
    {
        services::THourGlass wait;
        if (!services::CloneClientDataSet(0, sys.EtalonCDS, copy.get(), true, false))
            return 0;
        TReestrFilterCall call;
        call.Item = &item;
        call.DataSet = copy.get();
        // Limits the copy to the single object, and the window is not asked for, so the user sees
        // just the card. If the object is not found the copy is empty and no card opens.
        call.Condition = QStringLiteral("M.ID=%1").arg(AObjID);
        call.ShowWindow = false;
        QString text;
        if (GReestrFilter)
            GReestrFilter(call, text);
        else
            OpenReestrWithoutFilterWindow(call, text);
    }
    // Declared after the item and the copy, so it runs before either is destroyed, also when the
    // card throws.
    struct TFree {
        std::unique_ptr<TOrmelClientDataSet>& C;
        ~TFree() { services::FreeCDS(C); }
    } free {copy};
    if (copy->Active() && !copy->IsEmpty())
        ShowCard(1, copy.get(), &item);
    return 0;
}

// The key is the storage name of the kind, a blank and the item's ID: a storage name X and item 15
// give "X 15". Items that share a grid thus keep separate layouts. A kind without a storage name
// throws.
QString TMainReestrPage::GetGridLayoutKey(const TReestrMenuItem* AItem) const
{
    if (!AItem)
        return {};
    const QString storage = services::GetSysQuery(AItem->SpQueryName_ID).StorageName.trimmed();
    if (storage.isEmpty())
        throw EOrmelError(QStringLiteral("Не определен ini-файл для системного запроса с кодом (%1)!").arg(AItem->ID));
    return storage + QLatin1Char(' ') + QString::number(AItem->ID);
}

// Layouts are stored through the grid that owns the view. A view not made by GridOfView has none
// here and gives null, on which storing and restoring do nothing.
ui::TOrmelGrid* TMainReestrPage::GridOf(ui::TOrmelGridDBTableView* AView) const
{
    for (const auto& [name, grid] : FGrids)
        if (grid->ActiveView() == AView)
            return grid;
    return nullptr;
}

void TMainReestrPage::StoreGridLayout(ui::TOrmelGridDBTableView* AView, const TReestrMenuItem* AItem)
{
    if (!AView || !AItem)
        return;
    const QString key = GetGridLayoutKey(AItem);
    if (ui::TOrmelGrid* grid = GridOf(AView); grid && !key.isEmpty())
        grid->OrmelProperties().StoreCustomGrid(AView, key);
}

// With ADefault the view goes back to its design and the stored layout is not read; otherwise the
// item's layout is laid over the current columns. Init resets the columns first when the item
// changes, so settings of the previous item do not remain.
void TMainReestrPage::RestoreGridLayout(ui::TOrmelGridDBTableView* AView, const TReestrMenuItem* AItem, bool ADefault)
{
    if (!AView || !AItem)
        return;
    if (ADefault) {
        AView->RestoreDefaultColumnSettings();
    } else {
        const QString key = GetGridLayoutKey(AItem);
        if (ui::TOrmelGrid* grid = GridOf(AView); grid && !key.isEmpty())
            grid->OrmelProperties().RestoreCustomGrid(AView, key);
    }
    // a stored layout never shows a column the user may not choose
    QHeaderView* header = AView->header();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && !AView->ColumnAvailable(c))
            header->setSectionHidden(c, true);
    services::SetGridStoredPropsHandlers(*AView);
    SetTableVisibleColumns(AView->objectName(), header->count() - header->hiddenSectionCount());
}

// Keeps the open register for RebuildReestrMenu to find at the next start. A layout that cannot be
// stored is reported, and the register's ID is written all the same.
void TMainReestrPage::StoreActiveReestr()
{
    if (!ReestrMenuItem)
        return;
    if (cxDBGrid) {
        try {
            StoreGridLayout(cxDBGrid, ReestrMenuItem);
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    }
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    ini.setValue(QStringLiteral("MainForm/ActiveReestr"), ReestrMenuItem->ID);
}

} // namespace ormel::client

namespace ormel::client {

namespace {

// Keeps the open register for the next start when the main window closes.
class TCloseWatcher : public QObject {
public:
    // The page is the parent, so the watcher goes with it and does not call a page that no longer
    // exists.
    TCloseWatcher(TMainReestrPage& APage, QObject* AParent)
        : QObject(AParent)
        , FPage(APage)
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // A filter sees the event before the window does, so the register is stored while the grid
        // is still there. The event then goes on, and the window decides itself whether to close.
        if (AEvent->type() == QEvent::Close)
            FPage.StoreActiveReestr();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TMainReestrPage& FPage;
};

} // namespace

// Creates the page once; a later call, or one without services or without the named tree and tab,
// does nothing. The parts that the opening of a register uses are set up before the tree is built,
// because the build may open the start register at once.
void TMain::CreateReestrPage()
{
    if (!services::HasServices() || Reestrs)
        return;
    auto* tree = findChild<QTreeWidget*>(QStringLiteral("ReestrTree"));
    auto* mainTab = findChild<QWidget*>(QStringLiteral("MainTab"));
    if (!tree || !mainTab)
        return;
    Reestrs = new TMainReestrPage(*this, tree, mainTab);
    installEventFilter(new TCloseWatcher(*Reestrs, Reestrs));
    // Without the constant BarCode stays null and Init skips it. It is made before the tree so
    // that the start register can already switch the listening on.
    if (services::SystemConsts().Flag(QStringLiteral("WithBarCode")))
        Reestrs->BarCode = std::make_unique<TBarCodeListener>([this](const QString& ACode) { Reestrs->GetBarCode(ACode); });
    // the rights-driven items keep their state for the run, the commands' own items among them
    ConnectMenuCommands();
    Reestrs->Menus->ApplyOnceMenus(Reestrs->Menus->Context());
    // An abort ends the build quietly and other errors are shown; in both cases the page stays and
    // the idle lock below is still set up.
    try {
        SetBootProgress(QStringLiteral("Построение дерева реестров"), 80);
        Reestrs->RebuildReestrMenu();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // the idle lock: the password again after the idle minutes of the global settings, taken again
    // when the global settings change them
    services::AppLock().SetTimeOut = [this](int AMinutes) { ApplyAppLockTimeOut(AMinutes); };
    // If the setting cannot be read it stays 0, which means no idle lock.
    int minutes = 0;
    try {
        minutes = services::ReadAppLockTimeOut();
    } catch (const std::exception&) {
    }
    ApplyAppLockTimeOut(minutes);
}

// Called at start and again when the setting changes, so it must cope with a lock that already
// runs. Zero or less removes the lock and stops the timer; a later positive value makes a new one.
void TMain::ApplyAppLockTimeOut(int AMinutes)
{
    if (AMinutes <= 0) {
        delete FIdleLock.data();
        AppLockTimer->stop();
        return;
    }
    // The timer counts in milliseconds: 15 minutes become 900000.
    AppLockTimer->setInterval(AMinutes * 60000);
    services::TAppLock& lock = services::AppLock();
    lock.StopTimer = [this] { AppLockTimer->stop(); };
    // An unlock window supplied from outside takes precedence over the built-in one. True lets the
    // user back in, for the built-in window when its dialog was accepted.
    lock.Unlock = [this] {
        if (UnlockWindow)
            return UnlockWindow();
        TAppUnLockFrm unlock(FDM, this);
        return unlock.exec() == QDialog::Accepted;
    };
    lock.Terminate = [this] { Terminate ? Terminate() : QCoreApplication::exit(0); };
    if (!FIdleLock)
        FIdleLock = new TAppIdleLock(
            *AppLockTimer, [] { services::LockApplication(); }, Reestrs);
    else if (AppLockTimer->isActive())
        AppLockTimer->start(); // the new interval from now
}

void TMain::DoAttentionStart(const QString& AMessageText, int AEscapeTime)
{
    try {
        // The qualified name reaches the free function, which the member of the same name would
        // otherwise hide. Errors end in a plain message because the call may come at a moment when
        // nobody else handles them.
        client::DoAttentionStart(this, AMessageText, AEscapeTime);
        // The parameters window may not be open; if it is, its list of active sessions is read
        // again so that it shows the new one.
        if (TAttentionParamsForm* params = AttentionParamsForm())
            params->GetActiveAttentionSession();
    } catch (const std::exception& e) {
        ui::ShowPlainMessage(QString::fromUtf8(e.what()));
    }
}

void TMain::DoAttentionStop()
{
    // Without the qualifier this would call the member itself again and not come to an end.
    client::DoAttentionStop();
    try {
        // The open parameters window reads the active session again only while its message type
        // stands at index 1.
        if (TAttentionParamsForm* params = AttentionParamsForm(); params && params->cbMessageType->currentIndex() == 1)
            params->GetActiveAttentionSession();
    } catch (const std::exception& e) {
        ui::ShowPlainMessage(QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client
