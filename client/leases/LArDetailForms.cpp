#include "client/leases/LArDetailForms.h"

#include "client/forms/DetailForms.h"

#include <QPushButton>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LArSubjFrm);

T_LArSubjFrm::T_LArSubjFrm(QWidget* AParent)
    : T_ArSubjFrm(AParent)
{
    setObjectName(QStringLiteral("_LArSubjFrm"));
    // a land plot has no parts of premises to sub-let
    SubArObjBtn->setVisible(false);
}

} // namespace ormel::client::leases
