#include "rpc/RpcListener.h"
#include "rpc/RpcMessage.h"
#include "rpc/ThreadedTcpServer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace ormel::rpc {

namespace {

constexpr qsizetype kOneWriteFrame = 64 * 1024; // answers up to this size go out with their header in one write

// Lives on the connection's thread: reads frames, asks the endpoint, writes answers.
class TConnectionWorker : public TThreadWorker {
public:
    TConnectionWorker(qintptr descriptor, TEndpointFactory factory, TTransportKind kind, uint32_t maxFrame, TRpcLog log,
        int readTimeoutMs, int preLoginIdleMs)
        : FDescriptor(descriptor)
        , FFactory(std::move(factory))
        , FKind(kind)
        , FAssembler(maxFrame)
        , FMaxFrame(maxFrame)
        , FLog(std::move(log))
        , FReadTimeoutMs(readTimeoutMs)
        , FPreLoginIdleMs(preLoginIdleMs)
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
        FReadTimer = new QTimer(this);
        FReadTimer->setSingleShot(true);
        connect(FReadTimer, &QTimer::timeout, this, [this] {
            Log(QStringLiteral("TCP.DoRead кадр не получен за %1 мс; соединение %2 закрыто")
                    .arg(FReadTimeoutMs)
                    .arg(PeerKey(FSocket->peerAddress())));
            Finish();
        });
        // Before log-in a connection that stays silent goes soon: it holds a slot others wait for.
        if (FPreLoginIdleMs > 0) {
            FIdleTimer = new QTimer(this);
            FIdleTimer->setSingleShot(true);
            // Armed once and moved on only when it fires: restarting a timer on every call takes a
            // process-wide timer id each time.
            FIdleSince.start();
            connect(FIdleTimer, &QTimer::timeout, this, [this] {
                if (FSignedIn)
                    return;
                const qint64 left = FPreLoginIdleMs - FIdleSince.elapsed();
                if (left > 0)
                    FIdleTimer->start(static_cast<int>(left));
                else
                    Finish();
            });
            FIdleTimer->start(FPreLoginIdleMs);
        }
        TEndpointContext ctx;
        ctx.Transport = FKind;
        ctx.PeerAddress = PeerKey(FSocket->peerAddress());
        QPointer<TConnectionWorker> self(this);
        ctx.SignedIn = [self, ticket = Ticket] {
            if (self) {
                self->FSignedIn = true;
                if (self->FIdleTimer)
                    self->FIdleTimer->stop();
            }
            if (ticket)
                ticket->SignIn();
        };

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
        // The budget may end the connection, while it is idle before log-in, to make room.
        if (Ticket)
            Ticket->SetClose(ctx.RequestClose);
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
        const QByteArray bytes = FSocket->readAll();
        FReceived += bytes.size();
        FAssembler.Append(bytes);
        if (Ticket)
            Ticket->Touch();
        QByteArray request;
        if (FIdleTimer && !FSignedIn && FReceived > 0)
            FIdleSince.start(); // counted from the last bytes that came
        while (!FFinished && FAssembler.Next(request)) {
            QByteArray answer;
            try {
                answer = FEndpoint->Handle(request);
            } catch (const std::exception& e) {
                Log(QStringLiteral("TCP.DoExecute ошибка обработки запроса: %1").arg(QString::fromUtf8(e.what())));
                Finish();
                return;
            }
            if (FSocket->state() == QAbstractSocket::ConnectedState) {
                answer = AnswerWithinFrame(std::move(answer), FMaxFrame);
                if (answer.size() <= kOneWriteFrame) {
                    // one write for a small frame: a header written alone wakes the client for
                    // four bytes and costs both sides a switch per call
                    QByteArray frame = FrameHeader(answer.size());
                    frame.append(answer);
                    FSocket->write(frame);
                } else {
                    FSocket->write(FrameHeader(answer.size()));
                    FSocket->write(answer); // the socket keeps the array itself, no copy of the frame
                }
                // Out now, not on the next turn of the loop: waiting for the socket's write signal
                // costs every call a wake-up and a poll more.
                FSocket->flush();
            }
        }
        if (FAssembler.Failed()) {
            Log(QStringLiteral("TCP.DoRead кадр отклонён: объявлено %1 байт, больше допустимого; соединение %2 закрыто")
                    .arg(FAssembler.DeclaredSize())
                    .arg(FSocket->peerAddress().toString()));
            Finish();
            return;
        }
        if (FIdleTimer && !FSignedIn)
            FIdleSince.start();
        if (Ticket)
            Ticket->Touch(); // idle from the answer on
        // A frame that has begun must arrive in time, or the connection goes.
        const qint64 left = FDeadline.Update(FReceived, FAssembler.Buffered() > 0, FReadTimeoutMs);
        if (left < 0)
            FReadTimer->stop();
        else
            FReadTimer->start(static_cast<int>(left));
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
    uint32_t FMaxFrame;
    TRpcLog FLog;
    QTcpSocket* FSocket = nullptr;
    std::unique_ptr<IRpcEndpoint> FEndpoint;
    bool FFinished = false;
    int FReadTimeoutMs;
    QTimer* FReadTimer = nullptr;
    int FPreLoginIdleMs;
    QTimer* FIdleTimer = nullptr;
    QElapsedTimer FIdleSince;
    bool FSignedIn = false;
    TReadDeadline FDeadline;
    qint64 FReceived = 0;
};

} // namespace

TRpcListener::TRpcListener(TEndpointFactory factory, TTransportKind kind, QObject* parent)
    : QObject(parent)
    , FFactory(std::move(factory))
    , FKind(kind)
{
    FServer = new TThreadedTcpServer(
        [this](qintptr d) {
            return new TConnectionWorker(
                d, FFactory, FKind, FMaxFrame, FLog, FLimits.ReadTimeoutMs, FLimits.PreLoginIdleTimeoutMs);
        },
        this);
}

void TRpcListener::SetLog(TRpcLog log)
{
    FLog = std::move(log);
    FServer->SetLog(FLog);
}

void TRpcListener::SetBudget(TConnectionBudget* budget)
{
    FLimits = budget ? budget->Limits() : TConnectionLimits {};
    // At the cap the client gets one answer frame that says so, then the connection closes.
    FServer->SetBudget(budget, budget ? EncodeFrame(BudgetRefusalAnswer()) : QByteArray());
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
