/*
 * Appends lines to a log file that several processes may share, escaping control characters,
 * cutting long texts and rotating by size. WriteWorkLog is the one way to the file;
 * WriteWorkLogRepeating counts duplicates in a table and sends first occurrences and summaries
 * through it. Folder and rotation are process-wide state, to be set before the first line: with no
 * folder the file name is relative to the current directory. Pending repeat counts are written
 * only by a later repeating call or by FlushWorkLogRepeats, so flush before exit.
 */
#include "server/utils/ServerWorkLog.h"

#include "server/utils/ServerPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <map>
#include <mutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ormel::server {

namespace {

// A literal, not a QString object: lines may be written during static initialisation of other units.
constexpr QLatin1String kLogFileName("OrmhostWork.log");

// WriteWorkLog reads the folder and releases FolderLock before it takes WriteLock, so the two are
// never held together.
struct LogState {
    std::mutex FolderLock; // guards FFolder only
    QString FFolder;
    // Serialises this process's writers; flock() on the file does the same across processes.
    std::mutex WriteLock;
    TWorkLogRotation Rotation; // under WriteLock
};

constexpr qsizetype kMaxLineChars = 8 * 1024;

bool IsControl(char16_t c)
{
    // Besides the ASCII and C1 controls these are the Unicode line and paragraph separators and
    // the bidirectional controls, which could split a line or reorder how it is displayed.
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069);
}

