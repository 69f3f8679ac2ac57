#pragma once
// The reads of a card's stored layouts by register and tree item: its pages' order and titles, and its
// panels' arrangement. The card's opening sends them ahead of its making; the layouts' loading reads them.
// Beside them, the registry of the reads a card class's opening makes of its row alone, which an opener sends
// before the card is made.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/data/TempDataSets.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {

// the item's own pages and the register's, the item's first
TSqlRead PageLayoutsRead(int AReestr, int AMenuItemID);
// the item's own arrangement before the register's (the register's alone without an item)
TSqlRead DockLayoutsRead(int AReestr, int AMenuItemID);

// The reads a card window's opening on a row makes that need only the row, its register, the list's item and
// the mode: sent before the window is made, they are answered while it builds, and its opening takes them.
// Each card class that has such reads registers them; an opener that knows the row sends them.
using TReadsBeforeMaking = std::function<std::vector<TSqlRead>(db::TDataSet* ARow, int AReestr, int AMenuItemID, int AMode)>;
void RegisterReadsBeforeMaking(const QString& AClassName, TReadsBeforeMaking AReads);
// The class's reads sent ahead (none for a class without them); the answers not taken are dropped with the result.
std::unique_ptr<TReadsAhead> SendReadsBeforeMaking(
    const QString& AClassName, db::TDataSet* ARow, int AReestr, int AMenuItemID, int AMode);

} // namespace ormel::client::services
