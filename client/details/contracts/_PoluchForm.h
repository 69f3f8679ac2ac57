#pragma once
// The recipients of a contract's payments (T_PoluchFrm, alias "Poluch"): each a subject with a type, a
// share and a period. The state payment system names as payee of an accrual the recipient whose period
// holds the accrual's date. An agreement's card shows and adds the recipients of its contract.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_PoluchFrm : public TTimeSlicedForm {
public:
    explicit T_PoluchFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The subjects' list at the row's recipient: a choice writes it into the row (only viewing in view mode).
    void ChoosePoluchClick();
    void PoluchTypeBtnClick();
    // The refusal of a typed recipient code, empty when it names a subject (its name then in the row).
    QString CheckPoluchCode(const QString& ACode);

    ui::TOrmelDataEditor *PoluchDBLEdit = nullptr, *PoluchNameDBEdit = nullptr, *DoljaDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* PoluchTypeDBLEdit = nullptr;
    QPushButton *PoluchBtn = nullptr, *PoluchTypeBtn = nullptr;

protected:
    void BeforeOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool CopyRow(const db::TDataSet& ASource) const override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override { return QStringLiteral("PoluchDBLEdit"); }
};

} // namespace ormel::client::details
