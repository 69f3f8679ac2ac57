#include "installer/Startup.h"

#include "installer/wizard/Wizard.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace ormel::inst {

bool ProductInstalled(const TSession& S);

namespace {
// false when the product must be removed before it can be installed again
bool CheckNotInstalled(const TSession& S)
{
    return !S.InstInfo.FailIfInstalled || !ProductInstalled(S);
}

// 2 very silent, 1 silent, 0 the wizard
int ReadSilentSwitches(const QStringList& AArgs)
{
    if (HasSwitch(AArgs, QStringLiteral("VERYSILENT")))
        return 2;
    return HasSwitch(AArgs, QStringLiteral("SILENT")) ? 1 : 0;
}
} // namespace

void TConsoleUi::UpdateLog(const QString& AText, bool AError)
{
    Lines << AText;
    fprintf(AError ? stderr : stdout, "%s\n", AText.toLocal8Bit().constData());
    fflush(AError ? stderr : stdout);
}

void TConsoleUi::UpdateStatus(const QString& AText, bool)
{
    Lines << AText;
}

int TConsoleUi::MessageBox(const QString& AText, int, TButtons AButtons)
{
    UpdateLog(AText, false);
    switch (AButtons) {
    case bOk: return aOk;
    case bRetryClose: return aClose;
    case bRetryIgnoreClose: return aClose;
    case bYesNo:
    case bYesNoCancel: return aYes;
    case bOkCancel: return aOk;
    }
    return aOk;
}

