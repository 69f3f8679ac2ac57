// Subjects and premises on the server, side by side with the same work sent directly over libpq:
//   - deleting 100 subjects in one save through their provider and handler row (child check, the
//     fourteen reference checks, the 21 cascades, the delete, the user-operation row) against the
//     same statements in one transaction (goal: within twice);
//   - deleting 100 premises with their addresses, areas and costs in one save through the premises'
//     handler row (nine reference checks, the child check, 26 cascades) against the same statements
//     in one transaction (goal: within twice);
//   - CheckINN over 100 000 subjects against its query over bare libpq (goal: within 1.5 times).
//
// Run:  build/bench/server/bench_subjects
// The demo database is built on the cluster of BenchPg (bench/pg/BenchCluster.h) and dropped at the end.
#include "BenchDemo.h"
#include "HostThread.h"
#include "ModuleAppServer.h"
#include "QtTestApp.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/ServerMain.h"
#include "sql/PgConnection.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <string_view>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::server;

namespace {

constexpr int kSubjects = 100;
constexpr int kManySubjects = 100000;

// A logged-in module on the demo database, as a connection's module is after the log-in.
struct TModule {
    TServerMain Main;
    TQDMManager Store;
    TDMManager Manager;
    std::unique_ptr<rpc::TDispatcher> Dispatcher = BuildServerDispatcher();
    std::unique_ptr<TDM> DM;
    std::unique_ptr<test::TModuleAppServer> AppServer;

