/*
 * Keeps one hook set for the process; a reset overwrites it in place, so references to it stay
 * valid.
 */
#include "ui/Hooks.h"

namespace ormel::ui {

namespace {
TOrmelHooks& Instance()
{
    static TOrmelHooks hooks;
    return hooks;
}
} // namespace

TOrmelHooks& Hooks()
{
    return Instance();
}

void ResetHooks()
{
    Instance() = TOrmelHooks();
}

} // namespace ormel::ui
