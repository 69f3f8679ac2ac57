#include "rpc/RpcListener.h"
#include "rpc/ThreadedTcpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QThread>

namespace ormel::rpc {

namespace {

// Lives on the connection's thread: reads frames, asks the endpoint, writes answers.
class TConnectionWorker : public TThreadWorker {
public:
    TConnectionWorker(qintptr descriptor, TEndpointFactory factory, TTransportKind kind, uint32_t maxFrame, TRpcLog log)
        : FDescriptor(descriptor)
        , FFactory(std::move(factory))
        , FKind(kind)
        , FAssembler(maxFrame)
        , FLog(std::move(log))
    {
    }

    void Start() override
    {
        FSocket = new QTcpSocket(this);
        if (!FSocket->setSocketDescriptor(FDescriptor)) {
            Log(QStringLiteral("TCP.DoConnect ошибка сокета: %1").arg(FSocket->errorString()));
            Finish();
            return;
        }
        FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        TEndpointContext ctx;
        ctx.Transport = FKind;
        ctx.PeerAddress = FSocket->peerAddress().toString();
        QPointer<TConnectionWorker> self(this);
        ctx.RequestClose = [self] {
            if (self)
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self)
                            self->Finish();
                    },
                    Qt::QueuedConnection);
        };
        try {
            FEndpoint = FFactory(ctx);
        } catch (const std::exception& e) {
            Log(QStringLiteral("TCP.DoConnect ошибка создания модуля: %1").arg(QString::fromUtf8(e.what())));
        }
        if (!FEndpoint) {
            Finish();
            return;
        }
        connect(FSocket, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
        connect(FSocket, &QTcpSocket::disconnected, this, [this] { Finish(); });
        connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { Finish(); });
        if (FSocket->bytesAvailable() > 0)
            OnReadyRead();
    }

    void Finish()
    {
        if (FFinished)
            return;
        FFinished = true;
        FEndpoint.reset(); // the module ends with its connection
        if (FSocket) {
            FSocket->disconnect(this);
            // the last answer (e.g. of the call that ended the module) still goes out
            if (FSocket->state() == QAbstractSocket::ConnectedState && FSocket->bytesToWrite() > 0)
                FSocket->waitForBytesWritten(1000);
            FSocket->abort();
        }
        thread()->quit();
    }

private:
    void OnReadyRead()
    {
        if (FFinished)
            return;
        FAssembler.Append(FSocket->readAll());
        QByteArray request;
        while (!FFinished && FAssembler.Next(request)) {
            QByteArray answer;
            try {
                answer = FEndpoint->Handle(request);
            } catch (const std::exception& e) {
                Log(QStringLiteral("TCP.DoExecute ошибка обработки запроса: %1").arg(QString::fromUtf8(e.what())));
                Finish();
                return;
            }
            if (FSocket->state() == QAbstractSocket::ConnectedState)
                FSocket->write(EncodeFrame(answer));
        }
        if (FAssembler.Failed()) {
            Log(QStringLiteral("TCP.DoRead кадр отклонён: объявлено %1 байт, больше допустимого; соединение %2 закрыто")
                    .arg(FAssembler.DeclaredSize())
                    .arg(FSocket->peerAddress().toString()));
            Finish();
        }
    }

    void Log(const QString& s)
    {
        if (FLog)
            FLog(s);
    }

    qintptr FDescriptor;
    TEndpointFactory FFactory;
    TTransportKind FKind;
    TFrameAssembler FAssembler;
    TRpcLog FLog;
    QTcpSocket* FSocket = nullptr;
    std::unique_ptr<IRpcEndpoint> FEndpoint;
    bool FFinished = false;
};

} // namespace

TRpcListener::TRpcListener(TEndpointFactory factory, TTransportKind kind, QObject* parent)
    : QObject(parent)
    , FFactory(std::move(factory))
    , FKind(kind)
{
    FServer
        = new TThreadedTcpServer([this](qintptr d) { return new TConnectionWorker(d, FFactory, FKind, FMaxFrame, FLog); }, this);
}

TRpcListener::~TRpcListener()
{
    Close();
}

bool TRpcListener::Listen(const QHostAddress& address, quint16 port)
{
    return FServer->listen(address, port);
}
quint16 TRpcListener::Port() const
{
    return FServer->serverPort();
}
QString TRpcListener::ErrorString() const
{
    return FServer->errorString();
}
int TRpcListener::LiveConnections() const
{
    return FServer->LiveConnections();
}
void TRpcListener::Close()
{
    FServer->CloseAll();
}

} // namespace ormel::rpc
