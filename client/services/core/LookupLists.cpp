/*
 * Passes list narrowing and widening to hooks kept in one static object, doing nothing while a
 * hook is unset.
 */
#include "client/services/core/LookupLists.h"

#include <exception>

namespace ormel::client::services {

TLookupListHooks& LookupListHooks()
{
    static TLookupListHooks hooks;
    return hooks;
}

void NarrowLookup(ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestr, const QString& ABase)
{
    if (const auto& filter = LookupListHooks().SetLookupFilter)
        try {
            // The 0 asks for any coefficient level; a std::exception from the hook is dropped and
            // does not reach the window.
            filter(AEditor, ARecord, AReestr, 0, ABase);
        } catch (const std::exception&) {
        }
}

void WidenLookup(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (const auto& clear = LookupListHooks().ClearLookupFilter)
        try {
            clear(AEditor);
        } catch (const std::exception&) {
        }
}

} // namespace ormel::client::services
