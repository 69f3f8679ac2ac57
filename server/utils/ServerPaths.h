#pragma once
// Where the server keeps its files on this machine.
#include <QString>

namespace ormel::server {

// The server's state folder, ending in "/": ORMEL_STATE_DIR when set, else /var/lib/ormel/ for
// root, else $XDG_STATE_HOME (or ~/.local/state) + /ormel/.
QString ServerStateFolder();
// The folder of the running program, ending in "/".
QString ProgramFolder();

} // namespace ormel::server