    TModule()
    {
        test::EnsureCoreApp();
        DemoDatabase& demo = TheDemo();
        qputenv("PGPORT", demo.Port.toUtf8());
        TServerSettings s;
        s.DBType = 1;
        s.ServerName = demo.Host;
        s.ServerLogin = demo.User;
        s.ServerPassword = QStringLiteral("unused-by-local-trust");
        s.DataBaseName = demo.Name;
        Main.SetSettings(s);
        TDMEnvironment e;
        e.Store = &Store;
        e.Manager = &Manager;
        e.Main = &Main;
        e.Dispatcher = Dispatcher.get();
        DM = std::make_unique<TDM>(e, rpc::TEndpointContext {});
        Call("CreateSession");
        DM->SetLoggedIn(1);
        Call("InitConnection", {Variant("bench")});
        DM->FinalPreparingConnection();
        DM->RequireSession().TekCDSState = 100; // not audited: the direct side writes no audit either
        AppServer = std::make_unique<test::TModuleAppServer>(*DM);
    }
    rpc::TRpcAnswer Call(const char* AMember, VariantArray AArgs = {})
    {
        rpc::TRpcRequest r;
        r.Member = QLatin1String(AMember);
        r.Args = std::move(AArgs);
        rpc::TRpcAnswer a = DM->Execute(r);
        if (!a.Ok)
            throw EOrmelError(a.Error);
        return a;
    }
};

TModule& Module()
{
    static TModule m;
    return m;
}

struct TRaw {
    PGconn* Conn = nullptr;
    TRaw()
    {
        DemoDatabase& demo = TheDemo();
        const QString info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(demo.Host, demo.Port, demo.User, demo.Name);
        Conn = PQconnectdb(info.toUtf8().constData());
        if (PQstatus(Conn) != CONNECTION_OK)
            std::abort();
    }
    ~TRaw() { PQfinish(Conn); }
    void Exec(const std::string& ASql) const
    {
        PGresult* r = PQexec(Conn, ASql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        PQclear(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            std::abort();
    }
};

TRaw& Raw()
{
    static TRaw r;
    return r;
}

int NextBase()
{
    static int base = 5000000;
    return base += 1000;
}

// 100 subjects from ABase on, each with an address and a telephone.
void MakeSubjects(int ABase)
{
    const std::string from = std::to_string(ABase), to = std::to_string(ABase + kSubjects - 1);
    Raw().Exec("insert into UrFiz (ID, Main_ID, FullName, SpState_ID) select g, g, 'Субъект ' || g, 2 from generate_series("
        + from + ", " + to + ") g;" + "insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) select g, g, 0, '1' from generate_series("
        + from + ", " + to + ") g;" + "insert into Tel (ID, Key_ID, TelNum) select g, g, '1' from generate_series(" + from + ", "
        + to + ") g");
}

// The delta deleting every row a command text of the provider reads, as the client sends it.
VariantArray DeleteDelta(TModule& AModule, const QString& AProvider, const QString& ACommandText)
{
    db::TClientDataSet cds;
    cds.SetRemoteServer(AModule.AppServer.get());
    cds.SetProviderName(AProvider);
    cds.SetCommandText(ACommandText);
    cds.Open();
    while (!cds.IsEmpty())
        cds.Delete();
    return {cds.DeltaVariant()};
}

// One save of the deltas through the provider; the error text names what failed.
void Save(benchmark::State& AState, TModule& AModule, const VariantArray& ADeltas, const char* AProvider)
{
    const VariantArray providers {Variant(VariantArray {Variant::Null(), Variant(AProvider)})};
    const rpc::TRpcAnswer a = AModule.Call("ApplyUpdates", {Variant(ADeltas), Variant(providers), Variant(QString())});
    if (a.Result.AsInteger() != 0)
        AState.SkipWithError(a.OutArgs[2].AsString().toStdString().c_str());
}

void BM_DeleteSubjectsThroughTheirHandler(benchmark::State& state)
{
    TModule& m = Module();
    for (auto _ : state) {
        state.PauseTiming(); // the subjects and what the client does before it calls
        const int base = NextBase();
        MakeSubjects(base);
        const VariantArray deltas = DeleteDelta(m, QStringLiteral("UrFizProv"),
            QStringLiteral("Select * From UrFiz Where ID between %1 and %2").arg(base).arg(base + kSubjects - 1));
        state.ResumeTiming();
        Save(state, m, deltas, "UrFizProv");
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

// The statements the handler comes to, for one subject.
const char* const kChecks[] = {"select NReestr from NReestr where not SimpleNumber is null and Key_ID = $1 limit 7",
    "select StartSumComp_ID from Auction where StartSumComp_ID = $1 limit 7",
    "select Bidder_ID from AuctionBidder where Bidder_ID = $1 limit 7", "select Key_ID from Owners where SpOwner_ID = $1 limit 7",
    "select Key_ID from ArSubj where Subj_ID = $1 limit 7", "select ID from UNachPlat where Subj_ID = $1 limit 7",
    "select ID from ISK where Subj_ID = $1 limit 7", "select ID from CitizensManyChildren where UrFiz_ID = $1 limit 7",
    "select Key_ID from Family where UrFiz_ID = $1 limit 7", "select Key_ID from Servitude where Subj_ID = $1 limit 7",
    "select ID from TransferGNG where UrFiz_ID = $1 limit 7", "select ID from zkMain where Subj_ID = $1 limit 7",
    "select ID from Representative where UrFiz_ID = $1 limit 7", "select ID from SpArea where Subj_ID = $1 limit 7",
    "select ID from AllObjectsView where coalesce(IsDel, 'N') <> 'Y' and Parent_ID = $1 limit 1"};
const char* const kCascades[]
    = {"Adr", "Files", "Docs", "Pasp", "Com", "Cost", "Pict", "Code", "Tel", "Family", "Bank", "NReestr", "PodReestr", "Owners",
        "CreateDocsInLink", "ArhDocsOutLink", "Checks", "Dates", "Changes", "Classification", "BankrotMain"};

void Run(PGconn* AConn, const std::string& ASql, const std::string& AID)
{
    const char* values[] = {AID.c_str()};
    PGresult* r = PQexecParams(AConn, ASql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
    PQclear(r);
}

void BM_DeleteSubjectsDirectly(benchmark::State& state)
{
    PGconn* c = Raw().Conn;
    for (auto _ : state) {
        state.PauseTiming();
        const int base = NextBase();
        MakeSubjects(base);
        state.ResumeTiming();
        Raw().Exec("begin");
        for (int i = 0; i < kSubjects; ++i) {
            const std::string id = std::to_string(base + i);
            for (const char* sql : kChecks)
                Run(c, sql, id);
            // the owners' own children first, as the cascade of owner rows does
            Run(c, "delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID = $1)", id);
            for (const char* table : kCascades)
                Run(c, std::string("delete from ") + table + " where Key_ID = $1", id);
            Run(c, "delete from UrFiz where ID = $1", id);
        }
        Raw().Exec(
            "insert into UserOper (ID, User_ID, Oper_ID, Dat, Tables) values (GetGenValue('UserOper'), 1, 3, now(), 'Общие,')");
        Raw().Exec("commit");
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

// 100 premises from ABase on, each with a main address, a current area and a book value.
void MakePremises(int ABase)
{
    const std::string range = "generate_series(" + std::to_string(ABase) + ", " + std::to_string(ABase + kSubjects - 1) + ") g";
    Raw().Exec("insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) select g, g, 2, 2, 1, "
               "'Помещение ' || g, 'п' from "
        + range + "; insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) select g, g, 0, '1' from " + range
        + "; insert into Koef (ID, Key_ID, SpKoef_ID, Val) select g, g, 1, 10 from " + range
        + "; insert into Cost (ID, Key_ID, SpCost_ID, Summa) select g, g, 1, 100 from " + range);
}

void BM_DeletePremisesThroughTheirHandler(benchmark::State& state)
{
    TModule& m = Module();
    for (auto _ : state) {
        state.PauseTiming();
        const int base = NextBase();
        MakePremises(base);
        const VariantArray deltas = DeleteDelta(m, QStringLiteral("AppartProv"),
            QStringLiteral("Select * From Appart Where ID between %1 and %2").arg(base).arg(base + kSubjects - 1));
        state.ResumeTiming();
        Save(state, m, deltas, "AppartProv");
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

// The statements the premises' handler comes to, for one card.
const char* const kPremisesChecks[]
    = {"select Key_ID from ArObj where Obj_ID = $1 limit 7", "select ID from Appart where Obj_ID = $1 limit 7",
        "select NReestr from NReestr where not SimpleNumber is null and Key_ID = $1 limit 7",
        "select ID from CitizensManyChildren where Obj_ID = $1 limit 7", "select Key_ID from CMCStage where Obj_ID = $1 limit 7",
        "select Key_ID from ObjTransferGNG where Obj_ID = $1 limit 7", "select ID from TransferGNG where NGObj_ID = $1 limit 7",
        "select ID from krNachPlat where Obj_ID = $1 limit 7",
        "select krFix.ID from krFix, krFixOper where krFix.krFixOper_ID=krFixOper.ID And IsNull(krFixOper.IsDel,'N')<>'Y' And "
        "krFix.Obj_ID = $1 limit 7",
        "select ID from AllObjectsView where coalesce(IsDel, 'N') <> 'Y' and Parent_ID = $1 limit 1"};
const char* const kPremisesCascades[] = {"Adr.Key_ID", "Memorial.Key_ID", "ObjDolja.Key_ID", "Files.Key_ID", "Docs.Key_ID",
    "Com.Key_ID", "Cost.Key_ID", "Zona.Key_ID", "LNazn.Key_ID", "Pict.Key_ID", "Owners.Key_ID", "Koef.Key_ID", "Parts.Key_ID",
    "NReestr.Key_ID", "PodReestr.Key_ID", "CreateDocsInLink.Key_ID", "ArhDocsOutLink.Key_ID", "Checks.Key_ID", "Dates.Key_ID",
    "Changes.Key_ID", "DirCouncil.Key_ID", "PartsNazn.Parts_ID", "Classification.Key_ID", "krObj.Obj_ID", "krNachPlat.Obj_ID",
    "PartsDesc.Parts_ID"};

void BM_DeletePremisesDirectly(benchmark::State& state)
{
    PGconn* c = Raw().Conn;
    for (auto _ : state) {
        state.PauseTiming();
        const int base = NextBase();
        MakePremises(base);
        state.ResumeTiming();
        Raw().Exec("begin");
        for (int i = 0; i < kSubjects; ++i) {
            const std::string id = std::to_string(base + i);
            for (const char* sql : kPremisesChecks)
                Run(c, sql, id);
            Run(c, "delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID = $1)", id);
            for (const char* cascade : kPremisesCascades) {
                const std::string_view ref(cascade);
                const size_t dot = ref.find('.');
                Run(c, "delete from " + std::string(ref.substr(0, dot)) + " where " + std::string(ref.substr(dot + 1)) + " = $1",
                    id);
            }
            Run(c, "delete from Appart where ID = $1", id);
        }
        Raw().Exec(
            "insert into UserOper (ID, User_ID, Oper_ID, Dat, Tables) values (GetGenValue('UserOper'), 1, 3, now(), 'Общие,')");
        Raw().Exec("commit");
    }
    state.SetItemsProcessed(state.iterations() * kSubjects);
}

void MakeManySubjects()
{
    static bool done = false;
    if (done)
        return;
    Raw().Exec("insert into UrFiz (ID, Main_ID, FullName, INN, SpState_ID) select g, g, 'Лицо ' || g, lpad(g::text, 10, '0'), 2"
               " from generate_series(9000001, 9000000 + "
        + std::to_string(kManySubjects) + ") g; analyze UrFiz");
    done = true;
}

void BM_CheckINNMember(benchmark::State& state)
{
    TModule& m = Module();
    MakeManySubjects();
    for (auto _ : state) {
        const rpc::TRpcAnswer a = m.Call(
            "CheckINN", {Variant(0), Variant(0), Variant("0009050000"), Variant(0), Variant(""), Variant(0), Variant("")});
        if (a.Result.AsInteger() != 1)
            state.SkipWithError("not found");
    }
}

void BM_CheckINNBareLibpq(benchmark::State& state)
{
    MakeManySubjects();
    PGconn* c = Raw().Conn;
    const char* sql = "select m.ID, m.FullName, m.SpReestr_ID, r.Name as ReestrName from UrFiz m left outer join SpReestr r"
                      " on r.ID = m.SpReestr_ID where m.SpState_ID <> 3 and m.ID <> $1 and (m.SpBase_ID is null or"
                      " m.SpBase_ID = $2) and m.INN Like $3";
    const char* values[] = {"0", "0", "0009050000"};
    for (auto _ : state) {
        PGresult* r = PQexecParams(c, sql, 3, nullptr, values, nullptr, nullptr, 0);
        if (PQntuples(r) < 1)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
        PQclear(r);
    }
}

} // namespace

BENCHMARK(BM_DeleteSubjectsThroughTheirHandler)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DeleteSubjectsDirectly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DeletePremisesThroughTheirHandler)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DeletePremisesDirectly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CheckINNMember)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CheckINNBareLibpq)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
