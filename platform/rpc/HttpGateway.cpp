/*
 * Carries RPC frames over HTTP between two kinds of thread. A connection thread parses requests
 * out of its byte buffer and passes each frame to Dispatch, which finds or creates the TModule for
 * the session cookie; TModule::Call then blocks that thread while the endpoint runs on the
 * module's own. The module map is shared under FLock, which is held only for lookups and changes,
 * not while a module starts, answers or stops. Map entries are shared pointers, so a module
 * dropped by one thread stays valid for another still using it.
 */
#include "rpc/HttpGateway.h"
#include "rpc/HttpRequestHead.h"
#include "rpc/RpcMessage.h"
#include "rpc/ThreadedTcpServer.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace ormel::rpc {

namespace {

// Four 32-bit words from the system generator give 128 random bits, written as 32 hex characters.
// The cookie alone selects a module in Dispatch, so it must be neither predictable nor repeated.
QString NewCookie()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// Ids are taken with a pre-increment, so the first connection is 1 and the initial 0 in a module's
// FConnection matches no connection.
std::atomic<quint64> GConnectionIds {0};

} // namespace

QByteArray HttpReply(int status, const QByteArray& body, const QString& setCookie, bool close, int retryAfterSec)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpReason(status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    // Sent even for an empty body (as 0): on a connection kept open, the client finds the end of
    // the reply by this length.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!setCookie.isEmpty())
        head += QByteArray("Set-Cookie: ") + kHttpCookieName + '=' + setCookie.toLatin1()
            + "; Path=/; HttpOnly; SameSite=Strict\r\n";
    if (retryAfterSec > 0)
        head += "Retry-After: " + QByteArray::number(retryAfterSec) + "\r\n";
    if (close)
        head += "Connection: close\r\n";
    head += "\r\n";
    return head + body;
}

// An endpoint with a thread of its own; calls are carried over to that thread and waited for.
class THttpGateway::TModule : public QObject {
public:
    // No QObject parent is given, because an object with a parent cannot be moved to another
    // thread, as Start does.
    TModule(THttpGateway* gateway, QString cookie, TBudgetSlot slot)
        : FGateway(gateway)
        , FCookie(std::move(cookie))
        , FSlot(std::move(slot))
    {
    }

    // Runs the factory on the new thread, so the endpoint is created where it will later be called
    // and destroyed. False can leave the thread running, when the factory threw or gave null, so
    // the caller must still call Stop.
    bool Start(const TEndpointFactory& factory, const QString& peer)
    {
        FThread = new QThread;
        moveToThread(FThread);
        FThread->start();
        // Without a running thread nothing would process the blocking call below, and the caller
        // would wait for ever.
        if (!FThread->isRunning() && !FThread->isFinished()) {
            moveToThread(QThread::currentThread());
            delete FThread;
            FThread = nullptr;
            return false;
        }
        bool ok = false;
        QPointer<THttpGateway> gw(FGateway);
        QString cookie = FCookie;
        QMetaObject::invokeMethod(
            this,
            [&] {
                TEndpointContext ctx;
                ctx.Transport = TTransportKind::HTTP;
                ctx.PeerAddress = peer;
                // Sets the flag on the module and, when there is a budget ticket, marks that too;
                // Dispatch reads the flag after the call has returned.
                ctx.SignedIn = [this, ticket = FSlot.Ticket()] {
                    FSignedIn = true;
                    if (ticket)
                        ticket->SignIn();
                };
                if (const TBudgetTicketPtr& ticket = FSlot.Ticket())
                    ticket->SetClose(ctx.RequestClose);
                // Queued to the gateway's thread: Drop ends in Stop, which waits for the module's
                // thread, so a direct call from the endpoint would wait for itself. The gateway
                // pointer is checked again when the queued call runs.
                ctx.RequestClose = [gw, cookie] {
                    if (gw)
                        QMetaObject::invokeMethod(
                            gw,
                            [gw, cookie] {
                                if (gw)
                                    gw->Drop(cookie);
                            },
                            Qt::QueuedConnection);
                };
                try {
                    FEndpoint = factory(ctx);
                    ok = FEndpoint != nullptr;
                } catch (const std::exception&) {
                    ok = false;
                }
            },
            Qt::BlockingQueuedConnection);
        return ok;
    }

