/*
 * Gathers what plugins may reach in the main window, its menus, grid and current registers, into
 * one site and builds the plugin host from it.
 */
#include "client/shell/MainPlugins.h"

#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/shell/Main.h"
#include "client/shell/MainGridPopup.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/ReestrMenuItem.h"
#include "ui/OrmelGrid.h"

#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

namespace ormel::client {

std::unique_ptr<plugins::TPluginMainFormHost> CreateMainPluginHost(TMain& AMain)
{
    plugins::TPluginMainSite site;
    site.Window = &AMain;
    site.MainMenu = AMain.menuBar();
    site.Actions = &AMain;
    // Read once and captured by value below, so a page assigned to the window later is not seen by
    // these functions.
    TMainReestrPage* page = AMain.Reestrs;
    if (page && page->GridPopup) {
        site.GridPopupMenu = page->GridPopup->GridPopupMenu;
    } else {
        // Without a page popup an empty menu under the same object name is supplied, owned by the
        // main window.
        auto* popup = new QMenu(&AMain);
        popup->setObjectName(QStringLiteral("GridPopupMenu"));
        site.GridPopupMenu = popup;
    }
    site.ActiveView = [page]() -> plugins::TGridView* { return page ? page->cxDBGrid : nullptr; };
    // The first register of the menu item counts: {12, 15} gives 12, and no item or an empty list
    // gives 0.
    site.ReestrID = [page] {
        return page && page->ReestrMenuItem && !page->ReestrMenuItem->ReestrIDList.empty()
            ? page->ReestrMenuItem->ReestrIDList.front()
            : 0;
    };
    site.RecordReestrID = [page] { return page && page->CDS ? services::GetDataSetReestrID(page->CDS) : 0; };
    return std::make_unique<plugins::TPluginMainFormHost>(site);
}

} // namespace ormel::client
