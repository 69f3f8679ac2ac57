#pragma once
// The client side of the transports: a blocking request/answer exchange of payloads, as the
// client's calls to the server are synchronous.
#include "rpc/RpcEndpoint.h"
#include "rpc/RpcFrame.h"

#include <QString>
#include <memory>

class QTcpSocket;
class QThread;

namespace ormel::rpc {

class TRpcClientTransport {
public:
    virtual ~TRpcClientTransport() = default;
    virtual void Open() = 0; // raises EOrmelError with the reason when the server cannot be reached
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Sends one request and waits for its answer; raises EOrmelError on a lost connection or time-out
    // (the transport is closed then).
    virtual QByteArray Call(const QByteArray& request) = 0;
    // The request sent without waiting for its answer, which Receive takes later; false where the
    // transport waits for every answer (nothing is sent then). Answers come in the order of requests.
    virtual bool Send(const QByteArray& request)
    {
        (void)request;
        return false;
    }
    virtual QByteArray Receive() { return {}; }
    // True when Receive would not wait: an answer is here whole, or the connection is gone (Receive
    // then says why). Reads what has arrived, never waits.
    virtual bool AnswerReady() { return true; }
    virtual TTransportKind Kind() const = 0;
    // Hands the socket to another thread (null: to none, for a thread to take it up with its next use):
    // a transport is used by one thread at a time.
    virtual void MoveToThread(QThread* AThread) = 0;

    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }
    int TimeoutMs() const { return FTimeoutMs; }

protected:
    int FTimeoutMs = 600000;
};

// The socket and DCOM transports: one TCP connection carries frames both ways.
class TRpcSocketClient : public TRpcClientTransport {
public:
    TRpcSocketClient(QString host, quint16 port, TTransportKind kind = TTransportKind::Socket);
    ~TRpcSocketClient() override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    QByteArray Call(const QByteArray& request) override;
    bool Send(const QByteArray& request) override;
    QByteArray Receive() override;
    bool AnswerReady() override;
    TTransportKind Kind() const override { return FKind; }
    void MoveToThread(QThread* AThread) override;

private:
    QString FHost;
    quint16 FPort;
    TTransportKind FKind;
    std::unique_ptr<QTcpSocket> FSocket;
    TFrameAssembler FAssembler;
};

// The HTTP transport: each request is a POST to the server's "/httpSrvr.dll"; the module cookie
// keeps the client on its own data module across HTTP connections.
class TRpcHttpClient : public TRpcClientTransport {
public:
    // url: "http://host[:port]/httpSrvr.dll"
    explicit TRpcHttpClient(QString url);
    ~TRpcHttpClient() override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return FOpen; }
    QByteArray Call(const QByteArray& request) override;
    TTransportKind Kind() const override { return TTransportKind::HTTP; }
    void MoveToThread(QThread* AThread) override;
    QString Cookie() const { return FCookie; }

private:
    QByteArray Post(const QByteArray& body);
    QString FHost;
    quint16 FPort = 80;
    QString FPath;
    QString FCookie;
    bool FOpen = false;
    std::unique_ptr<QTcpSocket> FSocket;
};

// "host", "host:port": the server address a user types for the socket and DCOM transports.
void SplitHostPort(const QString& text, quint16 defaultPort, QString& host, quint16& port);

} // namespace ormel::rpc
