/*
 * Builds the context menu of one tree node from scratch: the page gives the node's register item,
 * and each entry gets a handler that opens the item's list through the services, on a tab or in a
 * window. The saved filters form a submenu with handlers of the same sort. On False the menu has
 * been left empty.
 */
#include "client/shell/MainTreePopup.h"

#include "client/forms/OrmelClasses.h"
#include "client/services/core/Services.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainSavedFilters.h"
#include "client/shell/ReestrMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <set>

namespace ormel::client {

bool BuildReestrMenuPM(QMenu* AMenu, TMainReestrPage& APage, QTreeWidgetItem* ANode)
{
    AMenu->clear();
    const TReestrMenuItem* item = ANode ? APage.NodeItem(ANode) : nullptr;
    if (!item || !std::set<int> {2, 3, 4, 5, 8, 10, 11, 12, 13}.count(item->SpQueryName_ID))
        return false;
    services::THourGlass wait;
    // The handlers hold the item by value: the page owns the original along with its node, and it
    // may be gone by the time of the click.
    const TReestrMenuItem copy = *item;
    QAction* tab = AMenu->addAction(QStringLiteral("Открыть в новой вкладке"));
    tab->setObjectName(QStringLiteral("OpenInTabN"));
    tab->setToolTip(copy.MenuName);
    // Found by object name; renaming the page control would make this null.
    auto* pages = APage.Main().findChild<QTabWidget*>(QStringLiteral("PageControl"));
    // the kind's list window on a tab of its own, over a working copy of the register's dataset
    QObject::connect(tab, &QAction::triggered, &APage, [copy, pages] { services::ShowReestrOnPage(&copy, {}, {}, pages); });
    QAction* window = AMenu->addAction(QStringLiteral("Открыть в отдельном окне"));
    window->setObjectName(QStringLiteral("OpenInWindowN"));
    window->setToolTip(copy.MenuName);
    QObject::connect(window, &QAction::triggered, &APage, [copy] { services::ShowReestr(&copy, {}, {}); });
    // the user's saved filters of the item, each in a window of its own, and their settings
    auto* saved = new QMenu(QStringLiteral("Открыть в отдельном окне сохраненный фильтр"), AMenu);
    saved->setObjectName(QStringLiteral("SavedFilterWindowN"));
    FillSavedFilterMenu(saved, copy.ID,
        [copy](forms::TSavedFilterMenuItem* AItem) { services::ShowReestr(&copy, AItem->WhereSQL, AItem->FilterStr); });
    // The submenu belongs to AMenu from its creation but is not yet an entry of it, so an empty
    // one is deleted here rather than kept unseen.
    if (saved->actions().isEmpty())
        delete saved;
    else
        AMenu->addMenu(saved);
    return true;
}

} // namespace ormel::client
