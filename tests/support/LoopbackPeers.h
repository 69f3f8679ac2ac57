#pragma once
// For tests and benchmarks of the real server: loopback connections from source addresses of their
// own (127.0.0.N, so that per-address caps tell clients apart), and what a process holds.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ormel::test {

// A blocking connection from 127.0.0.AHost to 127.0.0.1:APort, with send and receive time-outs; -1
// when it cannot be made.
inline int ConnectFrom(int AHost, quint16 APort, int ATimeoutSec = 5)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in src {}, dst {};
    src.sin_family = dst.sin_family = AF_INET;
    src.sin_addr.s_addr = htonl(0x7f000000u + static_cast<uint32_t>(AHost));
    dst.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dst.sin_port = htons(APort);
    const timeval tv {ATimeoutSec, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Polls until the predicate holds; false when it still does not after AMs.
template <typename Pred> bool WaitFor(Pred APred, int AMs)
{
    QElapsedTimer t;
    t.start();
    while (!APred()) {
        if (t.elapsed() > AMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

struct TProcessUsage {
    int Threads = 0;
    int Fds = 0;
    qint64 RssKiB = 0;
    double CpuMs = 0; // user and system time
};

inline TProcessUsage UsageOf(qint64 APid)
{
    TProcessUsage u;
    const QString proc = QStringLiteral("/proc/%1/").arg(APid);
    u.Fds = static_cast<int>(
        QDir(proc + QStringLiteral("fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
    QFile status(proc + QStringLiteral("status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Threads:"))
                u.Threads = line.mid(8).trimmed().toInt();
            else if (line.startsWith("VmRSS:"))
                u.RssKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    QFile stat(proc + QStringLiteral("stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray s = stat.readAll();
        const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
        u.CpuMs = (f.value(11).toDouble() + f.value(12).toDouble()) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    return u;
}

} // namespace ormel::test
