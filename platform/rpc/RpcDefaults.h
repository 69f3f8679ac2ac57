#pragma once
// The ports client and server agree on when neither is told otherwise. The historical ports of the
// transports (211 and 80) are below 1024 and would need root on Linux, so both moved up.
#include <QtGlobal>

namespace ormel::rpc {

inline constexpr quint16 kDefaultSocketPort = 8211; // socket and DCOM transports
inline constexpr quint16 kDefaultHttpPort = 8280; // the HTTP transport ("/httpSrvr.dll")

} // namespace ormel::rpc
