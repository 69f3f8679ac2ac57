#pragma once
// The server's behaviour of the catalogue's providers: the update handlers a row names or the kit's
// row of its provider, and the rights of the session's user from the user tables.
#include "server/components/DMComponents.h"

namespace ormel::server {

const IProviderBehaviour& ServerProviderBehaviour();

} // namespace ormel::server
