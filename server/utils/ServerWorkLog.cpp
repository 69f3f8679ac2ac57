#include "server/utils/ServerWorkLog.h"

#include "server/utils/ServerPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ormel::server {

namespace {

// A literal, not a QString object: lines may be written during static initialisation of other units.
constexpr QLatin1String kLogFileName("OrmhostWork.log");

struct LogState {
    std::mutex FolderLock; // guards FFolder only
    QString FFolder;
    // Serialises this process's writers; flock() on the file does the same across processes.
    std::mutex WriteLock;
};

LogState& State()
{
    static LogState s;
    return s;
}

QString WithDelimiter(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

class FileLock {
public:
    explicit FileLock(int fd)
        : FFd(fd)
    {
        while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FileLock() { ::flock(FFd, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int FFd;
};

} // namespace

QString FormatWorkLogLine(uint32_t AProcessId, TDateTime AMoment, const QString& AText)
{
    if (AText.isEmpty())
        return {};
    return QStringLiteral("[%1] %2: %3").arg(QString::number(AProcessId), AMoment.ToString(), AText);
}

void WriteWorkLog(const QString& AText) noexcept
{
    try {
        const QByteArray line
            = (FormatWorkLogLine(static_cast<uint32_t>(::getpid()), TDateTime::Now(), AText) + QStringLiteral("\r\n")).toUtf8();
        const QByteArray path = QFile::encodeName(GetWorkLogFileName());
        std::lock_guard guard(State().WriteLock);
        // Opened and closed for every line: nothing is buffered, so a crash loses nothing written.
        int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
        if (fd < 0)
            return;
        {
            FileLock lock(fd);
            WriteAll(fd, line);
        }
        ::close(fd);
    } catch (...) {
        // the log never fails its caller
    }
}

QString DefaultWorkLogFolder()
{
    const QString configured = qEnvironmentVariable("ORMEL_LOG_DIR");
    if (!configured.isEmpty())
        return WithDelimiter(configured);
    return ServerStateFolder() + QStringLiteral("Ormhost/");
}

void InitWorkLogFolder() noexcept
{
    try {
        SetWorkLogFolder(DefaultWorkLogFolder());
    } catch (...) {
    }
}

void SetWorkLogFolder(const QString& AFolder) noexcept
{
    try {
        const QString folder = WithDelimiter(AFolder);
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        std::lock_guard guard(State().FolderLock);
        State().FFolder = folder;
    } catch (...) {
    }
}

QString GetWorkLogFolder()
{
    std::lock_guard guard(State().FolderLock);
    return State().FFolder;
}

QString GetWorkLogFileName()
{
    return GetWorkLogFolder() + kLogFileName;
}

uint64_t CurrentWorkLogThreadId()
{
    return static_cast<uint64_t>(::syscall(SYS_gettid));
}

QString WorkLogThreadText(uint64_t AThreadId)
{
    return QString::number(AThreadId);
}

} // namespace ormel::server
