#include "client/shell/MainTreePopup.h"

#include "client/services/core/Services.h"
#include "client/services/openers/CardOpeners.h"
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

namespace {

TReestrTabOpener GTabOpener;

} // namespace

void SetReestrTabOpener(TReestrTabOpener AOpener)
{
    GTabOpener = std::move(AOpener);
}

bool BuildReestrMenuPM(QMenu* AMenu, TMainReestrPage& APage, QTreeWidgetItem* ANode)
{
    AMenu->clear();
    const TReestrMenuItem* item = ANode ? APage.NodeItem(ANode) : nullptr;
    if (!item || !std::set<int> {2, 3, 4, 5, 8, 10, 12, 13}.count(item->SpQueryName_ID))
        return false;
    services::THourGlass wait;
    const TReestrMenuItem copy = *item;
    if (GTabOpener) {
        QAction* tab = AMenu->addAction(QStringLiteral("Открыть в новой вкладке"));
        tab->setObjectName(QStringLiteral("OpenInTabN"));
        tab->setToolTip(copy.MenuName);
        auto* pages = APage.Main().findChild<QTabWidget*>(QStringLiteral("PageControl"));
        QObject::connect(tab, &QAction::triggered, &APage, [copy, pages] {
            if (QWidget* list = GTabOpener ? GTabOpener(copy) : nullptr; list && pages)
                pages->setCurrentIndex(pages->addTab(list, copy.MenuName));
        });
    }
    QAction* window = AMenu->addAction(QStringLiteral("Открыть в отдельном окне"));
    window->setObjectName(QStringLiteral("OpenInWindowN"));
    window->setToolTip(copy.MenuName);
    QObject::connect(window, &QAction::triggered, &APage, [copy] { services::ShowReestr(&copy, {}, {}); });
    // the user's saved filters of the item
    QMenu* saved = nullptr;
    ForEachSavedFilter(copy.ID, [&](const QString& ADescription, const QString& AWhere, const QString& AText) {
        if (!saved) {
            saved = AMenu->addMenu(QStringLiteral("Открыть в отдельном окне сохраненный фильтр"));
            saved->setObjectName(QStringLiteral("SavedFilterWindowN"));
        }
        QObject::connect(saved->addAction(ADescription), &QAction::triggered, &APage,
            [copy, AWhere, AText] { services::ShowReestr(&copy, AWhere, AText); });
    });
    return true;
}

} // namespace ormel::client
