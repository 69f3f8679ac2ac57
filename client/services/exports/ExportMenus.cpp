/*
 * Builds the shared export menu once and hangs copies of it, or of other menus, into popup menus.
 * A plain copy forwards its click to the item it was made from. The two export entries of a popup
 * are rewired, so that the copy itself reaches GlobalExportHandler with the format from its data.
 * TOrmelDynMenu keeps those two entries by index, so AddExportMenuItems has to fill an index
 * before UpdateExportMenuItems can switch its entries on or off. The last functions turn a grid
 * view into the column list that the export takes.
 */
#include "client/services/exports/ExportMenus.h"

#include "client/services/core/MoneyWindows.h"
#include "client/services/openers/GridHelpers.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

namespace ormel::client::services {

// Looked up at each click, not when the menus are built, so it may be assigned later; while it is
// unset, clicks do nothing.
std::function<void(int AFormat, QAction* AItem)> GlobalExportHandler;

namespace {

// A missing image list or an index outside it gives an empty icon, so a menu is still built
// without pictures.
QIcon ImageOf(int AIndex)
{
    const QList<QIcon>* images = MainGridLook().ButtonImages16;
    return images && AIndex >= 0 && AIndex < images->size() ? images->at(AIndex) : QIcon();
}

void Place(QMenu* AMenu, QAction* AItem, int AIndex)
{
    const QList<QAction*> items = AMenu->actions();
    // An index equal to the number of items appends too: with 3 items, 0 to 2 insert before an
    // item, while -1 and 3 add at the end.
    if (AIndex < 0 || AIndex >= items.size())
        AMenu->addAction(AItem);
    else
        AMenu->insertAction(items[AIndex], AItem);
}

// A separator at the end or before the item at the index; the index moves past it.
void PlaceSeparator(QMenu* AMenu, int& AIndex)
{
    auto* sep = new QAction(AMenu);
    sep->setSeparator(true);
    Place(AMenu, sep, AIndex);
    // A negative index stays negative, so the item that follows is appended after the separator.
    // Index 2 becomes 3, which is again the item that stood at 2 before.
    if (AIndex >= 0)
        ++AIndex;
}

// Text, icon, data and enabled state are taken once; later changes of the source don't reach the
// copy. With a handler the click passes the copy to it. Without one it triggers the source, whose
// own handlers then run with the source's data.
QAction* CopyItem(QAction* ASource, QObject* AParent, const TMenuHandler& AHandler)
{
    auto* a = new QAction(ASource->icon(), ASource->text(), AParent);
    a->setData(ASource->data());
    a->setEnabled(ASource->isEnabled());
    a->setSeparator(ASource->isSeparator());
    if (AHandler)
        QObject::connect(a, &QAction::triggered, a, [AHandler, a] { AHandler(a); });
    else
        QObject::connect(a, &QAction::triggered, ASource, &QAction::trigger);
    return a;
}

} // namespace

QMenu* GlobalExportMenu()
{
    // Created at the first call and shared by all callers. It has no parent, so no window takes it
    // along when it closes.
    static QMenu* menu = [] {
        auto* m = new QMenu();
        m->setObjectName(QStringLiteral("GlobalExportMenu"));
        // Images and object names are matched to GlobalExportMenuItems() by position, not by tag.
        // Adding or reordering an item there means changing both arrays here, as n runs through
        // all three together.
        const int images[] = {70, 71, 73, 72, 74};
        const char* const names[] = {"Excel2", "Excel1", "N156", "HTML1", "NXMLItem"};
        int n = 0;
        for (const TExportMenuItem& item : GlobalExportMenuItems()) {
            QAction* a = m->addAction(ImageOf(images[n]), item.Caption);
            a->setObjectName(QString::fromLatin1(names[n++]));
            a->setToolTip(item.Caption);
            a->setData(item.Tag);
            QObject::connect(a, &QAction::triggered, a, [a] {
                if (GlobalExportHandler)
                    GlobalExportHandler(a->data().toInt(), a);
            });
        }
        m->setDefaultAction(m->actions().front());
        return m;
    }();
    return menu;
}

bool FileExtRegistered(const QString& AExt)
{
    // An unset hook counts as no application.
    const auto& has = MoneyWindows().HasDefaultApplication;
    return has && has(AExt);
}

void SetDefaultExportMenuItem(QMenu* AMenu)
{
    // The default is only ever moved to the second item here; when xlsx can be opened, the menu's
    // present default stays.
    if (!AMenu || FileExtRegistered(QStringLiteral("xlsx")) || AMenu->actions().size() < 2)
        return;
    AMenu->setDefaultAction(AMenu->actions()[1]);
}

QAction* GetDefaultMenuItem(QMenu* AMenu)
{
    return AMenu ? AMenu->defaultAction() : nullptr;
}

void InsertPopupMenuAsItem(
    QMenu* AMenu, QMenu* ASourceMenu, const QString& ACaption, int AIndex, bool AWithSeparator, int AImageIndex)
{
    if (AWithSeparator)
        PlaceSeparator(AMenu, AIndex);
    // The source menu itself is hung in, not a copy, so its title and icon change wherever else it
    // is shown.
    ASourceMenu->setTitle(ACaption);
    ASourceMenu->setIcon(ImageOf(AImageIndex));
    Place(AMenu, ASourceMenu->menuAction(), AIndex);
}

void RemoveMenuItem(QMenu* AMenu, const QString& ACaption, bool AWithSeparator)
{
    // Works on a copy of the action list, so the removals don't disturb the indexes. Only the
    // first item whose text matches exactly goes; without a match the menu stays as it is.
    const QList<QAction*> items = AMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->text() != ACaption)
            continue;
        QAction* sep = AWithSeparator && i > 0 && items[i - 1]->isSeparator() ? items[i - 1] : nullptr;
        AMenu->removeAction(items[i]);
        if (sep)
            AMenu->removeAction(sep);
        return;
    }
}

