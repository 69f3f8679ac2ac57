#pragma once
// The reads of a card's stored layouts by register and tree item: its pages' order and titles, and its
// panels' arrangement. The card's opening sends them ahead of its making; the layouts' loading reads them.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/data/TempDataSets.h"

namespace ormel::client::services {

// the item's own pages and the register's, the item's first
TSqlRead PageLayoutsRead(int AReestr, int AMenuItemID);
// the item's own arrangement before the register's (the register's alone without an item)
TSqlRead DockLayoutsRead(int AReestr, int AMenuItemID);

} // namespace ormel::client::services
