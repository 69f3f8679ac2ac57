/*
 * Runs the file helpers against real files, locks and child processes, since their results depend
 * on what the operating system reports. The file tests work in a QTemporaryDir that removes
 * itself, apart from the one that uses the program's own Temp folder. Test files are prepared with
 * touch and read back with contents, which go through plain QFile, so a helper is not checked by
 * means of itself. errorOf turns an exception into its message for exact comparison, and HeldLock
 * plays the other program that has a file open.
 */
#include "shared/FileUtils.h"

#include "core/OrmelError.h"
#include "shared/CodePages.h"
#include "shared/MConnect.h"

#include "QtPrinters.h"
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ormel;

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// WriteOnly truncates, so an existing file is replaced. The bytes are flushed when f is destroyed,
// before the caller looks at the file. A failed ASSERT_TRUE returns from touch alone; the calling
// test goes on.
void touch(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened distinct from an empty one, which gives an
    // empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Exceptions of other types pass through and fail the test. The fixed text for a quiet return
// makes a comparison with an expected message fail visibly.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// Holds an exclusive flock on the file for its lifetime, as another program would.
struct HeldLock {
    // Owned: closing it releases the lock. A flock belongs to the open file description, so code
    // in this same process that opens the file anew still conflicts with it. A copy of the struct
    // would close the descriptor twice, which is why the tests keep many of them through
    // unique_ptr.
    int fd;
    explicit HeldLock(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDWR))
    {
        // If the open failed, fd is -1 and flock reports the error here. Without LOCK_NB the call
        // waits for a present holder to let go.
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~HeldLock() { ::close(fd); }
};

} // namespace

TEST(FileUtils, FileAndVariantRoundTrip)
{
    QTemporaryDir dir;
    QByteArray all;
    // Each byte value occurs once, including zero and those above 127, so a text conversion or a
    // stop at the first zero would show.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString path = dir.filePath("blob.bin");
    touch(path, QByteArray(1000, 'z')); // the old, longer content must go
    VariantToFile(Variant(all), path);
    const Variant back = FileToVariant(path);
    EXPECT_EQ(back.Type(), VarType::Bytes);
    EXPECT_EQ(back.AsBytes(), all);

    // An array of numbers is written one byte per element: 65, 0, 255 become 41 00 FF in hex. The
    // expected value needs its explicit length 3, or it would end at the zero.
    VariantToFile(Variant(VariantArray {Variant(65), Variant(0), Variant(int64_t(255))}), path);
    EXPECT_EQ(contents(path), QByteArray("A\0\xFF", 3));
    VariantToFile(Variant(QByteArray()), path);
    EXPECT_EQ(FileToVariant(path).AsBytes(), QByteArray());

    EXPECT_EQ(errorOf([&] { VariantToFile(Variant("text"), path); }), U("Переменная не является массивом"));
    EXPECT_EQ(errorOf([&] { VariantToFile(Variant(), path); }), U("Переменная не является массивом"));
    // 300 does not fit into a byte. The value is an array, so this fails as a conversion and not
    // with the message above.
    EXPECT_THROW(VariantToFile(Variant(VariantArray {Variant(300)}), path), EVariantError);
    EXPECT_THROW(FileToVariant(dir.filePath("missing.bin")), EInOutError);
    EXPECT_THROW(VariantToFile(Variant(all), dir.filePath("no/such/folder.bin")), EInOutError);
}

TEST(FileUtils, TempExportFileName)
{
    QTemporaryDir dir;
    const QString folder = IncludePathDelimiter(dir.path());
    EXPECT_EQ(GetTempExportFileName(".xls", folder), folder + "Export1.xls");
    EXPECT_EQ(GetTempExportFileName(".xls", dir.path()), folder + "Export1.xls") << "a delimiter is added";

    touch(folder + "Export1.xls"); // stale: deleted and reused
    EXPECT_EQ(GetTempExportFileName(".xls", folder), folder + "Export1.xls");
    // The function hands out a name and leaves no file behind: the stale one is gone and no new
    // one was created.
    EXPECT_FALSE(QFile::exists(folder + "Export1.xls"));

    touch(folder + "Export1.xls");
    {
        // The lock makes Export1 unusable, so the search moves on to number 2 and leaves the
        // locked file in place.
        HeldLock lock(folder + "Export1.xls");
        EXPECT_EQ(GetTempExportFileName(".xls", folder), folder + "Export2.xls");
        EXPECT_TRUE(QFile::exists(folder + "Export1.xls"));
    }

    std::vector<std::unique_ptr<HeldLock>> locks;
    // With Export1 to Export99 present and locked there is no number left, and the call has to
    // raise. The locks must live until after that call, hence the vector outside the loop.
    for (int n = 1; n <= 99; ++n) {
        touch(folder + QStringLiteral("Export%1.rtf").arg(n));
        locks.push_back(std::make_unique<HeldLock>(folder + QStringLiteral("Export%1.rtf").arg(n)));
    }
    EXPECT_EQ(errorOf([&] { GetTempExportFileName(".rtf", folder); }), U("Не удалось создать временный файл экспорта"));
    locks.clear();

    const QString sub = folder + "new/deeper/";
    EXPECT_EQ(GetTempExportFileName(".txt", sub), sub + "Export1.txt");
    EXPECT_TRUE(QDir(sub).exists());

    // A plain file where a folder is needed makes the creation fail whatever rights the tests run
    // with, which a read-only folder would not do for root.
    touch(folder + "plainfile");
    const QString blocked = folder + "plainfile/sub/";
    EXPECT_EQ(
        errorOf([&] { GetTempExportFileName(".txt", blocked); }), U("Ошибка создания каталога временных файлов \r\n") + blocked);
}

