#pragma once
// What the transports hand requests to: one endpoint per client connection (the server's data
// module behind it), created and used on that connection's own thread.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace ormel::rpc {

enum class TTransportKind { Socket, DCOM, HTTP };

// The address the HTTP transport posts frames to, and the cookie that binds a client to its module.
inline constexpr const char* kHttpPath = "/httpSrvr.dll";
inline constexpr const char* kHttpCookieName = "OrmelModule";

struct TEndpointContext {
    TTransportKind Transport = TTransportKind::Socket;
    QString PeerAddress;
    // Ends the connection and the endpoint from inside (idle shutdown). Safe to call from the
    // endpoint's own thread; the endpoint is destroyed after the current call returns.
    std::function<void()> RequestClose;
    // The endpoint calls it, from its own thread, once its user has logged in: the connection then
    // no longer counts as one before log-in (its caps and its idle time). May be empty.
    std::function<void()> SignedIn;
};

class IRpcEndpoint {
public:
    virtual ~IRpcEndpoint() = default;
    // One request payload in, one answer payload out. Exceptions are the endpoint's to catch: a
    // throwing endpoint gets its connection closed.
    virtual QByteArray Handle(const QByteArray& request) = 0;
    // Whether the endpoint is worth keeping once the connection it was last used on has closed (an
    // HTTP module whose user has logged in); asked on the endpoint's own thread.
    virtual bool OutlivesConnection() const { return false; }
};

using TEndpointFactory = std::function<std::unique_ptr<IRpcEndpoint>(const TEndpointContext&)>;
using TRpcLog = std::function<void(const QString&)>;

} // namespace ormel::rpc
