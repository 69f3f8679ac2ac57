#include "client/shell/MainPlugins.h"

#include "client/services/CardSave.h"
#include "client/shell/Main.h"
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
    auto* popup = new QMenu(&AMain);
    popup->setObjectName(QStringLiteral("GridPopupMenu"));
    site.GridPopupMenu = popup;
    TMainReestrPage* page = AMain.Reestrs;
    if (page && page->cxDBGridContainer) {
        // the register grids pass their context menu to the container, which shows the popup when it has items
        QWidget* container = page->cxDBGridContainer;
        container->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(container, &QWidget::customContextMenuRequested, popup, [popup, container](const QPoint& APos) {
            if (!popup->actions().isEmpty())
                popup->popup(container->mapToGlobal(APos));
        });
    }
    site.ActiveView = [page]() -> plugins::TGridView* { return page ? page->cxDBGrid : nullptr; };
    site.ReestrID = [page] {
        return page && page->ReestrMenuItem && !page->ReestrMenuItem->ReestrIDList.empty()
            ? page->ReestrMenuItem->ReestrIDList.front()
            : 0;
    };
    site.RecordReestrID = [page] { return page && page->CDS ? services::GetDataSetReestrID(page->CDS) : 0; };
    return std::make_unique<plugins::TPluginMainFormHost>(site);
}

} // namespace ormel::client
