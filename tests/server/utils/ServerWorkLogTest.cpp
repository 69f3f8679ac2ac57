/*
 * Checks the work log: the form of a line, where its folder comes from, rotation, and that lines
 * stay whole when many threads and processes write at once. For the last, the program starts
 * itself again with a variable in the environment; a static initializer sees it, writes its lines
 * and exits before main. Parent and children meet through empty files in the test folder, one
 * ready file per child and one go file for all. Folder and rotation are settings of the whole
 * process, so tests that change them set them back.
 */
#include "server/utils/ServerWorkLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace ormel;
using namespace ormel::server;

namespace {

const char* const kWriterEnv = "ORMEL_WORKLOG_TEST_WRITER";

// Long lines with multi-byte letters, so that a torn or interleaved write cannot go unnoticed.
QString Filler(int seq)
{
    // 200 letters of two UTF-8 bytes each, then a number that depends on seq, 15838 for seq 2. Two
    // lines of one writer thus differ at their end, and a mix of both fails the comparison.
    return QString(200, QChar(0x0416)) + QString::number(seq * 7919);
}
QString Payload(const QString& writer, int seq)
{
    return QStringLiteral("writer=%1 seq=%2 ").arg(writer).arg(seq) + Filler(seq);
}

void WaitFor(const QString& goFile)
{
    while (!QFile::exists(goFile))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Started by the concurrency test as a second writer process: "folder|writer|count|go file".
// It writes its lines and leaves before any test of this program runs.
const bool kIsWriterProcess = [] {
    const QString spec = QString::fromLocal8Bit(qgetenv(kWriterEnv));
    if (spec.isEmpty())
        return false;
    const QStringList parts = spec.split(QLatin1Char('|'));
    if (parts.size() != 4)
        std::_Exit(2);
    SetWorkLogFolder(parts[0]);
    QFile(parts[0] + QStringLiteral("/ready-") + parts[1]).open(QIODevice::WriteOnly);
    WaitFor(parts[3]);
    const int count = parts[2].toInt();
    for (int i = 0; i < count; ++i)
        WriteWorkLog(Payload(parts[1], i));
    std::_Exit(0);
}();

// A null array stands for a variable that was not set, which is removed again; one that was set
// but empty is written back as empty.
void RestoreEnv(const char* name, const QByteArray& saved)
{
    if (saved.isNull())
        qunsetenv(name);
    else
        qputenv(name, saved);
}

class WorkLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetWorkLogFolder(FDir.path());
    }
    void TearDown() override { SetWorkLogFolder(QString()); }

    QByteArray ReadLog() const
    {
        QFile f(GetWorkLogFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir FDir;
};

TEST(WorkLogLine, HasProcessDateTimeAndText)
{
    // The time is left out only at exact midnight. Milliseconds count for that decision but are
    // not printed: 250 ms vanish from 14:07:09, and 1 ms past midnight shows as 00:00:00.
    const TDateTime afternoon = TDateTime::EncodeDateTime(2024, 3, 5, 14, 7, 9, 250);
    const TDateTime midnight = TDateTime::EncodeDate(2024, 3, 5);
    EXPECT_EQ(FormatWorkLogLine(1234, afternoon, QStringLiteral("DB.Create [B] (3)")),
        QStringLiteral("[1234] 05.03.2024 14:07:09: DB.Create [B] (3)"));
    EXPECT_EQ(FormatWorkLogLine(1234, midnight, QStringLiteral("DB.Destroy")), QStringLiteral("[1234] 05.03.2024: DB.Destroy"));
    // a millisecond after midnight is not midnight
    EXPECT_EQ(FormatWorkLogLine(7, TDateTime::EncodeDateTime(2024, 3, 5, 0, 0, 0, 1), QStringLiteral("x")),
        QStringLiteral("[7] 05.03.2024 00:00:00: x"));
    EXPECT_EQ(FormatWorkLogLine(1234, afternoon, QString()), QString());
}

TEST_F(WorkLog, FirstLineCreatesTheFileLaterLinesAppend)
{
    ASSERT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("OrmhostWork.log"))));
    WriteWorkLog(QStringLiteral("DB.Create [B] (1)"));
    ASSERT_TRUE(QFile::exists(FDir.filePath(QStringLiteral("OrmhostWork.log"))));
    WriteWorkLog(QString());
    WriteWorkLog(QStringLiteral("DB.CloseSession завершение сессии \"A1\" (42)"));

    const QString text = QString::fromUtf8(ReadLog());
    // Three calls give three line ends and thus four pieces, the last one empty; the empty message
    // also makes a line.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << text.toStdString();
    EXPECT_EQ(lines[3], QString()); // the file ends with a line end
    const QString prefix = QStringLiteral("[%1] ").arg(::getpid());
    const QRegularExpression stamp(QStringLiteral("^\\[\\d+\\] \\d\\d\\.\\d\\d\\.\\d{4}( \\d\\d:\\d\\d:\\d\\d)?: "));
    EXPECT_TRUE(lines[0].startsWith(prefix));
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": DB.Create [B] (1)")));
    EXPECT_EQ(lines[1], QString()); // an empty message: no prefix at all
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(": DB.CloseSession завершение сессии \"A1\" (42)")));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 3); // no stray line ends
    EXPECT_EQ(text.count(QLatin1Char('\r')), 3);
}

