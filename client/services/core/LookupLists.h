#pragma once
// The reference lists an editor offers for the record being edited (not deleted, of the user's base, allowed
// for the register): the filter framework narrows them; a window of a subsystem asks through these hooks.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <QString>
#include <functional>

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::services {

struct TLookupListHooks {
    // the editor's list narrowed for the record in the register (0: the record's own) and, for coefficients, their
    // level (0: any), starting from the window's own condition (may be empty); unset: it stays whole
    std::function<void(
        ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AUr, const QString& ABaseFilter)>
        SetLookupFilter;
    // the editor's list whole again
    std::function<void(ui::TOrmelDBLookupComboBox* AEditor)> ClearLookupFilter;
};
TLookupListHooks& LookupListHooks();

} // namespace ormel::client::services
