#pragma once
// The object-tree card: a property object, a land plot or a subject shown in the tree of its main object
// (the main object with every object that shares it) beside the real card of the current node, chosen by
// the query kind of the node's register. Its buttons forward to the embedded card; moving in the tree
// shows the new node's card once the embedded card may be left. Mode 7 designs the embedded card's layout.
#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardDetails.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <QPointer>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;
class QMenu;
class QPushButton;
class QToolButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDBTreeList;
class TOrmelDockPanel;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::objects {

class TLandCardFrm;
class TAppartCardFrm;

class TCardFrm : public ui::TOrmelForm, public datasets::IObjectTreeWindow, public forms::IOrmelCardManager {
public:
    explicit TCardFrm(QWidget* AParent = nullptr);
    ~TCardFrm() override;

    // Whether the window may be shown: the outer list's row (OutCDS) in the mode, for the register item RM.
    bool FirstInit(db::TDataSet* AOutCDS, int RM, int FormMode, bool ACanEditCard, int ANewID, db::TDataSet* ABuildCDS,
        db::TDataSet* AAppartCDS, int ADATUMAddObjID);
    // The node's card in the mode; raises "Неправильно указан реестр записи" for a register of another kind.
    void ReInitCard(int AMode, int AReestr, int ANewID);
    // Whether the tree may move: the embedded card of the kind lets itself be left.
    bool BeforeTreeScroll() override;
    void RefreshTree();
    db::TDataSet* PrepareCDS();
    // The tree of the main object, the node TekID current.
    void ReOpenTree(int MainID, int TekID);
    // The embedding hook: the window's storage name takes the embedded card's, its placement is restored.
    void CardFormDisplayEmbeddingForm(ui::TOrmelCustomForm& AForm);

    // What the dataset rules ask of the card ("Tek_CardFrm").
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString&) override { }
    void RefreshCommands(const QString&) override { UpdateButtons(); }
    const db::TDataSet* TreeDataSet() const override { return TreeCDS; }
    void ReInitCard(int32_t AMode, const Variant& AReestr, int32_t ANewID) override
    {
        ReInitCard(int(AMode), AReestr.IsEmptyOrNull() ? 0 : AReestr.AsInteger(), int(ANewID));
    }

    int Mode() const { return FMode; }
    void SetMode(int AMode);
    // The layout designer: the dock panel of the embedded card the user works on now.
    void SetActiveDockPanel(ui::TOrmelDockPanel* ADockPanel) override;

    // Components.
    QWidget *BtnPanel = nullptr, *UpPanel = nullptr, *LPanelMain = nullptr, *LPanel = nullptr, *GroupBox1 = nullptr,
            *DesignBottomPanel = nullptr;
    QToolBar* DesignToolBar = nullptr;
    QActionGroup* DesignCardActions = nullptr;
    QAction *dsgnactSaveMaket = nullptr, *dsgnactResetMaket = nullptr, *dsgnactAddDocks = nullptr, *dsgnactDelDock = nullptr,
            *dsgnSetupDock = nullptr;
    QPushButton *EditBtn = nullptr, *AddBtn = nullptr, *AddAsBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr,
                *CancelBtn = nullptr, *ExitBtn = nullptr, *PrintBtn = nullptr, *HelpBtn = nullptr;
    QPushButton *AddTreeBtn = nullptr, *AddAsTreeBtn = nullptr, *AddChildBtn = nullptr, *AddAsChildBtn = nullptr,
                *DelTreeBtn = nullptr;
    QPushButton *cxButton1 = nullptr, *SaveLayoutBtn = nullptr;
    ui::TOrmelDBTreeList* TreeDBGrid = nullptr;
    QMenu* AddTreeMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction *MenuItemHelp = nullptr, *MenuItemAdvice = nullptr;
    // the treasury commands: never shown, no effect
    QPushButton* OperationBtn = nullptr;
    QMenu* OperationPopupMenu = nullptr;
    QAction *InKaznaItem = nullptr, *OutKaznaItem = nullptr, *ShowKaznaItem = nullptr;
    db::TDataSource* TreeDS = nullptr;
    QLabel* NoCardLabel = nullptr; // in place of a card the program does not have

    // State.
    int SysQueryID = 0;
    services::TReestrMenuItem ReestrMenuItem;
    int NewID = 0, NewMainID = 0, NewParentID = 0;
    int DATUMAddObjID = 0;
    db::TDataSet* CDS = nullptr;
    db::TDataSet* OutCDS = nullptr;
    db::TDataSet* TreeCDS = nullptr;
    std::unique_ptr<TOrmelClientDataSet> ACDS, LCDS, UCDS;
    db::TDataSet *BuildCDS = nullptr, *AppartCDS = nullptr;
    TLandCardFrm* LCardFrm = nullptr;
    forms::TCardForm* UrCardFrm = nullptr; // the subject card, made by its class name
    TAppartCardFrm* ApCardFrm = nullptr;
    forms::TCardForm* EmbeddedForm = nullptr;
    QPushButton* TekAddTreeBtn = nullptr;
    bool CanEditCard = true;
    bool IsChanged = false;
    bool FIsEvent = false; // moves of the tree go through BeforeTreeScroll
    QPointer<ui::TOrmelDockPanel> InnerCurrentDock;

    // Commands.
    void EditBtnClick();
    void AddBtnClick();
    void AddAsBtnClick();
    void DelBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void ExitBtnClick();
    void PrintBtnClick();
    void AddTreeBtnClick();
    void AddAsTreeBtnClick();
    void AddChildBtnClick();
    void AddAsChildBtnClick();
    void SaveLayoutBtnClick();
    void dsgnactSaveMaketExecute();
    void dsgnactResetMaketExecute();
    void dsgnactAddDocksExecute();
    void dsgnactDelDockExecute();
    void dsgnSetupDockExecute();
    void MenuItemHelpClick();
    void MenuItemAdviceClick();

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    // Closing: the embedded card may refuse; the outer list's row follows the saved node.
    void FormClose(QCloseEvent* AEvent);
    void showEvent(QShowEvent* AEvent) override;

private:
    bool TreeMayAdd();
    void SyncOuterRow();
    void UpdateButtons();
    void UpdateDesignActions();
    // The embedded card's page and default dock layouts saved (query kinds 2 to 4); true for others.
    bool SaveEmbeddedLayouts();
    void AddTreeMenuPopup(QPushButton* AButton, const QPoint& APos);
    std::unique_ptr<db::TDataSource> FTreeDS;
    int FMode = 1;
    bool FClosing = false;
};

} // namespace ormel::client::objects