TEST_F(WorkLog, ALineThatCannotBeWrittenIsLostQuietly)
{
    // a folder that cannot exist: its parent is a file
    QFile blocker(FDir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetWorkLogFolder(FDir.filePath(QStringLiteral("file/sub")));
    WriteWorkLog(QStringLiteral("lost"));
    EXPECT_FALSE(QFile::exists(GetWorkLogFileName()));
}

TEST_F(WorkLog, FolderIsCreatedWithItsParentsAndConfigurable)
{
    const QString deep = FDir.filePath(QStringLiteral("a/b/c"));
    SetWorkLogFolder(deep);
    EXPECT_EQ(GetWorkLogFolder(), deep + QLatin1Char('/'));
    EXPECT_TRUE(QDir(deep).exists());
    EXPECT_EQ(GetWorkLogFileName(), deep + QStringLiteral("/OrmhostWork.log"));

    const QByteArray savedLog = qgetenv("ORMEL_LOG_DIR");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qputenv("ORMEL_LOG_DIR", FDir.filePath(QStringLiteral("configured")).toLocal8Bit());
    // ORMEL_LOG_DIR comes first; the part below, run without it, falls back to XDG_STATE_HOME with
    // ormel/Ormhost added.
    InitWorkLogFolder();
    EXPECT_EQ(GetWorkLogFolder(), FDir.filePath(QStringLiteral("configured/")));
    EXPECT_TRUE(QDir(FDir.filePath(QStringLiteral("configured"))).exists());

    qunsetenv("ORMEL_LOG_DIR");
    qputenv("XDG_STATE_HOME", FDir.filePath(QStringLiteral("state")).toLocal8Bit());
    // As root the default is a fixed system folder whatever XDG_STATE_HOME says. Only its name is
    // checked then, because InitWorkLogFolder would create the folder for real.
    if (::geteuid() == 0) {
        EXPECT_EQ(DefaultWorkLogFolder(), QStringLiteral("/var/lib/ormel/Ormhost/"));
    } else {
        InitWorkLogFolder();
        EXPECT_EQ(GetWorkLogFolder(), FDir.filePath(QStringLiteral("state/ormel/Ormhost/")));
        EXPECT_TRUE(QDir(GetWorkLogFolder()).exists());
    }
    RestoreEnv("ORMEL_LOG_DIR", savedLog);
    RestoreEnv("XDG_STATE_HOME", savedState);
}

TEST(WorkLogThread, NamesTheCallingThread)
{
    // the main thread's id is the process id
    EXPECT_EQ(WorkLogThreadText(), QString::number(::getpid()));
    QString other;
    std::thread([&] { other = WorkLogThreadText(); }).join();
    EXPECT_FALSE(other.isEmpty());
    EXPECT_NE(other, WorkLogThreadText());
    EXPECT_EQ(WorkLogThreadText(77), QStringLiteral("77"));
}

pid_t SpawnWriter(const QString& folder, const QString& writer, int count, const QString& goFile)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (strncmp(*e, kWriterEnv, strlen(kWriterEnv)) != 0)
            env.emplace_back(*e);
    }
    env.push_back(
        std::string(kWriterEnv) + "=" + QStringLiteral("%1|%2|%3|%4").arg(folder, writer).arg(count).arg(goFile).toStdString());
    // envp holds pointers into the strings of env, so env must be complete before this loop and
    // must live until the spawn.
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    // /proc/self/exe names the running program itself. The filter excludes every test, so the
    // child would run none even if it got as far as main.
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=-*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

