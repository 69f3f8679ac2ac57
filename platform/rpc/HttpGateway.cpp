#include "rpc/HttpGateway.h"
#include "rpc/ThreadedTcpServer.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>

namespace ormel::rpc {

namespace {
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

QString NewCookie()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}
} // namespace

// An endpoint with a thread of its own; calls are carried over to that thread and waited for.
class THttpGateway::TModule : public QObject {
public:
    TModule(THttpGateway* gateway, QString cookie)
        : FGateway(gateway)
        , FCookie(std::move(cookie))
    {
    }

    bool Start(const TEndpointFactory& factory, const QString& peer)
    {
        FThread = new QThread;
        moveToThread(FThread);
        FThread->start();
        bool ok = false;
        QPointer<THttpGateway> gw(FGateway);
        QString cookie = FCookie;
        QMetaObject::invokeMethod(
            this,
            [&] {
                TEndpointContext ctx;
                ctx.Transport = TTransportKind::HTTP;
                ctx.PeerAddress = peer;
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
    bool Call(const QByteArray& request, QByteArray& answer)
    {
        std::lock_guard<std::mutex> serial(FCallLock); // one call at a time, as on a socket
        if (!FThread)
            return false; // stopped while the caller held on to it
        bool ok = false;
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

    // Never on the module's own thread.
    void Stop()
    {
        std::lock_guard<std::mutex> serial(FCallLock);
        if (!FThread)
            return;
        QThread* caller = QThread::currentThread();
        QMetaObject::invokeMethod(
            this,
            [this, caller] {
                FEndpoint.reset();
                moveToThread(caller); // so the object is destroyed where it then lives
            },
            Qt::BlockingQueuedConnection);
        FThread->quit();
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }

    ~TModule() override = default;

private:
    THttpGateway* FGateway;
    QString FCookie;
    QThread* FThread = nullptr;
    std::unique_ptr<IRpcEndpoint> FEndpoint;
    std::mutex FCallLock;
};

namespace {

// One HTTP connection (keep-alive: several requests in a row), on its own thread.
class THttpConnection : public TThreadWorker {
public:
    THttpConnection(qintptr descriptor, THttpGateway* gateway, uint32_t maxFrame)
        : FDescriptor(descriptor)
        , FGateway(gateway)
        , FMaxFrame(maxFrame)
    {
    }

    void Start() override
    {
        FSocket = new QTcpSocket(this);
        if (!FSocket->setSocketDescriptor(FDescriptor)) {
            thread()->quit();
            return;
        }
        connect(FSocket, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
        connect(FSocket, &QTcpSocket::disconnected, this, [this] { thread()->quit(); });
        if (FSocket->bytesAvailable() > 0)
            OnReadyRead();
    }

private:
    void Reply(int status, const QByteArray& reason, const QByteArray& body, const QString& setCookie = {}, bool close = false)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
        head += "Content-Type: application/octet-stream\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        if (!setCookie.isEmpty())
            head += QByteArray("Set-Cookie: ") + kHttpCookieName + '=' + setCookie.toLatin1() + "; Path=/; HttpOnly\r\n";
        if (close)
            head += "Connection: close\r\n";
        head += "\r\n";
        FSocket->write(head + body);
        if (close) {
            FSocket->disconnectFromHost();
            FClosing = true;
        }
    }

    void OnReadyRead()
    {
        FBuffer += FSocket->readAll();
        while (!FClosing) {
            const qsizetype end = FBuffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (FBuffer.size() > kMaxHeaderBytes)
                    Reply(431, "Request Header Fields Too Large", {}, {}, true);
                return;
            }
            const QList<QByteArray> lines = FBuffer.left(end).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            qint64 length = -1;
            QString cookie;
            bool keepAlive = requestLine.value(2) != "HTTP/1.0";
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length") {
                    bool ok = false;
                    length = value.toLongLong(&ok);
                    if (!ok || length < 0)
                        length = -2;
                } else if (name == "cookie") {
                    for (const QByteArray& part : value.split(';')) {
                        const QByteArray p = part.trimmed();
                        if (p.startsWith(QByteArray(kHttpCookieName) + '='))
                            cookie = QString::fromLatin1(p.mid(qstrlen(kHttpCookieName) + 1));
                    }
                } else if (name == "connection") {
                    keepAlive = value.toLower() != "close";
                }
            }
            const QByteArray path = requestLine.value(1).split('?').value(0);
            if (requestLine.value(0) != "POST")
                return Reply(405, "Method Not Allowed", {}, {}, true);
            if (path.compare(kHttpPath, Qt::CaseInsensitive) != 0)
                return Reply(404, "Not Found", {}, {}, true);
            if (length == -1)
                return Reply(411, "Length Required", {}, {}, true);
            if (length < 0 || length > static_cast<qint64>(FMaxFrame) + 4)
                return Reply(413, "Payload Too Large", {}, {}, true);
            if (FBuffer.size() < end + 4 + length)
                return; // the body is still coming
            TFrameAssembler frames(FMaxFrame);
            frames.Append(FBuffer.mid(end + 4, length));
            FBuffer.remove(0, end + 4 + length);
            QByteArray request, answers;
            const QString before = cookie;
            int count = 0;
            while (frames.Next(request)) {
                answers += EncodeFrame(FGateway->Dispatch(cookie, FSocket->peerAddress().toString(), request));
                ++count;
            }
            if (count == 0 || frames.Failed() || frames.Buffered() != 0)
                return Reply(400, "Bad Request", {}, {}, true);
            Reply(200, "OK", answers, cookie != before ? cookie : QString(), !keepAlive);
        }
    }

    qintptr FDescriptor;
    THttpGateway* FGateway;
    uint32_t FMaxFrame;
    QTcpSocket* FSocket = nullptr;
    QByteArray FBuffer;
    bool FClosing = false;
};

} // namespace

THttpGateway::THttpGateway(TEndpointFactory factory, QObject* parent)
    : QObject(parent)
    , FFactory(std::move(factory))
{
    FServer = new TThreadedTcpServer([this](qintptr d) { return new THttpConnection(d, this, FMaxFrame); }, this);
}

int THttpGateway::LiveConnections() const
{
    return FServer->LiveConnections();
}

THttpGateway::~THttpGateway()
{
    Close();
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
    return static_cast<int>(FModules.size());
}

void THttpGateway::Log(const QString& s) const
{
    if (FLog)
        FLog(s);
}

QByteArray THttpGateway::Dispatch(QString& cookie, const QString& peer, const QByteArray& request)
{
    std::shared_ptr<TModule> module;
    {
        std::lock_guard<std::mutex> lock(FLock);
        auto it = FModules.find(cookie);
        if (it != FModules.end())
            module = it->second;
    }
    if (!module) {
        cookie = NewCookie();
        module = std::make_shared<TModule>(this, cookie);
        if (!module->Start(FFactory, peer)) {
            module->Stop();
            Log(QStringLiteral("HTTP ошибка создания модуля для %1").arg(peer));
            return {};
        }
        std::lock_guard<std::mutex> lock(FLock);
        FModules[cookie] = module;
    }
    QByteArray answer;
    if (!module->Call(request, answer)) {
        Log(QStringLiteral("HTTP ошибка обработки запроса от %1; модуль закрыт").arg(peer));
        Drop(cookie);
    }
    return answer;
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
        FModules.erase(it);
    }
    module->Stop();
}

void THttpGateway::Close()
{
    FServer->CloseAll();
    std::map<QString, std::shared_ptr<TModule>> modules;
    {
        std::lock_guard<std::mutex> lock(FLock);
        modules.swap(FModules);
    }
    for (auto& [cookie, m] : modules)
        m->Stop();
}

} // namespace ormel::rpc
