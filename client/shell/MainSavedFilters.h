#pragma once
// The user's saved filters: read at the main window's creation, the filters of an older version's
// file "SavedFilter.bds" taken over once, and the drop-down of the filter button with the filters of
// the shown register item.
#include <QString>
#include <functional>

class QMenu;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client {

namespace forms {
class TSavedFilterMenuItem;
}
class TMainReestrPage;

// What a click on a saved filter of a menu does with it.
using TSavedFilterClick = std::function<void(forms::TSavedFilterMenuItem* AItem)>;

// Opens the user's saved filters; when there are none yet and the old file lies in AAppDir, its rows
// go to the database under the register-tree item of their register and the file is deleted.
// Answers the number of filters taken over.
int ReadSavedFilters(int AUserID, const QString& AAppDir);
// The older version's file of saved filters in the program's folder.
QString GetSavedFilterFileName(const QString& AAppDir);

// The saved filters of a register-tree item as read at start: description, condition and text; the
// previous filter only with the developer setting SavePreviousFilterEnabled.
void ForEachSavedFilter(int AItemID,
    const std::function<void(const QString& ADescription, const QString& AWhereSQL, const QString& AFilterStr)>& AVisit);

// The row is the user's previous filter of its item (offered only with SavePreviousFilterEnabled).
bool IsPreviousRow(db::TDataSet& AFilters);
// The user's previous filter of an item; False when there is none.
bool FindPreviousFilter(int AItemID, QString& AWhereSQL, QString& AFilterStr);

// Fills a menu with the user's saved filters of a register-tree item, each a TSavedFilterMenuItem with
// the handler; when there is any, a line and "Настройка" (the saved-filter settings window) follow.
void FillSavedFilterMenu(QMenu* AMenu, int AItemID, const TSavedFilterClick& AOnClick);
// The settings window of an item's saved filters: on OK its changes go to the server and the menu is
// filled again with the same handler; otherwise every change is undone.
void ShowSavedFilterSettings(QMenu* AMenu, const forms::TSavedFilterMenuItem& AItem);
// Fills the drop-down with the saved filters of the item shown on the page.
void FillSavedFilterMenu(QMenu* AMenu, TMainReestrPage& APage);

} // namespace ormel::client
