/*
 * Puts a list of contracts or tax records into a plot's card. Init runs the base set-up first and
 * then gives the panel the list's dataset, with a flag for the "LNalog" alias; MayOpen settles
 * pending edits before asking about the plot.
 */
#include "client/leases/_LandArForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "db/DataSet.h"

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LandArFrm);

T_LandArFrm::T_LandArFrm(QWidget* AParent)
    : TLArSpisFrm(AParent)
{
    setObjectName(QStringLiteral("_LandArFrm"));
    ContractPanel = AddContractPanel(*this, true);
    Print.Make(*this, 0);
}

void T_LandArFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    TLArSpisFrm::Init(ACard, AAlias);
    ContractPanel->SetDataSet(CDS, false, AAlias == QLatin1String("LNalog"));
}

bool T_LandArFrm::MayOpen(int AMode)
{
    // A null dataset, or one not being edited, has nothing to post.
    if (CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert))
        CDS->Post(); // the list's pending edits first
    return ObjectMayTakeContract(*this, Card(), AMode, {169, 178, 179, 184, 189}, false, QStringLiteral("\r\n"),
        QStringLiteral("Объект передан в залог!\r\n\r\nПродолжить?"), QStringLiteral("Отмена"), false);
}

} // namespace ormel::client::leases
