#pragma once
// The register tree's nodes are the service layer's items. Register kind 1001 marks a map page, 1002
// the land-control reminders.
#include "client/services/rights/ReestrMenu.h"

namespace ormel::client {

inline constexpr int kMapPageKind = 1001;
inline constexpr int kRemindersKind = 1002;

using services::TReestrMenuItem;

} // namespace ormel::client
