/*
 * One function-local static serves the whole program, built at first use.
 */
#include "client/forms/QuickEntryHooks.h"

namespace ormel::client::forms {

TQuickEntryHooks& QuickEntryHooks()
{
    static TQuickEntryHooks hooks;
    return hooks;
}

} // namespace ormel::client::forms