// With ABackslash a backslash in the text is doubled, so it can't be mistaken for an escape.
// WriteWorkLog passes false: text that already went through WorkLogText then passes unchanged
// instead of being doubled again.
QString Escaped(const QString& AText, bool ABackslash)
{
    QString out;
    out.reserve(AText.size());
    for (const QChar ch : AText) {
        const char16_t c = ch.unicode();
        if (c == u'\\' && ABackslash) {
            out += QLatin1String("\\\\");
        } else if (!IsControl(c)) {
            out += ch;
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\t') {
            out += QLatin1String("\\t");
        } else if (c == 0x1b) {
            out += QLatin1String("\\e");
        } else if (c < 0x100) {
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned>(c), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u{%1}").arg(static_cast<unsigned>(c), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

// AWhole is the length of the original text, as AText arrives already shortened. With 10000
// characters and a limit of 8192, callers pass 8193, enough to show that a cut is needed, and the
// notice says 10000. The notice comes on top of AMax.
QString Cut(const QString& AText, qsizetype AMax, qsizetype AWhole)
{
    if (AText.size() <= AMax)
        return AText;
    return AText.left(AMax) + QStringLiteral("… [обрезано, всего символов: %1]").arg(AWhole);
}

// Shifts the old files up by one and starts the log afresh; under the file's lock.
void Rotate(const QByteArray& APath, int AKeep)
{
    // With 3 kept files, .2 becomes .3 (replacing the oldest), .1 becomes .2 and the log becomes
    // .1. Going upwards instead would overwrite files not yet moved. A rename of a file that does
    // not exist fails harmlessly.
    const int keep = AKeep > 0 ? AKeep : 1;
    for (int i = keep - 1; i >= 1; --i)
        ::rename((APath + '.' + QByteArray::number(i)).constData(), (APath + '.' + QByteArray::number(i + 1)).constData());
    ::rename(APath.constData(), (APath + ".1").constData());
}

LogState& State()
{
    // Built on first use, so it is ready even for lines written during static initialisation.
    static LogState s;
    return s;
}

QString WithDelimiter(QString folder)
{
    // An empty folder stays empty; adding the delimiter would turn it into the root folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    // write() may take fewer bytes than asked, so the rest is offered again until all is out.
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

// Does not own the descriptor, which must stay open until this object is gone; WriteWorkLog closes
// it after the inner block for that reason.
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
    // The three-argument arg() replaces in one pass, so a "%1" inside AText stays as it is.
    return QStringLiteral("[%1] %2: %3").arg(QString::number(AProcessId), AMoment.ToString(), AText);
}

QString WorkLogText(const QString& AText, qsizetype AMax)
{
    // Cut before escaping, so a huge text costs no more than a short one; the escapes stay whole.
    return Cut(Escaped(AText.left(AMax + 1), true), AMax, AText.size());
}

namespace {

struct TRepeats {
    std::mutex Lock;
    std::chrono::milliseconds Interval {60000};
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    // A count of 0 means written once and not repeated, so it yields no summary.
    std::map<QString, int> Counts; // texts written in this interval, with their repeats since
    int Others = 0; // repeats of texts past the table's size
};

// Bounds the table's memory within an interval however many different texts arrive.
constexpr size_t kMaxRepeatTexts = 256;

TRepeats& Repeats()
{
    static TRepeats r;
    return r;
}

// Under the lock: the lines of the interval that ends, and a fresh interval.
QStringList TakeRepeats(TRepeats& R, std::chrono::steady_clock::time_point ANow)
{
    QStringList lines;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ANow - R.Start).count();
    for (const auto& [text, count] : R.Counts)
        if (count > 0)
            lines << QStringLiteral("%1 (повторено %2 раз за %3 с)").arg(text).arg(count).arg(seconds);
    if (R.Others > 0)
        lines << QStringLiteral("Прочие строки подключений до входа: %1 за %2 с").arg(R.Others).arg(seconds);
    R.Counts.clear();
    R.Others = 0;
    R.Start = ANow;
    return lines;
}

} // namespace

// The first occurrence in an interval is written at once, later ones are only counted: five equal
// texts give one line and then a summary with 4. ASuffix is not part of the key, so only the first
// occurrence's suffix appears.
void WriteWorkLogRepeating(const QString& AText, const QString& ASuffix) noexcept
{
    try {
        QStringList lines;
        {
            TRepeats& r = Repeats();
            std::lock_guard guard(r.Lock);
            const auto now = std::chrono::steady_clock::now();
            // Checked only when a call comes in, so an interval can run longer than set; the
            // summary gives the real seconds. The table is emptied before the lookup, so the
            // current text is written anew.
            if (now - r.Start >= r.Interval)
                lines = TakeRepeats(r, now);
            const auto it = r.Counts.find(AText);
            if (it != r.Counts.end())
                ++it->second;
            else if (r.Counts.size() >= kMaxRepeatTexts)
                ++r.Others;
            else {
                r.Counts.emplace(AText, 0);
                lines << (ASuffix.isEmpty() ? AText : AText + QStringLiteral(" (") + ASuffix + QLatin1Char(')'));
            }
        }
        // Written after the table's lock is released, so waiting for the file does not hold up
        // other threads that count.
        for (const QString& line : lines)
            WriteWorkLog(line);
    } catch (...) {
    }
}

void FlushWorkLogRepeats() noexcept
{
    try {
        QStringList lines;
        {
            TRepeats& r = Repeats();
            std::lock_guard guard(r.Lock);
            // Also empties the table, so the next occurrence of a text is written in full again.
            lines = TakeRepeats(r, std::chrono::steady_clock::now());
        }
        for (const QString& line : lines)
            WriteWorkLog(line);
    } catch (...) {
    }
}

void SetWorkLogRepeatInterval(std::chrono::milliseconds AInterval) noexcept
{
    TRepeats& r = Repeats();
    std::lock_guard guard(r.Lock);
    // Applies to the interval already running; with 0 every call starts a new one and no text is
    // held back.
    r.Interval = AInterval;
}

void SetWorkLogRotation(const TWorkLogRotation& ARotation)
{
    std::lock_guard guard(State().WriteLock);
    State().Rotation = ARotation;
}

TWorkLogRotation ReadWorkLogRotation(const QString& AIniFileName)
{
    TWorkLogRotation r;
    QSettings ini(AIniFileName, QSettings::IniFormat);
    bool ok = false;
    const qint64 mb = ini.value(QStringLiteral("WorkLog/MaxSizeMB")).toString().trimmed().toLongLong(&ok);
    // A missing, malformed or out-of-range value keeps the default, each key by itself. 0 is
    // accepted and turns rotation off; "2" gives 2097152 bytes.
    if (ok && mb >= 0 && mb <= 1024 * 1024)
        r.MaxBytes = mb * 1024 * 1024;
    const int keep = ini.value(QStringLiteral("WorkLog/Keep")).toString().trimmed().toInt(&ok);
    if (ok && keep >= 1 && keep <= 100)
        r.Keep = keep;
    return r;
}

void WriteWorkLog(const QString& AText) noexcept
{
    try {
        const QString text = Cut(Escaped(AText.left(kMaxLineChars + 1), false), kMaxLineChars, AText.size());
        const QByteArray line
            = (FormatWorkLogLine(static_cast<uint32_t>(::getpid()), TDateTime::Now(), text) + QStringLiteral("\r\n")).toUtf8();
        const QByteArray path = QFile::encodeName(GetWorkLogFileName());
        std::lock_guard guard(State().WriteLock);
        const TWorkLogRotation rotation = State().Rotation;
        // Opened and closed for every line: nothing is buffered, so a crash loses nothing written.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A failed open, such as for a missing folder, drops the line silently.
            int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
            if (fd < 0)
                return;
            bool written = false;
            {
                // The inode comparison must happen under the lock: if the name now leads to
                // another file, this descriptor points to a rotated one and the next attempt opens
                // the current log.
                FileLock lock(fd);
                struct stat mine {
                }, named {};
                // Another process rotated the log while this one waited for the lock: write to the new file.
                if (::fstat(fd, &mine) == 0 && ::stat(path.constData(), &named) == 0 && mine.st_ino == named.st_ino) {
                    // With a limit of 1000, a file of 950 bytes and a line of 60 rotate first, and
                    // the next attempt writes to the new file. The check for a non-empty file lets
                    // a line longer than the limit through instead of rotating again and again.
                    if (rotation.MaxBytes > 0 && mine.st_size > 0 && mine.st_size + line.size() > rotation.MaxBytes)
                        Rotate(path, rotation.Keep);
                    else {
                        WriteAll(fd, line);
                        // Set whatever WriteAll returned, so a partly written line is not followed
                        // by a second copy.
                        written = true;
                    }
                }
            }
            ::close(fd);
            if (written)
                return;
        }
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
        // Created before the lock is taken, so readers of the folder do not wait for the disk.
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
    // The kernel's thread id, as system tools show it; in the main thread it equals the process
    // id.
    return static_cast<uint64_t>(::syscall(SYS_gettid));
}

QString WorkLogThreadText(uint64_t AThreadId)
{
    return QString::number(AThreadId);
}

} // namespace ormel::server
