// Service, process and program-registration instructions. Services are systemd units: the unit file
// is written into the unit folder and systemctl drives it.
#include "installer/engine/Session.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace ormel::inst {

namespace {
QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

QString Systemctl()
{
    QString P = qEnvironmentVariable("ORMEL_INSTALLER_SYSTEMCTL");
    return P.isEmpty() ? QStringLiteral("systemctl") : P;
}

// an installation for all users, or one run by root, which has no user service manager, drives the
// system's units; any other the installing user's own
bool SystemScope(const TSession& S)
{
    return S.InstSettings.UserID != 0 || geteuid() == 0;
}

QString UnitDir(const TSession& S)
{
    QString D = qEnvironmentVariable("ORMEL_INSTALLER_UNITDIR");
    if (!D.isEmpty())
        return WithSlash(D);
    return SystemScope(S) ? QStringLiteral("/etc/systemd/system/") : WithSlash(S.OSInfo.Path.Local.AppData) + "systemd/user/";
}

// the service manager is told of unit files only on a real machine, not in the folder a test names
bool DrivesServiceManager()
{
    return !qEnvironmentVariableIsSet("ORMEL_INSTALLER_UNITDIR");
}

// one argument of a unit's command line: quoted, with the quoting and specifier signs escaped
QString UnitArgument(const QString& A)
{
    QString R = A;
    R.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\"")).replace('%', QLatin1String("%%"));
    return '"' + R + '"';
}

// "program args…" as ExecStart takes it: the program is the longest leading part that names a file
// (its folder may hold blanks), quoted; the arguments as they were given
QString UnitExecLine(const QString& ACommand)
{
    const QString C = ACommand.trimmed();
    // a program the script quoted itself: the quotes end it, the rest is its arguments
    if (C.startsWith('"')) {
        const qsizetype End = C.indexOf('"', 1);
        if (End > 0) {
            const QString Rest = C.mid(End + 1).trimmed();
            return UnitArgument(C.mid(1, End - 1))
                + (Rest.isEmpty() ? QString() : ' ' + QString(Rest).replace('%', QLatin1String("%%")));
        }
    }
    for (qsizetype At = C.size(); At > 0; At = C.lastIndexOf(' ', At - 1)) {
        const QString Program = C.left(At);
        if (QFileInfo(Program).isFile() || At == C.indexOf(' ') || C.indexOf(' ') < 0) {
            const QString Rest = C.mid(At).trimmed();
            return UnitArgument(Program) + (Rest.isEmpty() ? QString() : ' ' + QString(Rest).replace('%', QLatin1String("%%")));
        }
    }
    return UnitArgument(C);
}

QString UnitName(const QString& AName)
{
    QString N = AName;
    for (QChar& C : N)
        if (!(C.isLetterOrNumber() || C == '-' || C == '_' || C == '.' || C == '@'))
            C = '_';
    return N.endsWith(QLatin1String(".service")) ? N : N + ".service";
}

