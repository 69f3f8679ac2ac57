/*
 * Holds the program's single set of card operation hooks, created empty.
 */
#include "client/forms/CardOperationHooks.h"

namespace ormel::client::forms {

TCardOperationHooks& CardOperationHooks()
{
    static TCardOperationHooks hooks;
    return hooks;
}

} // namespace ormel::client::forms
