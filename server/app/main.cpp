// ormhost: the application server. In the tray with its window, or headless with --no-gui.
// ormhost --hash-password [--ini FILE]: prints the stored form of the password read from standard
// input (one line), so that set-up scripts store passwords exactly as the server does.
#include "core/FormatSettings.h"
#include "core/ProcessTimeZone.h"
#include "server/app/Ormhost.h"
#include "server/module/ServerMain.h"
#include "server/ui/MainForm.h"
#include "server/utils/PasswordHash.h"
#include "server/utils/ServerPaths.h"
#include "server/utils/ServerWorkLog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace ormel::server;

#ifdef ORMHOST_TEST_MEMBERS
// A test build of the program binds the members of its test after the server's own
// (tests/server/support): a member served for a test, or one bound wrongly on purpose.
namespace ormel::server::test {
std::span<const TMemberBinder> TestMembers();
}
#endif

namespace {

std::vector<TMemberBinder> ProgramMembers()
{
    std::vector<TMemberBinder> members(ServerMemberBinders().begin(), ServerMemberBinders().end());
#ifdef ORMHOST_TEST_MEMBERS
    for (TMemberBinder b : test::TestMembers())
        members.push_back(b);
#endif
    return members;
}

const char* const kAlreadyRunning = "Сервер приложения АС КЕДН/АС ОЛВ уже запущен";

int GSignalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(GSignalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop the orderly way.
void QuitOnSignals(QCoreApplication& AApp)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, GSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(GSignalPipe[0], QSocketNotifier::Read, &AApp);
    QObject::connect(notifier, &QSocketNotifier::activated, &AApp, [] { QCoreApplication::quit(); });
    struct sigaction sa { };
    sa.sa_handler = OnTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

bool HasArg(int argc, char** argv, const char* AName)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], AName) == 0)
            return true;
    return false;
}

void ShowError(bool AGui, const QString& AText)
{
    if (AGui)
        QMessageBox::critical(nullptr, QString(), AText, QMessageBox::Ok);
    else
        std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
}

// The password comes on standard input, never on the command line, where others could read it.
int HashPassword(QCoreApplication& AApp)
{
    QCommandLineParser parser;
    const QCommandLineOption hashOpt(QStringLiteral("hash-password"), QStringLiteral("Хеш пароля со стандартного ввода"));
    const QCommandLineOption iniOpt(QStringLiteral("ini"), QStringLiteral("Файл настроек сервера"), QStringLiteral("file"));
    parser.addOptions({hashOpt, iniOpt});
    parser.process(AApp);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    QByteArray line = in.readAll();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty() || line.contains('\n')) {
        std::fputs("ormhost: one non-empty line is expected on standard input\n", stderr);
        return 2;
    }
    const TPasswordSettings settings = ReadPasswordSettings(
        parser.isSet(iniOpt) ? QDir::current().absoluteFilePath(parser.value(iniOpt)) : DefaultServerIniFileName());
    std::printf("%s\n", MakePasswordHash(QString::fromUtf8(line), settings.Iterations).toLatin1().constData());
    return 0;
}