// runs systemctl with the scope of the installation; the exit code, or -1 when it cannot start
int RunSystemctl(const TSession& S, QStringList AArgs, QString* AOut = nullptr)
{
    if (!SystemScope(S))
        AArgs.prepend(QStringLiteral("--user"));
    QProcess P;
    P.start(Systemctl(), AArgs);
    if (!P.waitForStarted(5000))
        return -1;
    P.waitForFinished(60000);
    if (AOut)
        *AOut = QString::fromUtf8(P.readAllStandardOutput()).trimmed();
    return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

bool IsServiceRunning(const TSession& S, const QString& AUnit)
{
    QString Out;
    RunSystemctl(S, {QStringLiteral("is-active"), AUnit}, &Out);
    return Out == QLatin1String("active");
}

bool ServiceInstalled(const TSession& S, const QString& AUnit)
{
    if (QFile::exists(UnitDir(S) + AUnit))
        return true;
    if (!DrivesServiceManager())
        return false;
    QString Out;
    RunSystemctl(S, {QStringLiteral("list-unit-files"), QStringLiteral("--no-legend"), AUnit}, &Out);
    return !Out.isEmpty();
}

// the state a unit is in, as systemd names it ("active", "inactive", "failed", …)
QString ServiceState(const TSession& S, const QString& AUnit)
{
    QString Out;
    RunSystemctl(S, {QStringLiteral("is-active"), AUnit}, &Out);
    return Out;
}

// 502-505 and 509: one action on a service's state. Systemd units have no paused state: pausing freezes
// the unit's processes and continuing thaws them.
struct TServiceAction {
    int Code;
    const char* Log; // the action's log line, with the service's name
    const char* Verb; // systemctl's
    const char* Fail; // the error's beginning
    bool WhenRunning; // acts on a running service (else on a stopped one)
    const char* Target; // the state a wait waits for; nullptr: no wait
};
constexpr TServiceAction kServiceActions[] = {
    {502, "Запуск/возобновление службы \"%1\"", "start", "Не удалось запустить службу (Код: ", false, "active"},
    {503, "Остановка службы \"%1\"", "stop", "Не удалось остановить службу (Код: ", true, "inactive"},
    {504, "Приостановка службы \"%1\"", "freeze", "Не удалось приостановить работу службы (Код: ", true, nullptr},
    {505, "Возобновление работы службы \"%1\"", "thaw", "Не удалось возобновить работу службы (Код: ", true, nullptr},
    {509, "Отправка команды службе \"%1\"", "kill", "Не удалось отправить команду службе (Код: ", true, nullptr},
};

void ChangeServiceState(TSession& S, const TServiceAction& A)
{
    const QString Fail = QStringLiteral("Параметры изменения статуса службы указан не верно");
    const bool Ignore = S.OptionBool(QStringLiteral("IgnoreErrors"), Fail, false);
    const bool Wait = A.Code != 509 && S.OptionBool(QStringLiteral("Wait"), Fail, false);
    const int TimeOut = S.OptionSmallInt(QStringLiteral("TimeOut"), Fail, 30);
    QStringList Args = {QString::fromLatin1(A.Verb)};
    if (A.Code == 509) {
        bool Ok = false;
        const int Signal = S.Current.Param2.trimmed().toInt(&Ok, 10);
        if (!Ok)
            throw EInstallError(Fail);
        Args << QStringLiteral("--signal=%1").arg(Signal);
    }
    const QString Unit = UnitName(S.Current.Param1);
    S.Log(QString::fromUtf8(A.Log).arg(S.Current.Param1));
    if (!ServiceInstalled(S, Unit)) {
        if (Ignore)
            return;
        throw EInstallError(QStringLiteral("Указанная служба не установлена (%1)").arg(Unit));
    }
    const bool Running = ServiceState(S, Unit) == QLatin1String("active");
    if (Running == A.WhenRunning) {
        QString Out;
        const int R = RunSystemctl(S, Args << Unit, &Out);
        if (R != 0) {
            const QString Detail = QStringLiteral("%1 Сообщение: %2)").arg(R).arg(Out.isEmpty() ? QStringLiteral("-") : Out);
            if (!Ignore)
                throw EInstallError(QString::fromUtf8(A.Fail) + Detail);
            S.Log(QStringLiteral("...ошибка при выполнении операции (Код: ") + Detail);
        }
    }
    if (Wait && A.Target) {
        S.Log(QStringLiteral("...ожидание смены состояния службы"));
        QElapsedTimer Started;
        Started.start();
        while (ServiceState(S, Unit) != QLatin1String(A.Target)) {
            if (Started.elapsed() / 1000 >= TimeOut)
                throw EInstallError(QStringLiteral("Время ожидания смены состояния службы истекло."));
            QThread::msleep(100);
        }
    }
}

// processes whose image name is AName, read from /proc
QList<pid_t> ProcessesByImage(const QString& AName)
{
    QList<pid_t> L;
    const auto Entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& E : Entries) {
        bool Ok = false;
        pid_t Pid = pid_t(E.toInt(&Ok));
        if (!Ok || Pid == getpid())
            continue;
        QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
        if (Stat.open(QIODevice::ReadOnly) && Stat.readAll().contains(") Z "))
            continue; // ended already, only not reaped by its parent
        QString Exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(Pid)).symLinkTarget();
        QFile Comm(QStringLiteral("/proc/%1/comm").arg(Pid));
        QString Name = Comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(Comm.readAll()).trimmed() : QString();
        if (QFileInfo(Exe).fileName() == AName || Name == AName)
            L << Pid;
    }
    return L;
}

