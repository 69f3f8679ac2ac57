#pragma once
// The members that belong to the data module as a whole: connecting, the sign of life, the server's
// name, date and version, the connection text for a client's own connection.
#include "core/DateTime.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

class TDM;

// Closes OrmelDB and opens it again from the settings without a workstation name: 0, or 1 for any
// failure (nothing is raised).
uint8_t Connect(TDM& ADM);
int32_t IsServerConnected(TDM& ADM); // 0 connected, 1 not
int32_t CheckConnect(TDM& ADM); // the module's moment of last activity; always 1
QString getServerName(TDM& ADM);
TDateTime GetServerDate(TDM& ADM);
// The text a client connects with itself; empty without a logged-in session. Never the server's login.
QString GetConnectionString(TDM& ADM, bool AForODBC);

} // namespace ormel::server
