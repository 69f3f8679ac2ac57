#pragma once
// The service-layer routines the data module's rules call (the registers, checks, histories and
// questions beyond the module's own), supplied to their environment.
#include "client/startup/datasets/rules/RuleRegistry.h"

namespace ormel::client::services {

void SupplyRuleServices(datasets::TRuleEnvironment& AEnv);
// Those of the lease, land-lease, planned-sum and credit rules.
void SupplyContractRuleServices(datasets::TRuleEnvironment& AEnv);

} // namespace ormel::client::services
