#pragma once
// The detail forms of the land-lease card's pages that differ from the lease card's: the parties of a
// land contract (T_LArSubjFrm), kept in the land subjects' dataset, otherwise the lease parties' form.
#include "client/leases/ArDetailForms.h"

namespace ormel::client::leases {

class T_LArSubjFrm : public T_ArSubjFrm {
public:
    explicit T_LArSubjFrm(QWidget* AParent = nullptr);

protected:
    const char* DataSetName() const override { return "LArSubjCDS_"; }
};

} // namespace ormel::client::leases
