// The client's log-in to the main window (the data module's connection and session, the login window's
// Login and what it reads after it, the main window's creation over the service layer with its
// constants, reference books and register tree, the end of work) beside the bare
// CreateSession and Login calls of ormel-call over the same server, so that the client's own start-up
// cost shows. One step is 1, then 5 log-ins in a row, as a shared desk sees them.
//
// Run:  build/bench/client/bench_startup
// The demo database is built on the cluster of BenchPg (bench/server/BenchDemo.h) and dropped at the end;
// ormhost runs on it on free ports for the run.
#include "BenchRunningServer.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

void BM_OrmdeskLoginToMainWindow(benchmark::State& state)
{
    RunningServer& server = TheServer();
    QTemporaryDir home;
    client::InitDirs(home.path());
    // the client's own connection finds the benchmark's cluster
    qputenv("PGHOST", server.Demo.Host.toUtf8());
    qputenv("PGPORT", server.Demo.Port.toUtf8());
    client::GlobalInfo().ClientConfig.MainFilter = false;
    for (auto _ : state) {
        for (int64_t n = 0; n < state.range(0); ++n) {
            client::GlobalInfo().RemoteSessionGUID.clear();
            client::TDM dm;
            QString connection;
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
                    return;
                }
                connection = login.ConnectionString();
            }
            // the main window is made over the service layer, as the program makes it
            client::services::TClientServices services(dm);
            services.UI.Warning = services.UI.Error = services.UI.Info = [](const QString&) {};
            client::services::SetServices(&services);
            client::services::InstallServiceHooks();
            services.DirectConnectionText = connection;
            {
                client::TMain main(dm);
                if (!main.Reestrs) {
                    state.SkipWithError("the main window was made without its register page");
                    client::services::SetServices(nullptr);
                    return;
                }
            }
            client::services::SetServices(nullptr);
        }
    }
}

// Baseline: the bare CreateSession, Login and CloseSession calls of ormel-call, one process per log-in.
void BM_OrmelCallCreateSessionAndLogin(benchmark::State& state)
{
    RunningServer& server = TheServer();
    const QStringList args {QStringLiteral("--socket"), QStringLiteral("127.0.0.1:%1").arg(server.Port),
        QStringLiteral("CreateSession"), QStringLiteral("--"), QStringLiteral("Login"), QStringLiteral("admin"), kPassword,
        QStringLiteral("127.0.0.1"), QStringLiteral("empty"), QStringLiteral("pc"), QStringLiteral("user"),
        QStringLiteral("empty"), QStringLiteral("_Socket"), QStringLiteral("out"), QStringLiteral("--"),
        QStringLiteral("CloseSession")};
    for (auto _ : state) {
        for (int64_t n = 0; n < state.range(0); ++n) {
            QProcess call;
            call.start(QStringLiteral(ORMEL_CALL_PATH), args);
            if (!call.waitForFinished(30000) || call.exitCode() != 0 || !call.readAllStandardOutput().contains("result = 0")) {
                state.SkipWithError("ormel-call failed");
                return;
            }
        }
    }
}

} // namespace

BENCHMARK(BM_OrmdeskLoginToMainWindow)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_OrmelCallCreateSessionAndLogin)
    ->Arg(1)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