TEST_F(WorkLog, ConcurrentThreadsAndProcessesWriteWholeLines)
{
    constexpr int kThreads = 16, kPerThread = 500, kProcesses = 2, kPerProcess = 3000;
    const QString goFile = FDir.filePath(QStringLiteral("go"));

    std::map<QString, pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const QString name = QStringLiteral("proc%1").arg(p);
        const pid_t pid = SpawnWriter(FDir.path(), name, kPerProcess, goFile);
        ASSERT_GT(pid, 0);
        children[name] = pid;
    }
    // Without this wait the threads could be done before the children are up, and the writers
    // would not overlap.
    for (const auto& [name, pid] : children)
        WaitFor(FDir.filePath(QStringLiteral("ready-") + name));
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                WriteWorkLog(Payload(QStringLiteral("thread%1").arg(t), i));
        });
    }
    QFile(goFile).open(QIODevice::WriteOnly);
    go = true;
    for (std::thread& t : threads)
        t.join();
    for (const auto& [name, pid] : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name.toStdString();
    }

    const QByteArray raw = ReadLog();
    ASSERT_TRUE(raw.endsWith("\r\n"));
    // The final \r\n is cut off first, so the split leaves no empty piece; the last line then has
    // no \r, hence its exception in the loop below. 16 * 500 + 2 * 3000 makes 14000 lines.
    const QList<QByteArray> lines = raw.left(raw.size() - 2).split('\n');
    ASSERT_EQ(lines.size(), kThreads * kPerThread + kProcesses * kPerProcess);

    const QRegularExpression re(
        QStringLiteral("^\\[(\\d+)\\] \\d\\d\\.\\d\\d\\.\\d{4}(?: \\d\\d:\\d\\d:\\d\\d)?: writer=(\\w+) seq=(\\d+) (.*)$"));
    std::map<QString, std::set<int>> seen;
    int bad = 0, processLinesAmongThreads = 0;
    bool threadSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray bytes = lines[i];
        if (i + 1 < lines.size()) {
            if (!bytes.endsWith('\r')) {
                ++bad;
                continue;
            }
            bytes.chop(1);
        }
        const QString line = QString::fromUtf8(bytes);
        const QRegularExpressionMatch m = re.match(line);
        const int seq = m.captured(3).toInt();
        const QString writer = m.captured(2);
        const bool fromProcess = writer.startsWith(QLatin1String("proc"));
        const pid_t expectedPid = fromProcess ? children[writer] : ::getpid();
        threadSeen = threadSeen || !fromProcess;
        // Counts process lines that stand after the first thread line and before thread0 has all
        // its 500, which proves that the writers ran at the same time.
        if (fromProcess && threadSeen && seen[QStringLiteral("thread0")].size() < kPerThread)
            ++processLinesAmongThreads;
        // The insert comes last in the condition, so only lines that passed the other checks are
        // recorded, and a repeated seq makes a line bad.
        if (!m.hasMatch() || m.captured(4) != Filler(seq) || m.captured(1).toInt() != expectedPid
            || !seen[writer].insert(seq).second) {
            if (++bad < 5)
                ADD_FAILURE() << "bad line " << i << ": " << line.left(120).toStdString();
        }
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(processLinesAmongThreads, 0) << "the writers did not overlap";
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads + kProcesses));
    for (const auto& [writer, seqs] : seen) {
        const size_t expected = writer.startsWith(QLatin1String("proc")) ? kPerProcess : kPerThread;
        // The recorded numbers are distinct and not negative, so 500 of them with a largest of 499
        // mean that each from 0 to 499 is there once.
        EXPECT_EQ(seqs.size(), expected) << writer.toStdString();
        EXPECT_EQ(*seqs.rbegin(), static_cast<int>(expected) - 1) << writer.toStdString();
    }
}

} // namespace

TEST(WorkLogText, EscapesControlsAndCutsLongTexts)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain текст"), QStringLiteral("plain текст")}, {QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        {QStringLiteral("\x1b[31mred\t"), QStringLiteral("\\e[31mred\\t")},
        {QString(QChar(0)) + QChar(0x7f) + QChar(0x85), QStringLiteral("\\x00\\x7f\\x85")},
        {QString(QChar(0x2028)) + QChar(0x202e), QStringLiteral("\\u{2028}\\u{202e}")},
        {QStringLiteral("C:\\dir\\n"), QStringLiteral("C:\\\\dir\\\\n")}, // a backslash cannot fake an escape
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WorkLogText(in), out) << in.toStdString();
    // The limit counts characters of the input. The note after the cut gives the full length, 1 <<
    // 20 = 1048576, so the result is longer than the 10 asked for.
    const QString huge(1 << 20, QLatin1Char('x'));
    const QString cut = WorkLogText(huge, 10);
    EXPECT_EQ(cut, QStringLiteral("xxxxxxxxxx… [обрезано, всего символов: 1048576]"));
}

TEST_F(WorkLog, EveryEntryIsOneLineAndTheFileRotatesBySize)
{
    WriteWorkLog(QStringLiteral("line one\r\n[1] 01.01.2024: forged"));
    const QList<QByteArray> lines = ReadLog().split('\n');
    ASSERT_EQ(lines.size(), 2); // one line and the empty rest after its end
    EXPECT_TRUE(lines[0].endsWith("line one\\r\\n[1] 01.01.2024: forged\r"));

    // Files of at most 2000 bytes, two old ones kept. With a five-digit process id an entry takes
    // 101 bytes, so 19 fit into a file and the 60 entries need more than three files; the oldest
    // have to go.
    SetWorkLogRotation({2000, 2});
    for (int i = 0; i < 60; ++i)
        WriteWorkLog(QStringLiteral("entry %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(60, QLatin1Char('z')));
    SetWorkLogRotation({});
    const QString base = GetWorkLogFileName();
    for (const QString& f : {base, base + QStringLiteral(".1"), base + QStringLiteral(".2")}) {
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
        EXPECT_LE(QFileInfo(f).size(), 2000) << f.toStdString();
    }
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".3"))) << "only the files to keep";
    EXPECT_TRUE(ReadLog().contains("entry 059 ")) << "the newest entry is in the current file";
}
