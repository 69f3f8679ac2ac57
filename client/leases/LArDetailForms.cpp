#include "client/leases/LArDetailForms.h"

#include "client/forms/DetailForms.h"

#include <QPushButton>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LArSubjFrm);
ORMEL_REGISTER_DETAIL_FORM(T_LArSumFrm);

T_LArSubjFrm::T_LArSubjFrm(QWidget* AParent)
    : T_ArSubjFrm(AParent)
{
    setObjectName(QStringLiteral("_LArSubjFrm"));
    // a land plot has no parts of premises to sub-let
    SubArObjBtn->setVisible(false);
}

T_LArSumFrm::T_LArSumFrm(QWidget* AParent)
    : T_ArSumFrm(AParent)
{
    setObjectName(QStringLiteral("_LArSumFrm"));
}

} // namespace ormel::client::leases
