#pragma once
// The property-lease and land-lease cards as the service layer sees a lease card: what the service
// routines that take a card (a land contract made from a lease contract, the checks, the subject
// and type changes that move accruals) read and press on it.
#include "client/forms/CardAdapter.h"

namespace ormel::client::leases {

class TArCardFrm;

class TArCardAdapter : public forms::TCardFormAdapter<services::ILeaseCard> {
public:
    explicit TArCardAdapter(TArCardFrm& ACard);
    services::TCardClass CardClass() const override;
    bool Save() override;
    // The detail's page is made first, as a page that was never shown has no rows yet.
    db::TDataSet* Detail(const QString& AName) override;
    bool ReInitializing() const override;
    db::TDataSet* CreateUNachPlatTab() override;
    db::TDataSet* ArSubjCDS() override { return Detail(QStringLiteral("ArSubj")); }
    bool ChangeSubj(int AOldSubj, int ANewSubj, int AKind, const QString& ANewName) override;
    void SetChecks() override;
    void CheckCardLock() override;
    void SetAssignmentRightsWizard(bool AOn) override;
    bool NeedRecalcCardBeforeCreditPayParamsFrm() const override;
    void AddDefaultObjectShare(db::TDataSet& AObjects) override;
    TArCardFrm& Form() { return FLease; }

private:
    TArCardFrm& FLease;
};

} // namespace ormel::client::leases
