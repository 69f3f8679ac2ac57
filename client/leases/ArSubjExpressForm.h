#pragma once
// The contract's main subject in short on the card's general page: its code, name, taxpayer number and the
// small-business mark, with the buttons that set, change or remove it and its basis document and show its
// contacts. Every change goes through the card's subjects form, so its checks hold.
#include "ui/OrmelForm.h"

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::leases {

class TArCardFrm;
class T_ArSubjFrm;

class TArSubjExpressFrm : public ui::TOrmelForm {
public:
    explicit TArSubjExpressFrm(QWidget* AParent = nullptr);
    ~TArSubjExpressFrm() override;
    // ASubjForm: the card's subjects form, null while its page is not made (it is made on the first change).
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, T_ArSubjFrm* ASubjForm, TArCardFrm* ACardForm, int AMode,
        db::TDataSet* ADocsCDS);
    void RefreshControls();

    // "Субъект": the main subject's card, or without one the choice of it.
    void SubjBtnClick();
    // "Изменить субъекта": a contract without a main subject gets a row for it, which goes again when
    // nothing was chosen.
    void ChangeSubjClick();
    void DelSubjClick();
    void ChangeDocClick();
    void DelDocClick();
    void TelBtnClick();

    db::TDataSet *CDS = nullptr, *CDS_ = nullptr, *DocsCDS = nullptr;
    T_ArSubjFrm* SubjForm = nullptr;
    TArCardFrm* CardForm = nullptr;
    int Mode = 0;
    QToolButton* SubjBtn = nullptr;
    QMenu* SubjMenu = nullptr;
    QAction *ChangeSubjItem = nullptr, *DelSubjItem = nullptr, *ChangeDocItem = nullptr, *DelDocItem = nullptr;
    QPushButton* TelBtn = nullptr;
    ui::TOrmelDataEditor *ArIDDBEdit = nullptr, *ArNameDBEdit = nullptr, *INNDBEdit = nullptr, *SMBusinessDBEdit = nullptr;

private:
    T_ArSubjFrm* Form(); // the card's subjects form, made when it is not
    bool LocateMain(T_ArSubjFrm& AForm); // the row of the contract's ArSubj_ID made current
    bool HasMain() const;
    bool Editable() const;
    db::TDataSource* FDS = nullptr;
};

} // namespace ormel::client::leases
