#pragma once
// The card of the registers that have no card of their own: one record of Cards (code, state, register)
// and whatever containers an administrator placed on it for the register, with the usual life cycle (view,
// edit, add, add as a copy, delete, print) and the layout design of mode 7. Switching the mode calls Init
// again on the same window; the record's dataset is made once. After a save or a deletion the outer list's
// row follows the card.
#include "client/forms/CardForm.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/rights/ReestrMenu.h"

#include <QPointer>
#include <memory>

class QAction;
class QActionGroup;
class QPushButton;
class QToolBar;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDockPanel;
class TOrmelDockSite;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::refbooks {

class TUCardFrm : public forms::TCardForm, public forms::IOrmelCardManager {
public:
    explicit TUCardFrm(QWidget* AParent = nullptr);
    ~TUCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // Opens (or switches) the card: the record ACardID in the mode, for the register and its tree node
    // (0: the register's own item); AOutDataSet is the list that shows the register. False when there is no
    // record to show (not when adding or designing): the card is closed then.
    bool Init(int ACardID, int AMode, int AReestr, int AReestrMenuItem, db::TDataSet* AOutDataSet);
    // The entry of the card openers: an object's key, its register and node, the mode.
    bool ObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row);

    void SetActiveDockPanel(ui::TOrmelDockPanel* ADockPanel) override;
    // Every page but the first goes, then the base's layouts.
    void ClearCardLayouts() override;

    // The record of the key through the register's filter, else the current version of the same object.
    void OpenCardRecord(int AKey);
    // A new row (modes 3 and 4); false when the generator gives no key.
    bool NewCardRecord();
    void UpdateCardButtons(bool AReInit);
    // The outer list's row after a save (re-read by the list's own text) or a deletion.
    void RefreshListRow(bool ADeleted);
    bool Save();

    void EditBtnClick() override;
    void AddBtnClick() override;
    void AddAsBtnClick() override;
    void CancelBtnClick() override;
    void SaveBtnClick() override;
    void DelBtnClick() override;
    void ExitBtnClick() override;
    void PrintBtnClick() override;
    void HelpBtnClick() override;
    // A state the user may not give the record is refused with the rights check's message.
    bool StateDBLEditPropertiesValidate(int AState, QString& AError);
    void StateDBLEditExit();
    void ReestrDBLEditExit();
    void SaveLayoutBtnClick();
    void dsgnactSaveMaketExecute();
    void dsgnactResetMaketExecute();
    void dsgnactAddDocksExecute();
    void dsgnSetupDockExecute();
    void dsgnactDelDockExecute();

    QWidget* Panel1 = nullptr;
    ui::TOrmelDataEditor* KodDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ReestrDBLEdit = nullptr;
    ui::TOrmelDockSite* MainTabDockSite = nullptr;
    QToolBar* DesignToolBar = nullptr;
    QActionGroup* DesignCardActions = nullptr;
    QAction *dsgnactSaveMaket = nullptr, *dsgnactResetMaket = nullptr, *dsgnactAddDocks = nullptr, *dsgnSetupDock = nullptr,
            *dsgnactDelDock = nullptr;
    QWidget* DesignBottomPanel = nullptr;
    QPushButton *SaveLayoutBtn = nullptr, *CancelLayoutBtn = nullptr;

    QPointer<ui::TOrmelDockPanel> InnerCurrentDock;
    services::TAdrRec OsnAdr;
    db::TDataSet* OutDataSet = nullptr;
    services::TReestrMenuItem ReestrMenuItem;

protected:
    void AfterReInitCanCard(bool AFullReInit) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void UpdateDesignActions();
    int ShownID() const;
    std::unique_ptr<TOrmelClientDataSet> FCDS;
    // FirstInit: true until the first Init has finished
    bool FirstInit = true, FStateChanged = false, FLayoutClosing = false, FPluginsInited = false;
    bool FOwning = false;
    int FDeletedID = 0; // the row the deletion takes from the list
};

} // namespace ormel::client::refbooks
