#pragma once
// The planned-rent calculator of a contract: the total planned payment of a period, the one-time accruals
// and the payments of that period, for reference only; it writes nothing into the contract.
#include "client/forms/DialogDecl.h"

#include "core/Currency.h"

#include <memory>

class QCheckBox;

namespace ormel::db {
class TDataSet;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::leases {

class TCalcAPFrm : public forms::TDialogForm {
public:
    explicit TCalcAPFrm(QWidget* AParent = nullptr);
    ~TCalcAPFrm() override;
    static const forms::TDialogDecl& Declaration();
    // The contract's row and its payment register; the period proposed is the contract's own.
    void Init(db::TDataSet* ACDS, int AUNPReestr);
    // "Расчет": false, with the warning shown, for a period that is not whole or runs backwards.
    bool Calc();

    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr, *SumEdit = nullptr, *TextSumEdit = nullptr,
                         *WarnStrEdit = nullptr, *NachSumEdit = nullptr, *PlatSumEdit = nullptr, *ItogoEdit = nullptr;
    QCheckBox* OnlySignedCB = nullptr;
    db::TDataSet* CDS = nullptr;
    int UNPReestr = 0;
    db::TDataSet& Values() const; // the window's own record: the period and the results

protected:
    bool OkBtnClick() override; // calculates and stays open

private:
    void ClearResults();
    std::unique_ptr<db::TMemDataSet> FValues;
};

} // namespace ormel::client::leases
