#pragma once
// The HTTP transport: a POST of a frame to "/httpSrvr.dll" reaches the same endpoints as the socket
// transport. HTTP connections come and go; the endpoint (the client's data module) stays, bound to the
// client by a session cookie, each on a thread of its own.
#include "rpc/RpcEndpoint.h"
#include "rpc/RpcFrame.h"

#include <QHostAddress>
#include <QObject>
#include <map>
#include <memory>
#include <mutex>

namespace ormel::rpc {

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
    void SetLog(TRpcLog log) { FLog = std::move(log); }
    int LiveModules() const;
    int LiveConnections() const;

    class TModule; // an endpoint on its own thread
    // Answers one request for the module of the cookie, creating a module when the cookie is unknown.
    // cookie is updated to the module's cookie. Called on HTTP connection threads.
    QByteArray Dispatch(QString& cookie, const QString& peer, const QByteArray& request);

private:
    void Drop(const QString& cookie);
    void Log(const QString& s) const;

    TEndpointFactory FFactory;
    class TThreadedTcpServer* FServer;
    uint32_t FMaxFrame = kDefaultMaxFrameSize;
    TRpcLog FLog;
    mutable std::mutex FLock;
    std::map<QString, std::shared_ptr<TModule>> FModules;
};

} // namespace ormel::rpc