    // Runs on the caller's (HTTP connection) thread.
    bool Call(const QByteArray& request, QByteArray& answer, quint64 connection)
    {
        std::lock_guard<std::mutex> serial(FCallLock); // one call at a time, as on a socket
        if (!FThread)
            return false; // stopped while the caller held on to it
        // Written under FCallLock, so it names the connection whose call came last; EndsWith
        // relies on that.
        FConnection = connection;
        if (const TBudgetTicketPtr& ticket = FSlot.Ticket())
            ticket->Touch();
        bool ok = false;
        // Capturing request, answer and ok by reference works only because the call blocks until
        // the lambda has finished.
        QMetaObject::invokeMethod(
            this,
            [&] {
                if (!FEndpoint)
                    return;
                try {
                    answer = FEndpoint->Handle(request);
                    ok = true;
                } catch (const std::exception&) {
                    ok = false;
                }
            },
            Qt::BlockingQueuedConnection);
        return ok;
    }

    // Whether the module goes with the connection that has just closed.
    bool EndsWith(quint64 connection)
    {
        std::lock_guard<std::mutex> serial(FCallLock);
        // If connection 7 used the module and then connection 9 did, the closing of 7 gives false
        // here and the module stays; the closing of 9 goes on to ask the endpoint.
        if (!FThread || FConnection != connection)
            return false; // another connection uses it now
        // Stays false when there is no endpoint, so such a module ends with its connection.
        bool outlives = false;
        QMetaObject::invokeMethod(
            this, [&] { outlives = FEndpoint && FEndpoint->OutlivesConnection(); }, Qt::BlockingQueuedConnection);
        return !outlives;
    }

    // Never on the module's own thread.
    void Stop()
    {
        // Waits for a call in progress to finish. A second Stop finds FThread null and returns, so
        // overlapping ways of closing a module do no harm.
        std::lock_guard<std::mutex> serial(FCallLock);
        if (!FThread)
            return;
        QThread* caller = QThread::currentThread();
        QMetaObject::invokeMethod(
            this,
            [this, caller] {
                // The endpoint is destroyed on the thread that created it, while that thread still
                // runs. The move must also be made from here, since an object can only be pushed
                // away from its current thread.
                FEndpoint.reset();
                moveToThread(caller); // so the object is destroyed where it then lives
            },
            Qt::BlockingQueuedConnection);
        // The order matters: a QThread must not be deleted while it runs, and the budget slot is
        // given back only once the thread has ended.
        FThread->quit();
        FThread->wait();
        delete FThread;
        FThread = nullptr;
        FSlot.Reset();
    }

    ~TModule() override = default;
    bool SignedIn() const { return FSignedIn.load(); }

private:
    THttpGateway* FGateway;
    QString FCookie;
    TBudgetSlot FSlot;
    QThread* FThread = nullptr;
    std::unique_ptr<IRpcEndpoint> FEndpoint;
    std::mutex FCallLock;
    quint64 FConnection = 0; // the HTTP connection of the last call
    // Atomic because it is set through the endpoint's context and read by Dispatch without
    // FCallLock.
    std::atomic<bool> FSignedIn {false};
};

namespace {

// One HTTP connection (keep-alive: several requests in a row), on its own thread.
class THttpConnection : public TThreadWorker {
public:
    THttpConnection(qintptr descriptor, THttpGateway* gateway)
        : FDescriptor(descriptor)
        , FGateway(gateway)
        , FId(++GConnectionIds)
        , FLimits(gateway->Limits())
    {
    }

    // Reports only when a module was used. The gateway must still exist at this point, and the
    // report may wait for a call in progress on one of those modules.
    ~THttpConnection() override
    {
        if (!FCookies.isEmpty())
            FGateway->ConnectionEnded(FId, FCookies);
    }

