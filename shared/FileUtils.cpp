/*
 * Moves data between files, variants and zlib streams, and looks after files and programs on the
 * machine. File and compression routines share small helpers that turn a failed open, a short
 * write or a failed read into an exception, so a caller gets either a complete result or an error.
 * GetTempExportFileName relies on IsFileInUse to decide whether an old export may be removed, and
 * the two mask routines share nameFilters. The compression pair works through fixed-size buffers,
 * so the size of a stream does not matter to memory.
 */
#include "shared/FileUtils.h"

#include "core/OrmelError.h"
#include "shared/CodePages.h"
#include "shared/CommonUnit.h"
#include "shared/MConnect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <vector>
#include <zlib.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace ormel {
namespace {

// Small enough for zlib's uInt counters, to which the sizes are cast.
constexpr qint64 ZChunk = 256000;

[[noreturn]] void throwCannotOpen(const QFile& f)
{
    throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(f.fileName(), f.errorString()));
}

[[noreturn]] void throwCannotCreate(const QFile& f)
{
    throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(f.fileName(), f.errorString()));
}

void writeAll(QIODevice* dest, const char* data, qint64 size)
{
    if (size > 0 && dest->write(data, size) != size)
        throw EInOutError(QStringLiteral("Stream write error"));
}

// Returns 0 at the end of the data, which the two compression loops use as their signal.
qint64 readSome(QIODevice* source, char* data, qint64 size)
{
    const qint64 n = source->read(data, size);
    if (n < 0)
        throw EInOutError(QStringLiteral("Stream read error"));
    return n;
}

// "Export.*" gives the filters "Export.*" and "Export"; "*.*" gives "*.*" and "*", which matches
// names without a dot as well.
QStringList nameFilters(const QString& mask)
{
    QStringList filters {mask};
    if (mask.endsWith(QLatin1String(".*"))) // "name.*" also matches "name" without a dot
        filters << mask.chopped(2);
    return filters;
}

} // namespace

Variant FileToVariant(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throwCannotOpen(f);
    const QByteArray data = f.readAll();
    // readAll returns what it got before a failure and reports nothing itself, so the error state
    // has to be asked.
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Stream read error"));
    return Variant(data);
}

void VariantToFile(const Variant& AValue, const QString& AFileName)
{
    // Checked before the file is opened, because opening truncates it: a wrong value leaves an
    // existing file as it was.
    if (!AValue.IsArray())
        throw EOrmelError(QStringLiteral("Переменная не является массивом"));
    const QByteArray data = AValue.AsBytes();
    QFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwCannotCreate(f);
    writeAll(&f, data.constData(), data.size());
}

// Tries the numbers 1 to 99 and removes an old export that nobody holds. With Export1 held and
// Export2 left over, Export2 is deleted and its name returned. The file is not created here, so
// the caller has to create it before asking for another name.
QString GetTempExportFileName(const QString& AExt, const QString& AFolder)
{
    const QString folder
        = AFolder.isEmpty() ? GetProgramFolder() + QStringLiteral("Temp") + QDir::separator() : IncludePathDelimiter(AFolder);
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        throw EOrmelError(QStringLiteral("Ошибка создания каталога временных файлов \r\n") + folder);
    for (int n = 1; n <= 99; ++n) {
        const QString candidate = folder + QStringLiteral("Export") + QString::number(n) + AExt;
        // exists() follows links and is false for one whose target is gone; isSymLink keeps such a
        // name from being taken as free.
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
        // an open file can be unlinked here, so a file another program holds is skipped as well
        if (!IsFileInUse(candidate) && QFile::remove(candidate))
            return candidate;
    }
    throw EOrmelError(QStringLiteral("Не удалось создать временный файл экспорта"));
}

