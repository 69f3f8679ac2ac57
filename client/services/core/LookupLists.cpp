#include "client/services/core/LookupLists.h"

namespace ormel::client::services {

TLookupListHooks& LookupListHooks()
{
    static TLookupListHooks hooks;
    return hooks;
}

} // namespace ormel::client::services