TEST(FileUtils, TempExportFileNameDefaultsToProgramTemp)
{
    const QString temp = GetProgramFolder() + "Temp/";
    // Remembered before the call, because the call may create the folder: the test removes Temp
    // only if it was not there before. The number in the name is left open, as files may already
    // lie there.
    const bool existed = QDir(temp).exists();
    const QString name = GetTempExportFileName(".csv");
    EXPECT_TRUE(name.startsWith(temp + "Export")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".csv"));
    if (!existed)
        QDir(temp).removeRecursively();
}

TEST(FileUtils, MakeValidFileName)
{
    // Outer blanks, tabs and line ends are trimmed before the comparison, and a forbidden
    // character becomes one underscore, with runs not merged: " a/b:c " gives "a_b_c". Inner
    // spaces, brackets, № and Cyrillic letters stay.
    const struct {
        const char *in, *out;
    } rows[] = {{" a/b:c ", "a_b_c"}, {"&:;|*?\"`[]$<>{}^#\\/%!'", "______________________"},
        {"\tДоговор № 5 (копия).docx\r\n", "Договор № 5 (копия).docx"}, {"plain-name_1.txt", "plain-name_1.txt"}};
    for (const auto& r : rows)
        EXPECT_EQ(MakeValidFileName(U(r.in)), U(r.out)) << r.in;
}

TEST(FileUtils, IsFileInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.odt");
    EXPECT_TRUE(IsFileInUse(path)) << "a missing file counts as in use";
    EXPECT_TRUE(IsFileInUse(dir.path()));
    touch(path);
    EXPECT_FALSE(IsFileInUse(path));
    {
        HeldLock lock(path);
        EXPECT_TRUE(IsFileInUse(path));
    }
    EXPECT_FALSE(IsFileInUse(path));

    // a record lock held by another process (office suites lock their documents so)
    int ready[2], release[2];
    // Two pipes order the processes: through ready the child reports that it has tried the lock,
    // and through release it is kept alive until the parent has looked.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const QByteArray name = QFile::encodeName(path);
    // A record lock does not conflict with its own process, so a second process has to hold it.
    // The encoded name is prepared before the fork, leaving plain system calls for the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR);
        // Start and length stay zero, which with SEEK_SET covers the whole file. F_SETLK does not
        // wait, so a refused lock comes back as 'n' and cannot hang the test.
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        char c = ::fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(IsFileInUse(path));
    (void)!::write(release[1], "x", 1);
    // Waiting for the child's end makes sure its lock is gone before the last check; without the
    // wait that check would race with the exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(IsFileInUse(path));
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

TEST(FileUtils, FilesByMask)
{
    QTemporaryDir dir;
    for (const char* name : {"a.tmp", "b.TMP", "c.txt", "noext", ".hidden.tmp"})
        touch(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.tmp"));
    // The four are a.tmp, b.TMP, .hidden.tmp and the folder x.tmp, so hidden names count as well.
    EXPECT_EQ(CountFilesByMask(dir.path(), "*.tmp"), 4) << "folders count, case does not matter";
    EXPECT_EQ(CountFilesByMask(dir.path(), "*.*"), 6) << "*.* matches names without a dot too";
    EXPECT_EQ(CountFilesByMask(dir.path(), "?.txt"), 1);
    EXPECT_EQ(CountFilesByMask(dir.filePath("missing"), "*"), 0);

    // Deleting matches the same names as counting but takes files only: x.tmp matches the mask and
    // survives.
    DeleteFilesByMask(dir.path(), "*.tmp");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"c.txt", "noext", "x.tmp"}));
    DeleteFilesByMask(dir.filePath("missing"), "*.*");
    DeleteFilesByMask(dir.path(), "*.*");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"x.tmp"}));
}

TEST(FileUtils, SaveTextToFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    touch(path, QByteArray(100, 'z'));
    const QString text = U("Строка 1\r\nСтрока 2");
    SaveTextToFile(text, path);
    EXPECT_EQ(contents(path), ToAnsiBytes(text)) << "ANSI bytes, old content gone, no line break added";

    const QString bad = dir.filePath("no/such/out.txt");
    const QString message = errorOf([&] { SaveTextToFile("x", bad); });
    EXPECT_TRUE(message.startsWith(U("Ошибка при формировании файла \"") + bad + "\" (")) << message.toStdString();
    EXPECT_TRUE(message.endsWith(")!")) << message.toStdString();
    // The 5 is the fixed punctuation: three characters of `" (` after the path and two of `)!` at
    // the end. A longer message therefore has some text between the brackets.
    EXPECT_GT(message.size(), U("Ошибка при формировании файла \"").size() + bad.size() + 5) << "the cause is named";
}

