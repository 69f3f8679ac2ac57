#pragma once
// The socket listener: every accepted connection gets a thread with its own event loop and its own
// endpoint; ending the connection ends the endpoint and the thread.
#include "rpc/ConnectionBudget.h"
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
    void SetLog(TRpcLog log);
    // Connections count against the budget, and a frame that has begun must arrive within its read
    // time-out. Set before Listen; the budget outlives the listener.
    void SetBudget(TConnectionBudget* budget);
    int LiveConnections() const;

private:
    TEndpointFactory FFactory;
    TTransportKind FKind;
    class TThreadedTcpServer* FServer;
    uint32_t FMaxFrame = kDefaultMaxFrameSize;
    TRpcLog FLog;
    TConnectionLimits FLimits;
};

} // namespace ormel::rpc