// Replaces character for character, so the length after trimming stays. Path separators are
// replaced as well, "a/b:c" becoming "a_b_c": pass a bare name, not a path.
QString MakeValidFileName(const QString& AName)
{
    static const QString Invalid = QStringLiteral("&:;|*?\"`[]$<>{}^#\\/%!'");
    QString name = TrimText(AName);
    for (QChar& ch : name)
        if (Invalid.contains(ch))
            ch = QLatin1Char('_');
    return name;
}

// A file that cannot be opened for reading and writing counts as in use on Unix, and so does one
// that does not exist.
bool IsFileInUse(const QString& AFileName)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return true;
    // Linux has no sharing modes: a holder shows itself by a lock of either kind
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // flock and fcntl locks do not see each other on Linux, hence the second test. F_GETLK takes
    // no lock: it overwrites probe with a conflicting one or sets F_UNLCK. It does not report
    // locks held by this process itself.
    if (!busy) {
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        busy = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return busy;
#else
    QFile f(AFileName);
    return !f.exists() || !f.open(QIODevice::ReadWrite);
#endif
}

// Takes files only, leaving folders that match, and passes over a file that cannot be removed.
void DeleteFilesByMask(const QString& AFolder, const QString& AMask)
{
    QDir dir(AFolder);
    for (const QString& name : dir.entryList(nameFilters(AMask), QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

// Counts matching folders too, so the number may exceed what DeleteFilesByMask would remove.
int CountFilesByMask(const QString& AFolder, const QString& AMask)
{
    const QDir dir(AFolder);
    if (!dir.exists())
        return 0;
    return static_cast<int>(
        dir.entryList(nameFilters(AMask), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
}

void SaveTextToFile(const QString& AText, const QString& AFileName)
{
    QFile f(AFileName);
    QString error;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = f.errorString();
    } else {
        const QByteArray bytes = ToAnsiBytes(AText);
        // Without the flush a full disk might show only when the file is closed, where the error
        // would be lost.
        if (f.write(bytes) != bytes.size() || !f.flush())
            error = f.errorString();
    }
    if (!error.isNull())
        throw EOrmelError(QStringLiteral("Ошибка при формировании файла \"%1\" (%2)!").arg(AFileName, error));
}

// An executable file is run directly, and a bare name that is not in the current folder is looked
// up in the search path. Addresses, folders and other files go to xdg-open, and AParams is then
// not used. Whatever fits none of these leaves program empty and raises.
void ShellExecuteAndWait(const QString& AFile, const QString& AParams)
{
    const auto fail = [] { return EOrmelError(QStringLiteral("Problem launching file")); };
    QString program;
    QStringList args;
    const QFileInfo info(AFile);
    const bool isUrl = AFile.contains(QLatin1String("://"));
    if (!isUrl && info.exists() && info.isFile() && info.isExecutable()) {
        program = info.absoluteFilePath();
        args = QProcess::splitCommand(AParams);
    } else if (!isUrl && !info.exists() && !AFile.contains(QLatin1Char('/')) && !AFile.contains(QLatin1Char('\\'))) {
        program = QStandardPaths::findExecutable(AFile); // a program named without a folder
        args = QProcess::splitCommand(AParams);
    } else if (isUrl || info.exists()) {
        // a document, a folder or an address: the desktop's program for it
        program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        args = {isUrl ? AFile : info.absoluteFilePath()};
    }
    if (AFile.isEmpty() || program.isEmpty())
        throw fail();
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        throw fail();
    // Waits without a time limit and does not look at the exit code. For a document the wait is
    // for xdg-open, which may end before the program it starts.
    process.waitForFinished(-1);
}

// Reads from the source's current position to its end and returns the number of bytes read, not
// written. A file of 600000 bytes is taken as 256000, 256000 and 88000; the next read gives 0 and
// switches to Z_FINISH.
int64_t ZCompressStream(QIODevice* ASource, QIODevice* ADest)
{
    z_stream zs = {};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EOrmelError(QStringLiteral("Compression error: %1").arg(QString::fromLatin1(zs.msg ? zs.msg : "init")));
    // Frees zlib's state on the exceptions below as well; it is declared only after the
    // initialisation has succeeded.
    struct End {
        z_stream& zs;
        ~End() { deflateEnd(&zs); }
    } end {zs};
    std::vector<char> in(ZChunk), out(ZChunk);
    int64_t total = 0;
    for (;;) {
        const qint64 n = readSome(ASource, in.data(), ZChunk);
        total += n;
        const int flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(in.data());
        zs.avail_in = static_cast<uInt>(n);
        // A full output buffer means that more may be waiting. Only when deflate leaves room in it
        // has the input been used up, and in may be refilled.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = static_cast<uInt>(ZChunk);
            if (deflate(&zs, flush) == Z_STREAM_ERROR)
                throw EOrmelError(QStringLiteral("Compression error: stream error"));
            writeAll(ADest, out.data(), ZChunk - zs.avail_out);
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH)
            return total;
    }
}

// Returns the size of the unpacked data, the same number ZCompressStream returned for it. Reading
// in chunks can overshoot: if the stream ends after 1000 of 256000 bytes read, the source is moved
// back by 255000, so that what follows can be read next.
int64_t ZDecompressStream(QIODevice* ASource, QIODevice* ADest)
{
    const auto error = [](const z_stream& zs, const char* fallback) {
        return EOrmelError(QStringLiteral("Decompression error: %1").arg(QString::fromLatin1(zs.msg ? zs.msg : fallback)));
    };
    z_stream zs = {};
    if (inflateInit2(&zs, 15) != Z_OK)
        throw error(zs, "init");
    struct End {
        z_stream& zs;
        ~End() { inflateEnd(&zs); }
    } end {zs};
    std::vector<char> in(ZChunk), out(ZChunk);
    int64_t total = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 n = readSome(ASource, in.data(), ZChunk);
        // The end of the source before Z_STREAM_END means cut data; an empty source raises here
        // too.
        if (n == 0)
            throw error(zs, "the data ends early");
        zs.next_in = reinterpret_cast<Bytef*>(in.data());
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = static_cast<uInt>(ZChunk);
            rc = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR is left out on purpose: it comes when the previous round filled the
            // output exactly and used up the input, and the outer loop then reads on.
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
                throw error(zs, "data error");
            const qint64 produced = ZChunk - zs.avail_out;
            writeAll(ADest, out.data(), produced);
            total += produced;
        } while (rc != Z_STREAM_END && zs.avail_out == 0);
    }
    // leave the source just past the compressed data
    if (zs.avail_in > 0 && !ASource->isSequential())
        ASource->seek(ASource->pos() - zs.avail_in);
    return total;
}

// Compares without regard to case, with either the full path of each program or its file name
// alone, so AName may be given in both forms.
bool IsProcessRunning(const QString& AName)
{
#ifdef Q_OS_LINUX
    const QString wanted = AName.toUpper();
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.front().isDigit())
            continue;
        // Linux adds " (deleted)" to the link, 10 characters, when the program's file was removed
        // or replaced while it runs.
        QString exe = QFile::symLinkTarget(proc.filePath(pid + QStringLiteral("/exe")));
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        if (exe.isEmpty()) { // another user's process: its command line still names the program
            QFile cmdline(proc.filePath(pid + QStringLiteral("/cmdline")));
            // The arguments are separated by NUL bytes, and the first is the name the program was
            // started with. Kernel threads have an empty command line and are skipped below.
            if (cmdline.open(QIODevice::ReadOnly))
                exe = QFile::decodeName(cmdline.read(4096).split('\0').value(0));
        }
        if (exe.isEmpty())
            continue;
        if (exe.toUpper() == wanted || QFileInfo(exe).fileName().toUpper() == wanted)
            return true;
    }
    return false;
#else
    Q_UNUSED(AName);
    return false;
#endif
}

} // namespace ormel