QAction* AddSubMenuCopy(QMenu* AMenu, QMenu* ASourceMenu, const QString& ACaption, int AChildTag, int ATag, int AIndex,
    bool AWithSeparator, int AImageIndex)
{
    if (AWithSeparator)
        PlaceSeparator(AMenu, AIndex);
    // The new submenu belongs to AMenu and the copied items belong to the submenu, so they are all
    // deleted together with AMenu.
    auto* sub = new QMenu(ACaption, AMenu);
    sub->setIcon(ImageOf(AImageIndex));
    for (QAction* source : ASourceMenu->actions()) {
        QAction* a = CopyItem(source, sub, {});
        // This changes the data of the copy alone. Its click still triggers the source item, which
        // reads its own data.
        if (AChildTag >= 0)
            a->setData(AChildTag);
        sub->addAction(a);
    }
    QAction* item = sub->menuAction();
    if (ATag >= 0)
        item->setData(ATag);
    Place(AMenu, item, AIndex);
    return item;
}

void CopyMenuItems(QMenu* AMenu, QMenu* ASourceMenu, const TMenuHandler& AHandler)
{
    CopyMenuItemsTo(AMenu, ASourceMenu, true, AHandler);
}

void CopyMenuItemsTo(QMenu* AOwnerItem, QMenu* ASourceMenu, bool AWithDefault, const TMenuHandler& AHandler)
{
    for (QAction* source : ASourceMenu->actions()) {
        QAction* a = CopyItem(source, AOwnerItem, AHandler);
        AOwnerItem->addAction(a);
        // Compared by source item, as the copy is a different object; the default can therefore
        // only be carried over while copying.
        if (AWithDefault && ASourceMenu->defaultAction() == source)
            AOwnerItem->setDefaultAction(a);
    }
}

void AddExportMenuItems(QMenu* AMenu, TOrmelDynMenu& ADynMenu, int AIndex)
{
    // An index equal to the count is allowed and adds one entry; a larger one would leave a gap
    // and is ignored.
    if (AIndex < 0 || AIndex > ADynMenu.Count())
        return;
    if (AIndex == ADynMenu.Count())
        ADynMenu.AddDynamicMenuItem();
    // A child tag of -1 keeps the format number in each copy's data, which the handler below
    // reads.
    ADynMenu[size_t(AIndex)].ExportAll
        = AddSubMenuCopy(AMenu, GlobalExportMenu(), QStringLiteral("Экспорт..."), -1, -1, -1, true, 60);
    ADynMenu[size_t(AIndex)].ExportSelected
        = AddSubMenuCopy(AMenu, GlobalExportMenu(), QStringLiteral("Экспорт выделенного..."), -1, 1, -1, false, 60);
    // a copy's click names the copy, so the export finds the popup and the entry it hangs under
    for (QAction* entry : {ADynMenu[size_t(AIndex)].ExportAll, ADynMenu[size_t(AIndex)].ExportSelected})
        for (QAction* a : entry->menu()->actions()) {
            // CopyItem has connected the copy to the shared menu's item. Left in place, that
            // connection would call the handler a second time, with the shared item in place of
            // the copy.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            QObject::connect(a, &QAction::triggered, a, [a] {
                if (GlobalExportHandler)
                    GlobalExportHandler(a->data().toInt(), a);
            });
        }
}

void UpdateExportMenuItems(TOrmelDynMenu& ADynMenu, int AIndex, ui::TOrmelGridDBTableView* AView, bool AAllow)
{
    if (AIndex < 0 || AIndex >= ADynMenu.Count())
        return;
    TOrmelDynMenuItem& e = ADynMenu[size_t(AIndex)];
    // False when AView is null, which also keeps the GridMode test below from reading through the
    // null pointer.
    const bool all = AAllow && AView && AView->DataController().rowCount() > 0;
    if (e.ExportAll)
        e.ExportAll->setEnabled(all);
    if (e.ExportSelected)
        e.ExportSelected->setEnabled(all && !AView->GridMode);
}

TExportGrid ExportGridOf(ui::TOrmelGridDBTableView& AView)
{
    TExportGrid g;
    g.DataSet = AView.DataSet();
    QHeaderView* h = AView.header();
    // Goes by position on the screen and maps it to the model's column, so columns the user has
    // moved are exported as shown: with column 2 dragged to the front, the order is 2, 0, 1.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int c = h->logicalIndex(visual);
        // Hidden columns and those without a dataset field are left out, as the export finds its
        // values by field name.
        if (h->isSectionHidden(c) || !AView.Model().Field(c))
            continue;
        g.Columns.push_back({AView.Model().Field(c)->FieldName(), AView.Model().headerData(c, Qt::Horizontal).toString()});
    }
    return g;
}

bool ExportGridOfForm(ui::TOrmelGrid* AGrid, int AReestr, int AFormat)
{
    if (!AGrid)
        return false;
    // Both query library flags are false, so the register's own right decides, and register 251 is
    // refused because its flag is false too. The grid needs an active view.
    return ExportGridToFile(AReestr, ExportGridOf(*AGrid->ActiveView()), AFormat, false, false, 0, false);
}

} // namespace ormel::client::services
