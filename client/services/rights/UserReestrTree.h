#pragma once
// The rows of a user's register-tree configuration as the main window builds its tree from them: the
// nodes not deleted, in their order, each with its full condition, query and table kind, and the
// registers it covers.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/services/rights/ReestrMenu.h"

#include <vector>

namespace ormel::client::services {

std::vector<TReestrMenuItem> ReadUserReestrTree(int AUserID);

} // namespace ormel::client::services