namespace {
// Status messages to a watching program over a local socket, with the codes of the message table:
// 1 detail status, 2 main status, 3 progress maximum, 4 progress position, 5 a log line.
class TStatusRelay : public IInstallUi {
public:
    TStatusRelay(IInstallUi* AInner, const QString& AServer)
        : FInner(AInner)
        , FServer(AServer)
    {
    }
    void UpdateLog(const QString& T, bool E) override
    {
        FInner->UpdateLog(T, E);
        Send(5, T.toUtf8());
    }
    void UpdateStatus(const QString& T, bool M) override
    {
        FInner->UpdateStatus(T, M);
        RelayStatus(T, M);
    }
    void UpdateProgress(bool IsPos, int64_t Value) override
    {
        FInner->UpdateProgress(IsPos, Value);
        RelayProgress(Value, !IsPos);
    }
    void ShowMessage(const QString& T, bool D) override { FInner->ShowMessage(T, D); }
    int MessageBox(const QString& T, int K, TButtons B) override { return FInner->MessageBox(T, K, B); }
    int TaskMessageDlg(const TTaskDlgParams& P) override { return FInner->TaskMessageDlg(P); }
    bool ShowInputBox(const QString& A, const QStringList& B, const QStringList& C, QStringList& D) override
    {
        return FInner->ShowInputBox(A, B, C, D);
    }
    QStringList FileDialog(const TFileDlgParams& P) override { return FInner->FileDialog(P); }

private:
    void RelayStatus(const QString& AText, bool AMain) { Send(AMain ? 2 : 1, AText.toUtf8()); }
    void RelayProgress(int64_t AValue, bool AMax)
    {
        QByteArray B;
        QDataStream(&B, QIODevice::WriteOnly) << qint32(qBound(int64_t(INT32_MIN), AValue, int64_t(INT32_MAX)));
        Send(AMax ? 3 : 4, B);
    }
    void Send(qint32 ACode, const QByteArray& AData)
    {
        QLocalSocket S;
        S.connectToServer(FServer);
        if (!S.waitForConnected(500))
            return;
        QByteArray Msg;
        QDataStream D(&Msg, QIODevice::WriteOnly);
        D << ACode << AData;
        S.write(Msg);
        S.waitForBytesWritten(1000);
        S.waitForReadyRead(1000); // the receiver answers 1 or 0
    }
    IInstallUi* FInner;
    QString FServer;
};

QString SelfFilePath()
{
    QString P = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return P.isEmpty() ? QCoreApplication::applicationFilePath() : P;
}

void ShowPlain(const QString& AText, bool AGui)
{
    fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
    if (AGui && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::information(nullptr, QString(), AText);
}
} // namespace

bool PrepareSession(TSession& S, QString& AError)
{
    TStartRecord R;
    if (!ReadStartRecord(S.SelfFile, R, AError))
        return false;
    S.ContentOffset = R.ContentOffset;
    S.Mode = R.Mode;
    S.InstInfo.Arch = TArchitectureType(R.Arch);
    QFile F(S.SelfFile);
    if (!F.open(QIODevice::ReadOnly)) {
        AError = QStringLiteral("Не удалось выполнить инициализацию");
        return false;
    }
    S.PackageEnd = F.size() - kTrailerSize;
    // the system's folders under another root, for an installation into an image of a system
    FillOSInfo(S.OSInfo, QString(), qEnvironmentVariable("ORMEL_INSTALLER_ROOT"));
    S.System64 = S.OSInfo.OS.Arch == 1;
    try {
        if (S.Mode == 1) {
            S.InstSettings.UserID = R.UserID;
            S.InstSettings.InstDir = R.InstDir;
            TUninstallHeader U = ReadUninstallHeader(&F, S.ContentOffset, S.PackageEnd);
            S.InstInfo.Pages[0] = U.WelcomePage;
            S.InstInfo.Pages[8] = U.FinishPage;
            S.InstInfo.GUID = U.GUID;
            S.InstInfo.Arch = TArchitectureType(U.Arch);
            S.InstInfo.LeftBottomText = U.LeftBottomText;
            S.InstInfo.AppName = U.AppName;
            S.InstInfo.DlgCaption = U.DlgCaption;
            S.InstSettings.Reg.GUID = U.RegGUID;
            S.InstInfo.LogEnable = U.LogEnable;
            S.InstInfo.LogShowType = U.LogShowType;
            S.InstInfo.LogSaveType = U.LogSaveType;
            S.Header.WelcomePicture = U.WelcomePicture;
            S.Header.FinishPicture = U.FinishPicture;
            S.Header.Icon = U.Icon;
            S.InstInfo.Compatible = true;
        } else {
            S.Header = ReadPackageHeader(&F, S.ContentOffset, S.PackageEnd, S.System64);
            S.InstInfo = S.Header.Info;
            S.InstSettings = S.Header.Settings;
            // root has no desktop of its own: what it installs is for every user
            if (geteuid() == 0)
                S.InstSettings.UserID = 1;
            S.PackInfo = S.Header.PackInfo;
            QString Dir = S.InstSettings.InstDir;
            S.InstSettings.InstDir
                = QDir::isAbsolutePath(NativePath(Dir)) ? NativePath(Dir) : S.OSInfo.Path.Sys.ProgramFiles + NativePath(Dir);
        }
    } catch (const EInstallError& E) {
        AError = E.Text();
        return false;
    }
    S.InstInfo.Pages[7] = true;
    auto& In = S.OSInfo.Path.Inst;
    // the temporary folder is made when an installation starts (PrepareTempFolders)
    In.TempI.clear();
    In.TempISupport.clear();
    In.RunDir = WithSlash(QFileInfo(S.SelfFile).absolutePath());
    return true;
}

int CheckCompatibility(TSession& S, QString& AReason)
{
    if (S.Mode == 1) {
        S.InstInfo.Compatible = true;
        return rsOK;
    }
    int Status = rsOK;
    // the minimum Windows version has no meaning here: every Linux release passes
    if (S.InstInfo.Arch == ar64bit && !S.System64) {
        AReason = QStringLiteral("Разрядность устанавливаемой программы не совместима с вашей операционной системой.");
        Status = rsNoCompatible;
    } else if (S.PackInfo.Packages.isEmpty()) {
        AReason = QStringLiteral("Установка недоступна для Вашей операционной системы ");
        Status = rsNoCompatible;
    } else if (!CheckNotInstalled(S)) {
        AReason = QStringLiteral("Для установки программы необходимо удалить существующую версию!");
        Status = rsNeedUnInstall;
    }
    S.InstInfo.Compatible = Status == rsOK;
    return Status;
}

namespace {
void ReadCommandLineSettings(TSession& S)
{
    QString V;
    auto& D = S.InstSettings.DB;
    if (GetSwitchValue(S.Args, QStringLiteral("DBSN"), V))
        D.ServerName = V;
    if (GetSwitchValue(S.Args, QStringLiteral("DBSL"), V))
        D.ServerLogin = V;
    // the password never on the command line, where every user of the machine reads it: "/DBSP:-" takes it
    // from the standard input, "/DBPASSFILE:FILE" from the first line of a file
    if (GetSwitchValue(S.Args, QStringLiteral("DBSP"), V)) {
        if (V != QLatin1String("-"))
            throw EInstallError(QStringLiteral(
                "Пароль не указывается в командной строке: используйте /DBSP:- (стандартный ввод) или /DBPASSFILE:файл"));
        QTextStream In(stdin);
        D.ServerPassword = In.readLine();
    }
    if (GetSwitchValue(S.Args, QStringLiteral("DBPASSFILE"), V)) {
        QFile F(V);
        if (!F.open(QIODevice::ReadOnly))
            throw EInstallError(QStringLiteral("Не удалось прочитать файл пароля (%1)").arg(V));
        D.ServerPassword = QString::fromUtf8(F.readLine()).remove('\r').remove('\n');
    }
    if (GetSwitchValue(S.Args, QStringLiteral("DBName"), V))
        D.DBName = V;
    if (S.Mode == 0 && GetSwitchValue(S.Args, QStringLiteral("InstDir"), V))
        S.InstSettings.InstDir = QDir::isAbsolutePath(NativePath(V)) ? NativePath(V) : QDir::current().absoluteFilePath(V);
    if (GetSwitchValue(S.Args, QStringLiteral("MenuDir"), V))
        S.InstSettings.MenuDir = V;
    for (int I = 1; I <= 7; ++I)
        if (HasSwitch(S.Args, QStringLiteral("HP%1").arg(I))) {
            static const int kPage[8] = {0, 1, 2, 3, 4, 5, 9, 6};
            S.InstInfo.Pages[kPage[I]] = false;
        }
}

// The uninstaller runs from a copy in the temporary folder, so that it can remove its own folder.
// Answers true when this process is to go on (it is the copy), else the exit code is set.
bool RestartFromTempCopy(TSession& S, int& AExit)
{
    QString Temp = WithSlash(S.OSInfo.Path.Sys.Temp);
    QDir Up(QFileInfo(S.SelfFile).absolutePath());
    Up.cdUp();
    if (WithSlash(Up.absolutePath()) == Temp)
        return true;
    QString Dir = Temp + NewGuidString(true);
    if (!QDir().mkpath(Dir)) {
        ShowPlain(QStringLiteral("Не удалось создать временную папку деинсталлятора (%1)").arg(Dir), S.SilentLevel == 0);
        AExit = 0;
        return false;
    }
    QString Copy = Dir + "/" + QFileInfo(S.SelfFile).fileName();
    if (!QFile::copy(S.SelfFile, Copy)) {
        ShowPlain(QStringLiteral("Не удалось скопировать деинсталлятор во временную папку (%1)").arg(Dir), S.SilentLevel == 0);
        AExit = 0;
        return false;
    }
    QFile::setPermissions(Copy, QFile::permissions(S.SelfFile));
    if (!QFile::copy(S.OSInfo.Path.Inst.RunDir + "uninst000.dat", Dir + "/uninst000.dat")) {
        ShowPlain(QStringLiteral("Не удалось скопировать лог деинсталляции во временную папку (%1/uninst000.dat)").arg(Dir),
            S.SilentLevel == 0);
        AExit = 0;
        return false;
    }
    QStringList Args = S.Args;
    Args << "/APPDIR:" + QFileInfo(S.SelfFile).absolutePath();
    if (S.SilentLevel > 0) {
        // a scripted removal waits for the copy, so its caller sees the result
        QProcess P;
        P.setProcessChannelMode(QProcess::ForwardedChannels);
        P.setWorkingDirectory(Dir);
        P.start(Copy, Args);
        P.waitForFinished(-1);
        AExit = P.exitCode();
    } else {
        QProcess::startDetached(Copy, Args, Dir);
        AExit = 0;
    }
    return false;
}

int RunSilently(TSession& S)
{
    int Status = rsOK;
    try {
        if (S.Mode == 1)
            S.RunRemoval();
        else
            S.RunInstallation();
        if (!S.ResultOk)
            Status = rsError;
    } catch (const EInstallError& E) {
        S.Log(QStringLiteral("Ошибка: ") + E.Text(), true);
        Status = rsError;
    } catch (const std::exception& E) {
        S.Log(QStringLiteral("Ошибка: ") + QString::fromUtf8(E.what()), true);
        Status = rsError;
    }
    return Status;
}

// the copy in the temporary folder removes itself when the removal is over
void RemoveTempCopy(TSession& S)
{
    if (S.Mode != 1)
        return;
    QDir Up(QFileInfo(S.SelfFile).absolutePath());
    QString Dir = Up.absolutePath();
    Up.cdUp();
    if (WithSlash(Up.absolutePath()) == WithSlash(S.OSInfo.Path.Sys.Temp))
        QDir(Dir).removeRecursively();
}
} // namespace

int InstallerMain(int argc, char** argv)
{
    QStringList Args;
    for (int I = 1; I < argc; ++I)
        Args << QString::fromLocal8Bit(argv[I]);
    if (Args.value(0) == QLatin1String("--dump")) {
        QCoreApplication App(argc, argv);
        QString File = Args.size() > 1 ? Args[1] : SelfFilePath();
        TConsoleUi Ui;
        TSession S(&Ui);
        S.SelfFile = File;
        QString Err;
        if (!PrepareSession(S, Err)) {
            printf("%s\n", Err.toLocal8Bit().constData());
            return 0;
        }
        printf("%s\n",
            (S.Mode == 1 ? QStringLiteral("Деинсталлятор: %1") : QStringLiteral("Установка: %1"))
                .arg(S.InstInfo.AppName)
                .toLocal8Bit()
                .constData());
        for (const QString& L : DumpPackages(S.Header))
            printf("%s\n", L.toLocal8Bit().constData());
        return 0;
    }
    const int SilentLevel = ReadSilentSwitches(Args);
    const bool VerySilent = SilentLevel == 2;
    std::unique_ptr<QCoreApplication> App;
    if (VerySilent)
        App = std::make_unique<QCoreApplication>(argc, argv);
    else
        App = std::make_unique<QApplication>(argc, argv);
    TConsoleUi Console;
    TSession S(&Console);
    S.Args = Args;
    S.SelfFile = SelfFilePath();
    S.SilentLevel = SilentLevel;
    QString Err;
    if (!PrepareSession(S, Err)) {
        ShowPlain(Err, !VerySilent);
        return 0;
    }
    QCoreApplication::setApplicationName(
        (S.Mode == 1 ? QStringLiteral("Удаление ") : QStringLiteral("Установка ")) + S.InstInfo.DlgCaption);
    if (S.Mode == 1) {
        int Exit = 0;
        if (!RestartFromTempCopy(S, Exit))
            return Exit;
    }
    int Handle = 0;
    try {
        GetSwitchInteger(Args, QStringLiteral("HandleForStatus"), Handle);
    } catch (const EInstallError& E) {
        ShowPlain(E.Text(), !VerySilent);
        return rsError;
    }
    std::unique_ptr<TStatusRelay> Relay;
    try {
        ReadCommandLineSettings(S);
    } catch (const EInstallError& E) {
        ShowPlain(E.Text(), !VerySilent);
        return rsError;
    }
    S.SelectUserFolders();
    QString Reason;
    int Status = CheckCompatibility(S, Reason);
    if (VerySilent) {
        if (Status != rsOK) {
            Console.UpdateLog(Reason, true);
            return Status;
        }
        if (Handle != 0) {
            Relay = std::make_unique<TStatusRelay>(&Console, TfKvrInstMain::StatusServerName(QString::number(Handle)));
            S.Ui = Relay.get();
        }
        int R = RunSilently(S);
        RemoveTempCopy(S);
        return R;
    }
    TfKvrInstMain W(S);
    if (Handle != 0) {
        Relay = std::make_unique<TStatusRelay>(W.Ui(), TfKvrInstMain::StatusServerName(QString::number(Handle)));
        W.RunUi = Relay.get();
    }
    if (Status != rsOK) {
        QMessageBox::critical(nullptr, W.windowTitle(), Reason);
        if (!S.InstInfo.Pages[8])
            return Status;
        W.ShowPage_Finish(Status);
    } else {
        W.Start();
    }
    W.show();
    App->exec();
    RemoveTempCopy(S);
    return W.ExitCode;
}

// ---- the builder

TInstructionRecord ParseInstructionLine(const QString& ALine)
{
    TInstructionRecord R;
    QString L = ALine.trimmed();
    int Sp = 0;
    while (Sp < L.size() && !L[Sp].isSpace())
        ++Sp;
    bool Ok = false;
    int Code = L.left(Sp).toInt(&Ok);
    if (!Ok || Code < -32768 || Code > 32767)
        throw EInstallError(QStringLiteral("Неверный код инструкции: %1").arg(ALine));
    R.Instr = int16_t(Code);
    QStringList Parts;
    int I = Sp;
    while (I < L.size()) {
        while (I < L.size() && L[I].isSpace())
            ++I;
        if (I >= L.size())
            break;
        if (L[I] != '"')
            throw EInstallError(QStringLiteral("Параметр инструкции должен быть в кавычках: %1").arg(ALine));
        QString P;
        ++I;
        bool Closed = false;
        while (I < L.size()) {
            QChar C = L[I++];
            if (C == '\\' && I < L.size() && (L[I] == '"' || L[I] == '\\')) {
                P += L[I++];
            } else if (C == '"') {
                Closed = true;
                break;
            } else {
                P += C;
            }
        }
        if (!Closed)
            throw EInstallError(QStringLiteral("Незакрытая кавычка: %1").arg(ALine));
        Parts << P;
    }
    if (Parts.size() > 3)
        throw EInstallError(QStringLiteral("Лишние параметры инструкции: %1").arg(ALine));
    R.Param1 = Parts.value(0);
    R.Param2 = Parts.value(1);
    R.Options = Parts.value(2);
    return R;
}

namespace {
QByteArray ReadAllOf(const QString& AFile)
{
    QFile F(AFile);
    if (!F.open(QIODevice::ReadOnly))
        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(AFile));
    return F.readAll();
}

bool Yes(const QString& V)
{
    return V.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || V == QLatin1String("1")
        || V.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int64_t FolderSize(const QString& ADir)
{
    int64_t N = 0;
    QDirIterator It(ADir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        It.next();
        N += It.fileInfo().size();
    }
    return N;
}
} // namespace

void BuildInstaller(const TBuildInput& AIn)
{
    QString Text = QString::fromUtf8(ReadAllOf(AIn.Manifest));
    QDir Base = QFileInfo(AIn.Manifest).absoluteDir();
    TPackageHeader H;
    auto& I = H.Info;
    auto& St = H.Settings;
    I.LogEnable = true;
    QList<QPair<TPackageRecord*, QString>> Folders; // the folder each package archives
    QList<TPackageRecord> Roots;
    struct TPending {
        TPackageRecord P;
        QString Parent, Folder;
    };
    QList<TPending> All;
    TPending* Cur = nullptr;
    bool InInstaller = false;
    QString Shared;
    int LineNo = 0;
    for (QString Line : Text.split('\n')) {
        ++LineNo;
        for (auto D = AIn.Defines.begin(); D != AIn.Defines.end(); ++D)
            Line.replace("${" + D.key() + "}", D.value());
        QString T = Line.trimmed();
        if (T.isEmpty() || T.startsWith('#'))
            continue;
        if (T.startsWith('[') && T.endsWith(']')) {
            QString Sec = T.mid(1, T.size() - 2).trimmed();
            InInstaller = Sec.compare(QLatin1String("Installer"), Qt::CaseInsensitive) == 0;
            Cur = nullptr;
            if (Sec.startsWith(QLatin1String("Package "), Qt::CaseInsensitive)) {
                // a section of a package named before goes on with that package's script
                QString Name = Sec.mid(8).trimmed();
                for (auto& Pe : All)
                    if (Pe.P.Name == Name)
                        Cur = &Pe;
                if (!Cur) {
                    All.append(TPending());
                    Cur = &All.last();
                    Cur->P.Name = Name;
                }
            } else if (!InInstaller) {
                throw EInstallError(QStringLiteral("Строка %1: неизвестная секция %2").arg(LineNo).arg(Sec));
            }
            continue;
        }
        if (Cur && (T[0].isDigit() || (T[0] == '-' && T.size() > 1 && T[1].isDigit()))) {
            Cur->P.Instructions.append(ParseInstructionLine(T));
            continue;
        }
        int Eq = T.indexOf('=');
        if (Eq <= 0)
            throw EInstallError(QStringLiteral("Строка %1: ожидается ключ=значение").arg(LineNo));
        QString K = T.left(Eq).trimmed(), V = T.mid(Eq + 1).trimmed();
        if (InInstaller) {
            if (K == QLatin1String("GUID"))
                I.GUID = V;
            else if (K == QLatin1String("AppName"))
                I.AppName = V;
            else if (K == QLatin1String("Caption"))
                I.DlgCaption = V;
            else if (K == QLatin1String("WelcomeText"))
                I.DopText = V;
            else if (K == QLatin1String("LeftBottomText"))
                I.LeftBottomText = V;
            else if (K == QLatin1String("InstDir"))
                St.InstDir = V;
            else if (K == QLatin1String("MenuDir"))
                I.DefMenuDir = V;
            else if (K == QLatin1String("UnLinkName"))
                I.UnLinkName = V;
            else if (K == QLatin1String("UserID"))
                St.UserID = V.toInt();
            else if (K == QLatin1String("Arch"))
                I.Arch = TArchitectureType(V.toInt());
            else if (K == QLatin1String("NoUninstall"))
                St.NoUninstall = Yes(V);
            else if (K == QLatin1String("FailIfInstalled"))
                I.FailIfInstalled = Yes(V);
            else if (K == QLatin1String("LogShowType"))
                I.LogShowType = V.toInt();
            else if (K == QLatin1String("LogSaveType"))
                I.LogSaveType = V.toInt();
            else if (K == QLatin1String("Log"))
                I.LogEnable = Yes(V);
            else if (K == QLatin1String("Licence"))
                H.Licence = ReadAllOf(Base.absoluteFilePath(V));
            else if (K == QLatin1String("WelcomePicture"))
                H.WelcomePicture = ReadAllOf(Base.absoluteFilePath(V));
            else if (K == QLatin1String("Icon"))
                H.Icon = ReadAllOf(Base.absoluteFilePath(V));
            else if (K == QLatin1String("SharedSources"))
                Shared = Base.absoluteFilePath(V);
            else if (K == QLatin1String("Pages")) {
                static const QStringList kNames
                    = {"welcome", "licence", "users", "folder", "components", "menu", "ready", "progress", "finish", "database"};
                for (bool& P : I.Pages)
                    P = false;
                for (const QString& N : V.split(',', Qt::SkipEmptyParts)) {
                    int Idx = int(kNames.indexOf(N.trimmed().toLower()));
                    if (Idx < 0)
                        throw EInstallError(QStringLiteral("Строка %1: неизвестная страница %2").arg(LineNo).arg(N));
                    I.Pages[Idx] = true;
                }
            } else if (K.startsWith(QLatin1String("DB."))) {
                QString F = K.mid(3);
                (F == QLatin1String("ServerName")           ? St.DB.ServerName
                        : F == QLatin1String("ServerLogin") ? St.DB.ServerLogin
                        : F == QLatin1String("DBName")      ? St.DB.DBName
                                                            : St.DB.ServerPassword)
                    = V;
            } else if (K.startsWith(QLatin1String("Reg."))) {
                QString F = K.mid(4);
                auto& R = St.Reg;
                QMap<QString, QString*> M = {{"GUID", &R.GUID}, {"DisplayName", &R.DisplayName},
                    {"DisplayVersion", &R.DisplayVersion}, {"Publisher", &R.Publisher}, {"HelpTelephone", &R.HelpTelephone},
                    {"HelpLink", &R.HelpLink}, {"URLInfoAbout", &R.URLInfoAbout}, {"URLUpdateInfo", &R.URLUpdateInfo},
                    {"Contact", &R.Contact}, {"Comments", &R.Comments}};
                if (!M.contains(F))
                    throw EInstallError(QStringLiteral("Строка %1: неизвестный ключ %2").arg(LineNo).arg(K));
                *M[F] = V;
            } else
                throw EInstallError(QStringLiteral("Строка %1: неизвестный ключ %2").arg(LineNo).arg(K));
        } else if (Cur) {
            auto& P = Cur->P;
            if (K == QLatin1String("GUID"))
                P.GUID = V;
            else if (K == QLatin1String("Description"))
                P.Desctiption = V;
            else if (K == QLatin1String("Folder"))
                Cur->Folder = Base.absoluteFilePath(V);
            else if (K == QLatin1String("Parent"))
                Cur->Parent = V;
            else if (K == QLatin1String("Selected"))
                P.Selected = P.DefSelected = Yes(V);
            else if (K == QLatin1String("Fixed"))
                P.Fixed = Yes(V);
            else if (K == QLatin1String("NeedsDatabase"))
                P.SpecPage_DB = Yes(V);
            else if (K == QLatin1String("AutoExtract"))
                P.AutoExtract = Yes(V);
            else if (K == QLatin1String("Service"))
                P.IsServicePackage = Yes(V);
            else if (K == QLatin1String("InstallType"))
                P.InstallType = V.compare(QLatin1String("before"), Qt::CaseInsensitive) == 0 ? itBefore : itAfrer;
            else if (K == QLatin1String("Visibility"))
                P.Visibility = TVisibilityType(V.toInt());
            else
                throw EInstallError(QStringLiteral("Строка %1: неизвестный ключ %2").arg(LineNo).arg(K));
        } else {
            throw EInstallError(QStringLiteral("Строка %1: ключ вне секции").arg(LineNo));
        }
    }
    if (I.GUID.isEmpty())
        I.GUID = NewGuidString(true);
    // the archives, in the order of the package list
    QTemporaryDir Work;
    QList<QByteArray> Archives;
    auto Pack = [&](TPending& Pe) {
        if (Pe.P.GUID.isEmpty())
            Pe.P.GUID = NewGuidString(false);
        Pe.P.FileInfo.FileName = Pe.P.GUID + ".7z";
        QString Arc = Work.filePath(Pe.P.FileInfo.FileName);
        QStringList Entries;
        if (!Pe.Folder.isEmpty()) {
            if (!QDir(Pe.Folder).exists())
                throw EInstallError(QStringLiteral("Папка пакета не существует (%1)").arg(Pe.Folder));
            Entries = QDir(Pe.Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
            Pe.P.SpaceSize = FolderSize(Pe.Folder);
        }
        PackToArchive(Arc, Pe.Folder.isEmpty() ? Work.path() : Pe.Folder, Entries, QStringLiteral("7z"), -1);
        QByteArray B = ReadAllOf(Arc);
        Pe.P.FileInfo.FileSize = B.size();
        return B;
    };
    for (auto& Pe : All)
        if (Pe.Parent.isEmpty()) {
            TPackageRecord Root = Pe.P;
            QByteArray B = Pack(Pe);
            Root = Pe.P;
            Archives << B;
            for (auto& Ch : All)
                if (Ch.Parent == Pe.P.Name) {
                    Archives << Pack(Ch);
                    Root.SubPackages << Ch.P;
                }
            H.PackInfo.Packages << Root;
        }
    for (auto& Ch : All)
        if (!Ch.Parent.isEmpty()) {
            bool Found = false;
            for (const auto& Pe : All)
                Found |= Pe.Parent.isEmpty() && Pe.P.Name == Ch.Parent;
            if (!Found)
                throw EInstallError(QStringLiteral("Пакет %1: родительский пакет %2 не найден").arg(Ch.P.Name, Ch.Parent));
        }
    QByteArray SharedBytes;
    if (!Shared.isEmpty()) {
        QString Arc = Work.filePath(QStringLiteral("SharedSources.7z"));
        PackToArchive(Arc, Shared, QDir(Shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), "7z", -1);
        SharedBytes = ReadAllOf(Arc);
    }
    // the program image without any trailer of its own
    QByteArray Image = ReadAllOf(AIn.Image);
    TStartRecord Old;
    QString Err;
    if (ReadStartRecord(AIn.Image, Old, Err) || Err.endsWith('.'))
        Image = Image.left(Old.ContentOffset > 0 ? Old.ContentOffset : Image.size() - kTrailerSize);
    QFile Out(AIn.Output);
    if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInstallError(QStringLiteral("Не удалось создать файл (%1)").arg(AIn.Output));
    Out.write(Image);
    WritePackageHeader(&Out, H, QByteArray(), QByteArray(), SharedBytes);
    for (const QByteArray& A : Archives)
        Out.write(A);
    TStartRecord R;
    R.ContentOffset = Image.size();
    R.Arch = I.Arch;
    Out.write(StartTrailer(R));
    Out.close();
    Out.setPermissions(Out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

} // namespace ormel::inst
