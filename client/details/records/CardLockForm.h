#pragma once
// The locks of one card (TCardLockFrm, "Блокировки карточки"): each forbids changing the card for a
// period, for a reason, set by one document and lifted by another. The rows are the card's working
// copy and reach the server only with the card.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDocEdit;
} // namespace ormel::ui

namespace ormel::client::details {

class TCardLockFrm : public TTimeSlicedForm {
public:
    explicit TCardLockFrm(QWidget* AParent = nullptr);
    ~TCardLockFrm() override;
    static const TTimeSlicedDecl& Decl();

    // Over the card's record, its lock rows and documents; without the right of the lock operation the
    // window only shows.
    bool Init(int Mode, int Reestr, db::TDataSet* Contract, db::TDataSet* Locks, db::TDataSet* Docs);
    void SpReasonBtnClick();
    // The setting document among the card's documents of the setting direction; the lifting one among all.
    void ChooseLockDoc(bool AOut);
    void SaveExitBtnClick() override;

    ui::TOrmelDBLookupComboBox* SpReasonEdit = nullptr;
    QPushButton* SpReasonBtn = nullptr;
    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr, *PrimEdit = nullptr;
    ui::TOrmelDocEdit* DocOutEdit = nullptr;

protected:
    Variant OwnerKey() const override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("SpReasonEdit"); }

private:
    bool FFormRegistered = false;
};

} // namespace ormel::client::details
