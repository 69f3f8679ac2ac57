#pragma once
// The windows the money, report and list services ask for, filled by the program: each opens the
// window of its class through the window openers, so a window of a part not there yet says so by name.

namespace ormel::client {

// Fills the windows nobody set yet; those a part or a test set stay.
void InstallMoneyWindows();

} // namespace ormel::client
