// Archive instructions over libarchive.
#include "installer/engine/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ormel::inst {

namespace {
struct TArchiveOptions {
    QString Type;
    int Level = 5;
};

TArchiveOptions ReadArchiveOptions(TSession& S, bool APack)
{
    auto Fail = [](const QString& K, const QString& R) {
        return EInstallError(QStringLiteral("Опция (%1) инструкции извлечения архива указана неверно (%2)").arg(K, R));
    };
    TArchiveOptions O;
    O.Type = S.GetOption(QStringLiteral("ArhType")).toUpper();
    if (O.Type.isEmpty())
        O.Type = QStringLiteral("7Z");
    static const QStringList kTypes
        = {"7Z", "ZIP", "TAR", "GZ", "TGZ", "BZIP2", "XZ", "ISO", "CAB", "RAR", "ARJ", "LZH", "CPIO", "RPM", "DEB"};
    if (!kTypes.contains(O.Type))
        throw Fail(QStringLiteral("ArhType"), QStringLiteral("формат не поддерживается"));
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
    QString M = S.GetOption(QStringLiteral("CompressMethod"));
    if (!M.isEmpty()) {
        bool Ok = false;
        int Method = M.toInt(&Ok);
        if (!Ok || Method < 0 || Method > 5)
            throw Fail(QStringLiteral("CompressMethod"), QStringLiteral("метод сжатия вне допустимого диапазона"));
    }
    if (!S.GetOption(QStringLiteral("Password")).isEmpty())
        throw Fail(QStringLiteral("Password"), QStringLiteral("архивы с паролем не поддерживаются"));
    if (!QStringList {"7Z", "ZIP", "TAR", "TGZ", "GZ"}.contains(O.Type))
        throw Fail(QStringLiteral("ArhType"), QStringLiteral("формат не поддерживается для упаковки"));
    return O;
}

} // namespace

void RegisterArchiveInstructions(TSession& S)
{
    S.RegisterHandler(900, [](TSession& S) {
        S.Log(QStringLiteral("Извлечение: из \"%1\" в \"%2\"").arg(S.Current.Param1, S.Current.Param2));
        TArchiveOptions O = ReadArchiveOptions(S, false);
        try {
            ExtractArchiveTo(S.Current.Param1, S.Current.Param2, O.Type);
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
                    PackToArchive(S.Current.Param1, Src.absolutePath(), {Src.fileName()}, O.Type, O.Level * 2);
                } else {
                    QDir D(Src.filePath());
                    if (!D.exists())
                        throw EInstallError(QStringLiteral("Указанная папка не существует (%1)").arg(Src.filePath()));
                    PackToArchive(S.Current.Param1, D.path(),
                        D.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), O.Type, O.Level * 2);
                }
            } catch (const EInstallError& E) {
                throw EInstallError(QStringLiteral("Не удалось распаковать файл \"%1\" (%2)").arg(S.Current.Param1, E.Text()));
            }
        });
}

} // namespace ormel::inst
