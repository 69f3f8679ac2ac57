#pragma once
// The budget codes a contract's KBK editor offers: those of the contract kind while its list is dropped
// down, the whole book again once it closes (the book is every window's).
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <functional>
#include <utility>

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::services {

struct TKBKListHooks {
    // narrows the KBK book to the codes of a contract kind for a payments register (the filter framework's
    // FilterKBKByDogType); unset: the list stays whole
    std::function<void(db::TDataSet* AKBK, int AReestrID, int ADogTypeID)> FilterKBKByDogType;
};
TKBKListHooks& KBKListHooks();

// Before the editor's list drops down, AArgs gives the payments register and the contract kind, the list is
// narrowed and read again; when it closes the list's filter is removed.
void AttachKBKDogTypeFilter(ui::TOrmelDBLookupComboBox* AEditor, std::function<std::pair<int, int>()> AArgs);
// The same for any rule: ANarrow filters the list before it drops down (false: left whole); the filter goes
// when the list closes. Nothing is narrowed while the editor is read-only.
void AttachListNarrowing(ui::TOrmelDBLookupComboBox* AEditor, std::function<bool(db::TDataSet& AList)> ANarrow);

} // namespace ormel::client::services