int Serve(QCoreApplication& AApp, bool AGui)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption iniOpt(QStringLiteral("ini"), QStringLiteral("Файл настроек сервера"), QStringLiteral("file"));
    const QCommandLineOption socketOpt(
        QStringLiteral("socket-port"), QStringLiteral("Порт сокетов (0 - любой свободный)"), QStringLiteral("port"));
    const QCommandLineOption httpOpt(
        QStringLiteral("http-port"), QStringLiteral("Порт HTTP (0 - любой свободный, -1 - без HTTP)"), QStringLiteral("port"));
    const QCommandLineOption readOpt(QStringLiteral("read-port"),
        QStringLiteral("Порт чтения данных отчетами шаблонов (0 - выключен, -1 - любой свободный)"), QStringLiteral("port"));
    const QCommandLineOption noGuiOpt(QStringLiteral("no-gui"), QStringLiteral("Без окон, для сервера без экрана"));
    parser.addOptions({iniOpt, socketOpt, httpOpt, readOpt, noGuiOpt});
    parser.process(AApp);

    const QString ini
        = parser.isSet(iniOpt) ? QDir::current().absoluteFilePath(parser.value(iniOpt)) : DefaultServerIniFileName();
    if (QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Runtime/NoRun"), false).toBool())
        return 0;

    // One server a machine (a state folder): the lock goes with the process, also when it dies.
    QDir().mkpath(ServerStateFolder());
    QLockFile lock(ServerStateFolder() + QStringLiteral("ormhost.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        ShowError(AGui, QString::fromUtf8(kAlreadyRunning));
        return 0;
    }

    TTransportSettings transport = ReadTransportSettings(ini);
    auto portOption = [&](const QCommandLineOption& AOpt, int32_t& APort, int32_t AMin) {
        if (!parser.isSet(AOpt))
            return true;
        bool ok = false;
        const int v = parser.value(AOpt).toInt(&ok);
        if (!ok || v < AMin || v > 65535)
            return false;
        APort = v;
        return true;
    };
    if (!portOption(socketOpt, transport.SocketPort, 0) || !portOption(httpOpt, transport.HttpPort, -1)
        || !portOption(readOpt, transport.ReadPort, -1)) {
        ShowError(AGui, QStringLiteral("Неверный номер порта"));
        return 2;
    }

    SetWorkLogRotation(ReadWorkLogRotation(ini));
    TServerMain main(ReadServerSettings(ini));
    main.SetIniFileName(ini);
    const std::vector<TMemberBinder> members = ProgramMembers();
    TOrmhost host(&main, {}, {}, members);
    QString error;
    if (!host.Start(transport, error)) {
        WriteWorkLog(error);
        ShowError(AGui, error);
        return 1;
    }
    const QString ports = QStringLiteral("Сервер слушает порт сокетов %1, порт HTTP %2 и порт чтения %3 (0 - выключен)")
                              .arg(host.SocketPort())
                              .arg(host.HttpPort())
                              .arg(host.ReadPort());
    WriteWorkLog(ports);
    std::printf("ormhost: socket port %u, http port %u, read port %u\n", unsigned(host.SocketPort()), unsigned(host.HttpPort()),
        unsigned(host.ReadPort()));
    std::fflush(stdout);

    QuitOnSignals(AApp);
    int rc = 0;
    if (AGui) {
        QApplication::setApplicationDisplayName(QStringLiteral("Сервер приложения"));
        auto form = std::make_unique<TMainFrm>(main);
        form->SetNotificationCenter(host.Notifications());
        form->StartInTray();
        rc = AApp.exec();
    } else {
        rc = AApp.exec();
    }
    host.Stop();
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    ormel::SetProcessTimeZone(); // before any thread reads the clock
    // Every connection has a thread with an event loop of its own; the plain poll loop costs a call
    // four system calls where the glib one costs seven (its wake-ups on every socket state change).
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // A peer that vanishes while an answer goes out is that connection's error, not the process's end.
    ::signal(SIGPIPE, SIG_IGN);
    if (HasArg(argc, argv, "--hash-password")) {
        QCoreApplication app(argc, argv);
        try {
            return HashPassword(app);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ormhost: %s\n", e.what());
            return 1;
        }
    }
    const bool gui = !HasArg(argc, argv, "--no-gui");
    std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ormhost"));

    // dates read and write as day.month.year, times with colons, whatever the machine's locale says
    ormel::FormatSettings::ProcessDefaults().DateSeparator = QLatin1Char('.');
    ormel::FormatSettings::ProcessDefaults().TimeSeparator = QLatin1Char(':');
    InitWorkLogFolder();
    WriteWorkLog(QString());
    WriteWorkLog(QStringLiteral("Запуск сервера"));
    int rc = 0;
    try {
        rc = Serve(*app, gui);
    } catch (const std::exception& e) {
        WriteWorkLog(QString::fromUtf8(e.what()));
        rc = 1;
    }
    WriteWorkLog(QStringLiteral("Завершение работы сервера"));
    WriteWorkLog(QString());
    return rc;
}
