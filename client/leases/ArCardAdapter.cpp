/*
 * Lets the service layer read and operate a lease card through ILeaseCard, forwarding its calls to
 * the form held by reference as FLease. Rows and windows of a detail exist once its page is made,
 * so Detail, CreateUNachPlatTab and ChangeSubj make the page first. SetChecks and
 * AddDefaultObjectShare work on the pages already there and otherwise do nothing.
 */
#include "client/leases/ArCardAdapter.h"
#include "client/datamodule/OwningWindows.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/LArCardForm.h"

namespace ormel::client::leases {

TArCardAdapter::TArCardAdapter(TArCardFrm& ACard)
    : TCardFormAdapter(ACard, services::TCardClass::ArCard)
    , FLease(ACard)
{
}

services::TCardClass TArCardAdapter::CardClass() const
{
    // The base was given ArCard whichever card this is; the form's real type decides here.
    return dynamic_cast<const TLArCardFrm*>(&FLease) ? services::TCardClass::LArCard : services::TCardClass::ArCard;
}

bool TArCardAdapter::Save()
{
    return FLease.Save(true, true);
}

db::TDataSet* TArCardAdapter::Detail(const QString& AName)
{
    if (AName.compare(QLatin1String("ArSubj"), Qt::CaseInsensitive) == 0)
        FLease.CreateArSubjTab(false);
    else if (AName.compare(QLatin1String("Docs"), Qt::CaseInsensitive) == 0)
        FLease.CreateDocTab(false);
    else if (AName.compare(QLatin1String("ArObj"), Qt::CaseInsensitive) == 0)
        FLease.CreateArObjTab(false);
    // Names other than the three above get no page made and are looked up as they are.
    return FLease.DetailDataSet(AName);
}

void TArCardAdapter::AddDefaultObjectShare(db::TDataSet& AObjects)
{
    // the page whose rows these are: what it gives and what it takes are two pages of exchanges
    for (T_ArObjFrm* page : {FLease.ArObjFrm.data(), FLease.ArObjFromFrm.data()})
        if (page && page->CDS_ == &AObjects) {
            page->AddDefDolja();
            return;
        }
}

bool TArCardAdapter::ReInitializing() const
{
    return FLease.InReInit;
}

db::TDataSet* TArCardAdapter::CreateUNachPlatTab()
{
    FLease.CreateUNachPlatTab(false);
    return FLease.DetailDataSet(QStringLiteral("UNachPlat"));
}

bool TArCardAdapter::ChangeSubj(int AOldSubj, int ANewSubj, int AKind, const QString& ANewName)
{
    FLease.CreateUNachPlatTab(false);
    auto* accruals = dynamic_cast<datasets::IAccrualsWindow*>(FLease.UNachPlatFrm.data());
    // False also when the page does not offer the accruals interface. Any kind but 0 is passed on
    // as true.
    return accruals && accruals->ChangeSubj(AOldSubj, ANewSubj, ANewName, AKind != 0);
}

void TArCardAdapter::SetChecks()
{
    if (auto* checks = dynamic_cast<datasets::IChecksWindow*>(FLease.ChecksFrm.data()))
        checks->SetChecks();
}

void TArCardAdapter::CheckCardLock()
{
    FLease.CheckCardLock();
}

void TArCardAdapter::SetAssignmentRightsWizard(bool AOn)
{
    FLease.IsAssignmentRightsWizard = AOn;
}

bool TArCardAdapter::NeedRecalcCardBeforeCreditPayParamsFrm() const
{
    return FLease.NeedRecalcCardBeforeCreditPayParamsFrm;
}

} // namespace ormel::client::leases
