#pragma once
#include "client/services/rights/ReestrMenu.h"
// The popup menu of the register tree, built for the node under the mouse: the node's register list
// on a new tab of the page control or in a window of its own, and its saved filters each in a window.
#include <QString>
#include <functional>

class QMenu;
class QTreeWidgetItem;
class QWidget;

namespace ormel::client {

namespace services {
struct TReestrMenuItem;
}
using services::TReestrMenuItem;
class TMainReestrPage;

// Fills the menu for the node; False when there is nothing to offer.
bool BuildReestrMenuPM(QMenu* AMenu, TMainReestrPage& APage, QTreeWidgetItem* ANode);

} // namespace ormel::client
