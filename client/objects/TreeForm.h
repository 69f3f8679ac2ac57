#pragma once
// "Список подобъектов объекта учета": one accounting object with all of its sub-objects as a tree (a building
// with its premises, a premises with its parts). From the tree the user opens the card of any node read-only,
// chooses a node for the list that asked for a choice, and adds nodes to the main window's mass-operation list.
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QStatusBar;

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelDBTreeList;
}

namespace ormel::client::services {
class IServiceWindow;
}

namespace ormel::client::objects {

class TTreeFrm : public ui::TOrmelForm {
public:
    explicit TTreeFrm(QWidget* AParent = nullptr);
    ~TTreeFrm() override;

    // The opener's entry: the tree of AMainID's objects on the working copy ATreeCDS, AInitID the node to
    // stand on (0: none).
    bool InitByOpener(bool AForChoose, int AInitID, int AMainID, db::TDataSet* AOutCDS, db::TDataSet* ATreeCDS);
    bool Init(db::TDataSet* ACDS, int AMainID, int AInitID, bool AForChoose);

    ui::TOrmelDBTreeList* DBGrid = nullptr;
    QWidget* BtnPanel = nullptr;
    QPushButton *CardBtn = nullptr, *RefreshBtn = nullptr, *OkBtn = nullptr;
    QStatusBar* StatusBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *AddObjForMassOperN = nullptr, *AddSelectedObjForMassOperN = nullptr, *AddAllObjForMassOperN = nullptr;
    QAction *ActionCard = nullptr, *ActionRefresh = nullptr;
    QObject* RegisteredActions = nullptr; // the actions plug-ins create

    void CardBtnClick();
    void RefreshBtnClick();
    void OkBtnClick();
    // The mass-operation list of the main window, shown first: the current node, the selected nodes, every node.
    void AddObjForMassOper();
    void AddSelectedObjForMassOper();
    void AddAllObjForMassOper();

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void CountStatus();
    // Adds the current row, asking first about the main object when AAskForMain.
    void AddCurrent(bool AAskForMain);
    void AddRows(const std::function<void()>& AWalk);
    db::TDataSet* CDS = nullptr;
    int MainID = 0;
    std::unique_ptr<db::TDataSet> RCDS; // the working dataset of a card being shown
    std::unique_ptr<services::IServiceWindow> AppartCardFrm, LandCardFrm, UrFizCardFrm;
};

} // namespace ormel::client::objects