// the children of a process, and theirs, from the parent numbers in /proc
QList<pid_t> Descendants(pid_t AParent)
{
    QList<pid_t> R;
    const auto Entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& E : Entries) {
        bool Ok = false;
        pid_t Pid = pid_t(E.toInt(&Ok));
        QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
        if (!Ok || !Stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks and brackets, the last ")" ends it
        QByteArray B = Stat.readAll();
        QList<QByteArray> F = B.mid(B.lastIndexOf(')') + 2).split(' ');
        if (F.size() > 1 && pid_t(F[1].toInt()) == AParent)
            R << Pid << Descendants(Pid);
    }
    return R;
}

// a system program by name, also where root's search path lacks the administration folders
QString SystemProgram(const QString& AName)
{
    QString P = QStandardPaths::findExecutable(AName);
    if (P.isEmpty())
        P = QStandardPaths::findExecutable(
            AName, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
    return P;
}

// runs a program with the given arguments; its exit code, or -1 when it could not start or crashed
int RunQuiet(const QString& AProgram, const QStringList& AArgs, QString* AOut = nullptr)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(AProgram, AArgs);
    if (!P.waitForStarted(10000))
        return -1;
    P.waitForFinished(60000);
    if (AOut)
        *AOut = QString::fromUtf8(P.readAll()).trimmed();
    return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

// The account a system unit runs under: one that is missing is made a system account without a
// login shell or a home of its own, and a removal deletes it again; one that was there stays.
void EnsureServiceAccount(TSession& S, const QString& AName)
{
    const QByteArray Name = AName.toLocal8Bit();
    if (getpwnam(Name.constData()))
        return;
    S.Log(QStringLiteral("Создание учётной записи службы \"%1\"").arg(AName));
    const QString Fail = QStringLiteral("Не удалось создать учётную запись службы \"%1\"").arg(AName);
    static const QRegularExpression kName(QStringLiteral("^[a-z_][a-z0-9_-]{0,31}$"));
    const QString UserAdd = SystemProgram(QStringLiteral("useradd")), UserDel = SystemProgram(QStringLiteral("userdel"));
    if (!kName.match(AName).hasMatch() || UserAdd.isEmpty() || UserDel.isEmpty())
        throw EInstallError(Fail);
    QString NoLogin = SystemProgram(QStringLiteral("nologin"));
    if (NoLogin.isEmpty())
        NoLogin = QStringLiteral("/bin/false");
    QString Out;
    if (RunQuiet(UserAdd,
            {QStringLiteral("--system"), QStringLiteral("--user-group"), QStringLiteral("--no-create-home"),
                QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--shell"), NoLogin, AName},
            &Out)
        != 0)
        throw EInstallError(Fail + (Out.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Out)));
    // written before the unit's own record, so that a removal deletes the account after the unit
    S.LogUndo(210, UserDel, AName);
}

// A user's units start with the user's first log-in and stop with the last log-out unless the
// service manager keeps the user on ("linger"); the installer offers to switch that on.
void OfferLinger(TSession& S)
{
    const passwd* Pw = getpwuid(getuid());
    if (!Pw)
        return;
    const QString Me = QString::fromLocal8Bit(Pw->pw_name);
    const QString LoginCtl = SystemProgram(QStringLiteral("loginctl"));
    QString Linger;
    if (LoginCtl.isEmpty()
        || RunQuiet(LoginCtl, {QStringLiteral("show-user"), Me, QStringLiteral("--property=Linger"), QStringLiteral("--value")},
               &Linger)
            != 0
        || Linger == QLatin1String("yes"))
        return;
    const QString Hint = QStringLiteral("Служба пользователя %1 работает, пока он вошёл в систему. Чтобы она запускалась "
                                        "при включении компьютера, выполните: loginctl enable-linger %1")
                             .arg(Me);
    if (S.SilentLevel != 0) {
        S.Log(Hint);
        return;
    }
    const int Answer = S.Ui->MessageBox(
        QStringLiteral("Запускать службу при включении компьютера, не дожидаясь входа пользователя %1?").arg(Me), 4,
        IInstallUi::bYesNo);
    if (Answer != IInstallUi::aYes) {
        S.Log(Hint);
        return;
    }
    S.Log(QStringLiteral("Включение запуска служб пользователя %1 при включении компьютера").arg(Me));
    if (RunQuiet(LoginCtl, {QStringLiteral("enable-linger"), Me}) != 0)
        S.Log(QStringLiteral("...не удалось: ") + Hint);
}

// runs a program to its end; its exit code, or throws when it cannot start
int RunProgram(TSession& S, const QString& AProgram, const QString& AArgs)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::ForwardedChannels);
    P.start(NativePath(AProgram), QProcess::splitCommand(AArgs));
    if (!P.waitForStarted(10000))
        throw EInstallError(QStringLiteral("Не удалось запустить программу (%1) %2").arg(AProgram, P.errorString()));
    while (!P.waitForFinished(200))
        if (P.state() == QProcess::NotRunning)
            break;
    (void)S;
    return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}
} // namespace