TEST(FileUtils, ZlibStreams)
{
    // more than two pieces, partly compressible, partly not
    QByteArray data;
    for (int i = 0; i < 400000; ++i)
        data.append(static_cast<char>('a' + i % 7));
    // The fixed seed gives the same 300000 noise bytes on each run, so a failure can be repeated.
    // Together with the repeating letters the input is 700000 bytes.
    QRandomGenerator rng(42);
    for (int i = 0; i < 300000; ++i)
        data.append(static_cast<char>(rng.bounded(256)));

    QBuffer src(&data);
    src.open(QIODevice::ReadOnly);
    QByteArray packed;
    QBuffer dst(&packed);
    dst.open(QIODevice::WriteOnly);
    // The result is the count of uncompressed bytes read, not the packed size.
    EXPECT_EQ(ZCompressStream(&src, &dst), data.size());
    ASSERT_GE(packed.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA) << "best compression, window 15";
    // any zlib reader takes it: Qt's wants the length in front
    QByteArray withLength(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), withLength.data());
    EXPECT_EQ(qUncompress(withLength + packed), data);

    // Bytes after the stream show where reading stops: even if the decompressor takes its input in
    // blocks, it has to leave the source position at the first byte it did not use.
    QByteArray packedAndMore = packed + "TRAILER";
    QBuffer in(&packedAndMore);
    in.open(QIODevice::ReadOnly);
    QByteArray unpacked;
    QBuffer out(&unpacked);
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(ZDecompressStream(&in, &out), data.size());
    EXPECT_EQ(unpacked, data);
    EXPECT_EQ(in.readAll(), "TRAILER") << "the source is left just past the compressed data";

    const auto unpack = [](QByteArray bytes) {
        QBuffer s(&bytes);
        s.open(QIODevice::ReadOnly);
        QByteArray sink;
        QBuffer d(&sink);
        d.open(QIODevice::WriteOnly);
        return ZDecompressStream(&s, &d);
    };
    // Input cut in half, input with a foreign header and no input at all must raise, not return a
    // short count.
    EXPECT_THROW(unpack(packed.left(packed.size() / 2)), EOrmelError);
    EXPECT_THROW(unpack(QByteArray("not zlib data at all")), EOrmelError);
    EXPECT_THROW(unpack(QByteArray()), EOrmelError);

    QByteArray empty, emptyPacked;
    QBuffer es(&empty), ed(&emptyPacked);
    es.open(QIODevice::ReadOnly);
    ed.open(QIODevice::WriteOnly);
    // Empty input still yields a proper stream: unpacking it returns 0, whereas unpacking no bytes
    // raised above.
    EXPECT_EQ(ZCompressStream(&es, &ed), 0);
    EXPECT_EQ(unpack(emptyPacked), 0);
}

TEST(FileUtils, ShellExecuteAndWait)
{
    QTemporaryDir dir;
    // the parameters become arguments as they are, no shell sees them
    const QString a = dir.filePath("a b"), b = dir.filePath("$(echo x);y");
    // The quotes group words and are then dropped, so touch receives two names, one with a space
    // and one with shell characters. Both files must exist under these literal names.
    ShellExecuteAndWait("touch", QStringLiteral("\"%1\" \"%2\"").arg(a, b));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_FALSE(QFile::exists(dir.filePath("y")));

    QElapsedTimer t;
    t.start();
    ShellExecuteAndWait("/bin/sleep", "0.3");
    EXPECT_GE(t.elapsed(), 300) << "waits until the process ends";

    // A program that is not found, a document that does not exist and an empty name end in the
    // same message.
    for (const QString& missing : {QString("no-such-program-here"), dir.filePath("missing.doc"), QString()})
        EXPECT_EQ(errorOf([&] { ShellExecuteAndWait(missing, ""); }), "Problem launching file") << missing.toStdString();
}

TEST(FileUtils, IsProcessRunning)
{
    const QString self = QFile::symLinkTarget("/proc/self/exe");
    ASSERT_FALSE(self.isEmpty());
    EXPECT_TRUE(IsProcessRunning(self));
    // Upper and lower case are both tried, so at least one of them differs from the real spelling
    // whatever the test binary is called.
    EXPECT_TRUE(IsProcessRunning(QFileInfo(self).fileName().toUpper()));
    EXPECT_TRUE(IsProcessRunning(QFileInfo(self).fileName().toLower()));
    EXPECT_FALSE(IsProcessRunning("no-such-process-" + QString::number(QRandomGenerator::global()->generate())));
    // The first five letters alone must not match: the name is compared as a whole.
    EXPECT_FALSE(IsProcessRunning(QFileInfo(self).fileName().left(5)));
}
