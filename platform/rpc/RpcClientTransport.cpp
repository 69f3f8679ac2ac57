/*
 * Exchanges request and answer payloads with the application server over blocking TCP, either as
 * bare length-prefixed frames or as the same frames inside HTTP POST bodies. ConnectTo makes the
 * socket for both clients. The socket client separates writing from Receive, which feeds arriving
 * bytes to FAssembler until a whole frame comes out, so requests may be sent ahead and their
 * answers read in order. The HTTP client waits for every response in Post and reconnects by itself
 * between calls, keeping its cookie. Both need a successful Open before the first call.
 */
#include "rpc/RpcClientTransport.h"
#include "core/OrmelError.h"
#include "rpc/CallWait.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>

namespace ormel::rpc {

namespace {
[[noreturn]] void Fail(const QString& what)
{
    throw EOrmelError(what);
}

// The name is resolved here, on the calling thread: a name given to QTcpSocket goes to Qt's shared
// lookup pool, whose threads can still be running when the program ends and then crash it.
QList<QHostAddress> Resolve(const QString& host)
{
    QHostAddress literal;
    // A literal IP address needs no lookup.
    if (literal.setAddress(host))
        return {literal};
    return QHostInfo::fromName(host).addresses();
}

// Tries the addresses in order and returns the first socket that connects; if none does, the error
// names the last failure. The address argument is only text for that message.
std::unique_ptr<QTcpSocket> ConnectTo(const QString& host, quint16 port, int timeoutMs, const QString& address)
{
    // Connecting gets at most 30 seconds, however long calls may take: the default time-out of
    // 600000 gives 30000 here, a time-out of 5000 stays 5000.
    const int limit = timeoutMs < 30000 ? timeoutMs : 30000;
    // Started before the lookup, so one limit covers the lookup and all addresses: if the lookup
    // takes 2000 ms of 30000, the first address may use 28000 and the next what remains.
    QElapsedTimer clock;
    clock.start();
    const QList<QHostAddress> addresses = Resolve(host);
    if (addresses.isEmpty())
        Fail(QStringLiteral("Не удалось подключиться к серверу приложений %1 (%2)")
                 .arg(address, QStringLiteral("адрес компьютера не найден")));
    QString error;
    for (const QHostAddress& a : addresses) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(a, port);
        const qint64 left = limit - clock.elapsed();
        if (left > 0 && socket->waitForConnected(static_cast<int>(left))) {
            // Turns off Nagle's delay, which could hold back small requests.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            return socket;
        }
        error = socket->errorString();
    }
    Fail(QStringLiteral("Не удалось подключиться к серверу приложений %1 (%2)").arg(address, error));
}
} // namespace

// The text after the last colon is a port only if it is a number from 1 to 65535 and no other
// colon precedes it. "server:9000" gives "server" and 9000; "::1" has an earlier colon, so it
// stays whole as the host and gets the default port.
void SplitHostPort(const QString& text, quint16 defaultPort, QString& host, quint16& port)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint p = colon > 0 ? t.mid(colon + 1).toUInt(&ok) : 0;
    if (ok && p > 0 && p < 65536 && !t.left(colon).contains(QLatin1Char(':'))) {
        host = t.left(colon);
        port = static_cast<quint16>(p);
    } else {
        host = t;
        port = defaultPort;
    }
}

TRpcSocketClient::TRpcSocketClient(QString host, quint16 port, TTransportKind kind)
    : FHost(std::move(host))
    , FPort(port)
    , FKind(kind)
{
}

TRpcSocketClient::~TRpcSocketClient()
{
    Close();
}

void TRpcSocketClient::Open()
{
    Close();
    FSocket = ConnectTo(FHost, FPort, FTimeoutMs, QStringLiteral("%1:%2").arg(FHost).arg(FPort));
    // A partial answer left from the previous connection must not be joined to the first frame of
    // this one.
    FAssembler = TFrameAssembler();
}

void TRpcSocketClient::Close()
{
    if (FSocket) {
        // Drops the connection at once, without waiting for unsent data.
        FSocket->abort();
        FSocket.reset();
    }
}

void TRpcSocketClient::MoveToThread(QThread* AThread)
{
    // Qt lets an object be moved only from the thread it lives in, unless it has none. Without a
    // socket nothing needs moving, as Open creates it on the calling thread.
    if (FSocket)
        FSocket->moveToThread(AThread);
}

bool TRpcSocketClient::IsOpen() const
{
    return FSocket && FSocket->state() == QAbstractSocket::ConnectedState;
}

