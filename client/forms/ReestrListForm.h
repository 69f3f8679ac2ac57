#pragma once
// The register list window: the declared list of one kind of register (objects, land plots, subjects)
// over the dataset its opener gives. What every such list does is here: the buttons and their
// shortcuts, the grid of the declaration, the status bar with the record count, the selection and the
// filter text, the filter and its removal, refresh, export and print, choosing, opening the card of a
// row and the plug-ins of the list kind. A list window derives, gives its declaration and writes its own
// steps (its Init, its column rules, its sub-lists).
//
//   const TReestrListDecl kLand {.FormName = "LandSpisFrm", .Caption = "Список земельных участков",
//       .QueryKind = 3, .Grid = {.StorageName = "Реестр земельных участков", .Columns = {...}}};
//   TLandSpisFrm::TLandSpisFrm() : TReestrListForm(kLand) {}
//   bool TLandSpisFrm::Init(...) { ...; return InitList(init); }
#include "client/forms/ListDecl.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelTabControl;
} // namespace ormel::ui

namespace ormel::client::services {
class TGridPopupMenu;
class IServiceWindow;
class TListCountRequest;
} // namespace ormel::client::services

namespace ormel::client::forms {

class TReestrListForm;

// What a list window is besides its code.
struct TReestrListDecl {
    QString FormName; // the object name ("AppartSpisFrm"); "<name>_Open" marks its first use
    QString Caption; // when the register item has no caption of its own
    QString FormStorageName; // the window placement
    int QueryKind = 0; // of the registers it lists
    TListDecl Grid; // the columns shown at first, the grid's storage name
    std::vector<QString> OfferedFields; // hidden at first, the user may show them
    std::vector<QString> PaintFields; // never offered, read by the painter
    std::vector<QString> FlagFields; // "Y"/"N" shown as "Да"/"Нет"
    QString CardClass = QStringLiteral("TCardFrm"); // opened with FirstInit on a row
};

// What the opener asks of a list.
struct TReestrListInit {
    db::TDataSet* CDS = nullptr;
    const services::TReestrMenuItem* Item = nullptr;
    int InitID = 0;
    bool ForChoose = false;
    bool SubForm = false; // a fixed selection: no filter buttons
    QString WhereSQL, NewFilterStr;
    bool InitByMainID = false; // InitID's main object is the filter ("M.ID=")
    bool WithWindow = false; // without a condition the register's filter window gives it
    bool DeclineShowsNothing = false; // the filter window declined on opening: no list at all
    bool RecreateSubjFilter = false; // the subjects' short search window is made anew
};

// The program fills these (the plug-in host of a list); unset: no plug-ins.
struct TListHooks {
    std::function<void(TReestrListForm&)> InitListPlugins, UnInitListPlugins;
};
TListHooks& ListHooks();

class TReestrListForm : public ui::TOrmelForm {
public:
    explicit TReestrListForm(const TReestrListDecl& ADecl, QWidget* AParent = nullptr);
    ~TReestrListForm() override;
    const TReestrListDecl& Decl() const { return FDecl; }

    // Components (the names of every list of registers).
    ui::TOrmelTabControl* ObjBalTabControl
        = nullptr; // the register tabs of a subject's balance-holder sub-list; hidden otherwise
    QWidget *ObjContainer = nullptr, *BtnPanel = nullptr, *ExtPanel = nullptr, *ExtFormDisplay = nullptr;
    QPushButton *CardBtn = nullptr, *AddBtn = nullptr, *AddAsBtn = nullptr, *FilterBtn = nullptr, *ClearFilterBtn = nullptr,
                *TreeBtn = nullptr, *PrintBtn = nullptr, *ExportBtn = nullptr, *RefreshBtn = nullptr, *MassOperBtn = nullptr,
                *NewAndAddBtn = nullptr, *OkBtn = nullptr;
    ui::TOrmelGrid* cxDBGridContainer = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr; // the grid's table view
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusCountPanel = nullptr, *StatusFilterPanel = nullptr;
    QMenu* GridPopupMenu = nullptr;
    services::TGridPopupMenu* GPM_cxDBGridContainer = nullptr; // the popup's binding to the grid
    QMenu* ExportBtnMenu = nullptr;
    QActionGroup* ActionList1 = nullptr; // the shortcuts below, off while the list is embedded
    QAction *AddObjForMassOperN = nullptr, *AddSelectedObjForMassOperN = nullptr, *AddAllObjForMassOperN = nullptr;
    QAction *ActionFilter = nullptr, *ActionClearFilter = nullptr, *ActionCard = nullptr, *ActionAdd = nullptr,
            *ActionAddAs = nullptr, *ActionPrint = nullptr, *ActionExport = nullptr, *ActionRefresh = nullptr;
    QObject* RegisteredActions = nullptr; // the actions plug-ins create

