#pragma once
// The rights of one user or group, for the common rights or those of one database, as the whole
// catalogue of rights in a tree: a leaf is one right, an inner node counts the leaves below it. A
// right is granted individually, inherited from a group, or denied individually against a group's
// grant. The window edits a working copy of the user's rights and sends it on "Запомнить"; the server
// writes AdmUserRights and checks the administrator's right itself.
//
// The classic form builds its tree from the catalogue AdmSpUserRights and keeps it in the users'
// journal between openings; the dynamic form (UserRightsDynamicForm.h) generates branches and shares
// everything after the build.
#include "ui/OrmelForm.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QModelIndex;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class QStatusBar;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
} // namespace ormel::db

namespace ormel::client::refbooks {

class TUsersFrm;

class TUserRightsFrm : public ui::TOrmelForm {
public:
    // The tree's columns: five shown, the rest hold the node's keys.
    enum TTreeColumn {
        NalColumn, // 'Y' granted, 'N' not, 'G' some leaves below granted
        NameColumn,
        IndividualColumn, // 'Y' when an individual row exists
        AllChecksColumn,
        SetChecksColumn,
        IDColumn, // the catalogue key; negative for an element or generated node
        ParentIDColumn,
        MainIDColumn,
        FromGroupColumn,
        IsDenyColumn,
        SpIDColumn, // the element's key, 0 for a plain right, -2 for the other elements
        TableNameColumn,
        SpTableNameColumn,
        LookColumn1, // register
        LookColumn2, // mode
        LookColumn3, // state
        LookColumn4, // operation
        LookColumn5, // table
        LookColumn6, // reference book of an element node
        LookColumn7, // the catalogue row's parent
        LookColumn8, // 1 on element nodes
        // the dynamic form's context
        SpTypeIDColumn,
        SpMainOperIDColumn,
        SpStateIDColumn,
        SpOperIDColumn,
        SpElementIDColumn,
        AdmSpRightIDColumn,
        RightIDColumn, // the catalogue right a generated node's rights are stored under (0: none)
        TreeColumnCount
    };
    // The flat table's columns.
    enum TTableColumn {
        RightTableCheck,
        RightTableFullName,
        RightTableIdx,
        RightTable_Reestr,
        RightTable_Regim,
        RightTable_State,
        RightTable_Oper,
        RightTable_Table,
        RightTable_Element,
        RightTable_Name,
        TableColumnCount
    };

    explicit TUserRightsFrm(QWidget* AParent = nullptr);
    ~TUserRightsFrm() override;

    // Builds and fills the window before it is shown; false (with the warning shown) when the build
    // failed and the window is not to be shown.
    bool Init(int User_ID, bool ForViewOnly, bool IsUser, int SpBase_ID, db::TDataSet* UserRightsCDS);

    int User_ID = 0, SpBase_ID = 0;
    db::TClientDataSet* UserRightsCDS = nullptr;
    bool IsUser = true, ForViewOnly = false;
    QString FirstCheckState; // the target state while several table rows are switched at once

    QTreeWidget* Tree = nullptr;
    QTableWidget* GridRights = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPushButton *SaveBtn = nullptr, *ExitBtn = nullptr;
    QAction *N1 = nullptr, *N3 = nullptr, *N4 = nullptr, *N7 = nullptr;
    QMenu* GridMenu = nullptr;
    QMenu* GPM_cxGrid1 = nullptr; // the table's column menu, on its header

    // Switches the node's right (all leaves below an inner node); AAuto: the table switched it itself.
    void ExecRightCheck(QTreeWidgetItem* ANode, bool AAuto);
    void SetRightCheckInGrid(QTreeWidgetItem* ANode, const QString& ACheckState);
    void RefreshPath();
    // "Индивидуально" can be switched only on an inherited right, outside view-only mode.
    void SetIndividualEnabled(QTreeWidgetItem* Node);
    bool IndividualEditable() const { return FIndividualEditable; }
    // The focused inherited right made individual (a grant of the user's own beside the group's) or
    // back to inherited only (the user's own grant withdrawn, the group's kept).
    void IndividualColumnChange();
    bool Modified() const;