QByteArray TRpcSocketClient::Call(const QByteArray& request)
{
    if (!IsOpen())
        Fail(QStringLiteral("Нет соединения с сервером приложений"));
    // Receive returns the oldest answer on the stream, so answers to earlier Send calls must be
    // taken before this is used.
    FSocket->write(EncodeFrame(request));
    return Receive();
}

bool TRpcSocketClient::Send(const QByteArray& request)
{
    if (!IsOpen())
        Fail(QStringLiteral("Нет соединения с сервером приложений"));
    FSocket->write(EncodeFrame(request));
    FSocket->flush(); // on its way now, not when the answer is waited for
    return true;
}

bool TRpcSocketClient::AnswerReady()
{
    // One read can bring in several answers, so the next may be whole already without touching the
    // socket.
    if (!IsOpen() || FAssembler.Complete() || FAssembler.Failed())
        return true;
    if (FSocket->bytesAvailable() == 0)
        FSocket->waitForReadyRead(0); // takes in what the system holds, without waiting
    if (FSocket->bytesAvailable() > 0)
        FAssembler.Append(FSocket->readAll());
    return !IsOpen() || FAssembler.Complete() || FAssembler.Failed();
}

QByteArray TRpcSocketClient::Receive()
{
    if (!IsOpen())
        Fail(QStringLiteral("Нет соединения с сервером приложений"));
    // One time-out covers the whole answer; arriving bytes do not restart it.
    QElapsedTimer timer;
    timer.start();
    QByteArray answer;
    while (!FAssembler.Next(answer)) {
        if (FAssembler.Failed()) {
            const uint32_t declared = FAssembler.DeclaredSize();
            // The rest of the oversized answer may still be coming, so no later frame could be
            // found on this stream.
            Close();
            Fail(FrameTooLargeText(declared, kDefaultMaxFrameSize));
        }
        // bytes a turn of the event loop read into the socket's buffer: a wait would only see newer ones
        if (FSocket->bytesAvailable() > 0) {
            FAssembler.Append(FSocket->readAll());
            continue;
        }
        const qint64 left = FTimeoutMs - timer.elapsed();
        if (FSocket->bytesToWrite() > 0)
            FSocket->waitForBytesWritten(static_cast<int>(left > 0 ? left : 0));
        // The hook runs after each wait that brings nothing, up to 40 ms, or 15 when only 15 are
        // left. While a transport is marked as waiting, a Receive entered from the hook takes the
        // plain branch below and does not run the hook again.
        if (CallWaitHook() && left > 0 && WaitingTransport() == nullptr) {
            // short waits, the hook between them; the socket stays this thread's
            if (!FSocket->waitForReadyRead(static_cast<int>(std::min<qint64>(left, 40))) && FSocket->bytesAvailable() == 0) {
                if (FSocket->state() != QAbstractSocket::ConnectedState) {
                    Close();
                    Fail(QStringLiteral("Соединение с сервером приложений потеряно"));
                }
                // The mark is cleared on both ways out of the hook; left set, it would keep the
                // hook from running in later waits.
                SetWaitingTransport(static_cast<const TRpcClientTransport*>(this));
                try {
                    CallWaitHook()();
                } catch (...) {
                    SetWaitingTransport(nullptr);
                    throw;
                }
                SetWaitingTransport(nullptr);
                continue;
            }
        } else if (left <= 0 || (!FSocket->waitForReadyRead(static_cast<int>(left)) && FSocket->bytesAvailable() == 0)) {
            // Read before Close destroys the socket: still connected means the time ran out.
            // Closing then matters too, as a late answer would otherwise be taken for that of the
            // next request.
            const bool timedOut = FSocket->state() == QAbstractSocket::ConnectedState;
            Close();
            Fail(timedOut ? QStringLiteral("Сервер приложений не ответил вовремя")
                          : QStringLiteral("Соединение с сервером приложений потеряно"));
        }
        FAssembler.Append(FSocket->readAll());
    }
    return answer;
}

TRpcHttpClient::TRpcHttpClient(QString url)
{
    const QUrl u(url);
    FHost = u.host();
    FPort = static_cast<quint16>(u.port(80));
    FPath = u.path().isEmpty() ? QString::fromLatin1(kHttpPath) : u.path();
}

TRpcHttpClient::~TRpcHttpClient()
{
    Close();
}

