#pragma once
// The detail forms of the land-lease card's pages that differ from the lease card's: the parties of a
// land contract (T_LArSubjFrm) and its planned sums by period (T_LArSumFrm), kept in the land tables,
// otherwise the lease card's forms.
#include "client/leases/ArDetailForms.h"

namespace ormel::client::leases {

class T_LArSubjFrm : public T_ArSubjFrm {
public:
    explicit T_LArSubjFrm(QWidget* AParent = nullptr);

protected:
    const char* DataSetName() const override { return "LArSubjCDS_"; }
};

class T_LArSumFrm : public T_ArSumFrm {
public:
    explicit T_LArSumFrm(QWidget* AParent = nullptr);

protected:
    const char* DataSetName() const override { return "LArSumCDS_"; }
};

} // namespace ormel::client::leases
