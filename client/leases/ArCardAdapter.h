#pragma once
// The property-lease card as the service layer sees a card: what the service routines that take a
// card (a land contract made from a lease contract, the checks) read and press on it.
#include "client/services/core/CardInterfaces.h"

namespace ormel::client::leases {

class TArCardFrm;

class TArCardAdapter : public services::ICard {
public:
    explicit TArCardAdapter(TArCardFrm& ACard);
    services::TCardClass CardClass() const override;
    db::TClientDataSet* CDS() override;
    int Mode() const override;
    int Reestr() const override;
    bool HasUnsavedChanges() override;
    bool Save() override;
    void SetCDSSavePoint(int ASavePoint) override;
    services::TAdrRec OsnAdr() override { return {}; }
    // The detail's page is made first, as a page that was never shown has no rows yet.
    db::TDataSet* Detail(const QString& AName) override;
    void PressButton(const QString& AName) override;
    bool ReInitializing() const override;
    TArCardFrm& Form() { return FCard; }

private:
    TArCardFrm& FCard;
};

} // namespace ormel::client::leases
