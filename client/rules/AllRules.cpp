#include "client/rules/AllRules.h"

namespace ormel::client::datasets {

void RegisterAllRules(TRuleRegistry& ARegistry)
{
    RegisterAdminRules(ARegistry);
    RegisterDisplayTextRules(ARegistry);
    RegisterObjectCalcRules(ARegistry);
    RegisterObjectDetailRules(ARegistry);
    RegisterAuctionRules(ARegistry);
    RegisterClaimRules(ARegistry);
    RegisterPaymentRules(ARegistry);
    RegisterLandControlRules(ARegistry);
    RegisterSubjectRules(ARegistry);
    RegisterAddressObjectRules(ARegistry);
    RegisterCoefficientSubjectRules(ARegistry);
    RegisterRegistryNumberRules(ARegistry);
    RegisterContractObjectRules(ARegistry);
    RegisterCostRules(ARegistry);
    RegisterLeaseRules(ARegistry);
    RegisterPlannedSumRules(ARegistry);
    RegisterOwnerRules(ARegistry);
    RegisterReferenceOpenRules(ARegistry);
    RegisterGovernanceLockRules(ARegistry);
    RegisterQueueRules(ARegistry);
    RegisterSubjectRecordRules(ARegistry);
    RegisterDocumentRules(ARegistry);
}

const TRuleRegistry& AllRules()
{
    static const TRuleRegistry registry = [] {
        TRuleRegistry r;
        RegisterAllRules(r);
        return r;
    }();
    return registry;
}

TProgramRules ProgramRules()
{
    return {&AllRules(),
        [](TCatalogueDataSets& ASets, TOwningWindows& AWindows) { return std::make_shared<TRuleEnvironment>(ASets, AWindows); }};
}

} // namespace ormel::client::datasets
