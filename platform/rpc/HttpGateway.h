#pragma once
// The HTTP transport: a POST of a frame to "/httpSrvr.dll" reaches the same endpoints as the socket
// transport. HTTP connections come and go; the endpoint (the client's data module) stays, bound to the
// client by a session cookie, each on a thread of its own. A module whose endpoint does not outlive
// its connection (no user has logged in on it) ends with the last connection that used it.
#include "rpc/ConnectionBudget.h"
#include "rpc/RpcEndpoint.h"
#include "rpc/RpcFrame.h"

#include <QHostAddress>
#include <QObject>
#include <map>
#include <memory>
#include <mutex>

namespace ormel::rpc {

enum class THttpDispatch {
    Answered,
    Refused, // no module could be had within the budget: 503
    Failed, // the module failed the request and was dropped: the connection closes
};

class THttpGateway : public QObject {
    Q_OBJECT
public:
    explicit THttpGateway(TEndpointFactory factory, QObject* parent = nullptr);
    ~THttpGateway() override;

    bool Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;
    QString ErrorString() const;
    void Close();

    void SetMaxFrameSize(uint32_t bytes) { FMaxFrame = bytes; }
    void SetLog(TRpcLog log);
    // Connections and modules count against the budget; set before Listen; it outlives the gateway.
    void SetBudget(TConnectionBudget* budget);
    int LiveModules() const;
    int LiveConnections() const;

    class TModule; // an endpoint on its own thread
    // Answers one request for the module of the cookie, creating a module when the cookie is unknown
    // (cookie is then updated to the new module's). connection names the HTTP connection it came on.
    // Called on HTTP connection threads. signedIn, when given, tells whether the module's user has
    // logged in.
    THttpDispatch Dispatch(QString& cookie, const QString& peer, quint64 connection, const QByteArray& request,
        QByteArray& answer, bool* signedIn = nullptr);
    // The HTTP connection has closed: the modules it was the last to use go unless they outlive it.
    void ConnectionEnded(quint64 connection, const QStringList& cookies);
    const TConnectionLimits& Limits() const { return FLimits; }
    uint32_t MaxFrame() const { return FMaxFrame; }

private:
    void Drop(const QString& cookie);
    void Log(const QString& s) const;

    TEndpointFactory FFactory;
    class TThreadedTcpServer* FServer;
    uint32_t FMaxFrame = kDefaultMaxFrameSize;
    TRpcLog FLog;
    TConnectionBudget* FBudget = nullptr;
    TConnectionLimits FLimits;
    mutable std::mutex FLock;
    std::map<QString, std::shared_ptr<TModule>> FModules;
};

// A whole HTTP reply; Retry-After goes with a 503.
QByteArray HttpReply(int status, const QByteArray& body, const QString& setCookie, bool close, int retryAfterSec = 0);

} // namespace ormel::rpc
