#pragma once
// The main window at work: the register tree on the left, built from the user's register-tree
// configuration, and the main page showing the chosen register in the grid view of its kind, with
// the register buttons, the status texts and the cards opened from the list. Windows of other parts
// (the register filter, cards, journals, maps) are reached through registries filled by their parts.
#include "client/shell/ReestrMenuItem.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {

namespace forms {
struct TNode;
}
namespace services {
class IServiceWindow;
class TListCountRequest;
} // namespace services

class TBarCodeListener;
class TMainGridPopup;
class TMain;
class TMainMenus;
class TMainPanels;

// A run of the register filter on a register's dataset.
struct TReestrFilterCall {
    const TReestrMenuItem* Item = nullptr;
    db::TDataSet* DataSet = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QString Condition; // the condition to open with; empty: the user chooses
    QString Description;
    bool ShowWindow = true;
};
// The filter of the filter framework: opens the dataset; False when it did not succeed. The filter
// text is the description of what it applied.
using TReestrFilter = std::function<bool(const TReestrFilterCall& ACall, QString& AFilterText)>;
void SetReestrFilter(TReestrFilter AFilter);
const TReestrFilter& ReestrFilter();
// Opens the register without a window: its own condition and the call's, the call's description as
// the filter text (the register filter while the filter framework is not there).
bool OpenReestrWithoutFilterWindow(const TReestrFilterCall& ACall, QString& AFilterText);
// The register filter of the program: a call without a condition that asks for the window shows the
// register's filter window (where its query kind has one), any other opens directly.
bool ApplyRegisterFilterWindow(const TReestrFilterCall& ACall, QString& AFilterText);

// A node's data: the image number and the item it carries.
inline constexpr int kNodeImageRole = 0x0100 + 1;

// What the map opener gives a map page: the objects to show and the register they come from.
struct TMapOpening {
    QString MapObjID; // the object IDs, joined by ","
    const TReestrMenuItem* MapRM = nullptr;
    int MapSpTypeID = 0;
    QString MapAdrStr;
};

class TMainReestrPage : public QObject {
public:
    TMainReestrPage(TMain& AMain, QTreeWidget* ATree, QWidget* AMainTab);
    ~TMainReestrPage() override;
    static const forms::TNode& Layout();

    QTreeWidget* ReestrMenu;
    QWidget* MainTab;
    QWidget* BtnPanel;
    QWidget* ReestrBtnPanel;
    QWidget* MapBtnPanel;
    QToolButton *CardBtn, *AddBtn, *AddAsBtn, *FilterBtn, *ClearFilterBtn, *TreeBtn, *PrintBtn, *ExportBtn, *MassOperBtn,
        *RefreshBtn, *ReturnInReestrBtn, *MapPrintBtn, *MapRefreshBtn;
    QWidget* ReturnInReestrBtnPanel;
    QAction *ActionCard, *ActionAdd, *ActionAddAs, *ActionFilter, *ActionClearFilter, *ActionPrint, *ActionExport, *ActionRefresh,
        *ActionTree, *ActionMassOper;
    QStackedWidget* ReestrPanel;
    QLabel* LogoImage;
    // The payment journal (kind 10) and the map window (kind 1001) fill these panels; until their windows
    // are registered the panel's text names the window.
    QWidget* OtherReestrPanel;
    QWidget* MapPanel;
    QLabel* OtherReestrText;
    QLabel* MapText;
    std::unique_ptr<services::IServiceWindow> UppJournalFrm;
    std::unique_ptr<services::IServiceWindow> MapFrm;
    QStackedWidget* cxDBGridContainer;
    QLabel *CountStatus, *ReestrStatus, *FilterStatus;
    std::unique_ptr<TMainMenus> Menus;
    TMainPanels* Panels; // the mass-operation and preview panels

    // The register shown on the main page, its dataset and grid view.
    const TReestrMenuItem* ReestrMenuItem = nullptr;
    db::TDataSet* CDS = nullptr;
    ui::TOrmelGridDBTableView* cxDBGrid = nullptr;
    bool CanAdmReestrAdd = false;
    bool CanAdmReestrExport = false;
    QString RecordCountStatusStr;

    // The user's view right on the registers of an item (the service layer's rights by default).
    std::function<bool(const TReestrMenuItem&)> ViewRight;

