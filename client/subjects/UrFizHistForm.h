#pragma once
// The predecessor of a subject: the subject it was reorganised from, chosen from the subjects by its
// code or written as a name of its own. It edits the card's record (Hist_ID, Hist_Name) in place; the
// card puts the old values back when the dialog is not left with OK.
#include "client/forms/DialogDecl.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBMemo;
} // namespace ormel::ui

namespace ormel::client::subjects {

class TUrFizHistFrm : public forms::TDialogForm {
public:
    explicit TUrFizHistFrm(QWidget* AParent = nullptr);
    ~TUrFizHistFrm() override;
    static const forms::TDialogDecl& Declaration();

    void Init(db::TDataSet* ACDS, int AReestr, int AMode);

    QCheckBox* ChoiceCB = nullptr; // "Выбрать из списка"
    ui::TOrmelDataEditor* KodDBEdit = nullptr;
    QPushButton* ListBtn = nullptr;
    QLabel* ShortNameLabel = nullptr;
    QLineEdit* ShortNameEdit = nullptr;
    ui::TOrmelDBMemo* NameDBMemo = nullptr;

    void ChoiceCBClick();
    void ListBtnClick();
    // A code typed into the code editor: the subject's names, or a refusal for a code no subject has.
    void KodDBEditValidate(db::TField& AField);

protected:
    bool OkBtnClick() override;

private:
    bool Editable() const { return FMode != 1 && FMode != 7; }
    void RefreshStyles();
    db::TDataSet* FCDS = nullptr;
    int FMode = 1, FReestr = 0;
    int FRememberedID = 0;
    db::TField* FHookedField = nullptr;
    std::function<void(db::TField&)> FOldValidate;
};

} // namespace ormel::client::subjects