    void Start() override
    {
        // The socket and timer are created here, not in the constructor, so that they belong to
        // the thread that runs Start.
        FSocket = new QTcpSocket(this);
        if (!FSocket->setSocketDescriptor(FDescriptor)) {
            // No disconnected signal will come from a socket that was never opened, so the thread
            // has to be ended here.
            thread()->quit();
            return;
        }
        FPeer = PeerKey(FSocket->peerAddress());
        // The budget may end the connection, while it is idle before log-in, to make room.
        if (Ticket) {
            QPointer<THttpConnection> self(this);
            Ticket->SetClose([self] {
                if (self)
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            if (self)
                                self->Close();
                        },
                        Qt::QueuedConnection);
            });
        }
        FTimer = new QTimer(this);
        FTimer->setSingleShot(true);
        connect(FTimer, &QTimer::timeout, this, [this] { Close(); });
        connect(FSocket, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
        connect(FSocket, &QTcpSocket::disconnected, this, [this] { thread()->quit(); });
        WaitIdle();
        // Data may have arrived before readyRead was connected; without this check such a request
        // could wait until the idle timer closed the connection.
        if (FSocket->bytesAvailable() > 0)
            OnReadyRead();
    }

private:
    void Reply(int status, const QByteArray& body = {}, const QString& setCookie = {}, bool close = true)
    {
        FSocket->write(HttpReply(status, body, setCookie, close, status == 503 ? FLimits.RetryAfterSec : 0));
        // Out now, as the socket transport does: waiting for the write signal costs every call a
        // wake-up and a poll more.
        FSocket->flush();
        if (close) {
            // Stops the loop in OnReadyRead, so further requests already in the buffer are not
            // served after a closing reply. disconnectFromHost still sends pending bytes, unlike
            // the abort in Close.
            FClosing = true;
            FTimer->stop();
            FSocket->disconnectFromHost();
        }
    }

    void Close()
    {
        FClosing = true;
        FSocket->abort();
        thread()->quit();
    }

    // Between requests: the keep-alive connection may wait so long.
    void WaitIdle()
    {
        // An idle time-out of zero or less means no limit.
        if (FLimits.IdleTimeoutMs > 0)
            FTimer->start(FLimits.IdleTimeoutMs);
        else
            FTimer->stop();
    }

