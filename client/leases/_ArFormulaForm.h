#pragma once
// The contract's own rent formulas (T_ArFormulaFrm), under the coefficients of a contract card: the card's
// copy of its dataset, saved with the card; the rows' checks are the data module's rules, which find the
// form under its current-form name.
#include "client/leases/ArDetailForms.h"

namespace ormel::client::leases {

class T_ArFormulaFrm : public TArDetailForm {
public:
    explicit T_ArFormulaFrm(QWidget* AParent = nullptr);
    ui::TOrmelDBLookupComboBox* FormulaDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* ChooseBtn = nullptr; // "Выбрать из справочника"
    void ChooseBtnClick();
    void RefreshControls() override;

protected:
    const char* DataSetName() const override { return "ArFormulaCDS"; }
    void ApplyColumns() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
    bool OwnRow() const override; // the formulas are the contract's, whichever document entered them
};

} // namespace ormel::client::leases
