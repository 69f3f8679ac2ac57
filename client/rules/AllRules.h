#pragma once
// The rules of every area, registered in one registry.
#include "client/datamodule/RuleRegistry.h"
#include "client/rules/RuleEnvironment.h"

namespace ormel::client::datasets {

// Every area's rules, registered once.
void RegisterAllRules(TRuleRegistry& ARegistry);
// A registry holding every area's rules, made on first use.
const TRuleRegistry& AllRules();
// The program's rules for a data module: every area's, over an environment whose services are the
// service layer's.
TProgramRules ProgramRules();
void RegisterAdminRules(TRuleRegistry& ARegistry);
void RegisterDisplayTextRules(TRuleRegistry& ARegistry);
void RegisterObjectCalcRules(TRuleRegistry& ARegistry);
void RegisterObjectDetailRules(TRuleRegistry& ARegistry);
void RegisterAuctionRules(TRuleRegistry& ARegistry);
void RegisterClaimRules(TRuleRegistry& ARegistry);
void RegisterPaymentRules(TRuleRegistry& ARegistry);
void RegisterLandControlRules(TRuleRegistry& ARegistry);
void RegisterSubjectRules(TRuleRegistry& ARegistry);
void RegisterAddressObjectRules(TRuleRegistry& ARegistry);
void RegisterCoefficientSubjectRules(TRuleRegistry& ARegistry);
void RegisterRegistryNumberRules(TRuleRegistry& ARegistry);
void RegisterContractObjectRules(TRuleRegistry& ARegistry);
void RegisterCostRules(TRuleRegistry& ARegistry);
void RegisterLeaseRules(TRuleRegistry& ARegistry);
void RegisterPlannedSumRules(TRuleRegistry& ARegistry);
void RegisterOwnerRules(TRuleRegistry& ARegistry);
void RegisterReferenceOpenRules(TRuleRegistry& ARegistry);
void RegisterGovernanceLockRules(TRuleRegistry& ARegistry);
void RegisterQueueRules(TRuleRegistry& ARegistry);
void RegisterSubjectRecordRules(TRuleRegistry& ARegistry);
void RegisterDocumentRules(TRuleRegistry& ARegistry);

} // namespace ormel::client::datasets
