// Subjects and premises on the server, side by side with the same work sent directly over libpq:
//   - deleting 10 and 100 subjects in one save through their provider and handler row (the child
//     check, fourteen reference checks, 33 deletes of the cascades with their children, the delete,
//     a savepoint a record, the user-operation row) against the same statements in one transaction
//     (goal: within twice);
//   - deleting 10 and 100 premises with their addresses, areas and costs in one save through the
//     premises' handler row (nine reference checks, the child check, 39 deletes of the cascades with
//     their children, the delete, a savepoint a record) against the same statements in one
//     transaction (goal: within twice);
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

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::server;

namespace {

// MakeManySubjects numbers its rows from 9000001 to 9000000 plus this count. The INN both CheckINN
// benchmarks look up, 0009050000, belongs to row 9050000, so a count below 50000 would make both
// report "not found".
constexpr int kManySubjects = 100000;

// A logged-in module on the demo database, as a connection's module is after the log-in.
struct TModule {
    // The declaration order matters. TDM receives raw pointers to Main, Store, Manager and the
    // dispatcher, and members are destroyed in reverse order, so AppServer and DM go first while
    // what they point to still exists.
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
        // The settings filled in below carry no port. libpq takes a missing port from PGPORT, so
        // the variable has to be set before the module connects.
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
        // The session is created first, then marked as logged in, and then the connection is
        // initialised. Call throws on a failed answer, so a failing step leaves the constructor at
        // once and Module() would construct afresh at its next call.
        Call("CreateSession");
        DM->SetLoggedIn(1);
        Call("InitConnection", {Variant("bench")});
        DM->FinalPreparingConnection();
        DM->RequireSession().TekCDSState = 100; // not audited: the direct side writes no audit either
        // Built last because it is handed a reference to *DM. DeleteDelta's client data sets reach
        // the providers through it.
        AppServer = std::make_unique<test::TModuleAppServer>(*DM);
    }
    // Sends one request straight into the module's Execute, with no network between. An answer
    // that is not Ok becomes an exception; a member's own result code, such as the one Save tests,
    // is left to the caller.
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

// One module serves the handler benchmarks and the CheckINN benchmark. It is built at the first
// call, and the callers fetch it before their loops, so the log-in stays out of the measured time.
TModule& Module()
{
    static TModule m;
    return m;
}

// Owns a single libpq connection from constructor to destructor. Failures end the process, so no
// benchmark goes on without its connection or its test rows.
struct TRaw {
    PGconn* Conn = nullptr;
    TRaw()
    {
        DemoDatabase& demo = TheDemo();
        // The four-argument form of arg replaces the places in one pass, so a percent sign inside
        // a value is not taken for another place.
        const QString info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(demo.Host, demo.Port, demo.User, demo.Name);
        Conn = PQconnectdb(info.toUtf8().constData());
        // PQconnectdb hands back a connection object even when connecting failed, so the status
        // has to be asked for rather than the pointer compared with null.
        if (PQstatus(Conn) != CONNECTION_OK)
            std::abort();
    }
    ~TRaw() { PQfinish(Conn); }
    // PQexec accepts several statements separated by semicolons, and outside an explicit
    // transaction runs them as one. It returns the last result, or the error that stopped the
    // rest, so the single status test below covers the whole text.
    void Exec(const std::string& ASql) const
    {
        PGresult* r = PQexec(Conn, ASql.c_str());
        // The status is read before PQclear, which frees the result it comes from.
        const ExecStatusType s = PQresultStatus(r);
        PQclear(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            std::abort();
    }
};

// The test rows and the direct benchmarks share this connection. Rows inserted outside a "begin"
// are committed when Exec returns, so the module can then read them over its own connection.
TRaw& Raw()
{
    static TRaw r;
    return r;
}

// Hands out blocks of 1000 IDs: 5001000 at the first call, 5002000 at the second. At most 100 are
// used per block, so blocks do not overlap. Subjects and premises draw on the same counter because
// both write Adr rows whose ID and Key_ID equal the card's ID.
int NextBase()
{
    static int base = 5000000;
    return base += 1000;
}

// ACount subjects from ABase on, each with an address and a telephone.
void MakeSubjects(int ABase, int ACount)
{
    // Both ends are inclusive in generate_series, hence the minus one: base 5001000 with 10
    // subjects gives 5001000 to 5001009.
    const std::string from = std::to_string(ABase), to = std::to_string(ABase + ACount - 1);
    // The address and telephone take the subject's number as their Key_ID, which is the column the
    // cascades delete by. The three inserts go in one PQexec, so they are committed together or
    // not at all.
    Raw().Exec("insert into UrFiz (ID, Main_ID, FullName, SpState_ID) select g, g, 'Субъект ' || g, 2 from generate_series("
        + from + ", " + to + ") g;" + "insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) select g, g, 0, '1' from generate_series("
        + from + ", " + to + ") g;" + "insert into Tel (ID, Key_ID, TelNum) select g, g, '1' from generate_series(" + from + ", "
        + to + ") g");
}

// The delta deleting every row a command text of the provider reads, as the client sends it.
VariantArray DeleteDelta(TModule& AModule, const QString& AProvider, const QString& ACommandText)
{
    // Reads the rows through the provider and deletes them in the client data set. The database
    // rows stay until Save sends the returned delta to ApplyUpdates.
    db::TClientDataSet cds;
    cds.SetRemoteServer(AModule.AppServer.get());
    cds.SetProviderName(AProvider);
    cds.SetCommandText(ACommandText);
    cds.Open();
    // The set shrinks with each Delete, so emptiness ends the loop and no step to the next record
    // is needed.
    while (!cds.IsEmpty())
        cds.Delete();
    // ApplyUpdates takes an array of deltas, so the single delta is wrapped in one of length one,
    // matching the single provider entry Save builds.
    return {cds.DeltaVariant()};
}

// One save of the deltas through the provider; the error text names what failed.
void Save(benchmark::State& AState, TModule& AModule, const VariantArray& ADeltas, const char* AProvider)
{
    // The outer array has one entry for the one delta; the entry itself is a pair of Null and the
    // provider's name.
    const VariantArray providers {Variant(VariantArray {Variant::Null(), Variant(AProvider)})};
    // The empty string is the third argument and receives the error text, which is why it is read
    // back below as OutArgs[2].
    const rpc::TRpcAnswer a = AModule.Call("ApplyUpdates", {Variant(ADeltas), Variant(providers), Variant(QString())});
    if (a.Result.AsInteger() != 0)
        AState.SkipWithError(a.OutArgs[2].AsString().toStdString().c_str());
}

void BM_DeleteSubjectsThroughTheirHandler(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Fetched ahead of the loop, so building the module at its first use is not timed.
    TModule& m = Module();
    for (auto _ : state) {
        state.PauseTiming(); // the subjects and what the client does before it calls
        // Every pass needs new subjects, since the save has deleted those of the pass before.
        const int base = NextBase();
        MakeSubjects(base, n);
        // "between" includes both ends, so the text reads the n subjects just made and no others
        // from the neighbouring blocks.
        const VariantArray deltas = DeleteDelta(m, QStringLiteral("UrFizProv"),
            QStringLiteral("Select * From UrFiz Where ID between %1 and %2").arg(base).arg(base + n - 1));
        // Just the save is timed. Reading the rows and building the delta have no counterpart in
        // the direct benchmark.
        state.ResumeTiming();
        Save(state, m, deltas, "UrFizProv");
    }
    // Counts subjects rather than saves, so the rates for 10 and 100 can be compared with each
    // other and with the direct side.
    state.SetItemsProcessed(state.iterations() * n);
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
// The rows that hang on a card's owner rows, removed before them.
const char* const kOwnersChildren[] = {"delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from OwnersDocsOutLink where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from Koef where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from LKoef where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from LNazn where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from ArSum where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from LArSum where Owners_ID in (select ID from Owners where Key_ID = $1)",
    "delete from Servitude where Owners_ID in (select ID from Owners where Key_ID = $1)"};
// The deletes the handler comes to, in its order: each cascade's own children before its rows.
const char* const kCascades[] = {"delete from Adr where Key_ID = $1", "delete from Files where Key_ID = $1",
    "delete from Docs where Key_ID = $1", "delete from Pasp where Key_ID = $1", "delete from Com where Key_ID = $1",
    "delete from Cost where Key_ID = $1", "delete from Pict where Key_ID = $1", "delete from Code where Key_ID = $1",
    "delete from Tel where Key_ID = $1", "delete from Family where Key_ID = $1", "delete from Bank where Key_ID = $1",
    "delete from NReestr where Key_ID = $1", "delete from PodReestr where Key_ID = $1", kOwnersChildren[0], kOwnersChildren[1],
    kOwnersChildren[2], kOwnersChildren[3], kOwnersChildren[4], kOwnersChildren[5], kOwnersChildren[6], kOwnersChildren[7],
    "delete from Owners where Key_ID = $1", "delete from CreateDocsInLink where Key_ID = $1",
    "delete from ArhDocsOutLink where Key_ID = $1", "delete from Checks where Key_ID = $1", "delete from Dates where Key_ID = $1",
    "delete from ChangesDocsLink where Key_ID in (select ID from Changes where Key_ID = $1)",
    "delete from Changes where Key_ID = $1", "delete from Classification where Key_ID = $1",
    "delete from BankrotStepConv where BankrotStep_ID in (select s.ID from BankrotStep s where s.BankrotMain_ID in"
    " (select m.ID from BankrotMain m where m.Key_ID = $1))",
    "delete from BankrotStep where BankrotMain_ID in (select m.ID from BankrotMain m where m.Key_ID = $1)",
    "delete from BankrotSK where BankrotMain_ID in (select m.ID from BankrotMain m where m.Key_ID = $1)",
    "delete from BankrotMain where Key_ID = $1"};

// Sends one statement with the ID as a text parameter. The null type list leaves it to the server
// to infer the type of $1 from the column it is compared with, and the final 0 asks for results as
// text.
void Run(PGconn* AConn, const std::string& ASql, const std::string& AID)
{
    const char* values[] = {AID.c_str()};
    PGresult* r = PQexecParams(AConn, ASql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
    PQclear(r);
}

void BM_DeleteSubjectsDirectly(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The same connection Exec uses, so what Run sends falls inside the transaction and savepoints
    // opened through Exec.
    PGconn* c = Raw().Conn;
    for (auto _ : state) {
        state.PauseTiming();
        const int base = NextBase();
        MakeSubjects(base, n);
        // The subjects are already committed here; timing covers everything from "begin" to the
        // end of "commit", as a save has to commit too.
        state.ResumeTiming();
        Raw().Exec("begin");
        // Each subject costs 51 round trips: savepoint, 15 checks, 33 cascade deletes, its own
        // delete and the release. With "begin", the UserOper row and "commit", 10 subjects make
        // 513 statements and 100 make 5103.
        for (int i = 0; i < n; ++i) {
            const std::string id = std::to_string(base + i);
            Raw().Exec("savepoint ormel_child"); // each record's steps undo alone, as the handler's
            for (const char* sql : kChecks)
                Run(c, sql, id);
            // The order of the array counts: children are found by a subselect on their parent
            // rows. With Owners emptied first, the subselects in kOwnersChildren would match
            // nothing and leave those children behind.
            for (const char* sql : kCascades)
                Run(c, sql, id);
            // The subject's own row goes after the rows that refer to it by Key_ID.
            Run(c, "delete from UrFiz where ID = $1", id);
            // PostgreSQL keeps an older savepoint when its name is used again, so without the
            // release up to 100 of them would pile up within one transaction.
            Raw().Exec("release savepoint ormel_child");
        }
        // Written once per save, outside the loop over the subjects, and inside the same
        // transaction as the deletes.
        Raw().Exec(
            "insert into UserOper (ID, User_ID, Oper_ID, Dat, Tables) values (GetGenValue('UserOper'), 1, 3, now(), 'Общие,')");
        Raw().Exec("commit");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// ACount premises from ABase on, each with a main address, a current area and a book value.
void MakePremises(int ABase, int ACount)
{
    // The text ends with the alias g, so it can close each of the four inserts below, whose select
    // lists refer to g.
    const std::string range = "generate_series(" + std::to_string(ABase) + ", " + std::to_string(ABase + ACount - 1) + ") g";
    // The address, area and cost carry the card's number as Key_ID, so the cascades on Adr, Koef
    // and Cost have a row to delete for each card. One PQexec makes the four inserts a single
    // transaction.
    Raw().Exec("insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) select g, g, 2, 2, 1, "
               "'Помещение ' || g, 'п' from "
        + range + "; insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) select g, g, 0, '1' from " + range
        + "; insert into Koef (ID, Key_ID, SpKoef_ID, Val) select g, g, 1, 10 from " + range
        + "; insert into Cost (ID, Key_ID, SpCost_ID, Summa) select g, g, 1, 100 from " + range);
}

void BM_DeletePremisesThroughTheirHandler(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The same logged-in module the subjects used, so its session settings, TekCDSState among
    // them, hold here too.
    TModule& m = Module();
    for (auto _ : state) {
        state.PauseTiming();
        const int base = NextBase();
        MakePremises(base, n);
        // The delta is read through AppartProv and has to be saved through the same provider
        // below, as its records are rows of Appart.
        const VariantArray deltas = DeleteDelta(m, QStringLiteral("AppartProv"),
            QStringLiteral("Select * From Appart Where ID between %1 and %2").arg(base).arg(base + n - 1));
        state.ResumeTiming();
        Save(state, m, deltas, "AppartProv");
    }
    state.SetItemsProcessed(state.iterations() * n);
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
// The deletes the premises' handler comes to, in its order: each cascade's own children first.
const char* const kPremisesCascades[]
    = {"delete from Adr where Key_ID = $1", "delete from Memorial where Key_ID = $1", "delete from ObjDolja where Key_ID = $1",
        "delete from Files where Key_ID = $1", "delete from Docs where Key_ID = $1", "delete from Com where Key_ID = $1",
        "delete from Cost where Key_ID = $1", "delete from Zona where Key_ID = $1", "delete from LNazn where Key_ID = $1",
        "delete from Pict where Key_ID = $1", kOwnersChildren[0], kOwnersChildren[1], kOwnersChildren[2], kOwnersChildren[3],
        kOwnersChildren[4], kOwnersChildren[5], kOwnersChildren[6], kOwnersChildren[7], "delete from Owners where Key_ID = $1",
        "delete from Koef where Key_ID = $1", "delete from Koef where Key_ID in (select ID from Parts where Key_ID = $1)",
        "delete from PartsDesc where Parts_ID in (select ID from Parts where Key_ID = $1)",
        "delete from PartsNazn where Parts_ID in (select ID from Parts where Key_ID = $1)", "delete from Parts where Key_ID = $1",
        "delete from NReestr where Key_ID = $1", "delete from PodReestr where Key_ID = $1",
        "delete from CreateDocsInLink where Key_ID = $1", "delete from ArhDocsOutLink where Key_ID = $1",
        "delete from Checks where Key_ID = $1", "delete from Dates where Key_ID = $1",
        "delete from ChangesDocsLink where Key_ID in (select ID from Changes where Key_ID = $1)",
        "delete from Changes where Key_ID = $1",
        "delete from DirectorsCouncil where DirCouncil_ID in (select ID from DirCouncil where Key_ID = $1)",
        "delete from DirCouncil where Key_ID = $1", "delete from PartsNazn where Parts_ID = $1",
        "delete from Classification where Key_ID = $1", "delete from krObj where Obj_ID = $1",
        "delete from krNachPlat where Obj_ID = $1", "delete from PartsDesc where Parts_ID = $1"};

void BM_DeletePremisesDirectly(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Run and Exec have to share this connection, or the deletes would fall outside the
    // transaction begun below.
    PGconn* c = Raw().Conn;
    for (auto _ : state) {
        state.PauseTiming();
        const int base = NextBase();
        MakePremises(base, n);
        state.ResumeTiming();
        Raw().Exec("begin");
        // Each card costs 52 round trips: savepoint, 10 checks, 39 cascade deletes, its own delete
        // and the release. Ten cards with the three statements around them come to 523, a hundred
        // to 5203.
        for (int i = 0; i < n; ++i) {
            const std::string id = std::to_string(base + i);
            Raw().Exec("savepoint ormel_child");
            for (const char* sql : kPremisesChecks)
                Run(c, sql, id);
            // Taken in array order: Owners, Parts, Changes and DirCouncil rows go after the
            // children that are found through them.
            for (const char* sql : kPremisesCascades)
                Run(c, sql, id);
            Run(c, "delete from Appart where ID = $1", id);
            // Ends this card's savepoint while keeping its work in the outer transaction, so the
            // next card can use the name without nesting.
            Raw().Exec("release savepoint ormel_child");
        }
        Raw().Exec(
            "insert into UserOper (ID, User_ID, Oper_ID, Dat, Tables) values (GetGenValue('UserOper'), 1, 3, now(), 'Общие,')");
        Raw().Exec("commit");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The flag matters because both CheckINN benchmarks call this, and the library may enter a
// benchmark function several times while it settles the number of iterations. A second insert
// would repeat the same IDs.
void MakeManySubjects()
{
    static bool done = false;
    if (done)
        return;
    // lpad makes ten digits of each ID: 9050000 becomes 0009050000. The analyze gives the planner
    // statistics on the new rows before either side is measured.
    Raw().Exec("insert into UrFiz (ID, Main_ID, FullName, INN, SpState_ID) select g, g, 'Лицо ' || g, lpad(g::text, 10, '0'), 2"
               " from generate_series(9000001, 9000000 + "
        + std::to_string(kManySubjects) + ") g; analyze UrFiz");
    done = true;
}

void BM_CheckINNMember(benchmark::State& state)
{
    TModule& m = Module();
    // Outside the loop, so neither the insert nor the analyze is timed.
    MakeManySubjects();
    for (auto _ : state) {
        const rpc::TRpcAnswer a = m.Call(
            "CheckINN", {Variant(0), Variant(0), Variant("0009050000"), Variant(0), Variant(""), Variant(0), Variant("")});
        // A result of 1 is expected, since one of the made subjects carries the INN asked for;
        // anything else marks the run as failed instead of timing a lookup that found nothing.
        if (a.Result.AsInteger() != 1)
            state.SkipWithError("not found");
    }
}

void BM_CheckINNBareLibpq(benchmark::State& state)
{
    MakeManySubjects();
    PGconn* c = Raw().Conn;
    // The INN passed has no wildcard, so Like matches it exactly. The outer join keeps a subject
    // without a SpReestr row, and the made subjects pass the state test with their 2.
    const char* sql = "select m.ID, m.FullName, m.SpReestr_ID, r.Name as ReestrName from UrFiz m left outer join SpReestr r"
                      " on r.ID = m.SpReestr_ID where m.SpState_ID <> 3 and m.ID <> $1 and (m.SpBase_ID is null or"
                      " m.SpBase_ID = $2) and m.INN Like $3";
    // Text values for $1 to $3: ID 0 excludes none of the made subjects, then the base, then the
    // INN.
    const char* values[] = {"0", "0", "0009050000"};
    for (auto _ : state) {
        PGresult* r = PQexecParams(c, sql, 3, nullptr, values, nullptr, nullptr, 0);
        if (PQntuples(r) < 1)
            state.SkipWithError("not found");
        // Reads FullName, column 1 of the first row, so fetching a value belongs to the timed
        // work. The pointer lies inside the result and is valid until PQclear.
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
        PQclear(r);
    }
}

// 10 and 100 cards in one save
void Cards(benchmark::internal::Benchmark* b)
{
    // Wall time decides, because much of the work is done by the database server, another process
    // whose CPU time the process clock does not see.
    b->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

// Benchmarks run in the order registered by default, so each handler's figures appear directly
// above those of its direct counterpart.
BENCHMARK(BM_DeleteSubjectsThroughTheirHandler)->Apply(Cards);
BENCHMARK(BM_DeleteSubjectsDirectly)->Apply(Cards);
BENCHMARK(BM_DeletePremisesThroughTheirHandler)->Apply(Cards);
BENCHMARK(BM_DeletePremisesDirectly)->Apply(Cards);
// No argument here: the table size is fixed by kManySubjects, and each iteration is one lookup.
BENCHMARK(BM_CheckINNMember)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CheckINNBareLibpq)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
