#pragma once
// The client a benchmark drives: logged in as the administrator over the running server with the program's
// services, and the CPU counters it puts beside wall time (its own process, ormhost, the database backends).
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/rules/AllRules.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace ormel::bench {

struct BenchClient {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main; // with AMainWindow only
    QString Last; // the last message the services would have shown
    bool Ready = false;

    // AMainWindow: the window hooks, the direct connection and the main window with its system queries, as
    // ormdesk has them; without, the services alone. AProgramRules: the datasets' rules hooked as ormdesk
    // hooks them (a row's calculated fields, its checks); without, the datasets have no rules.
    explicit BenchClient(bool AMainWindow, bool AProgramRules = false)
    {
        QString connection;
        if (!LogInAsAdmin(DM, Home.path(), &connection))
            return;
        Services = AProgramRules ? std::make_unique<client::services::TClientServices>(DM, client::datasets::ProgramRules())
                                 : std::make_unique<client::services::TClientServices>(DM);
        // a message box would wait for a click that never comes; every question gets "Да"
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [this](const QString& AText) { Last = AText; };
        Services->UI.Ask = [](const QString&, int, const QStringList&, int) { return 1; };
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        Services->UserID = 1;
        if (AMainWindow) {
            client::InstallWindowHooks();
            Services->DirectConnectionText = connection;
            client::GlobalInfo().ClientConfig.MainFilter = false;
            Main = std::make_unique<client::TMain>(DM);
        }
        Ready = true;
    }
    BenchClient(const BenchClient&) = delete;
    BenchClient& operator=(const BenchClient&) = delete;

    // Untimed set-up and clean-up over the demo database's own connection.
    void Sql(const QString& AText)
    {
        shared::TOrmelConnection db;
        TheServer().Demo.Open(db);
        db.SqlConnection().Execute(AText);
    }
};

// The one client of the program run.
template <class TClient> TClient& Client()
{
    static TClient c;
    return c;
}

// The one client, or the benchmark skipped without a session.
template <class TClient> TClient* Session(benchmark::State& state)
{
    TClient& c = Client<TClient>();
    if (!c.Ready)
        state.SkipWithError("no session");
    return c.Ready ? &c : nullptr;
}

// The CPU of the demo database's backends so far (this machine's cluster), of those that still run.
inline std::map<qint64, double> BackendsCpu()
{
    shared::TOrmelConnection db;
    TheServer().Demo.Open(db);
    const auto r = db.SqlConnection().Execute(
        QStringLiteral("select pid from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid()"));
    std::map<qint64, double> cpu;
    for (int i = 0; i < r->RowCount(); ++i) {
        const qint64 pid = r->Value(i, 0).AsInt64();
        cpu[pid] = ProcessCpuMs(pid);
    }
    return cpu;
}

inline double BackendsCpuSince(const std::map<qint64, double>& ABefore)
{
    double used = 0;
    for (const auto& [pid, ms] : BackendsCpu()) {
        const auto was = ABefore.find(pid);
        used += ms - (was == ABefore.end() ? 0 : was->second);
    }
    return used;
}

} // namespace ormel::bench