    // Serves every whole request in the buffer in turn, since one read may bring several or only a
    // part. With one and a half requests buffered, the first is answered and the second waits for
    // the next readyRead.
    void OnReadyRead()
    {
        const QByteArray bytes = FSocket->readAll();
        FReceived += bytes.size();
        FBuffer += bytes;
        if (Ticket)
            Ticket->Touch();
        while (!FClosing) {
            if (FBuffer.isEmpty()) {
                FDeadline.Update(FReceived, false, FLimits.ReadTimeoutMs);
                WaitIdle();
                return;
            }
            THttpRequestHead head;
            // Widened to 64 bits before adding 4: in 32 bits a frame limit of 4294967295 would
            // wrap round to 3.
            const bool whole = ParseHttpRequestHead(FBuffer, static_cast<qint64>(FGateway->MaxFrame()) + 4, head);
            // After a bad head there is no telling where the next request starts, so the reply
            // closes the connection.
            if (whole && head.Status != 0)
                return Reply(head.Status);
            // With a head of 200 bytes and a length of 50, 250 bytes are needed. The test of whole
            // must come first: an unfinished head leaves HeadSize 0 and ContentLength -1, which
            // any buffer would satisfy.
            if (!whole || FBuffer.size() < head.HeadSize + head.ContentLength) {
                // A request that has begun must arrive within the read time-out.
                const qint64 left = FDeadline.Update(FReceived, true, FLimits.ReadTimeoutMs);
                if (left >= 0)
                    FTimer->start(static_cast<int>(left));
                else
                    FTimer->stop();
                return;
            }
            // A new assembler for each request, so a frame cannot continue from one request body
            // into the next.
            TFrameAssembler frames(FGateway->MaxFrame());
            frames.Append(FBuffer.mid(head.HeadSize, head.ContentLength));
            // Removes exactly this request, so the buffer again starts at the head of the next
            // one.
            FBuffer.remove(0, head.HeadSize + head.ContentLength);
            FDeadline.Update(FReceived, false, FLimits.ReadTimeoutMs);
            QList<QByteArray> requests;
            QByteArray request;
            while (frames.Next(request))
                requests << request;
            // The body must be one or more whole frames: an empty body or bytes left over after
            // the last frame give 400.
            if (requests.isEmpty() || frames.Failed() || frames.Buffered() != 0)
                return Reply(400);
            // Shared by all frames of the request. When the first frame creates a module, Dispatch
            // changes the cookie and the next frames go to that same module; the reply sets a
            // cookie only if it differs from the one received.
            QString cookie = head.Cookie;
            QByteArray answers;
            bool refused = false;
            for (const QByteArray& r : requests) {
                QByteArray answer;
                bool signedIn = false;
                const THttpDispatch d = FGateway->Dispatch(cookie, FPeer, FId, r, answer, &signedIn);
                // a connection that carries a logged-in user's calls is no longer one before log-in
                if (signedIn && Ticket)
                    Ticket->SignIn();
                // Answers already gathered from earlier frames of this request are discarded.
                if (d == THttpDispatch::Failed)
                    return Close(); // as on the socket: a bad request ends the connection
                if (d == THttpDispatch::Refused) {
                    refused = true;
                    break;
                }
                // Remembered once each, for the destructor to report to ConnectionEnded.
                if (!FCookies.contains(cookie))
                    FCookies << cookie;
                answers += EncodeFrame(AnswerWithinFrame(std::move(answer), FGateway->MaxFrame()));
            }
            // No module to be had: this request is refused, the connection may go on.
            if (refused)
                Reply(503, EncodeFrame(BudgetRefusalAnswer()), {}, !head.KeepAlive);
            else
                Reply(200, answers, cookie != head.Cookie ? cookie : QString(), !head.KeepAlive);
        }
    }

    qintptr FDescriptor;
    THttpGateway* FGateway;
    quint64 FId;
    TConnectionLimits FLimits;
    QString FPeer;
    QTcpSocket* FSocket = nullptr;
    QTimer* FTimer = nullptr; // the idle time between requests, or the read time of one
    TReadDeadline FDeadline;
    qint64 FReceived = 0;
    // Bytes not yet consumed; it starts at a request head whenever the loop in OnReadyRead begins
    // a pass.
    QByteArray FBuffer;
    QStringList FCookies; // of the modules this connection has used
    bool FClosing = false;
};

} // namespace

THttpGateway::THttpGateway(TEndpointFactory factory, QObject* parent)
    : QObject(parent)
    , FFactory(std::move(factory))
{
    FServer = new TThreadedTcpServer([this](qintptr d) { return new THttpConnection(d, this); }, this);
}

int THttpGateway::LiveConnections() const
{
    return FServer->LiveConnections();
}

THttpGateway::~THttpGateway()
{
    // Must run before the members go, as connections and modules hold pointers to this gateway.
    Close();
}

void THttpGateway::SetLog(TRpcLog log)
{
    FLog = std::move(log);
    FServer->SetLog(FLog);
}

void THttpGateway::SetBudget(TConnectionBudget* budget)
{
    FBudget = budget;
    // Set before the refusal reply is built, which takes its Retry-After from it. Each connection
    // copies these limits when constructed, so a later change does not reach existing ones.
    FLimits = budget ? budget->Limits() : TConnectionLimits {};
    FServer->SetBudget(
        budget, budget ? HttpReply(503, EncodeFrame(BudgetRefusalAnswer()), {}, true, FLimits.RetryAfterSec) : QByteArray());
}

