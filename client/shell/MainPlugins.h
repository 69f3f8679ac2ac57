#pragma once
// The main window as the plug-ins see it: its register, the register's grid and data, its menu bar,
// the grid's popup menu and its action list.
#include "client/plugins/PluginMainForm.h"

#include <memory>

namespace ormel::client {

class TMain;

std::unique_ptr<plugins::TPluginMainFormHost> CreateMainPluginHost(TMain& AMain);

} // namespace ormel::client
