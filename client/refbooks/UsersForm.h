#pragma once
// The journal of user accounts and groups: the users, the groups, or the memberships of one user or
// group (a mark per row). Changes stay in the working copy until "Запомнить"; the server checks the
// administrator's right and stamps the rows again whatever the client sent.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

#include <QByteArray>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TUsersFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit TUsersFrm(QWidget* AParent = nullptr);
    ~TUsersFrm() override;

    // IsUser: the rows are users (else groups); ForUserGroups: the memberships of ForID (named ForName);
    // UGCDS: the journal that opened this one, whose count column follows the saved marks.
    bool Init(bool IsUser, bool ViewOnly, QString ForName, int ForID, bool ForUserGroups, db::TDataSet* Users,
        db::TDataSet* UGCDS, db::TDataSet* UserGroups);

    db::TClientDataSet *CDS = nullptr, *UserGroupsCDS = nullptr;
    db::TDataSet* UGCDS = nullptr;
    bool IsUser = true, ForUserGroups = false, ForViewOnly = false;
    int ForID = 0;
    QString ForName;

    ui::TOrmelGrid* cxdbGridConteiner = nullptr;
    ui::TOrmelGridDBTableView* cxDBGrid = nullptr;
    QLineEdit *IDEdit = nullptr, *NameEdit = nullptr, *FullNameEdit = nullptr, *DolgEdit = nullptr, *TelEdit = nullptr,
              *UserOtdelEdit = nullptr, *PrimEdit = nullptr;
    QLabel* NameLabel = nullptr;
    QPushButton *ActivateBtn = nullptr, *UnLockBtn = nullptr, *AddBtn = nullptr, *DeleteBtn = nullptr, *RestoreBtn = nullptr,
                *SaveBtn = nullptr, *ExitBtn = nullptr, *UserOtdelBtn = nullptr;
    QMenu* RightsItem = nullptr;
    QAction *N1 = nullptr, *N3 = nullptr, *G1 = nullptr, *NExport = nullptr, *actUserOtdel = nullptr;
    // the rights window reports its build here and keeps its base tree between openings
    QWidget* BuildTreeStatusPanel = nullptr;
    QLabel *BuildTreeStatus1 = nullptr, *BuildTreeStatus2 = nullptr;
    QProgressBar* BuildTreeProgress = nullptr;
    QByteArray CacheBaseRightsTree;
    bool CacheSpBase = false; // the cached tree is that of the common rights

    // Buttons and editors for the current row.
    void CanEdit();
    // The posted mark of the current row becomes (or stops being) a membership row.
    void SetCheck();
    // The marks from the membership rows.
    void RefreshCheck();
    bool Modified() const;
    // Sends the journal's changes (one call with the memberships); false when the server refused.
    bool SaveJournal();

    void AddBtnClick();
    bool DeleteBtnClick();
    void RestoreBtnClick();
    void ActivateBtnClick();
    void UnLockBtnClick();
    void SaveBtnClick();
    void ToggleMark(); // the membership mark of the current row switched and posted
    void G1Click(); // deleted rows shown or hidden
    void N1Click(); // the memberships of the current row
    void N3Click(); // the user card of the current row
    void RightsClick(int ABaseID); // the rights of the current row in that database (0: common)
    void actUserOtdelExecute();
    // The rights submenu: one item per live database, then the common elements.
    void FillRightsMenu();

    // IOwningWindow: the rules of the users' dataset ask the current journal.
    bool Visible() const override;
    bool IsEvent() const override { return true; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;

    // The post and the note read or edited in a window of their own (a double click in the editor).
    void DolgDbEditDblClick();
    void PrimDBEditDblClick();

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    bool AskSaveFirst(); // the commands that reopen ask to save first
    bool RowExists() const;
    bool RowDeleted() const;
    QString Text(const char* AField) const;
    void ShowRow();
    void EditorDone(QLineEdit* AEditor, const char* AField);
    void SetParam(const char* AName, const QString& AValue);
    void UpdateOpenerCount();
    std::unique_ptr<db::TDataSource> FFollow; // the editors follow the current row
    datasets::IOwningWindow* FOld = nullptr;
    bool FShowing = false;
};

} // namespace ormel::client::refbooks
