// The client's log-in to the main window (the data module's connection and session, the login window's
// Login and what it reads after it, the main window's creation, the end of work) beside the bare
// CreateSession and Login calls of ormel-call over the same server, so that the client's own start-up
// cost shows.
//
// Run:  build/bench/client/bench_startup
// The demo database is built on the cluster of BenchPg (bench/server/BenchDemo.h) and dropped at the end;
// ormhost runs on it on free ports for the run.
#include "BenchDemo.h"
#include "client/shell/Main.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "server/utils/PasswordHash.h"
#include "server/utils/ServerSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

const QString kPassword = QStringLiteral("Пароль для замера 2");

struct RunningServer {
    DemoDatabase& Demo = TheDemo();
    QTemporaryDir Dir;
    QProcess Server;
    quint16 Port = 0;

    RunningServer()
    {
        shared::TOrmelConnection db;
        Demo.Open(db);
        db.SqlConnection().Execute(QStringLiteral("update AdmUsers set Name = 'admin', Password = :Password where ID = 1"),
            {{QStringLiteral("Password"), Variant(server::MakePasswordHash(kPassword, 1000)), TFieldType::ftString}});
        server::TServerSettings s;
        s.DBType = 1;
        s.ServerName = Demo.Host;
        s.ServerLogin = Demo.User;
        s.ServerPassword = QStringLiteral("local");
        s.DataBaseName = Demo.Name;
        const QString ini = Dir.filePath(QStringLiteral("Ormel_Server.ini"));
        const QString key = Dir.filePath(QStringLiteral("settings.key"));
        if (!server::WriteServerSettings(s, ini, server::TSettingsProtector(key)))
            std::abort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORMEL_LOG_DIR"), Dir.filePath(QStringLiteral("log")));
        env.insert(QStringLiteral("ORMEL_STATE_DIR"), Dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("ORMEL_SETTINGS_KEY"), key);
        env.insert(QStringLiteral("PGPORT"), Demo.Port);
        Server.setProcessEnvironment(env);
        Server.start(QStringLiteral(ORMHOST_PATH),
            {QStringLiteral("--no-gui"), QStringLiteral("--ini"), ini, QStringLiteral("--socket-port"), QStringLiteral("0"),
                QStringLiteral("--http-port"), QStringLiteral("0")});
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            Server.waitForReadyRead(100);
            out += Server.readAllStandardOutput();
        }
        const auto m = QRegularExpression(QStringLiteral("socket port (\\d+)")).match(QString::fromUtf8(out));
        if (!m.hasMatch())
            std::abort();
        Port = static_cast<quint16>(m.captured(1).toUInt());
    }
    ~RunningServer()
    {
        Server.terminate();
        Server.waitForFinished(10000);
    }
};

RunningServer& TheServer()
{
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static RunningServer s;
    return s;
}

void BM_OrmdeskLoginToMainWindow(benchmark::State& state)
{
    RunningServer& server = TheServer();
    QTemporaryDir home;
    client::InitDirs(home.path());
    for (auto _ : state) {
        client::GlobalInfo().RemoteSessionGUID.clear();
        client::TDM dm;
        dm.UserInterface().Warning = [](const QString&, const QString&) {};
        {
            client::TLoginForm login(dm);
            login.SetConnection(&dm.SConnection, &dm.DConnection, &dm.WConnection);
            login.SConnRBtn->setChecked(true);
            login.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port));
            login.UserNameComboBox->setEditText(QStringLiteral("admin"));
            login.PasswordEdit->setText(kPassword);
            login.ConnectBtnClick();
            if (login.result() != QDialog::Accepted) {
                state.SkipWithError("the log-in was refused");
                break;
            }
        }
        client::TMain main(dm);
    }
}

void BM_OrmelCallCreateSessionAndLogin(benchmark::State& state)
{
    RunningServer& server = TheServer();
    const QStringList args {QStringLiteral("--socket"), QStringLiteral("127.0.0.1:%1").arg(server.Port),
        QStringLiteral("CreateSession"), QStringLiteral("--"), QStringLiteral("Login"), QStringLiteral("admin"), kPassword,
        QStringLiteral("127.0.0.1"), QStringLiteral("empty"), QStringLiteral("pc"), QStringLiteral("user"),
        QStringLiteral("empty"), QStringLiteral("_Socket"), QStringLiteral("out"), QStringLiteral("--"),
        QStringLiteral("CloseSession")};
    for (auto _ : state) {
        QProcess call;
        call.start(QStringLiteral(ORMEL_CALL_PATH), args);
        if (!call.waitForFinished(30000) || call.exitCode() != 0 || !call.readAllStandardOutput().contains("result = 0")) {
            state.SkipWithError("ormel-call failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_OrmdeskLoginToMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrmelCallCreateSessionAndLogin)->Unit(benchmark::kMillisecond);
