#pragma once
// The registrations of the service windows as they stand, to be put back later: a test that registers a
// stand-in, or clears them, leaves the program's own to the tests after it.
#include "client/services/core/ServiceWindows.h"

#include <QHash>

namespace ormel::client::services {

using TServiceWindowRegistry = QHash<QString, TServiceWindowFactory>;
TServiceWindowRegistry SavedServiceWindows();
void RestoreServiceWindows(const TServiceWindowRegistry& ARegistry);

} // namespace ormel::client::services
