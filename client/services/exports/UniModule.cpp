/*
 * Turns a click on a copied export menu item into an export of the grid whose popup held it.
 * DataModuleCreate installs the global handler, which passes the clicked action to Excel2Click;
 * that climbs from the item to the root popup, asks which component the popup was opened on and
 * exports that grid. The handler must be installed before such clicks can do anything, and it
 * turns errors into messages.
 */
#include "client/services/exports/UniModule.h"

#include "client/services/core/Services.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "ui/OrmelForm.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <set>

namespace ormel::client::services {

namespace {

// The register of the form that holds the widget.
int ReestrOfParentForm(QWidget* AWidget)
{
    // The nearest enclosing form wins; a widget outside such forms gives register 0.
    for (QWidget* w = AWidget; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<ui::TOrmelCustomForm*>(w))
            return form->OrmelProperties().Reestr();
    return 0;
}

} // namespace

TUModule& UModule()
{
    static TUModule m;
    return m;
}

void TUModule::DataModuleCreate()
{
    SetDefaultExportMenuItem(GlobalExportMenu());
    // The handler captures this, which stays valid because UModule() keeps the module in a static.
    // An abort ends the command quietly.
    GlobalExportHandler = [this](int, QAction* AItem) {
        try {
            Excel2Click(AItem);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    };
}

QMenu* TUModule::GlobalExportMenu() const
{
    // The namespace qualifier is needed: without it the method would call itself.
    return services::GlobalExportMenu();
}

void TUModule::Excel2Click(QObject* ASender)
{
    auto* item = qobject_cast<QAction*>(ASender);
    if (item) {
        // an action stands for the menu item that invoked it
        if (auto* invoker = item->property("ActionComponent").value<QObject*>())
            item = qobject_cast<QAction*>(invoker);
    }
    if (!item)
        throw EOrmelError(QStringLiteral("Не удается привязать меню экспорта к компоненту"));
    // The low byte of the item's data is the format; higher bits are dropped, so 0x103 gives 3.
    const int format = item->data().toInt() & 0xFF;
    // the popup the item hangs in, and the entry above it that gives the scope
    auto* menu = qobject_cast<QMenu*>(item->parent());
    // Selected-only export needs a submenu nested in another menu whose own entry carries a
    // non-zero number.
    const bool selected = menu && qobject_cast<QMenu*>(menu->parent()) && menu->menuAction()->data().toInt() != 0;
    QMenu* root = menu;
    // PopupComponent is asked about the outermost popup, so nested submenus are climbed first.
    while (root && qobject_cast<QMenu*>(root->parent()))
        root = qobject_cast<QMenu*>(root->parent());
    QObject* component = PopupComponent(root);
    if (!component)
        throw EOrmelError(QStringLiteral("Не удается привязать меню экспорта к компоненту"));
    auto* view = dynamic_cast<ui::TOrmelGridDBTableView*>(component);
    if (!view)
        throw EOrmelError(QStringLiteral("Не удается привязать меню экспорта к компоненту (компонент не поддерживается)"));
    TExportGrid grid = ExportGridOf(*view);
    std::set<db::TRecordId> wanted;
    if (selected && view->selectionModel()) {
        for (const QModelIndex& i : view->selectionModel()->selectedRows(0)) {
            // A view row without a source row gives a negative number and is passed over.
            const int row = view->DataController().SourceRow(i);
            if (row >= 0)
                wanted.insert(view->Model().RecordId(row));
        }
        db::TDataSet* ds = grid.DataSet;
        // The set is captured by reference, so it must outlive the export call below. With nothing
        // selected it is empty and no row passes.
        grid.Include = [ds, &wanted] { return wanted.contains(ds->CurrentRecordId()); };
    }
    ExportGridToFile(ReestrOfParentForm(view), grid, format, false, false, 0, false);
}

} // namespace ormel::client::services
