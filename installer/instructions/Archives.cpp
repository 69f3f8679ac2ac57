// Archive instructions over libarchive.
#include "installer/engine/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ormel::inst {

namespace {
// Registers the instructions that unpack an archive (900), pack one file (901) and pack a folder's
// contents (902). ReadArchiveOptions turns the current instruction's options into a
// TArchiveOptions, which the handler passes with the two parameters to ExtractArchiveTo or
// PackToArchive. Param1 names the archive in each case; Param2 is the target folder when unpacking
// and the source when packing. Bad options raise EInstallError before an archive routine is
// called.
struct TArchiveOptions {
    QString Type;
    int Level = 5;
    QString Method; // the writer's compression value, empty for the format's own
    QString Password;
};

// the format names the scripts use, compared exactly; any other name stands for 7Z
const QStringList kArchiveTypes = {"7Z", "ZIP", "BZ2", "RAR", "ARJ", "Z", "LZH", "CAB", "NSIS", "LZMA", "LZMA86", "XZ", "PPMD",
    "APM", "MSLZ", "FLV", "SWF", "SWFC", "NTFS", "FAT", "MBR", "VHD", "PE", "ELF", "MACHO", "UDF", "XAR", "MUB", "HFS", "DMG",
    "WIM", "ISO", "BKF", "CHM", "SPLIT", "RPM", "DEB", "CPIO", "TAR", "GZIP", "SQUASHFS", "CRAMFS", "COMPOUND"};

TArchiveOptions ReadArchiveOptions(TSession& S, bool APack)
{
    // Builds the error and leaves the throw to the caller. The two-argument arg() fills both
    // places in one pass, so a "%1" inside the reason text stays as written.
    auto Fail = [](const QString& K, const QString& R) {
        return EInstallError(QStringLiteral("Опция (%1) инструкции извлечения архива указана неверно (%2)").arg(K, R));
    };
    TArchiveOptions O;
    O.Type = S.GetOption(QStringLiteral("ArhType"));
    // The comparison is exact, so "zip" in lower case or a missing option becomes 7Z, while "RAR"
    // is kept here and refused further down when packing.
    if (!kArchiveTypes.contains(O.Type))
        O.Type = QStringLiteral("7Z");
    O.Password = S.GetOption(QStringLiteral("Password"));
    // Unpacking uses just the password, so a wrong level or method in such an instruction is never
    // looked at.
    if (!APack)
        return O;
    QString L = S.GetOption(QStringLiteral("CompressLevel"));
    if (!L.isEmpty()) {
        bool Ok = false;
        O.Level = L.toInt(&Ok);
        if (!Ok)
            throw Fail(QStringLiteral("CompressLevel"), QStringLiteral("'%1' не является целым числом").arg(L));
        if (O.Level < 0 || O.Level > 5)
            throw Fail(QStringLiteral("CompressLevel"), QStringLiteral("уровень сжатия вне допустимого диапазона)"));
    }
    // The method is an index into the tables below: with no option given, 1 selects lzma1 for 7Z
    // and deflate for ZIP.
    int Method = 1;
    QString M = S.GetOption(QStringLiteral("CompressMethod"));
    if (!M.isEmpty()) {
        bool Ok = false;
        Method = M.toInt(&Ok);
        if (!Ok || Method < 0 || Method > 5)
            throw Fail(QStringLiteral("CompressMethod"), QStringLiteral("метод сжатия вне допустимого диапазона"));
    }
    // The name list above is wider than what can be written: "ISO" is a known name but ends here.
    if (!QStringList {"7Z", "ZIP", "TAR", "GZIP", "BZ2", "XZ"}.contains(O.Type))
        throw Fail(QStringLiteral("ArhType"), QStringLiteral("формат не поддерживается для упаковки"));
    // the methods by number, as the writer of each format names them; a method it cannot write is refused
    static const char* const k7z[] = {"copy", "lzma1", "bzip2", "ppmd", "deflate", nullptr};
    static const char* const kZip[] = {"store", "deflate", nullptr, nullptr, nullptr, nullptr};
    static const char* const kNames7z[] = {"COPY", "LZMA", "BZIP2", "PPMD", "DEFLATE", "DEFLATE64"};
    static const char* const kNamesZip[] = {"COPY", "DEFLATE", "DEFLATE64", "BZIP2", "LZMA", "PPMD"};
    // The same number means different methods in the two formats: 2 is bzip2 for 7Z, but for ZIP
    // it is DEFLATE64, whose null entry gets it refused by name. For TAR, GZIP, BZ2 and XZ the
    // number is range-checked and then dropped, leaving Method empty.
    if (O.Type == QLatin1String("7Z") || O.Type == QLatin1String("ZIP")) {
        const bool Zip = O.Type == QLatin1String("ZIP");
        const char* V = (Zip ? kZip : k7z)[Method];
        if (!V)
            throw Fail(QStringLiteral("CompressMethod"),
                QStringLiteral("метод сжатия %1 не поддерживается").arg(QLatin1String((Zip ? kNamesZip : kNames7z)[Method])));
        O.Method = QLatin1String(V);
    }
    return O;
}

} // namespace

void RegisterArchiveInstructions(TSession& S)
{
    S.RegisterHandler(900, [](TSession& S) {
        S.Log(QStringLiteral("Извлечение: из \"%1\" в \"%2\"").arg(S.Current.Param1, S.Current.Param2));
        // Read outside the try block, so an option error reaches the script with its own text,
        // without the unpacking message around it.
        TArchiveOptions O = ReadArchiveOptions(S, false);
        try {
            ExtractArchiveTo(S.Current.Param1, S.Current.Param2, O.Password);
        } catch (const EInstallError& E) {
            throw EInstallError(QStringLiteral("Не удалось распаковать файл \"%1\" (%2)").arg(S.Current.Param1, E.Text()));
        }
    });
    for (int Code : {901, 902})
        S.RegisterHandler(Code, [Code](TSession& S) {
            S.Log((Code == 901 ? QStringLiteral("Упаковка файла \"%1\"") : QStringLiteral("Упаковка папки \"%1\""))
                      .arg(S.Current.Param2));
            TArchiveOptions O = ReadArchiveOptions(S, true);
            try {
                QFileInfo Src(NativePath(S.Current.Param2));
                if (Code == 901) {
                    if (!Src.isFile())
                        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(Src.filePath()));
                    // The parent folder is the base and the bare file name the one entry, so the
                    // archive holds no path from this system.
                    PackToArchive(
                        S.Current.Param1, Src.absolutePath(), {Src.fileName()}, O.Type, O.Level * 2, O.Method, O.Password);
                } else {
                    QDir D(Src.filePath());
                    if (!D.exists())
                        throw EInstallError(QStringLiteral("Указанная папка не существует (%1)").arg(Src.filePath()));
                    // The entries are the folder's children, hidden ones included, in name order;
                    // the folder's own name is not among them.
                    PackToArchive(S.Current.Param1, D.path(),
                        D.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), O.Type, O.Level * 2,
                        O.Method, O.Password);
                }
            } catch (const EInstallError& E) {
                throw EInstallError(QStringLiteral("Не удалось распаковать файл \"%1\" (%2)").arg(S.Current.Param1, E.Text()));
            }
        });
}

} // namespace ormel::inst
