#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/LArCardForm.h"

namespace ormel::client::leases {

TArCardAdapter::TArCardAdapter(TArCardFrm& ACard)
    : FCard(ACard)
{
}

services::TCardClass TArCardAdapter::CardClass() const
{
    return dynamic_cast<const TLArCardFrm*>(&FCard) ? services::TCardClass::LArCard : services::TCardClass::ArCard;
}

db::TClientDataSet* TArCardAdapter::CDS()
{
    return dynamic_cast<db::TClientDataSet*>(FCard.CDS);
}

int TArCardAdapter::Mode() const
{
    return FCard.Mode();
}

int TArCardAdapter::Reestr() const
{
    return FCard.Reestr();
}

bool TArCardAdapter::HasUnsavedChanges()
{
    return FCard.IsChangeCard();
}

bool TArCardAdapter::Save()
{
    return FCard.Save(true, true);
}

void TArCardAdapter::SetCDSSavePoint(int ASavePoint)
{
    FCard.CDSSavePoint = ASavePoint;
}

db::TDataSet* TArCardAdapter::Detail(const QString& AName)
{
    if (AName.compare(QLatin1String("ArSubj"), Qt::CaseInsensitive) == 0)
        FCard.CreateArSubjTab(false);
    else if (AName.compare(QLatin1String("Docs"), Qt::CaseInsensitive) == 0)
        FCard.CreateDocTab(false);
    else if (AName.compare(QLatin1String("ArObj"), Qt::CaseInsensitive) == 0)
        FCard.CreateArObjTab(false);
    return FCard.DetailDataSet(AName);
}

void TArCardAdapter::PressButton(const QString& AName)
{
    FCard.PressButton(AName);
}

bool TArCardAdapter::ReInitializing() const
{
    return FCard.InReInit;
}

} // namespace ormel::client::leases
