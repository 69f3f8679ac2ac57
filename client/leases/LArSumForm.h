#pragma once
// The planned sums by period of a land contract (T_LArSumFrm): the lease card's form over the land table.
#include "client/leases/ArDetailForms.h"

namespace ormel::client::leases {

class T_LArSumFrm : public T_ArSumFrm {
public:
    explicit T_LArSumFrm(QWidget* AParent = nullptr);

protected:
    const char* DataSetName() const override { return "LArSumCDS_"; }
    // A copied land contract takes the planned sums of the one it copies unless the program says otherwise.
    bool CopiedWithContract() const override;
};

} // namespace ormel::client::leases
