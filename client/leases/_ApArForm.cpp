#include "client/leases/_ApArForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "db/DataSet.h"

#include <algorithm>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_ApArFrm);

namespace {

bool HoldsReestr(const services::TReestrMenuItem& AItem, int AReestr)
{
    return std::find(AItem.ReestrIDList.begin(), AItem.ReestrIDList.end(), AReestr) != AItem.ReestrIDList.end();
}

} // namespace

T_ApArFrm::T_ApArFrm(QWidget* AParent)
    : TArSpisFrm(AParent)
{
    setObjectName(QStringLiteral("_ApArFrm"));
    ContractPanel = AddContractPanel(*this, false);
    // a property contract's print forms are the property lease's, whatever register the row is of
    Print.Make(*this, 115);
}

void T_ApArFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    TArSpisFrm::Init(ACard, AAlias);
    ContractPanel->SetDataSet(CDS, HoldsReestr(ReestrMenuItem, 127));
}

bool T_ApArFrm::MayOpen(int AMode)
{
    ui::TOrmelCustomCardForm* card = Card();
    // an object card with buildings never lets a pledged object into a new contract
    const bool buildings = card && dynamic_cast<forms::TCardForm*>(card)
        && dynamic_cast<forms::TCardForm*>(card)->DetailDataSet(QStringLiteral("Build"));
    return ObjectMayTakeContract(*this, card, AMode, {131, 132, 159, 161, 162, 182, 188}, buildings, QStringLiteral("\r"),
        QStringLiteral("Объект передан в залог!\r\rПродолжить?"), QStringLiteral("Нет"), true);
}

} // namespace ormel::client::leases
