#pragma once
// The export entries of the list windows' popup menus: "Экспорт..." and "Экспорт выделенного...",
// each a submenu copied from the one export menu; copying menus between windows, the default export
// item by what the desktop can open, and the export of a grid as it is shown.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "client/services/exports/Exports.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::services {

// The shared export menu (the format in each item's data); its clicks go to GlobalExportHandler.
QMenu* GlobalExportMenu();
extern std::function<void(int AFormat, QAction* AItem)> GlobalExportHandler;

// Whether the desktop has an application for the extension.
bool FileExtRegistered(const QString& AExt);
// Without one for "xlsx" the second item becomes the default.
void SetDefaultExportMenuItem(QMenu* AMenu);
QAction* GetDefaultMenuItem(QMenu* AMenu);

// The source menu hung into the menu as a submenu (at the end for an index below 0).
void InsertPopupMenuAsItem(
    QMenu* AMenu, QMenu* ASourceMenu, const QString& ACaption, int AIndex, bool AWithSeparator, int AImageIndex);
// The item with the caption and, when asked, the separator just before it.
void RemoveMenuItem(QMenu* AMenu, const QString& ACaption, bool AWithSeparator);
// A new item whose submenu copies the source's items (their own tags when AChildTag is below 0).
QAction* AddSubMenuCopy(QMenu* AMenu, QMenu* ASourceMenu, const QString& ACaption, int AChildTag, int ATag, int AIndex,
    bool AWithSeparator, int AImageIndex);
using TMenuHandler = std::function<void(QAction* AItem)>;
void CopyMenuItems(QMenu* AMenu, QMenu* ASourceMenu, const TMenuHandler& AHandler = {});
void CopyMenuItemsTo(QMenu* AOwnerItem, QMenu* ASourceMenu, bool AWithDefault, const TMenuHandler& AHandler = {});

// The export entries of one popup menu of a window (the selection's entry has tag 1).
using ui::TOrmelDynMenu;
using ui::TOrmelDynMenuItem;
void AddExportMenuItems(QMenu* AMenu, TOrmelDynMenu& ADynMenu, int AIndex);
// Before the menu opens: all rows with at least one row and the export allowed, the selection
// only outside grid mode.
void UpdateExportMenuItems(TOrmelDynMenu& ADynMenu, int AIndex, ui::TOrmelGridDBTableView* AView, bool AAllow);

// The grid as shown (its visible columns in their order, their captions) for an export.
TExportGrid ExportGridOf(ui::TOrmelGridDBTableView& AView);
bool ExportGridOfForm(ui::TOrmelGrid* AGrid, int AReestr, int AFormat);

} // namespace ormel::client::services
