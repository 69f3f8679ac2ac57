#include "server/module/NotificationCenter.h"

#include "server/utils/ServerWorkLog.h"

#include <QSettings>
#include <chrono>
#include <condition_variable>
#include <deque>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ormel::server {

namespace {

constexpr int kTickMs = 200; // how often a waiting thread looks at the closing flag
constexpr int kFirstLineMs = 10000;
constexpr qsizetype kMaxFirstLine = 4096;
constexpr qsizetype kMaxVersionText = 255;

QString PeerText(const sockaddr_storage& AAddress)
{
    char buf[INET6_ADDRSTRLEN] = {};
    if (AAddress.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(AAddress).sin_addr, buf, sizeof buf);
    else if (AAddress.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(AAddress).sin6_addr, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

// A client's version line as the log keeps it: no control characters, at most 255 characters.
QString VersionText(const QByteArray& ALine)
{
    QString s = QString::fromUtf8(ALine);
    s.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    return s.left(kMaxVersionText);
}

// Writes all of AData within ATimeoutMs; false with the reason otherwise.
bool WriteAll(int AFd, const QByteArray& AData, int ATimeoutMs, QString& AWhy)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    qsizetype done = 0;
    while (done < AData.size()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            AWhy = QStringLiteral("время ожидания записи истекло");
            return false;
        }
        pollfd p {AFd, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            continue;
        const ssize_t n
            = ::send(AFd, AData.constData() + done, static_cast<size_t>(AData.size() - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            AWhy = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray Line(const QString& AText)
{
    return AText.toUtf8() + "\r\n";
}

} // namespace

struct TNotificationCenter::TConnection {
    int Fd = -1;
    QString Peer;
    std::mutex M;
    std::condition_variable Cv;
    std::deque<QByteArray> Queue;
    bool Stop = false;
};

TNotificationCenter::TNotificationCenter(QString AIniFileName, int AWriteTimeoutMs)
    : FIniFileName(std::move(AIniFileName))
    , FWriteTimeoutMs(AWriteTimeoutMs)
{
    LoadState();
}

TNotificationCenter::~TNotificationCenter()
{
    Close();
    SaveState();
}

bool TNotificationCenter::Listen(const QHostAddress& AAddress, quint16 ABasePort)
{
    if (Active())
        return true;
    const bool v6 = AAddress.protocol() == QAbstractSocket::IPv6Protocol;
    const int attempts = ABasePort == 0 ? 1 : kPortAttempts;
    for (int i = 0; i < attempts && ABasePort + i <= 65535; ++i) {
        const quint16 port = static_cast<quint16>(ABasePort + i);
        const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_storage a {};
        socklen_t len = 0;
        if (v6) {
            auto& s = reinterpret_cast<sockaddr_in6&>(a);
            s.sin6_family = AF_INET6;
            s.sin6_port = htons(port);
            const Q_IPV6ADDR ip = AAddress.toIPv6Address();
            std::memcpy(&s.sin6_addr, &ip, sizeof ip);
            len = sizeof s;
        } else {
            auto& s = reinterpret_cast<sockaddr_in&>(a);
            s.sin_family = AF_INET;
            s.sin_port = htons(port);
            s.sin_addr.s_addr = AAddress == QHostAddress(QHostAddress::Any) || AAddress.isNull()
                ? htonl(INADDR_ANY)
                : htonl(AAddress.toIPv4Address());
            len = sizeof s;
        }
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 64) != 0) {
            ::close(fd);
            continue;
        }
        sockaddr_storage bound {};
        socklen_t blen = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &blen);
        FPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                  : reinterpret_cast<sockaddr_in&>(bound).sin_port);
        FClosing = false;
        FListenFd = fd;
        FAcceptThread = std::thread([this] { AcceptLoop(); });
        return true;
    }
    return false;
}

void TNotificationCenter::Close()
{
    FClosing = true;
    if (FAcceptThread.joinable())
        FAcceptThread.join();
    const int fd = FListenFd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    FPort = 0;
    {
        std::lock_guard lock(FListLock);
        for (const auto& c : FConnections) {
            std::lock_guard cl(c->M);
            c->Stop = true;
            c->Cv.notify_all();
        }
    }
    // The connection threads see the flag within a tick; each removes itself last.
    for (int i = 0; i < 500 && Connections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

int TNotificationCenter::Connections() const
{
    std::lock_guard lock(FListLock);
    return static_cast<int>(FConnections.size());
}

void TNotificationCenter::AcceptLoop()
{
    while (!FClosing) {
        pollfd p {FListenFd.load(), POLLIN, 0};
        if (::poll(&p, 1, kTickMs) <= 0 || !(p.revents & POLLIN))
            continue;
        sockaddr_storage peer {};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(p.fd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        auto c = std::make_shared<TConnection>();
        c->Fd = fd;
        c->Peer = PeerText(peer);
        {
            std::lock_guard lock(FListLock);
            FConnections.push_back(c);
        }
        std::thread([this, c] { Serve(c); }).detach();
    }
}

void TNotificationCenter::Serve(const std::shared_ptr<TConnection>& c)
{
    const QString who = QStringLiteral("\"%1\" (handle: %2)").arg(c->Peer).arg(c->Fd);
    WriteWorkLog(QStringLiteral("TCP.DoConnect подключение пользователя %1").arg(who));
    bool open = true;
    QByteArray line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstLineMs);
    while (
        open && !FClosing && !line.contains('\n') && line.size() < kMaxFirstLine && std::chrono::steady_clock::now() < deadline) {
        pollfd p {c->Fd, POLLIN, 0};
        if (::poll(&p, 1, kTickMs) <= 0)
            continue;
        char buf[512];
        const ssize_t n = ::recv(c->Fd, buf, sizeof buf, 0);
        if (n > 0)
            line.append(buf, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            open = false;
    }
    if (open) {
        line = line.left(line.indexOf('\n') < 0 ? line.size() : line.indexOf('\n'));
        if (line.endsWith('\r'))
            line.chop(1);
        WriteWorkLog(QStringLiteral("TCP.DoConnect у клиента %1 версия библиотеки (DLL) = %2").arg(who, VersionText(line)));
        WriteWorkLog(QStringLiteral("TCP.DoConnect пользователь %1 подключен").arg(who));
    }
    while (open) {
        std::deque<QByteArray> out;
        {
            std::unique_lock lock(c->M);
            c->Cv.wait_for(lock, std::chrono::milliseconds(kTickMs), [&] { return c->Stop || !c->Queue.empty(); });
            if (c->Stop)
                break;
            out.swap(c->Queue);
        }
        for (const QByteArray& m : out) {
            QString why;
            if (!WriteAll(c->Fd, m, FWriteTimeoutMs, why)) {
                WriteWorkLog(
                    QStringLiteral("TCP.Send пользователю %1 оповещение не доставлено (%2), соединение закрыто").arg(who, why));
                open = false;
                break;
            }
        }
        if (!open || !out.empty())
            continue;
        // Nothing more is read from a client; reading only tells whether it is still there.
        pollfd p {c->Fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char buf[512];
            const ssize_t n = ::recv(c->Fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                open = false;
        }
    }
    {
        std::lock_guard lock(c->M);
        c->Stop = true;
        c->Queue.clear();
    }
    ::close(c->Fd);
    WriteWorkLog(QStringLiteral("TCP.DoDisconnect пользователь \"%1\"").arg(c->Peer));
    std::lock_guard lock(FListLock);
    std::erase(FConnections, c);
}

void TNotificationCenter::Broadcast(const QByteArray& AMessage)
{
    std::lock_guard lock(FListLock);
    for (const auto& c : FConnections) {
        std::lock_guard cl(c->M);
        if (c->Stop)
            continue;
        c->Queue.push_back(AMessage);
        c->Cv.notify_all();
    }
}

void TNotificationCenter::GetTechWorkInfo(bool& AActive, TDateTime& AStartedOn, int32_t& AEscapeTime) const
{
    std::lock_guard lock(FCS);
    AActive = FTechWorkActive;
    AStartedOn = FTechWorkStartedOn;
    AEscapeTime = FTechWorkEscapeTime;
}

void TNotificationCenter::SetTechWorkInfo(bool AActive, TDateTime AStartedOn, int32_t AEscapeTime)
{
    std::lock_guard lock(FCS);
    FTechWorkActive = AActive;
    FTechWorkStartedOn = AStartedOn;
    FTechWorkEscapeTime = AEscapeTime;
}

int32_t TNotificationCenter::GetEscapeTimeLeft() const
{
    bool active = false;
    TDateTime started;
    int32_t minutes = 0;
    GetTechWorkInfo(active, started, minutes);
    if (!active)
        return 0;
    const QDateTime end = started.ToQDateTime().addSecs(static_cast<qint64>(minutes) * 60);
    const qint64 ms = QDateTime::currentDateTime().msecsTo(end);
    return ms <= 0 ? 0 : static_cast<int32_t>(std::min<qint64>(ms / 1000, INT32_MAX));
}

void TNotificationCenter::SendStartAttention(const QString& AMessageText, int32_t AEscapeTime)
{
    std::lock_guard lock(FCS);
    const QDateTime now = QDateTime::currentDateTime();
    SetTechWorkInfo(true, TDateTime::FromQDateTime(now), AEscapeTime);
    SaveState();
    Broadcast(StartAttentionMessage(AMessageText, now, AEscapeTime));
    for (const auto& [token, l] : FListeners)
        if (l.Started)
            l.Started(AMessageText, AEscapeTime);
}

void TNotificationCenter::SendStopAttention()
{
    std::lock_guard lock(FCS);
    SetTechWorkInfo(false, TDateTime(), 0);
    SaveState();
    Broadcast(StopAttentionMessage());
    for (const auto& [token, l] : FListeners)
        if (l.Stopped)
            l.Stopped();
}

int TNotificationCenter::AddAttentionListener(TAttentionListener AListener)
{
    std::lock_guard lock(FCS);
    const int token = FNextListener++;
    FListeners.emplace(token, std::move(AListener));
    return token;
}

void TNotificationCenter::RemoveAttentionListener(int AToken)
{
    std::lock_guard lock(FCS);
    FListeners.erase(AToken);
}

void TNotificationCenter::SendSimpleMessage(const QString& AMessageText)
{
    std::lock_guard lock(FCS);
    Broadcast(SimpleMessage(AMessageText));
}

QByteArray TNotificationCenter::SimpleMessage(const QString& AText)
{
    return Line(QStringLiteral("$E_SMSG")) + Line(AText) + Line(QStringLiteral("$OK"));
}

QByteArray TNotificationCenter::StartAttentionMessage(const QString& AText, const QDateTime& AStartedOn, int32_t AEscapeTime)
{
    const auto u = static_cast<uint32_t>(AEscapeTime);
    const char minutes[4]
        = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u)};
    return Line(QStringLiteral("$E_SRTA")) + Line(AText) + Line(XmlDateTime(AStartedOn)) + QByteArray(minutes, 4)
        + Line(QStringLiteral("$OK"));
}

QByteArray TNotificationCenter::StopAttentionMessage()
{
    return Line(QStringLiteral("$E_STPA"));
}

QString TNotificationCenter::XmlDateTime(const QDateTime& ALocal)
{
    const QString base = ALocal.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
    const int offset = ALocal.offsetFromUtc() / 60;
    if (offset == 0)
        return base + QLatin1Char('Z');
    const int a = offset < 0 ? -offset : offset;
    return base + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1:%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
}

void TNotificationCenter::LoadState()
{
    if (FIniFileName.isEmpty())
        return;
    QSettings ini(FIniFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Notifications"));
    const QDateTime start
        = QDateTime::fromString(ini.value(QStringLiteral("AttentionTimeStart")).toString().trimmed(), kDateFormat);
    bool ok = false;
    const int32_t escape = ini.value(QStringLiteral("AttentionEscapeTime")).toString().trimmed().toInt(&ok);
    const QString flag = ini.value(QStringLiteral("IsAttention")).toString().trimmed();
    SetTechWorkInfo(flag == QLatin1String("1") || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0,
        start.isValid() ? TDateTime::FromQDateTime(start) : TDateTime(), ok ? escape : 0);
}

void TNotificationCenter::SaveState() const
{
    if (FIniFileName.isEmpty())
        return;
    bool active = false;
    TDateTime started;
    int32_t minutes = 0;
    GetTechWorkInfo(active, started, minutes);
    QSettings ini(FIniFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Notifications"));
    ini.setValue(QStringLiteral("IsAttention"), active ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(QStringLiteral("AttentionTimeStart"),
        started.Value() == 0 ? QStringLiteral("0") : started.ToQDateTime().toString(kDateFormat));
    ini.setValue(QStringLiteral("AttentionEscapeTime"), minutes);
    ini.endGroup();
    ini.sync();
}

} // namespace ormel::server
