#pragma once
// The register-tree configurations: one configuration's tree of menu nodes (folders, groups,
// registers), the register types linked to each node, and the catalogue of register types dragged onto
// the tree. A node's register list shows its own links, or without own links those of its descendants
// down to the first that have their own (each link's membership list, MenuIDList). Changes stay in the
// data module's datasets until "Сохранить"; the server takes them only from an administrator.
#include "ui/OrmelForm.h"

#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TLookupCombo;
class TOrmelDBCheckBox;
class TOrmelDBMemo;
class TOrmelDBTextEdit;
class TOrmelDBTreeList;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TConfigReestrMenuFrm : public ui::TOrmelForm {
public:
    explicit TConfigReestrMenuFrm(QWidget* AParent = nullptr);
    ~TConfigReestrMenuFrm() override;
    bool Init();

    int MenuGroupID = 0;
    bool DisableSpMenuReestrCDSFilter = false;
    db::TClientDataSet *SpMenuCDS = nullptr, *SpMenuReestrCDS = nullptr, *cfgSpTypeCDS = nullptr;
    std::unique_ptr<db::TMemDataSet> SpMenuReestrCDSCopy;

    ui::TLookupCombo* MenuGroupEdit = nullptr;
    ui::TOrmelDBTreeList* ReestrMenuTL = nullptr;
    ui::TOrmelGrid *SpMenuReestrGrid = nullptr, *SpTypeGrid = nullptr;
    ui::TOrmelGridDBTableView *SpMenuReestrView = nullptr, *SpTypeView = nullptr;
    ui::TOrmelDBTextEdit *MenuNameEdit = nullptr, *MenuNameHintEdit = nullptr, *DescriptionEdit = nullptr,
                         *CaptionSpisFrmEdit = nullptr, *FilterDescriptionEdit = nullptr, *FilterStrEdit = nullptr,
                         *MenuIDEdit = nullptr, *WorkNameEdit = nullptr;
    ui::TOrmelDBMemo* FilterSQLEdit = nullptr;
    ui::TOrmelDBCheckBox *MenuIsGroupEdit = nullptr, *IsFolderEdit = nullptr, *ImmediateOpenEdit = nullptr,
                         *InitMassOperEdit = nullptr;
    QCheckBox *IsDelMenuItemEdit = nullptr, *ShowWorkNameEdit = nullptr;
    QPushButton *cxButton1 = nullptr, *cxButton2 = nullptr, *cxButton3 = nullptr, *cxButton4 = nullptr, *cxButton5 = nullptr,
                *cxButton6 = nullptr, *cxButton7 = nullptr, *DelReestrBtn = nullptr, *ManageMaketBtn = nullptr,
                *AddMenuBtn = nullptr, *DelMenuBtn = nullptr, *EtalonSQLBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;

    // False when the user keeps the changes of the configuration loaded now.
    bool LoadMenuGroup(int AGroupID);
    // A new node: a child of ANode (AAsChild), else its sibling, or top-level without a node; with a
    // register type named after it and linked to it. 0 when nothing was added.
    int AppendMenuItem(int ANode, bool AAsChild, int ATypeID = 0);
    void AddMenuReestr(int ATypeID);
    void DeleteMenuReestr();
    void MoveMenuItem(int ADirection);
    void MoveMenuReestr(int ADirection);
    void DeleteMenuItem();
    // The register types dropped onto the tree: the first under ANode, the others beside it; all
    // top-level without a node.
    void DropTypesOnTree(const std::vector<int>& ATypes, int ANode);
    // The node ANode moved under ATarget (top-level for 0); refused onto itself or its own branch.
    bool MoveNodeUnder(int ANode, int ATarget);

    void CopyMenuReestr();
    void CalcAllMenuIDLists();
    void CalcMenuIDList();
    QString GetMenuIDList(int ANode) const;
    void FilterMenuReestr();
    void MarkUsedReestrs();
    int GetSelectedMenuID() const;
    int GetMenuQueryNameID() const;
    bool HasMenuChanges() const;
    bool ConfirmDropChanges();
    void CancelMenuChanges();
    bool IsUsed(int ATypeID) const;
    bool IsSelectedMenuUsed(int ATypeID) const;

    void EtalonSQLBtnClick();
    void ManageMaketBtnClick();
    bool SaveBtnClick();
    void CancelBtnClick();

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void SelectionChanged();
    void ShowIsDel();
    std::vector<int> Children(int AParent) const; // in their order
    int ParentOf(int ANode) const;
    std::unique_ptr<db::TDataSource> FMenuDS;
    std::vector<int> FUsed, FSelectedUsed;
    bool FLoading = false, FInSelection = false;
};

} // namespace ormel::client::refbooks
