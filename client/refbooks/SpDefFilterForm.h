#pragma once
// The preset filters of the registers: SQL conditions kept for a node of the user's register tree or
// for a query kind ("Виды объектов"), each the default of the users chosen for it. The server takes
// them only from an administrator; "Тест" runs a preset as a register list does, as the reading role.
#include "client/refbooks/SpDataModule.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDBMemo;
class TOrmelDBTextEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSpDefFilterFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpDefFilterFrm(QWidget* AParent = nullptr);
    ~TSpDefFilterFrm() override;
    bool Init();

    db::TClientDataSet *CDS = nullptr, *UsersCDS = nullptr;
    db::TDataSet* QueryNameCDS = nullptr;
    std::unique_ptr<db::TMemDataSet> SpUsersCDS;
    std::unique_ptr<db::TDataSource> UsersDS;

    QTabWidget* PageControl = nullptr;
    QWidget *ReestrMenuTab = nullptr, *QueryNameTab = nullptr;
    QTreeWidget* TreeView = nullptr;
    ui::TOrmelGrid *QueryNameGrid = nullptr, *cxGrid = nullptr, *UsersGrid = nullptr;
    ui::TOrmelGridDBTableView *QueryNameTableView = nullptr, *cxGridDBTableView = nullptr, *UsersGridView = nullptr;
    QLabel* ReestrNameLabel = nullptr;
    ui::TOrmelDBTextEdit* NameEdit = nullptr;
    ui::TOrmelDBMemo* FilterSQLEdit = nullptr;
    QPushButton *EtalonSQLBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *TestBtn = nullptr, *AddUserBtn = nullptr,
                *DelUserBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;

    // The user's register tree (folders, groups and registers; the cards' registers left out).
    void BuildTree();
    // The presets of the chosen node or kind, and the buttons for them.
    void SelectionChanged();
    void UpdateControls();
    void CanEdit();
    // The tree node chosen now (null: none).
    const services::TReestrMenuItem* SelectedNode() const;
    bool SelectNode(int ANodeID);
    int SelectedKind() const;
    bool SelectKind(int AKindID);

    void AddBtnClick();
    bool DelBtnClick();
    void TestBtnClick();
    void EtalonSQLBtnClick();
    // The users not yet given the preset, to tick; "Выбрать" gives it to the ticked ones.
    void AddUserBtnClick();
    // The ticked users (IDs) get the preset; false when none was ticked or a key failed.
    bool AddUsers(const std::vector<int>& AUserIDs);
    bool DelUserBtnClick();
    bool SaveExitBtnClick();

    // ISpWindow: the module's scroll of the presets asks the open window.
    bool SpVisible() const override { return isVisible(); }
    void SpRun(const QString& AMember) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void FillUsersToChoose();
    void CancelChanges();
    std::vector<std::unique_ptr<services::TReestrMenuItem>> FItems;
    std::map<int, QString> FKindNames;
    std::unique_ptr<db::TDataSource> FDS;
    bool FBuilding = false, FSaved = false;
};

} // namespace ormel::client::refbooks
