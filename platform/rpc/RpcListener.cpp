#include "rpc/RpcListener.h"
#include "rpc/RpcMessage.h"
#include "rpc/ThreadedTcpServer.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ormel::rpc {

namespace {

constexpr size_t kReadChunk = 64 * 1024; // what one recv may take; a fuller read asks again at once
// After an answer the connection waits this long (the kernel rounds it up to its tick) in its receive for
// the caller's next request before it goes back to its event loop: a client calling back to back is then
// served without a poll each call.
constexpr int kLingerUs = 1000;
// Longest the connection stays in one such run of calls, so that its loop's events (a queued close,
// the thread's end, its timers) wait no longer than this.
constexpr qint64 kLingerRunNs = 4'000'000;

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

    ~TConnectionWorker() override { CloseDescriptor(); }

    void Start() override
    {
        // The connection's own socket path: one recv per readiness into our buffer, every whole frame
        // answered, each answer out with one send, and a short wait in the receive for the next
        // request before polling again. A socket object would ask the kernel how much is waiting
        // before every read.
        const int fd = static_cast<int>(FDescriptor);
        sockaddr_storage ss {};
        socklen_t len = sizeof ss;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len) != 0) {
            Log(QStringLiteral("TCP.DoConnect ошибка сокета: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            CloseDescriptor();
            Finish();
            return;
        }
        FPeer = QHostAddress(reinterpret_cast<const sockaddr*>(&ss));
        // Blocking, with a receive time-out: only the wait for a next request blocks; every other
        // receive and send says MSG_DONTWAIT.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_NONBLOCK))
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const timeval linger {0, kLingerUs};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &linger, sizeof linger);
        FReadTimer = new QTimer(this);
        FReadTimer->setSingleShot(true);
        connect(FReadTimer, &QTimer::timeout, this, [this] {
            Log(QStringLiteral("TCP.DoRead кадр не получен за %1 мс; соединение %2 закрыто")
                    .arg(FReadTimeoutMs)
                    .arg(PeerKey(FPeer)));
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
        ctx.PeerAddress = PeerKey(FPeer);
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

        ctx.RequestClose = [self, asked = FCloseAsked] {
            asked->store(true); // seen at once by a run of calls, which the queued close would wait for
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
        FReadNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Read, this);
        connect(FReadNotifier, &QSocketNotifier::activated, this, [this] { OnReadyRead(); });
        FWriteNotifier = new QSocketNotifier(FDescriptor, QSocketNotifier::Write, this);
        FWriteNotifier->setEnabled(false);
        connect(FWriteNotifier, &QSocketNotifier::activated, this, [this] {
            if (!SendPending())
                Finish();
        });
        // bytes that came with the connection raise the notifier on the loop's first turn
    }

    void Finish()
    {
        if (FFinished)
            return;
        FFinished = true;
        FEndpoint.reset(); // the module ends with its connection
        if (FReadNotifier)
            FReadNotifier->setEnabled(false);
        if (FWriteNotifier)
            FWriteNotifier->setEnabled(false);
        // the last answer (e.g. of the call that ended the module) still goes out
        DrainPending(1000);
        CloseDescriptor();
        thread()->quit();
    }

private:
    void OnReadyRead()
    {
        if (FFinished)
            return;
        if (FInRead) {
            // a call that turns the loop while it runs: the rest waits until it is answered
            FReadNotifier->setEnabled(false);
            FReadHeld = true;
            return;
        }
        FInRead = true;
        const bool alive = ReadAndAnswer();
        FInRead = false;
        if (!alive) {
            Finish();
            return;
        }
        if (FReadHeld && !FFinished) {
            FReadHeld = false;
            FReadNotifier->setEnabled(true);
        }
    }

    enum class TReceived { Some, Nothing, PeerGone, Failed };

    // What the socket holds: one recv (more only while each fills the buffer). With AWait the first
    // recv waits up to the linger time for bytes to come.
    TReceived Receive(bool AWait)
    {
        const int fd = static_cast<int>(FDescriptor);
        qsizetype got = 0;
        int flags = AWait ? 0 : MSG_DONTWAIT;
        for (;;) {
            const ssize_t n = ::recv(fd, FReadBuffer.data(), FReadBuffer.size(), flags);
            if (n > 0) {
                got += n;
                FAssembler.Append(QByteArray::fromRawData(FReadBuffer.data(), static_cast<qsizetype>(n)));
                if (static_cast<size_t>(n) < FReadBuffer.size())
                    break;
                flags = MSG_DONTWAIT;
                continue;
            }
            if (n == 0) {
                FReceived += got;
                return TReceived::PeerGone; // it sends no more; what it sent before still gets its answer
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            return TReceived::Failed;
        }
        FReceived += got;
        return got > 0 ? TReceived::Some : TReceived::Nothing;
    }

    // One readiness: what came, every whole frame answered; then, while the caller sends its next
    // request within the linger time, that one too. False when the connection is to end.
    bool ReadAndAnswer()
    {
        bool peerGone = false;
        bool broken = false;
        QElapsedTimer run;
        for (bool wait = false;; wait = true) {
            const TReceived r = Receive(wait);
            if (r == TReceived::Failed)
                return false;
            peerGone = r == TReceived::PeerGone;
            if (r == TReceived::Nothing)
                break;
            if (Ticket)
                Ticket->Touch();
            if (FIdleTimer && !FSignedIn && FReceived > 0)
                FIdleSince.start(); // counted from the last bytes that came
            QByteArray request;
            while (!FFinished && FAssembler.Next(request)) {
                QByteArray answer;
                try {
                    answer = FEndpoint->Handle(request);
                } catch (const std::exception& e) {
                    Log(QStringLiteral("TCP.DoExecute ошибка обработки запроса: %1").arg(QString::fromUtf8(e.what())));
                    return false;
                }
                if (FFinished || broken)
                    continue;
                answer = AnswerWithinFrame(std::move(answer), FMaxFrame);
                if (!SendAnswer(std::move(answer)))
                    broken = true;
            }
            if (FFinished || FAssembler.Failed() || peerGone || broken)
                break;
            // Only between whole requests, with every answer out and nothing asked of the loop.
            if (FAssembler.Buffered() > 0 || !FPending.empty() || FCloseAsked->load())
                break;
            if (!run.isValid())
                run.start();
            else if (run.nsecsElapsed() > kLingerRunNs)
                break;
        }
        if (FFinished)
            return true;
        if (FAssembler.Failed()) {
            Log(QStringLiteral("TCP.DoRead кадр отклонён: объявлено %1 байт, больше допустимого; соединение %2 закрыто")
                    .arg(FAssembler.DeclaredSize())
                    .arg(FPeer.toString()));
            return false;
        }
        if (peerGone || broken)
            return false;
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
        return true;
    }

    // Header and answer in one send, neither copied; what the kernel does not take now is queued
    // and goes out when the socket can take it. False when the peer is gone.
    bool SendAnswer(QByteArray answer)
    {
        if (!FPending.empty()) {
            FPending.push_back(FrameHeader(answer.size()));
            FPending.push_back(std::move(answer));
            return true;
        }
        // the header on the stack: it becomes an array only if the kernel leaves part of it
        char header[4];
        qToBigEndian<quint32>(static_cast<quint32>(answer.size()), header);
        iovec parts[2] = {{header, sizeof header}, {const_cast<char*>(answer.constData()), static_cast<size_t>(answer.size())}};
        msghdr msg {};
        msg.msg_iov = parts;
        msg.msg_iovlen = answer.isEmpty() ? 1 : 2;
        ssize_t sent;
        do
            sent = ::sendmsg(static_cast<int>(FDescriptor), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        while (sent < 0 && errno == EINTR);
        if (sent < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            sent = 0;
        }
        const qsizetype headerSize = sizeof header;
        if (sent == headerSize + answer.size())
            return true;
        if (sent < headerSize) {
            FPending.emplace_back(header + sent, headerSize - static_cast<qsizetype>(sent));
            FPendingPos = 0;
        } else {
            FPendingPos = static_cast<qsizetype>(sent) - headerSize;
        }
        FPending.push_back(std::move(answer));
        FWriteNotifier->setEnabled(true);
        return true;
    }

    // Sends what is queued as far as the socket takes it. False when the peer is gone.
    bool SendPending()
    {
        while (!FPending.empty()) {
            const QByteArray& front = FPending.front();
            const qsizetype left = front.size() - FPendingPos;
            if (left > 0) {
                const ssize_t n = ::send(static_cast<int>(FDescriptor), front.constData() + FPendingPos,
                    static_cast<size_t>(left), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    if (errno == EAGAIN || errno == EWOULDBLOCK)
                        return true;
                    FPending.clear();
                    FPendingPos = 0;
                    return false;
                }
                FPendingPos += n;
                if (n < left)
                    return true;
            }
            FPending.pop_front();
            FPendingPos = 0;
        }
        if (FWriteNotifier)
            FWriteNotifier->setEnabled(false);
        return true;
    }

    // On close: what is queued gets up to the given time to go out.
    void DrainPending(int ms)
    {
        if (FDescriptor < 0 || FPending.empty())
            return;
        QElapsedTimer waited;
        waited.start();
        while (!FPending.empty()) {
            if (!SendPending() || FPending.empty())
                return;
            const qint64 left = ms - waited.elapsed();
            if (left <= 0)
                return;
            pollfd p {static_cast<int>(FDescriptor), POLLOUT, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0 || (p.revents & (POLLERR | POLLHUP)))
                return;
        }
    }

    void CloseDescriptor()
    {
        if (FDescriptor < 0)
            return;
        // disabled, not deleted: this may run inside one of their own signals
        if (FReadNotifier)
            FReadNotifier->setEnabled(false);
        if (FWriteNotifier)
            FWriteNotifier->setEnabled(false);
        ::close(static_cast<int>(FDescriptor));
        FDescriptor = -1;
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
    QHostAddress FPeer;
    QSocketNotifier* FReadNotifier = nullptr;
    QSocketNotifier* FWriteNotifier = nullptr;
    std::array<char, kReadChunk> FReadBuffer;
    std::deque<QByteArray> FPending; // answers the kernel has not taken yet, in order
    qsizetype FPendingPos = 0; // bytes of the first one already sent
    bool FInRead = false;
    bool FReadHeld = false;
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
    std::shared_ptr<std::atomic<bool>> FCloseAsked = std::make_shared<std::atomic<bool>>(false);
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
