#pragma once
// The export module the client makes at start and keeps for the run: the one export menu whose items
// every list copies into its export button and its grid's popup, and the command of every copy. A click
// exports the grid on which the copy's popup was opened: all rows, or only the selected ones under the
// popup's "Экспорт выделенного..." entry.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include <QString>

class QAction;
class QMenu;
class QObject;

namespace ormel::client::services {

class TUModule {
public:
    // The default item by what the desktop can open; the menu's own items call Excel2Click.
    void DataModuleCreate();
    QMenu* GlobalExportMenu() const;
    // The export command of every copy of the menu's items: ASender is the item (or an action whose
    // "ActionComponent" is the item that invoked it). Raises "Не удается привязать меню экспорта к
    // компоненту" when no popup opened on a grid holds the item.
    void Excel2Click(QObject* ASender);
};
TUModule& UModule();

} // namespace ormel::client::services
