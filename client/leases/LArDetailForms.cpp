#include "client/leases/LArDetailForms.h"

#include "client/forms/DetailForms.h"

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LArSubjFrm);

T_LArSubjFrm::T_LArSubjFrm(QWidget* AParent)
    : T_ArSubjFrm(AParent)
{
    setObjectName(QStringLiteral("_LArSubjFrm"));
}

} // namespace ormel::client::leases