    // State.
    services::TReestrMenuItem ReestrMenuItem;
    QString FilterSTR;
    int SubjFilterKind = 1; // the filter window asked for (2: the subjects' short search)
    int InitID = 0;
    int MainID = 0;
    db::TDataSet* CDS = nullptr;
    bool ForChoose = false;
    bool SubForm = false;
    QString RecordCountStatusStr;

    // The shared steps of opening: the filter applied through the register's dispatcher, the status
    // and the buttons, the plug-ins. False when the list could not be opened (the opener shows nothing).
    bool InitList(const TReestrListInit& AInit);
    // The same for a list given only its dataset, item, filter and WHERE texts (an opener's or a page's).
    bool InitList(db::TDataSet* ACDS, const services::TReestrMenuItem* AItem, const QString& ANewFilterStr,
        const QString& AWhereSQL, bool ASubForm);

    // The count panel, the choose button, the buttons by selection; the count asked anew, after the grid's
    // first paint unless the list knows it (with AGridMode the grid mode follows it, as the opening chose).
    void RecordCount(bool AGridMode = false);
    // The same with the count as it was last given.
    void ShowRecordCount();
    services::TListCountRequest* CountRequest();
    virtual void UpdateButtonsBySelection();
    int SelectedRowCount() const;

    // Commands.
    void CardBtnClick();
    virtual void AddBtnClick();
    virtual void AddAsBtnClick();
    void FilterBtnClick();
    void ClearFilterBtnClick();
    virtual void RefreshBtnClick();
    void PrintBtnClick();
    void ExportBtnClick(int AFormat);
    virtual void OkBtnClick();
    virtual void TreeBtnClick() { }
    void RestoreGridDefault();
    // The mass-operation panel below the grid, its window made on first use.
    void MassOperBtnClick();
    bool MainMassOperVisible = false;
    std::unique_ptr<services::IServiceWindow> MainMassOperFrm;
    void SaveToIni() { }
    // A card of the current row in the mode (1 view, 3 add, 4 add as a copy), owned by the list.
    virtual void OpenCard(int AMode);
    // What the card is opened with besides the list (the owner datasets of a sub-list).
    virtual db::TDataSet* CardBuildCDS() const { return nullptr; }

    // The register of the current row for the item (plug-ins, print).
    int CurrentRecordReestrID();

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    // A list of registers whose own columns differ from one register to another sets them here.
    virtual void AdjustColumns() { }
    // The columns the object lists set alike: the share columns shown only by AShares, the register number
    // captioned as the item names it, the litera as the constant ShowAdrLitera says.
    void AdjustSharedColumns(bool AShares);
    // Before the grid's popup opens: the list's own items.
    virtual void PreparePopup() { }
    // The mass-operation panel was made (its first showing).
    virtual void MassOperPanelCreated() { }
    // After the stored view came back, and when a card embeds the list.
    virtual void OrmelFormAfterInitView() { }
    void OrmelCustomFormEmbed();
    // Opens the card of the list in AMode through AShow (given the current row's ID); the count is redone
    // when the card moved the list to another row.
    void OpenCardOfList(int AMode, const std::function<void(int ACurrentID)>& AShow);
    // Whether the user may see the register item of that work name; false in a tree without it.
    static bool ReestrItemViewable(const QString& AWorkName);
    bool FInitDone = false;

private:
    void MakeActions();
    void BuildPopup();
    const TReestrListDecl& FDecl;
    bool FPluginsInited = false;
    services::TListCountRequest* FCount = nullptr;
};

// The register-tree item of an opener's "RM" argument: the items the service layer keeps, an item of
// one register (a negative ID), or the system tree's node.
const services::TReestrMenuItem* ReestrItemOfArg(int AID);

} // namespace ormel::client::forms
