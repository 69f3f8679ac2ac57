/*
 * Binds the planned-sums form to the detail form registry and lets one program constant, compared
 * with exactly "Y", decide whether copying a contract copies its sums.
 */
#include "client/leases/LArSumForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/Constants.h"

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LArSumFrm);

T_LArSumFrm::T_LArSumFrm(QWidget* AParent)
    : T_ArSumFrm(AParent)
{
    setObjectName(QStringLiteral("_LArSumFrm"));
}

bool T_LArSumFrm::CopiedWithContract() const
{
    return services::ReadConstValue(QStringLiteral("AddAsPlanAPInLArenda"), QStringLiteral("Y"), true) == QLatin1String("Y");
}

} // namespace ormel::client::leases
