// The post-processing of a save by name: the payment journal's protocol and import, the lease
// contracts' checks. Their code fills the rows here.
#include "server/methods/ApplyUpdates.h"

namespace ormel::server {

const TSaveHooks& SaveHooks()
{
    static const TSaveHooks hooks {
        .RunPaymentProtocol = nullptr,
        .RunED108Import = nullptr,
        .RunPaymentImport = nullptr,
        .CheckSavedContracts = nullptr,
    };
    return hooks;
}

} // namespace ormel::server
