#pragma once
// The socket listener: every accepted connection gets a thread with its own event loop and its own
// endpoint; ending the connection ends the endpoint and the thread.
#include "rpc/RpcEndpoint.h"
#include "rpc/RpcFrame.h"

#include <QHostAddress>
#include <QObject>

namespace ormel::rpc {

class TRpcListener : public QObject {
    Q_OBJECT
public:
    TRpcListener(TEndpointFactory factory, TTransportKind kind = TTransportKind::Socket, QObject* parent = nullptr);
    ~TRpcListener() override;

    bool Listen(const QHostAddress& address, quint16 port); // port 0 picks a free one
    quint16 Port() const;
    QString ErrorString() const;
    void Close(); // stops listening and ends every connection, waiting for their threads

    void SetMaxFrameSize(uint32_t bytes) { FMaxFrame = bytes; }
    void SetLog(TRpcLog log) { FLog = std::move(log); }
    int LiveConnections() const;

private:
    TEndpointFactory FFactory;
    TTransportKind FKind;
    class TThreadedTcpServer* FServer;
    uint32_t FMaxFrame = kDefaultMaxFrameSize;
    TRpcLog FLog;
};

} // namespace ormel::rpc