void TRpcHttpClient::Open()
{
    Close();
    FSocket = ConnectTo(FHost, FPort, FTimeoutMs, QStringLiteral("http://%1:%2%3").arg(FHost).arg(FPort).arg(FPath));
    // Set only once connected. It stays true when the server closes the socket later, since Post
    // then connects again.
    FOpen = true;
}

void TRpcHttpClient::MoveToThread(QThread* AThread)
{
    if (FSocket)
        FSocket->moveToThread(AThread);
}

void TRpcHttpClient::Close()
{
    FOpen = false;
    FCookie.clear(); // a new opening is a new data module, as a new socket connection is
    if (FSocket) {
        FSocket->abort();
        FSocket.reset();
    }
}

QByteArray TRpcHttpClient::Post(const QByteArray& body)
{
    if (!FSocket || FSocket->state() != QAbstractSocket::ConnectedState) {
        // keep-alive connections may be closed by the server between calls: reconnect, keep the cookie
        FSocket = ConnectTo(FHost, FPort, FTimeoutMs, QStringLiteral("http://%1:%2%3").arg(FHost).arg(FPort).arg(FPath));
    }
    QByteArray req = "POST " + FPath.toUtf8() + " HTTP/1.1\r\nHost: " + FHost.toUtf8() + "\r\n";
    req += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The first request after Open has no cookie; later ones return the one a response has set.
    if (!FCookie.isEmpty())
        req += QByteArray("Cookie: ") + kHttpCookieName + '=' + FCookie.toLatin1() + "\r\n";
    req += "\r\n";
    FSocket->write(req + body);
    QElapsedTimer timer;
    timer.start();
    QByteArray buf;
    qsizetype headerEnd = -1;
    qint64 length = -1;
    int status = 0;
    for (;;) {
        if (headerEnd < 0) {
            headerEnd = buf.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                const QList<QByteArray> lines = buf.left(headerEnd).split('\n');
                // "HTTP/1.1 200 OK" gives 200; a line without a number there gives 0, which is
                // refused below.
                status = lines.value(0).split(' ').value(1).toInt();
                for (const QByteArray& raw : lines) {
                    const QByteArray line = raw.trimmed();
                    const qsizetype colon = line.indexOf(':');
                    if (colon <= 0)
                        continue;
                    // HTTP header names ignore case, so they are compared in lower case. Of a
                    // cookie "OrmelModule=abc; path=/" only "abc" is kept.
                    const QByteArray name = line.left(colon).trimmed().toLower();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    if (name == "content-length")
                        length = value.toLongLong();
                    else if (name == "set-cookie" && value.startsWith(QByteArray(kHttpCookieName) + '='))
                        FCookie = QString::fromLatin1(value.mid(qstrlen(kHttpCookieName) + 1).split(';').value(0));
                }
            }
        }
        // The end is found by Content-Length alone: with headerEnd 120 and length 50 the response
        // is whole at 174 bytes, the 4 being the blank line's.
        if (headerEnd >= 0 && length >= 0 && buf.size() >= headerEnd + 4 + length)
            break;
        const qint64 left = FTimeoutMs - timer.elapsed();
        if (left <= 0 || (!FSocket->waitForReadyRead(static_cast<int>(left)) && FSocket->bytesAvailable() == 0)) {
            // Only the socket goes, not FOpen or the cookie, so the next call can reconnect under
            // the same cookie.
            FSocket.reset();
            Fail(QStringLiteral("Соединение с сервером приложений потеряно"));
        }
        buf += FSocket->readAll();
    }
    // A 503 carries the server's refusal as an answer frame: the caller reads it like any answer.
    if (status != 200 && !(status == 503 && length > 0))
        Fail(QStringLiteral("Сервер приложений ответил по HTTP кодом %1").arg(status));
    return buf.mid(headerEnd + 4, length);
}

QByteArray TRpcHttpClient::Call(const QByteArray& request)
{
    if (!FOpen)
        Fail(QStringLiteral("Нет соединения с сервером приложений"));
    // Each response body must hold a whole frame, so nothing is carried over between calls; a body
    // cut short is reported as a damaged answer.
    TFrameAssembler frames;
    frames.Append(Post(EncodeFrame(request)));
    QByteArray answer;
    if (!frames.Next(answer))
        Fail(frames.Failed() ? FrameTooLargeText(frames.DeclaredSize(), kDefaultMaxFrameSize)
                             : QStringLiteral("Сервер приложений прислал повреждённый ответ"));
    return answer;
}

} // namespace ormel::rpc
