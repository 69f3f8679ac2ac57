// The installation and removal runs, package placement and the uninstaller.
#include "installer/engine/Session.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <archive.h>
#include <archive_entry.h>

namespace ormel::inst {

namespace {
const QString kUninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
const QString kSeparator = QString(78, '-');
constexpr int64_t kMaxEntries = 200000;
constexpr int64_t kMaxUnpacked = int64_t(16) << 30;

QString UninstallRoot(const TSession& S)
{
    return S.InstSettings.UserID != 0 ? QStringLiteral("HKEY_LOCAL_MACHINE\\") : QStringLiteral("HKEY_CURRENT_USER\\");
}

// copies ASize bytes from AOffset of one file into another, in one pass
void CopyRange(const QString& AFrom, int64_t AOffset, int64_t ASize, const QString& ATo)
{
    QFile In(AFrom), Out(ATo);
    if (!In.open(QIODevice::ReadOnly) || !In.seek(AOffset))
        throw EInstallError(QStringLiteral("Не уадось получить доступ к файлу установки"));
    if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInstallError(QStringLiteral("Не удалось создать файл (%1)").arg(ATo));
    int64_t Left = ASize;
    while (Left > 0) {
        QByteArray B = In.read(qMin<int64_t>(Left, 1 << 20));
        if (B.isEmpty() || Out.write(B) != B.size())
            throw EInstallError(QStringLiteral("Не уадось получить доступ к файлу установки"));
        Left -= B.size();
    }
}

// an entry name of an archive, checked: relative, no "..", nothing outside the target
QString SafeEntryPath(const char* AName)
{
    QString N = QString::fromUtf8(AName ? AName : "");
    N.replace('\\', '/');
    if (N.isEmpty() || N.startsWith('/') || (N.size() > 1 && N[1] == ':'))
        throw EInstallError(QStringLiteral("Недопустимое имя в архиве: %1").arg(N));
    for (const QString& Part : N.split('/'))
        if (Part == QLatin1String(".."))
            throw EInstallError(QStringLiteral("Недопустимое имя в архиве: %1").arg(N));
    return N;
}
} // namespace

void ExtractArchiveTo(const QString& AArchive, const QString& AFolder, const QString& APassword)
{
    struct archive* A = archive_read_new();
    archive_read_support_format_all(A);
    archive_read_support_filter_all(A);
    if (!APassword.isEmpty())
        archive_read_add_passphrase(A, APassword.toUtf8().constData());
    struct archive* W = archive_write_disk_new();
    archive_write_disk_set_options(
        W, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    // entry names are checked below and then made absolute under the target, so the absolute-path
    // guard of the writer itself would refuse every entry
    auto Done = [&] {
        archive_read_free(A);
        archive_write_free(W);
    };
    QByteArray Path = QFile::encodeName(NativePath(AArchive));
    if (archive_read_open_filename(A, Path.constData(), 1 << 16) != ARCHIVE_OK) {
        QString E = QString::fromUtf8(archive_error_string(A));
        Done();
        throw EInstallError(QStringLiteral("Не удалось открыть архив %1: %2").arg(AArchive, E));
    }
    QString Dst = WithSlash(AFolder);
    QDir().mkpath(Dst);
    int64_t Count = 0, Total = 0;
    struct archive_entry* E = nullptr;
    try {
        for (;;) {
            int R = archive_read_next_header(A, &E);
            if (R == ARCHIVE_EOF)
                break;
            if (R < ARCHIVE_WARN)
                throw EInstallError(QString::fromUtf8(archive_error_string(A)));
            if (++Count > kMaxEntries)
                throw EInstallError(QStringLiteral("В архиве слишком много файлов"));
            QString Rel = SafeEntryPath(archive_entry_pathname(E));
            auto Type = archive_entry_filetype(E);
            if (Type != AE_IFREG && Type != AE_IFDIR)
                throw EInstallError(QStringLiteral("Недопустимый элемент архива: %1").arg(Rel));
            Total += archive_entry_size(E);
            if (Total > kMaxUnpacked)
                throw EInstallError(QStringLiteral("Архив распаковывается в слишком большой объём"));
            QByteArray Full = QFile::encodeName(Dst + Rel);
            archive_entry_set_pathname(E, Full.constData());
            if (archive_write_header(W, E) < ARCHIVE_WARN)
                throw EInstallError(QString::fromUtf8(archive_error_string(W)));
            const void* Buf;
            size_t Size;
            la_int64_t Off;
            while ((R = archive_read_data_block(A, &Buf, &Size, &Off)) == ARCHIVE_OK)
                if (archive_write_data_block(W, Buf, Size, Off) < ARCHIVE_WARN)
                    throw EInstallError(QString::fromUtf8(archive_error_string(W)));
            if (R != ARCHIVE_EOF)
                throw EInstallError(QString::fromUtf8(archive_error_string(A)));
            archive_write_finish_entry(W);
        }
    } catch (...) {
        Done();
        throw;
    }
    Done();
}

void PackToArchive(const QString& AArchive, const QString& ABaseFolder, const QStringList& AEntries, const QString& AFormat,
    int ALevel, const QString& AMethod, const QString& APassword)
{
    struct archive* A = archive_write_new();
    const QString F = AFormat.toUpper();
    int R = ARCHIVE_OK;
    QByteArray Module = "7zip";
    if (F == QLatin1String("ZIP")) {
        R = archive_write_set_format_zip(A);
        Module = "zip";
    } else if (F == QLatin1String("TAR") || F == QLatin1String("GZIP") || F == QLatin1String("BZ2") || F == QLatin1String("XZ")) {
        R = archive_write_set_format_pax_restricted(A);
        Module = F == QLatin1String("GZIP") ? "gzip" : F == QLatin1String("BZ2") ? "bzip2" : F == QLatin1String("XZ") ? "xz" : "";
        if (F == QLatin1String("GZIP"))
            R = archive_write_add_filter_gzip(A);
        else if (F == QLatin1String("BZ2"))
            R = archive_write_add_filter_bzip2(A);
        else if (F == QLatin1String("XZ"))
            R = archive_write_add_filter_xz(A);
    } else {
        R = archive_write_set_format_7zip(A);
    }
    QString OptionError;
    auto Option = [&](const QByteArray& AOption) {
        if (R == ARCHIVE_OK && archive_write_set_options(A, AOption.constData()) != ARCHIVE_OK) {
            R = ARCHIVE_FATAL;
            OptionError = QString::fromUtf8(archive_error_string(A));
        }
    };
    if (!AMethod.isEmpty())
        Option(Module + ":compression=" + AMethod.toLatin1());
    // a writer without levels (zip here) keeps its own
    if (ALevel >= 0 && !Module.isEmpty() && R == ARCHIVE_OK)
        archive_write_set_options(A, QByteArray(Module + ":compression-level=" + QByteArray::number(ALevel)).constData());
    if (!APassword.isEmpty()) {
        // of the formats written here only zip encrypts
        if (F != QLatin1String("ZIP")) {
            archive_write_free(A);
            throw EInstallError(QStringLiteral("Формат архива %1 не поддерживает пароль").arg(F));
        }
        Option("zip:encryption=aes256");
        if (R == ARCHIVE_OK && archive_write_set_passphrase(A, APassword.toUtf8().constData()) != ARCHIVE_OK)
            R = ARCHIVE_FATAL;
    }
    if (!OptionError.isEmpty()) {
        archive_write_free(A);
        throw EInstallError(OptionError);
    }
    QByteArray Path = QFile::encodeName(NativePath(AArchive));
    if (R != ARCHIVE_OK || archive_write_open_filename(A, Path.constData()) != ARCHIVE_OK) {
        QString E = QString::fromUtf8(archive_error_string(A));
        archive_write_free(A);
        throw EInstallError(QStringLiteral("Не удалось создать архив %1: %2").arg(AArchive, E));
    }
    QString Base = WithSlash(ABaseFolder);
    auto Add = [&](const QString& Rel) {
        QFileInfo Fi(Base + Rel);
        struct archive_entry* E = archive_entry_new();
        archive_entry_set_pathname(E, Rel.toUtf8().constData());
        archive_entry_set_perm(E, Fi.isDir() ? 0755 : (Fi.isExecutable() ? 0755 : 0644));
        archive_entry_set_mtime(E, Fi.lastModified().toSecsSinceEpoch(), 0);
        QByteArray Data;
        if (Fi.isDir()) {
            archive_entry_set_filetype(E, AE_IFDIR);
        } else {
            QFile In(Fi.filePath());
            if (!In.open(QIODevice::ReadOnly)) {
                archive_entry_free(E);
                throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(Fi.filePath()));
            }
            Data = In.readAll();
            archive_entry_set_filetype(E, AE_IFREG);
            archive_entry_set_size(E, Data.size());
        }
        bool Ok = archive_write_header(A, E) >= ARCHIVE_WARN
            && (Data.isEmpty() || archive_write_data(A, Data.constData(), size_t(Data.size())) == Data.size());
        archive_entry_free(E);
        if (!Ok)
            throw EInstallError(QString::fromUtf8(archive_error_string(A)));
    };
    try {
        for (const QString& Entry : AEntries) {
            Add(Entry);
            if (QFileInfo(Base + Entry).isDir()) {
                QDirIterator It(
                    Base + Entry, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                QStringList Items;
                while (It.hasNext())
                    Items << QDir(Base).relativeFilePath(It.next());
                Items.sort();
                for (const QString& I : Items)
                    Add(I);
            }
        }
    } catch (...) {
        archive_write_free(A);
        throw;
    }
    if (archive_write_close(A) != ARCHIVE_OK) {
        QString E = QString::fromUtf8(archive_error_string(A));
        archive_write_free(A);
        throw EInstallError(E);
    }
    archive_write_free(A);
}

namespace {
void RemoveMarker(TSession& S, const QString& AFile)
{
    for (int I = 0; I < 10; ++I) {
        if (QFile::remove(AFile))
            return;
        QThread::msleep(S.RetryDelayMs);
    }
    throw EInstallError(QStringLiteral("Не удалось удалить файл \"%1\"!").arg(AFile));
}

// a file "___$NAME$..." asks for the shared source NAME in its folder
void ResolveSharedMarkers(TSession& S, const QString& AFolder)
{
    QDirIterator It(AFolder, {QStringLiteral("___$*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList Markers;
    while (It.hasNext())
        Markers << It.next();
    for (const QString& M : Markers) {
        QString Name = QFileInfo(M).fileName().mid(4);
        int End = Name.indexOf('$');
        if (End < 0)
            throw EInstallError(QStringLiteral("Не удалось определенить имя общего ресурса."));
        Name = Name.left(End);
        if (Name.isEmpty() || Name.contains('/') || Name == QLatin1String(".."))
            throw EInstallError(QStringLiteral("Не удалось определенить имя общего ресурса."));
        S.CopyFolder(WithSlash(S.OSInfo.Path.Inst.TempISupport) + "SharedSources/" + Name, QFileInfo(M).absolutePath(), false);
        RemoveMarker(S, M);
    }
}

void RemoveDeleteMarkers(TSession& S, const QString& AFolder)
{
    QDirIterator It(AFolder, {QStringLiteral("__DELETE")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext())
        RemoveMarker(S, It.next());
}

void RegisterUninstallEntry(TSession& S)
{
    S.Log(kSeparator);
    S.Status(QStringLiteral("Регистрация программы..."));
    S.Log(kSeparator);
    try {
        const auto& R = S.InstSettings.Reg;
        QString Key = UninstallRoot(S) + kUninstallKey + R.GUID;
        int64_t Size = 0;
        for (const auto& P : S.PackInfo.Packages)
            if (P.Selected) {
                Size += P.SpaceSize;
                for (const auto& C : P.SubPackages)
                    if (C.Selected)
                        Size += C.SpaceSize;
            }
        QString Dir = NativePath(S.InstSettings.InstDir);
        QList<QPair<QString, QString>> Values = {{"DisplayName", R.DisplayName}, {"DisplayVersion", R.DisplayVersion},
            {"Version", R.DisplayVersion}, {"Publisher", R.Publisher}, {"HelpTelephone", R.HelpTelephone},
            {"HelpLink", R.HelpLink}, {"URLInfoAbout", R.URLInfoAbout}, {"URLUpdateInfo", R.URLUpdateInfo},
            {"Contact", R.Contact}, {"Comments", R.Comments}, {"InstallDate", QDate::currentDate().toString("yyyyMMdd")},
            {"InstallLocation", Dir}, {"EstimatedSize", QString::number(Size / 1024)},
            {"UninstallString", WithSlash(Dir) + "uninst000"}, {"DisplayIcon", WithSlash(Dir) + "uninst000"}};
        S.Registry->CreateKey(Key);
        for (const auto& V : Values)
            S.Registry->SetValue(Key, V.first, V.second);
    } catch (const EInstallError&) {
        throw EInstallError(QStringLiteral("Не удалось зарегистрировать программу в списке установленных программ"));
    }
}

void AppendUninstallerHeader(QIODevice* F, const TUninstallHeader& H)
{
    WriteUninstallHeader(F, H);
}

// runs through the dispatcher like a script's own instruction, with the variables substituted
void CreateUninstallShortcut(TSession& S)
{
    if (S.InstSettings.MenuDir.isEmpty())
        return;
    TInstructionRecord I;
    I.Instr = 202;
    I.Param1 = "[APPSTMENU]/" + (S.InstInfo.UnLinkName.isEmpty() ? QStringLiteral("Удалить программу") : S.InstInfo.UnLinkName)
        + ".desktop";
    I.Param2 = QStringLiteral("[APPDIR]/uninst000");
    I.Options = QStringLiteral("WorkDir=None;");
    S.ExecuteInstruction(I, nullptr);
}

// the program without its packages
void CopyOwnExecutable(TSession& S, const QString& ATo)
{
    CopyRange(S.SelfFile, 0, S.ContentOffset, ATo);
}

// the start record of the uninstaller goes last, after its header, as the trailer that switches it to removal
void WriteUninstallerNewsec(TSession& S, QFile& F)
{
    TStartRecord R;
    R.ContentOffset = S.ContentOffset;
    R.Mode = 1;
    R.Arch = S.InstInfo.Arch;
    R.UserID = S.InstSettings.UserID;
    R.InstDir = NativePath(S.InstSettings.InstDir);
    F.write(StartTrailer(R));
}

void FinishInstallation(TSession& S)
{
    S.Log(kSeparator);
    S.Status(QStringLiteral("Завершение установки..."));
    S.Log(kSeparator);
    QString Tmp = WithSlash(S.OSInfo.Path.Inst.TempI) + "uninst000";
    CopyOwnExecutable(S, Tmp);
    {
        QFile F(Tmp);
        if (!F.open(QIODevice::Append))
            throw EInstallError(QStringLiteral("Не удалось создать деинсталлятор"));
        TUninstallHeader H;
        H.WelcomePage = S.InstInfo.Pages[0];
        H.FinishPage = S.InstInfo.Pages[8];
        H.GUID = S.InstInfo.GUID;
        H.Arch = S.InstInfo.Arch;
        H.LeftBottomText = S.InstInfo.LeftBottomText;
        H.AppName = S.InstInfo.AppName;
        H.DlgCaption = S.InstInfo.DlgCaption;
        H.RegGUID = S.InstSettings.Reg.GUID;
        H.LogEnable = S.InstInfo.LogEnable;
        H.LogShowType = S.InstInfo.LogShowType;
        H.LogSaveType = S.InstInfo.LogSaveType;
        H.WelcomePicture = S.Header.WelcomePicture;
        H.FinishPicture = S.Header.FinishPicture;
        H.Icon = S.Header.Icon;
        AppendUninstallerHeader(&F, H);
        WriteUninstallerNewsec(S, F);
        F.setPermissions(F.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
    QString Dir = WithSlash(S.InstSettings.InstDir);
    S.CopyFileLogged(Tmp, Dir + "uninst000", true, true);
    QFile(Dir + "uninst000").setPermissions(QFile(Tmp).permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

void CreateUninstaller(TSession& S)
{
    FinishInstallation(S);
    CreateUninstallShortcut(S);
    QString Dir = WithSlash(S.InstSettings.InstDir);
    S.FinishUndoLog(Dir + "uninst000.dat");
}
} // namespace

namespace {
QString PackageArchive(const TSession& S, const TPackageRecord& P)
{
    return WithSlash(S.OSInfo.Path.Inst.TempI) + QFileInfo(P.FileInfo.FileName).fileName();
}

QString PackageWorkFolder(const TSession& S, const TPackageRecord& P)
{
    return WithSlash(S.OSInfo.Path.Inst.TempI) + P.GUID + "/";
}

void CopyPackageArchive(TSession& S, const TPackageRecord& P, bool AStatus)
{
    if (AStatus)
        S.Status(QStringLiteral("Извлечение... %1").arg(P.Name));
    CopyRange(S.SelfFile, P.FileInfo.StartPos, P.FileInfo.FileSize, PackageArchive(S, P));
}

void ExtractPackage(TSession& S, const TPackageRecord& P, bool ADeleteArchive, bool AStatus)
{
    if (AStatus)
        S.Status(QStringLiteral("Распаковка... %1").arg(P.Name));
    QString Work = PackageWorkFolder(S, P);
    try {
        ExtractArchiveTo(PackageArchive(S, P), Work);
        ResolveSharedMarkers(S, Work);
        if (ADeleteArchive)
            QFile::remove(PackageArchive(S, P));
    } catch (const EInstallError& E) {
        throw EInstallError(
            QStringLiteral("Не удалось распаковать файлы компонента (%1)\n\nДоп. информация: \n%2").arg(P.Name, E.Text()));
    }
}

void PlaceSpecialFolders(TSession& S, const TPackageRecord& P, bool AStatus)
{
    if (AStatus)
        S.Status(QStringLiteral("Установка... %1").arg(P.Name));
    QString Work = PackageWorkFolder(S, P);
    const auto& Pa = S.OSInfo.Path;
    const QList<QPair<QString, QString>> Special = {
        {"APPTMP", Pa.Inst.TempI}, {"APPDIR", S.InstSettings.InstDir}, {"SYSTEM32", Pa.Sys.System}, {"CURUSR", Pa.Local.Profile}};
    for (const auto& Sp : Special)
        if (QDir(Work + Sp.first).exists())
            S.CopyFolder(Work + Sp.first, Sp.second, true);
}

QString MakePrivateTempFolder(const QString& ATemp, const QString& ABase)
{
    // made anew with a random suffix and mode 0700 in one step, never an existing one reused: the scripts
    // run from here as the installing user, so a folder another user made first must not be taken
    QTemporaryDir D(WithSlash(ATemp) + ABase + QStringLiteral("-XXXXXX"));
    if (!D.isValid())
        return QString();
    D.setAutoRemove(false);
    return WithSlash(D.path());
}

void PrepareTempFolders(TSession& S)
{
    auto& In = S.OSInfo.Path.Inst;
    S.Status(QStringLiteral("Подготовка к установке..."));
    if (In.TempI.isEmpty()) {
        In.TempI = MakePrivateTempFolder(S.OSInfo.Path.Sys.Temp, S.InstInfo.GUID);
        if (In.TempI.isEmpty())
            throw EInstallError(QStringLiteral("Не удалось создать временную папку программы установки"));
        In.TempISupport = In.TempI + "Initial/";
    }
    S.CreateFolder(In.TempI, QStringLiteral("Не удалось создать временную папку программы установки"), false);
    S.CreateFolder(In.TempISupport, QStringLiteral("Не удалось создать папку для файлов поддержки устаноки"), false);
}

// the archive library is linked in and the database plug-in is a class of the program: no support
// files to unpack
void ExtractSupportFiles(TSession& S)
{
    S.Status(QStringLiteral("Подготовка файлов поддержки установки..."));
}

void PrepareSharedSources(TSession& S)
{
    auto& In = S.OSInfo.Path.Inst;
    if (S.Header.SharedKind != 1 || S.Header.SharedSize <= 0)
        return;
    S.Status(QStringLiteral("Подготовка общих ресурсов..."));
    QString A = WithSlash(In.TempISupport) + "SharedSources.7z";
    CopyRange(S.SelfFile, S.Header.SharedStartPos, S.Header.SharedSize, A);
    try {
        ExtractArchiveTo(A, WithSlash(In.TempISupport) + "SharedSources");
        QFile::remove(A);
    } catch (const EInstallError& E) {
        throw EInstallError(QStringLiteral("Ошибка извлечения библиотек.\n\nДоп. информация: \n") + E.Text());
    }
    RemoveDeleteMarkers(S, WithSlash(In.TempISupport) + "SharedSources/");
}

void CreateInstallFolders(TSession& S)
{
    auto& In = S.OSInfo.Path.Inst;
    S.CreateFolderTree(
        S.InstSettings.InstDir, QStringLiteral("Не удалось создать папку установки программы (%1)").arg(S.InstSettings.InstDir));
    if (!S.InstSettings.MenuDir.isEmpty()) {
        // the menu folder of the desktop may not exist yet in a fresh profile; it is not ours to remove
        QDir().mkpath(QFileInfo(NativePath(In.AppStartMenu).chopped(1)).absolutePath());
        S.CreateFolder(In.AppStartMenu, QStringLiteral("Не удалось создать группу программы в меню \"Пуск\""), true);
    }
}

void RemoveTempFolder(TSession& S)
{
    S.Status(QStringLiteral("Удаление временных файлов и папок..."));
    S.DeleteFolder(S.OSInfo.Path.Inst.TempI, true, true);
}

void UnregisterUninstallEntry(TSession& S)
{
    S.Status(QStringLiteral("Отмена регистрации программы..."));
    QString Key = UninstallRoot(S) + kUninstallKey + S.InstSettings.Reg.GUID;
    if (!S.InstSettings.Reg.GUID.isEmpty() && S.Registry->KeyExists(Key))
        S.Registry->DeleteKey(Key);
}
} // namespace

void PlacePackage(TSession& S, const TPackageRecord& P, bool AStatus)
{
    CopyPackageArchive(S, P, AStatus);
    ExtractPackage(S, P, true, AStatus);
    PlaceSpecialFolders(S, P, AStatus);
}

void TSession::InstallPackage(const TPackageRecord& P)
{
    UndoLogging = true;
    for (const auto& C : P.SubPackages)
        if (C.Selected && C.InstallType == itBefore)
            InstallPackage(C);
    Log(kSeparator);
    Log(QStringLiteral("Установка... %1").arg(P.Name));
    Log(kSeparator);
    CurrentPackageGuid = P.GUID;
    if (P.AutoExtract)
        PlacePackage(*this, P, true);
    RunPackageScript(P.Instructions, &P);
    Log(QStringLiteral("Установка компонента \"%1\" успешно завершена").arg(P.Name));
    for (const auto& C : P.SubPackages)
        if (C.Selected && C.InstallType == itAfrer)
            InstallPackage(C);
    UndoLogging = true;
}

bool ProductInstalled(const TSession& S);

void TSession::RunInstallation()
{
    VarGlb.clear();
    OSInfo.Path.Sys.LocalName = GetLocalComputerName();
    OSInfo.Path.Sys.LocalIP = GetLocalIPAddress();
    SelectUserFolders();
    PrepareTempFolders(*this);
    ExtractSupportFiles(*this);
    PrepareSharedSources(*this);
    // the entry of an installation that was there before stays when this one fails
    const bool EntryBefore = ProductInstalled(*this);
    try {
        if (!InstSettings.NoUninstall) {
            OpenUndoLog();
            CreateInstallFolders(*this);
        }
        for (const auto& P : PackInfo.Packages)
            if (P.Selected)
                InstallPackage(P);
        if (!InstSettings.NoUninstall) {
            RegisterUninstallEntry(*this);
            CreateUninstaller(*this);
        }
    } catch (...) {
        // a half-installed program is of no use to anyone and blocks the next attempt
        RollBackInstallation();
        if (!EntryBefore && !InstSettings.NoUninstall) {
            try {
                UnregisterUninstallEntry(*this);
            } catch (const EInstallError& E) {
                Log(QStringLiteral("Ошибка: ") + E.Text(), true);
            }
        }
        throw;
    }
    RemoveTempFolder(*this);
}

void TSession::RollBackInstallation()
{
    if (InstSettings.NoUninstall)
        return;
    FUndo.close();
    if (!QFile::exists(UndoLogFile()))
        return;
    Log(kSeparator);
    Status(QStringLiteral("Отмена изменений, внесённых установкой..."), false, true);
    Log(kSeparator);
    // replayed as a removal replays: no new records, no jumps
    const int Was = Mode;
    Mode = 1;
    RollingBack = true;
    try {
        ReplayUndoLog(UndoLogFile());
    } catch (const EInstallError& E) {
        Log(QStringLiteral("Ошибка: ") + E.Text(), true);
    }
    RollingBack = false;
    Mode = Was;
    RemoveTempFolder(*this);
}

void TSession::RunRemoval()
{
    QString AppDir;
    GetSwitchValue(Args, QStringLiteral("APPDIR"), AppDir);
    QString RunDir = WithSlash(OSInfo.Path.Inst.RunDir);
    try {
        ReplayUndoLog(RunDir + "uninst000.dat");
        UnregisterUninstallEntry(*this);
        if (QDir(InstSettings.InstDir).exists() && SilentLevel != 2)
            Ui->ShowMessage(QStringLiteral("Некоторые файлы не были удалены. Вы можете удалить их вручную."), false);
    } catch (...) {
        if (!AppDir.isEmpty()) {
            QString Back = WithSlash(AppDir);
            QFile::remove(Back + "uninst000.dat");
            QFile::copy(RunDir + "uninst000.dat", Back + "uninst000.dat");
            QFile::remove(Back + "uninst000");
            QFile::copy(SelfFile, Back + "uninst000");
        }
        throw;
    }
}

// Whether the product's uninstall entry is there (the already-installed check).
bool ProductInstalled(const TSession& S)
{
    for (const QString& Root : {QStringLiteral("HKEY_CURRENT_USER\\"), QStringLiteral("HKEY_LOCAL_MACHINE\\")})
        if (S.Registry->KeyExists(Root + kUninstallKey + S.InstSettings.Reg.GUID))
            return true;
    return false;
}

} // namespace ormel::inst
