#pragma once
// "Квитирование по инициативе АН/ГАН": the manual matching of an exported accrual (its identifier, УИН)
// with a payment the state system reported (УИП), or without one. Writes one matching row.
#include "client/forms/DialogDecl.h"
#include "core/Currency.h"

class QGroupBox;
class QLineEdit;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

class TUINUIPFrm : public forms::TDialogForm {
public:
    explicit TUINUIPFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();

    // ACDS: the export journal on the row to match. False (the dialog is not shown) for a row that is not
    // exported, a row matched in full, or when no payment was chosen.
    bool Init(bool AWithPlat, db::TDataSet* ACDS);
    // The checks of "Выполнить" in their order; empty when the matching may be written.
    QString CheckSumma();
    bool MatchingSum(Currency& ASum) const;

    db::TDataSet* CDS = nullptr;
    bool WithPlat = false;
    int UIN_ID = 0, UIP_ID = 0;
    Currency UINOSumma, UIPOSumma;

    QGroupBox* PlatGroup = nullptr;
    QLineEdit *UIPEdit = nullptr, *UIPSumEdit = nullptr, *UIPOSumEdit = nullptr, *UINEdit = nullptr, *UINSumEdit = nullptr,
              *UINOSumEdit = nullptr, *SummaEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

} // namespace ormel::client::payments