void RegisterProcessInstructions(TSession& S)
{
    // libraries here need no registration: the step is logged with its bitness and skipped
    for (int Code : {0, 1})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString Arh
                = S.OptionStr(QStringLiteral("Arh"), QStringLiteral("Параметры регистрации библиотеки указаны не верно"), "32");
            QString Bits = Arh == QLatin1String("64") ? QStringLiteral("64") : QStringLiteral("32");
            S.Log(Skipped((Code == 0 ? QStringLiteral("Регистрация файла %1 (%2-разрядная)")
                                     : QStringLiteral("Отмена регистрации файла %1 (%2-разрядная)"))
                              .arg(S.Current.Param1, Bits)));
            if (Code == 0 && !QFileInfo::exists(NativePath(S.Current.Param1)))
                throw EInstallError(QStringLiteral("Регистрируемый файл не существует"));
        });
    for (int Code : {10, 11})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString Arg = Code == 10 ? QStringLiteral("/regserver") : QStringLiteral("/unregserver");
            S.Log(QStringLiteral("Регистрация сервера %1 %2").arg(S.Current.Param1, Arg));
            int R = RunProgram(S, S.Current.Param1, Arg);
            if (R != 0)
                throw EInstallError(QStringLiteral("Не удалось зарегистрировать сервер (%1)").arg(S.Current.Param1));
            if (Code == 10)
                S.LogUndo(11, S.Current.Param1);
        });
    S.RegisterHandler(201, [](TSession& S) {
        S.Log(QStringLiteral("Открытие файла %1").arg(S.Current.Param1));
        bool Wait = S.GetOption(QStringLiteral("Wait")) == QLatin1String("Yes");
        bool WaitInput = S.GetOption(QStringLiteral("WaitInput")) == QLatin1String("Yes");
        QString File = NativePath(S.Current.Param1);
        if (qEnvironmentVariableIsSet("ORMEL_INSTALLER_NO_OPEN")) {
            S.Log(Skipped(QStringLiteral("Открытие файла")));
            return;
        }
        // a program that is to be waited for runs itself; a document goes to the desktop's opener
        if (Wait && QFileInfo(File).isExecutable()) {
            if (WaitInput)
                S.Log(Skipped(QStringLiteral("Ожидание готовности к вводу...")));
            S.Log(QStringLiteral("Ожидание..."));
            RunProgram(S, File, S.Current.Param2);
        } else {
            QDesktopServices::openUrl(QUrl::fromLocalFile(File));
        }
    });
    S.RegisterHandler(210, [](TSession& S) {
        S.Log(QStringLiteral("Создание процесса %1 %2").arg(S.Current.Param1, S.Current.Param2));
        // the show command belongs to windowed programs of the other platform; read for its errors
        S.OptionSmallInt(
            QStringLiteral("ShowMode"), QStringLiteral("Параметры установки сторонней программы указаны не верно"), 1);
        S.VarFile.clear();
        S.Log(QStringLiteral("Ожидание..."));
        int R = RunProgram(S, S.Current.Param1, S.Current.Param2);
        S.VarFile = QString::number(R);
        S.Branch(R == 0);
    });
    S.RegisterHandler(300, [](TSession& S) {
        const QString Fail = QStringLiteral("Параметры завершения процесса указаны не верно");
        bool SubsKill = S.OptionBool(QStringLiteral("SubsKill"), Fail, false);
        bool Force = S.OptionBool(QStringLiteral("ForceKill"), Fail, true);
        const QString Bits = S.OptionStr(QStringLiteral("Arh"), Fail, QStringLiteral("32")) == QLatin1String("64")
            ? QStringLiteral("64")
            : QStringLiteral("32");
        S.Log(QStringLiteral("Завершение процесса \"%1\" (%2-разрядная)...").arg(S.Current.Param1, Bits));
        if (S.Current.Param1.trimmed().isEmpty())
            throw EInstallError(Fail);
        auto L = ProcessesByImage(S.Current.Param1);
        if (SubsKill)
            for (pid_t P : QList<pid_t>(L))
                L << Descendants(P);
        for (pid_t P : L)
            kill(P, SIGTERM);
        for (int I = 0; I < 30 && !ProcessesByImage(S.Current.Param1).isEmpty(); ++I)
            QThread::msleep(100);
        if (Force)
            for (pid_t P : ProcessesByImage(S.Current.Param1))
                kill(P, SIGKILL);
        S.Log(QStringLiteral("...завершение процесса произведено."));
    });
    S.RegisterHandler(500, [](TSession& S) {
        QString Unit = UnitName(S.Current.Param1);
        S.Log(QStringLiteral("Установка службы ") + QFileInfo(NativePath(S.Current.Param1)).fileName());
        QString Dir = UnitDir(S);
        QDir().mkpath(Dir);
        QString Desc = S.GetOption(QStringLiteral("DisplayName"));
        QString After = S.GetOption(QStringLiteral("After"));
        QString Text = QStringLiteral("[Unit]\nDescription=%1\n").arg(Desc.isEmpty() ? S.Current.Param1 : Desc);
        if (!After.isEmpty())
            Text += "After=" + After + "\n";
        Text += QStringLiteral("\n[Service]\nType=simple\nExecStart=%1\nRestart=on-failure\n")
                    .arg(UnitExecLine(NativePath(S.Current.Param2)));
        // a system unit runs under the account the package names, never as root by default; the
        // files it makes are its own
        const QString User = S.GetOption(QStringLiteral("User"));
        if (SystemScope(S) && !User.isEmpty()) {
            if (geteuid() == 0)
                EnsureServiceAccount(S, User);
            Text += "User=" + User + "\nUMask=0077\n";
        }
        // the program's environment: NAME=VALUE items, "|" between them
        for (const QString& Env : SplitBarList(S.GetOption(QStringLiteral("Environment"))))
            if (!Env.isEmpty())
                Text += "Environment=" + UnitArgument(Env) + "\n";
        QString Work = S.GetOption(QStringLiteral("WorkDir"));
        if (!Work.isEmpty())
            Text += "WorkingDirectory=" + NativePath(Work).replace('%', QLatin1String("%%")) + "\n";
        Text += QStringLiteral("\n[Install]\nWantedBy=%1\n")
                    .arg(SystemScope(S) ? QStringLiteral("multi-user.target") : QStringLiteral("default.target"));
        QFile F(Dir + Unit);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Text.toUtf8()) < 0)
            throw EInstallError(QStringLiteral("Не удалось установить службу \"%1\"").arg(Unit));
        F.close();
        S.LogUndo(501, S.Current.Param1, QString(), S.Current.Options);
        if (DrivesServiceManager()) {
            // the unit is of no use until the manager reads it and starts it with the machine
            if (RunSystemctl(S, {QStringLiteral("daemon-reload")}) != 0 || RunSystemctl(S, {QStringLiteral("enable"), Unit}) != 0)
                throw EInstallError(QStringLiteral("Не удалось установить службу \"%1\"").arg(Unit));
            if (!SystemScope(S))
                OfferLinger(S);
        }
    });
    S.RegisterHandler(501, [](TSession& S) {
        QString Unit = UnitName(S.Current.Param1);
        S.Log(QStringLiteral("Удаление службы ") + QFileInfo(NativePath(S.Current.Param1)).fileName());
        QString File = UnitDir(S) + Unit;
        if (DrivesServiceManager() && QFile::exists(File))
            RunSystemctl(S, {QStringLiteral("disable"), Unit});
        if (QFile::exists(File))
            S.DeleteFileWithRetry(File, true);
        if (DrivesServiceManager())
            RunSystemctl(S, {QStringLiteral("daemon-reload")});
    });
    for (const TServiceAction& A : kServiceActions)
        S.RegisterHandler(A.Code, [&A](TSession& S) {
            ChangeServiceState(S, A);
            if (A.Code == 502)
                S.LogUndo(503, S.Current.Param1);
        });
    S.RegisterHandler(506, [](TSession& S) {
        S.Log(QStringLiteral("Проверка активности службы \"%1\"").arg(S.Current.Param1));
        const QString Unit = UnitName(S.Current.Param1);
        if (!ServiceInstalled(S, Unit)) {
            S.Log(QStringLiteral("Cлужбa не установлена"));
            S.Branch(false);
            return;
        }
        S.Branch(IsServiceRunning(S, Unit));
    });
    S.RegisterHandler(507, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования службы \"%1\"").arg(S.Current.Param1));
        S.Branch(ServiceInstalled(S, UnitName(S.Current.Param1)));
    });
    // a unit marked for deletion is disabled and its file removed; the manager forgets it on reload
    S.RegisterHandler(508, [](TSession& S) {
        const bool Ignore = S.OptionBool(
            QStringLiteral("IgnoreErrors"), QStringLiteral("Параметры изменения статуса службы указан не верно"), false);
        const QString Unit = UnitName(S.Current.Param1), File = UnitDir(S) + Unit;
        if (!ServiceInstalled(S, Unit)) {
            if (Ignore)
                return;
            throw EInstallError(QStringLiteral("Указанная служба не установлена (%1)").arg(Unit));
        }
        if (DrivesServiceManager())
            RunSystemctl(S, {QStringLiteral("disable"), Unit});
        if (QFile::exists(File) && !QFile::remove(File)) {
            S.Log(QStringLiteral("...") + QStringLiteral("Не удалось удалить файл службы %1").arg(File));
            return;
        }
        if (DrivesServiceManager())
            RunSystemctl(S, {QStringLiteral("daemon-reload")});
        S.Log(QStringLiteral("...служба успешно помечена для удаления"));
    });
}

} // namespace ormel::inst
