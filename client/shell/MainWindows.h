#pragma once
// The composition root of the windows: every subsystem's windows registered themselves beside their
// classes (linked whole into the program); here their registrations are checked against the window
// contracts, and the declaration kit gets what the program gives every window: the look-up lists of the
// data module, the card plug-ins, the docking registry's classes.
namespace ormel::client::forms {
class TReestrListForm;
}
namespace ormel::client::plugins {
struct TPluginSpisSite;
}

namespace ormel::client {

// Raises naming each window whose Init does not match its contract; the start stops on it.
void InstallWindowHooks();
// What the plug-ins of a register list reach of it.
plugins::TPluginSpisSite ListPluginSite(forms::TReestrListForm& AList);

} // namespace ormel::client
