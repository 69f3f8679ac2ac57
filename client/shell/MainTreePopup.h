#pragma once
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

// The list window of a register for a tab of the page control (filled by the list windows' part);
// unset or answering none: the item is not offered.
using TReestrTabOpener = std::function<QWidget*(const TReestrMenuItem& AItem)>;
void SetReestrTabOpener(TReestrTabOpener AOpener);

// Fills the menu for the node; False when there is nothing to offer.
bool BuildReestrMenuPM(QMenu* AMenu, TMainReestrPage& APage, QTreeWidgetItem* ANode);

} // namespace ormel::client
