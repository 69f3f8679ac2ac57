#pragma once
// The service-layer routines the data module's rules of contract objects, formulas, auctions and
// costs call, supplied to their environment.
#include "client/startup/datasets/rules/RuleRegistry.h"

namespace ormel::client::services {

void SupplyObjectRuleServices(datasets::TRuleEnvironment& AEnv);

} // namespace ormel::client::services
