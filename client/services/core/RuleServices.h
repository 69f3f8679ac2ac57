#pragma once
// The service-layer routines the data module's rules call (the registers, checks, histories and
// questions beyond the module's own), supplied to their environment.
#include "client/datamodule/RuleRegistry.h"

namespace ormel::client::services {

// Every routine that needs no more than the service layer's functions; the books are the services' own.
void SupplyRuleServices(datasets::TRuleEnvironment& AEnv);

} // namespace ormel::client::services
