#pragma once
// The move of a premises card's object to another register: the record in the old register is closed and
// archived on the date of the change, and a copy of it starts in the new register on the same date with the
// old state. The master works through the card: it edits the card's rows, lets the card save the archived
// record, re-opens the card on a copy and saves that.
#include "client/forms/DialogDecl.h"

#include <memory>

class QLineEdit;

namespace ormel::db {
class TMemDataSet;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::objects {

class TAppartCardFrm;

class TChangeReestrMasterFrm : public forms::TDialogForm {
public:
    explicit TChangeReestrMasterFrm(QWidget* AParent = nullptr);
    ~TChangeReestrMasterFrm() override;
    static const forms::TDialogDecl& Declaration();
    // The window contract: the card's register, mode and record; the card is the open premises card of that record.
    bool Init(int AReestr, int AMode, db::TDataSet* ACDS);
    bool InitCard(TAppartCardFrm* ASenderFrm);

    ui::TOrmelDBLookupComboBox *ReestrDBLEdit = nullptr, *PodReestrDBLEditTree = nullptr;
    ui::TOrmelDataEditor* DatEdit = nullptr;
    ui::TOrmelDBLookupComboBox *ArhReasonEdit = nullptr, *CreateReasonEdit = nullptr;
    QPushButton *ArhReasonBtn = nullptr, *CreateReasonBtn = nullptr;
    QLineEdit* DocOsnEdit = nullptr;
    QPushButton* DocBtn = nullptr;

    db::TDataSet* Input() const;
    // The register proposed for an object of the register: 2 for 1, 21 and 61, 1 for 2, none otherwise.
    static int ProposedReestr(int AReestr);
    bool ChooseBasisDocument();
    bool actDocExecute();
    // The sub-register list narrowed to the register chosen on entering it.
    void PodReestrDBLEditTreeEnter();
    // A reason chosen fills an empty reason of the other kind; the lists are narrowed while their editors have the focus.
    void ArhReasonEditPropertiesValidate();
    void CreateReasonPropertiesValidate();
    void ArhReasonEditEnter();
    void CreateReasonEditEnter();
    void ReasonEditExit(ui::TOrmelDBLookupComboBox* AEditor);
    // The chosen register's sub-registers; a sub-register of another register is cleared.
    void ReestrChanged();
    // An empty reason of the other kind takes the one of the same work name.
    void ReasonChanged(bool AArh);
    // The reasons chosen from their reference books.
    void actArhReasonExecute();
    void actCreateReasonExecute();
    // A sub-register closed to choice is refused with the user told; true when the choice was undone.
    bool CheckChoiceDenied(const Variant& AValue);

protected:
    bool OkBtnClick() override;

private:
    TAppartCardFrm* FSenderFrm = nullptr;
    std::unique_ptr<db::TMemDataSet> FCDS;
    std::unique_ptr<db::TMemDataSet> FSpPodReestrCDS;
    int FSenderReestr = 0;
};

} // namespace ormel::client::objects
