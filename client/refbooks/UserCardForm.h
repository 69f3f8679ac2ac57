#pragma once
// The card of one user account over a row of the users' dataset. The password never comes from the
// server: the editors start empty, a typed one goes to the server in the row and is stored there as
// its salted digest; one's own password is changed only after the server confirmed the current one.
#include "ui/OrmelForm.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TLookupCombo;
}

namespace ormel::client::refbooks {

class TUserCardFrm : public ui::TOrmelForm {
public:
    explicit TUserCardFrm(QWidget* AParent = nullptr);
    ~TUserCardFrm() override;

    // The card the main window and other windows open by a user's key (mode 1 edits, 2 shows); it works
    // on a copy of the users' list and saves the row itself.
    bool Init(int Mode, int UserID);
    // Binds the card to the current row of ADataSet; mode 2 (or another user's card without the
    // administration right) is read-only.
    void InitUserCard(int AMode, db::TDataSet* ADataSet);
    // The checks of "Сохранить"; true when the row was posted.
    bool OkBtnClick();

    db::TDataSet* CDS = nullptr;
    int Mode = 1;
    int OldAutoRunqlMainID = 0;

    QLineEdit *NameDBEdit1 = nullptr, *FullNameDBEdit1 = nullptr, *DolgDBEdit1 = nullptr, *TelDBEdit1 = nullptr,
              *EMailDBEdit = nullptr, *AutoRunqlMainIDEdit = nullptr, *CurPassEdit = nullptr, *PassEdit = nullptr,
              *RePassEdit = nullptr;
    QPlainTextEdit *PreambleTextDBEdit = nullptr, *PrimEdit = nullptr;
    ui::TLookupCombo *UserBaseDBLEdit = nullptr, *UserOtdelDBLedit = nullptr, *GroupMenuDBLEdit = nullptr;
    QRadioButton *HidePassRB = nullptr, *ShowPassRB = nullptr;
    QLabel* CurPassLabel = nullptr;
    QWidget* PasswordPanel = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr, *CloseBtn = nullptr, *OtdelBtn = nullptr;
    QAction* actOtdel = nullptr;
    // The department from its book, chosen; a memo ("В лице", "Примечание") in a window of its own.
    void actOtdelExecute();
    void PreambleTextDBEditDblClick(QPlainTextEdit& AMemo);

    bool ReadOnly() const { return FReadOnly; }
    bool OnlyPassword() const { return FOnlyPassword; }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void ShowPasswords(bool AShow);
    bool FReadOnly = false, FOnlyPassword = false;
    std::unique_ptr<db::TClientDataSet> FOwnCopy; // the list the card opened by a key works on
};

// Opens the card: mode 0 adds a user to ADataSet, 1 edits, 2 shows; with AUserID the row is looked up
// first and, when the card was confirmed, saved at once. True when the card was confirmed.
bool ShowUserCard(int AMode, db::TDataSet* ADataSet, int AUserID);

} // namespace ormel::client::refbooks