bool THttpGateway::Listen(const QHostAddress& address, quint16 port)
{
    return FServer->listen(address, port);
}
quint16 THttpGateway::Port() const
{
    return FServer->serverPort();
}
QString THttpGateway::ErrorString() const
{
    return FServer->errorString();
}

int THttpGateway::LiveModules() const
{
    std::lock_guard<std::mutex> lock(FLock);
    // A dropped module leaves the count when it is erased, though its thread may still be
    // stopping.
    return static_cast<int>(FModules.size());
}

void THttpGateway::Log(const QString& s) const
{
    if (FLog)
        FLog(s);
}

THttpDispatch THttpGateway::Dispatch(
    QString& cookie, const QString& peer, quint64 connection, const QByteArray& request, QByteArray& answer, bool* signedIn)
{
    // The copy taken under the lock keeps the module alive if another thread drops it before the
    // call.
    std::shared_ptr<TModule> module;
    {
        std::lock_guard<std::mutex> lock(FLock);
        auto it = FModules.find(cookie);
        if (it != FModules.end())
            module = it->second;
    }
    // An unknown or empty cookie is never adopted: the new module gets a fresh one.
    if (!module) {
        TBudgetSlot slot;
        // Without a budget the slot stays empty and the number of modules is not limited here.
        if (FBudget) {
            TBudgetTicketPtr ticket = FBudget->TryAcquire(peer);
            if (!ticket)
                return THttpDispatch::Refused;
            slot = TBudgetSlot(std::move(ticket));
        }
        const QString fresh = NewCookie();
        module = std::make_shared<TModule>(this, fresh, std::move(slot));
        if (!module->Start(FFactory, peer)) {
            // Ends the thread that a failed factory leaves running.
            module->Stop();
            Log(QStringLiteral("HTTP ошибка создания модуля для %1").arg(peer));
            return THttpDispatch::Refused;
        }
        // Entered in the map only once started, so other threads cannot find a half-built module.
        std::lock_guard<std::mutex> lock(FLock);
        FModules[fresh] = module;
        cookie = fresh;
    }
    // False when the endpoint threw a std::exception or the module was stopped meanwhile; in the
    // latter case Drop may find the entry already gone and do nothing.
    if (!module->Call(request, answer, connection)) {
        Log(QStringLiteral("HTTP ошибка обработки запроса от %1; модуль закрыт").arg(peer));
        Drop(cookie);
        return THttpDispatch::Failed;
    }
    if (signedIn)
        *signedIn = module->SignedIn();
    return THttpDispatch::Answered;
}

void THttpGateway::ConnectionEnded(quint64 connection, const QStringList& cookies)
{
    for (const QString& cookie : cookies) {
        std::shared_ptr<TModule> module;
        {
            std::lock_guard<std::mutex> lock(FLock);
            auto it = FModules.find(cookie);
            if (it == FModules.end())
                continue;
            // Copied so that FLock is free before EndsWith, which may wait for a long call;
            // holding it would block every other lookup.
            module = it->second;
        }
        if (module->EndsWith(connection))
            Drop(cookie);
    }
}

void THttpGateway::Drop(const QString& cookie)
{
    std::shared_ptr<TModule> module;
    {
        std::lock_guard<std::mutex> lock(FLock);
        auto it = FModules.find(cookie);
        if (it == FModules.end())
            return;
        module = it->second;
        // Erased first and stopped after the lock is released: new requests no longer find the
        // module, and other clients do not wait for its thread to end.
        FModules.erase(it);
    }
    module->Stop();
}

void THttpGateway::Close()
{
    // Connections go first, since their requests are what add modules to the map.
    FServer->CloseAll();
    std::map<QString, std::shared_ptr<TModule>> modules;
    {
        std::lock_guard<std::mutex> lock(FLock);
        // Empties the map in one step, so the modules can be stopped without holding FLock.
        modules.swap(FModules);
    }
    for (auto& [cookie, m] : modules)
        m->Stop();
}

} // namespace ormel::rpc