    void RebuildReestrMenu(int ASelectID = 0);
    bool Rebuilding() const { return FRebuilding; }
    // While set, the tree built at the window's creation only selects the start register; it opens
    // (with its filter window) by OpenStartRegister once the main window is on the screen.
    static bool& StartRegisterAfterShow();
    void OpenStartRegister();
    TReestrMenuItem* NodeItem(QTreeWidgetItem* ANode) const;
    QTreeWidgetItem* FindNode(int AItemID) const;
    void InitReestrMenuNode(QTreeWidgetItem* ANode, const QString& ASavedFilterSQL = {}, const QString& ASavedFilterSTR = {},
        bool AIsReturn = false, const TMapOpening& AMap = {});
    void Init(const TReestrMenuItem* ARM, const QString& ASavedFilterSQL = {}, const QString& ASavedFilterSTR = {},
        bool AIsReturn = false, const TMapOpening& AMap = {});
    // The map opener: the first map node of the map kind opened on the objects, the shown item kept for
    // "Назад". False when the tree has no such node.
    bool OpenMapNode(int AMapKind, const TMapOpening& AMap);
    // The map window in the map panel, made once, initialised on every call.
    void ShowMapPane(const TReestrMenuItem* ARM, const TMapOpening& AMap);
    // "Назад": the register shown before the map, as a return (its rows and filter kept).
    void ReturnInReestrBtnClick();
    // The map window's print and refresh of its active page (its actions "ChromiumPrint" and
    // "ChromiumRefresh"); disabled, naming the window, while there is none.
    void MapPrintBtnClick();
    void MapRefreshBtnClick();

    // Cards: the current record of ADataSet (CDS by default) in AMode; ShowCardExt by object ID.
    void ShowCard(int AMode, db::TDataSet* ADataSet = nullptr, const TReestrMenuItem* ARM = nullptr);
    int ShowCardExt(int AObjID, int AReestr);

    void SetFilterStatus(const QString& AFilterStr);
    // The count in the status line: at once when the list knows it, else after the grid's first paint.
    void SetCountStatus();
    // The count on its way (tests and benchmarks reach it).
    services::TListCountRequest* CountRequest() const { return FCount; }
    void SetCountStatusStr();
    void UpdateRegisterButtons();
    bool CanActOnCurrentRecord() const;
    bool CanActOnRegister() const;
    int SelectedRowCount() const;

    void FilterBtnClick();
    // The grid font of the user's settings on every register view (and on one view as it is made).
    void SetColor();
    void SetColor(ui::TOrmelGridDBTableView& AView);
    // After a pass over the system constants: the views laid out so far show or hide their "not
    // registered" columns and take the cadastral edit masks as the constants now say.
    void ApplySystemConstsToViews();
    // The mass-operation panel shown for an item that has it, once its register holds rows.
    void ShowMassOperForItem();
    void RefreshBtnClick();
    // "Снять": the register again without the user's filter, after the question.
    void ClearFilterBtnClick();
    // the reports of the list, for the register of the current record
    void PrintBtnClick();
    // the sub-objects of the current record
    void TreeBtnClick();
    // The layout of a view for an item, under "<storage name of the kind> <item ID>".
    QString GetGridLayoutKey(const TReestrMenuItem* AItem) const;
    void StoreGridLayout(ui::TOrmelGridDBTableView* AView, const TReestrMenuItem* AItem);
    void RestoreGridLayout(ui::TOrmelGridDBTableView* AView, const TReestrMenuItem* AItem, bool ADefault);

    // The item ID of the shown register for the next start (section "MainForm", "ActiveReestr").
    void StoreActiveReestr();
    // A scanned code filters the shown register by the objects carrying it.
    void GetBarCode(const QString& ABarCode);
    // The scanner module, when the constant WithBarCode asked for it.
    std::unique_ptr<TBarCodeListener> BarCode;
    QMenu* SavedFilterPM = nullptr;
    QMenu* ReestrMenuPM = nullptr;
    QMenu* AddBtnPM = nullptr; // "Имущество", "Земельный участок" for a list of both
    // The grid's popup menu.
    std::unique_ptr<TMainGridPopup> GridPopup;
    TMain& Main() { return FMain; }

private:
    bool BuildLevel(QTreeWidgetItem* AParent, int AParentID, const std::vector<TReestrMenuItem>& ARows);
    void RemoveNode(QTreeWidgetItem* ANode);
    // The maps group "Карты" and its map nodes, while the map window is there to show them.
    void BuildMapsBranch();
    void ShowUppJournal(const TReestrMenuItem* ARM, bool AItemChanged);
    // A panel's stand-in text while its window is not registered.
    void ShowWindowMissing(QLabel* AText, const QString& AClassName, const QString& AMenuName);
    ui::TOrmelGrid* GridOfView(const QString& AViewName);
    ui::TOrmelGrid* GridOf(ui::TOrmelGridDBTableView* AView) const;
    void OpenWithFilter(const QString& ACondition, const QString& ADescription);
    // The register filter on the shown register with a condition.
    bool RunReestrFilter(const QString& ACondition, bool AShowWindow, QString& AFilterText);
    QString Const(const char* AName, const char* ADefault) const;

    TMain& FMain;
    bool FRebuilding = false;
    QTreeWidgetItem* FStartNode = nullptr; // selected at creation, opened by OpenStartRegister
    std::map<QTreeWidgetItem*, std::unique_ptr<TReestrMenuItem>> FItems;
    std::map<QString, ui::TOrmelGrid*> FGrids;
    std::set<ui::TOrmelGridDBTableView*> FDesigned;
    // whether each designed view's default layout shows its "not registered" column
    std::map<ui::TOrmelGridDBTableView*, bool> FNoRegInDesign;
    services::TListCountRequest* FCount = nullptr;
};

} // namespace ormel::client