    void NalColumnPropertiesChange(); // the focused node switched
    void SaveBtnClick();
    void GridRightsCellClick(int ARow, int AColumn);
    void GridRightsKeyDown(); // Enter: the selected rows take the opposite of the first one's state
    void N1Click(); // the tree collapsed
    void N3Click(); // the tree shown
    void N4Click(); // the table shown
    void N7Click(); // the focused row's full name to the clipboard
    void RestoreGridDefault(); // the table's columns as the window first laid them out
    void ShowAllColumns(); // every column but the leaf's index
    void HideAllColumns();
    // A "+" cell of the table drawn as the common icon; false when the cell is drawn as usual.
    static bool GridRightsCustomDrawCell(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex);

    // A node's value in a column (Null as an invalid value) and its setter, which keeps the shown check
    // marks, texts and colours in step.
    static QVariant Value(const QTreeWidgetItem* ANode, int AColumn);
    static int Int(const QTreeWidgetItem* ANode, int AColumn);
    static QString Text(const QTreeWidgetItem* ANode, int AColumn);
    static void SetValue(QTreeWidgetItem* ANode, int AColumn, const QVariant& AValue);
    QTreeWidgetItem* NodeOfRow(int ARow) const;
    // Whether an element of the book is offered under its right: mass operations only of the right's
    // register, and only the administered elements of a book that marks them (WithAdm).
    static bool IsElementAdministered(
        const db::TDataSet& AElements, const QString& ATableName, const QString& ASpTableName, int ARegister);

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // The tree without states; the dynamic form generates it.
    virtual bool BuildTree();
    // The key the node's rights are stored under, 0 when the node stands for no right.
    virtual int RightKey(const QTreeWidgetItem* ANode) const;
    // The catalogue branch whose rights rows the node's switches touch; 0: rows of every branch.
    virtual int BranchMainID(const QTreeWidgetItem* ANode) const;
    // Element nodes of the right ANode from the reference-book dataset of ASpTableName (or ACDSName),
    // each given AFill to set its keys; the special lists are the classic form's.
    void AddElementNodes(QTreeWidgetItem* ANode, const QString& ATableName, const QString& ASpTableName, const QString& ACDSName,
        int ARegister, bool ASpecialLists, const std::function<void(QTreeWidgetItem*)>& AFill);
    int NextElementID(); // -1, -2, ... in the order of creation
    TUsersFrm* Journal() const;
    int NewIDForSp = 0;
    void Progress(int AValue, int AMax = -1, const QString& AStatus = QString());

private:
    bool BuildBaseRightsTree();
    bool InitUserRights();
    bool InitNodeRights(QTreeWidgetItem* ANode, int& AAll, int& ASet);
    bool LocateRightRow(const QTreeWidgetItem* ANode);
    bool RowMatches(const QTreeWidgetItem* ANode) const;
    bool SetNodeRight(QTreeWidgetItem* ANode, bool AGrant, int& AChange);
    // The switches work on the rows of the node's branch and the window's base.
    void FilterBranch(const QTreeWidgetItem* ANode);
    void UnFilter();
    void AppendRightRow(const QTreeWidgetItem* ANode, const QString& AIsDeny, const QString& AFromGroup);
    bool LocateOwnGrant(const QTreeWidgetItem* ANode); // the leaf's individual grant row
    void BuildRightsTable();
    void PlaceNodeInColumns(const QTreeWidgetItem* ANode);
    void TreeCustomDrawCell(QTreeWidgetItem* ANode); // colours and font of the node's row
    void OpenRights(int AMain_ID, int ASpBase_ID);
    QByteArray SaveTree() const;
    void LoadTree(const QByteArray& AStream);
    static QString Roll(int ASet, int AAll);

    std::vector<QTreeWidgetItem*> FNodes; // depth first: a table row's RightTableIdx indexes it
    QHash<const QTreeWidgetItem*, int> FIndex;
    // the flat table's walk
    QString FSlots[7];
    int FLevel = 0;
    bool FGrouping = false, FBorrowedMode = false;
    bool FIndividualEditable = false;
    QByteArray FTableDefault; // the table header's first layout
};

} // namespace ormel::client::refbooks
