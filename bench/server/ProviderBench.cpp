// The provider calls through a running server, side by side with the same work done directly:
//   - reading 10 000 and 100 000 rows x 20 columns into a client dataset (AS_GetRecords over the
//     socket transport, an answer of about 3 and 29 MB, the packet decoded into the dataset's
//     records) against a bare libpq loop that converts every value to its type into fresh Variants,
//     on the text form and on the binary form (the one the server reads a text in from its second run);
//   - reading 1 000 000 rows x 20 in packets of 100 000 into one client dataset against the bare
//     binary loop streamed row by row (the whole result of a million rows is not held by either);
//   - applying a delta of 100 and 1 000 modified rows (AS_ApplyUpdates) against the same UPDATE
//     statements sent directly in one transaction, both on a demo database (the apply checks the user's rights);
//   - the peak memory of the 100 000-row opening, the client's and the server's apart, against the
//     bytes of the values.
//   - the first packet of a list opened beside 4, 7 and 8 lists of a million rows kept open before their
//     ends, against the same list opened alone.
// Process CPU time is reported beside wall time: the server decodes on its own threads.
// The cluster rules are those of the read benchmarks (BenchCluster.h).
//
// Run:  build/bench/server/bench_provider
#include "BenchCluster.h"
#include "BenchDemo.h"
#include "BenchServerSide.h"
#include "QtTestApp.h"
#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"
#include "sql/PgTypes.h"

#include <QTemporaryDir>

#include <malloc.h>

#include <cerrno>

#include <atomic>
#include <thread>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kUpdateRows = 1000; // the table's rows; a run changes the first range(0) of them
constexpr int kMillionRows = 1000000;
constexpr int kPacketRows = 100000;

// A million rows: bench_rows ten times over, with ids of their own; made once, untimed.
void PrepareMillion()
{
    static bool done = false;
    if (done)
        return;
    TPgConnection c(TheCluster().Params);
    c.Open();
    c.ExecCommand(QStringLiteral(
        "create table bench_rows_1m as select b.id + k * %1 as id, i8, i2, money, amount, rate, flag, name, code, note, d, ts,"
        " tm, g, bin, big, cnt, title, stamp, maybe from bench_rows b cross join generate_series(0, 9) k")
                      .arg(kRows));
    c.ExecCommand("analyze bench_rows_1m");
    done = true;
}

// The server's work log goes to a folder of its own, set before the server starts.
struct TLogFolder {
    QTemporaryDir Dir;
    TLogFolder() { server::SetWorkLogFolder(Dir.path()); }
};
struct TServerSide : TLogFolder, TBenchServerSide {
    TServerSide()
        : TBenchServerSide(TheCluster(), QStringLiteral("postgres"))
    {
    }
};

TServerSide& Side()
{
    static TServerSide s;
    return s;
}

QString Table(const char* AName)
{
    return TheCluster().Schema + QLatin1Char('.') + QLatin1String(AName);
}

// The server reads a client's text as the reader role, which the benchmark's schema has only from here.
void ReaderMayRead(const TPgConnectParams& ADataBase = TheCluster().Params)
{
    TPgConnection c(ADataBase);
    c.Open();
    c.ExecCommand("do $$ begin if not exists (select 1 from pg_roles where rolname = 'ormel_reader') then"
                  " create role ormel_reader nologin; end if; end $$");
    c.ExecCommand("grant usage on schema " + TheCluster().Schema + " to ormel_reader");
    c.ExecCommand("grant select on all tables in schema " + TheCluster().Schema + " to ormel_reader");
}

// A client dataset over a provider of the server that reads the table with its own command text.
void ReadingTable(db::TClientDataSet& ADataSet, const char* ATable, const char* AProvider = "SpWallMaterialProv")
{
    ReaderMayRead();
    ADataSet.SetRemoteServer(Side().AppServer.get());
    ADataSet.SetProviderName(QString::fromLatin1(AProvider));
    ADataSet.SetCommandText(QStringLiteral("select * from ") + Table(ATable));
}

void BM_GetRecordsThroughOrmhost(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    db::TClientDataSet cds;
    ReadingTable(cds, rows == kSmallRows ? "bench_rows_10k" : "bench_rows");
    for (auto _ : state) {
        cds.Open();
        if (cds.RecordCount() != rows)
            state.SkipWithError("wrong row count");
        cds.Close();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    cds.Open(); // the size of the answer, untimed
    state.counters["answerMB"] = static_cast<double>(cds.Data().AsBytes().size()) / 1e6;
    cds.Close();
}

// Baseline: the bare libpq loop converting every value into fresh Variants on one thread: the least
// any read of these rows into typed values must do, without the server, the packet and the socket.
void BM_BareLibpqTyped(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    BareLibpqTyped(state, SelectOf(rows), rows);
}

// The same on the binary form, which the server asks for from a text's second run; at a million rows
// streamed row by row, as neither side should hold a whole result of that size.
void BM_BareLibpqTypedBinary(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    if (rows == kMillionRows)
        PrepareMillion();
    BareLibpqTyped(
        state, rows == kMillionRows ? "select * from bench_rows_1m" : SelectOf(rows), rows, true, rows == kMillionRows);
}

// The CPU time in ms of the benchmark database's backends but the probe's own so far: the server's
// session and the read backend it keeps between reads.
double DatabaseBackendsCpuMs(TPgConnection& AProbe)
{
    const TPgResult r = AProbe.Exec(
        QStringLiteral("select pid from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid()"));
    double ms = 0;
    for (int i = 0; i < r.RowCount(); ++i)
        ms += ProcessCpuMs(static_cast<int>(r.Value(i, 0).AsInteger()));
    return ms;
}

// A million rows reach one client dataset in packets of 100 000, each an AS_GetRecords continuing the
// provider's open read. db_cpu_ms: the database's backends, beside the process CPU of client and
// server (the baseline's server_cpu_ms); the read runs once untimed first, so that its backend is
// there when counting starts.
void BM_GetRecordsInPacketsThroughOrmhost(benchmark::State& state)
{
    PrepareMillion();
    db::TClientDataSet cds;
    ReadingTable(cds, "bench_rows_1m");
    cds.SetPacketRecords(kPacketRows);
    cds.Open();
    while (!cds.ProviderEOF())
        cds.GetNextPacket();
    cds.Close();
    TPgConnection probe(TheCluster().Params);
    probe.Open();
    const double dbBefore = DatabaseBackendsCpuMs(probe);
    for (auto _ : state) {
        cds.Open();
        while (!cds.ProviderEOF())
            cds.GetNextPacket();
        if (cds.RecordCount() != kMillionRows)
            state.SkipWithError("wrong row count");
        cds.Close();
    }
    state.counters["db_cpu_ms"] = (DatabaseBackendsCpuMs(probe) - dbBefore) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMillionRows);
}

// The first packet of a list opened beside range(0) lists kept open before their ends, as a user leaves the
// large registers he went through open for a return to them; each list on a provider of its own, all on
// the million rows. A list that gets no backend of its own waits for its whole text on its session's
// (the cursor held past its transaction). Baseline: range(0) 0, the list alone. backends: the database's
// backends of the server meanwhile (the session's own among them).
void BM_FirstPacketBesideListsKeptOpen(benchmark::State& state)
{
    static const char* const kProviders[] = {"SpTelTypeProv", "SpTelVladProv", "SpDocNaprProv", "SpUserOtdelProv",
        "SpUserOperTypeProv", "SpMenuReestrProv", "SpPolProv", "PaspProv", "PictProv"};
    const int kept = static_cast<int>(state.range(0));
    PrepareMillion();
    const auto list = [](const char* AProvider) {
        auto cds = std::make_unique<db::TClientDataSet>();
        ReadingTable(*cds, "bench_rows_1m", AProvider);
        cds->SetPacketRecords(64);
        return cds;
    };
    // the reads an earlier run left on these providers end: a read that fits its first packet holds nothing
    for (const char* p : kProviders) {
        auto small = list(p);
        small->SetCommandText(QStringLiteral("select 1 as N"));
        small->Open();
    }
    std::vector<std::unique_ptr<db::TClientDataSet>> open;
    for (int i = 0; i < kept; ++i) {
        open.push_back(list(kProviders[i + 1]));
        open.back()->Open();
    }
    TPgConnection probe(TheCluster().Params);
    probe.Open();
    const auto backends = [&probe] {
        return probe
            .Exec(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() and pid <> "
                                 "pg_backend_pid() and backend_type = 'client backend'"))
            .Value(0, 0)
            .AsInteger();
    };
    std::unique_ptr<db::TClientDataSet> cds = list(kProviders[0]);
    for (auto _ : state) {
        cds->Open();
        if (cds->RecordCount() != 64)
            state.SkipWithError("wrong row count");
        cds->Close();
    }
    cds->Open();
    state.counters["backends"] = backends();
    cds->Close();
    for (auto& d : open)
        if (d->RecordCount() != 64 || d->ProviderEOF())
            state.SkipWithError("a list kept open lost its read");
}

// Bytes in use by each side while a probe runs. A block freed by the other side than the one that
// took it is counted against the one that frees it: client and server share no blocks here (the
// answer crosses a socket), so the error is the few blocks of the session's own bookkeeping.
struct TSideCounter {
    std::atomic<int64_t> Now {0};
    std::atomic<int64_t> Peak {0};
    void Add(int64_t ABytes)
    {
        const int64_t now = Now.fetch_add(ABytes, std::memory_order_relaxed) + ABytes;
        int64_t peak = Peak.load(std::memory_order_relaxed);
        while (now > peak && !Peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
    }
};
std::atomic<bool> gCounting {false};
TSideCounter gSides[3]; // server, client, both
thread_local bool tClientThread = false;

void Counted(void* APtr, int ASign)
{
    if (!APtr || !gCounting.load(std::memory_order_relaxed))
        return;
    const int64_t bytes = ASign * static_cast<int64_t>(malloc_usable_size(APtr));
    gSides[tClientThread ? 1 : 0].Add(bytes);
    gSides[2].Add(bytes);
}

struct TSidePeaks {
    size_t Client = 0, Server = 0, Both = 0;
};

// The peak of each side's bytes above its level at the start while AWork runs on this thread.
template <typename Work> TSidePeaks SidePeaksOf(Work AWork)
{
    tClientThread = true;
    for (TSideCounter& c : gSides) {
        c.Now = 0;
        c.Peak = 0;
    }
    gCounting = true;
    AWork();
    gCounting = false;
    tClientThread = false;
    return {static_cast<size_t>(gSides[1].Peak.load()), static_cast<size_t>(gSides[0].Peak.load()),
        static_cast<size_t>(gSides[2].Peak.load())};
}

// The bytes of the values of the 100 000 rows as the database hands them out in binary: what any
// holder of them holds at least.
double ValuesMB()
{
    TPgConnection c(TheCluster().Params);
    c.Open();
    PGresult* r = PQexecParams(c.Handle(), kSelect, 0, nullptr, nullptr, nullptr, nullptr, 1);
    double bytes = 0;
    for (int i = 0; i < PQntuples(r); ++i)
        for (int j = 0; j < PQnfields(r); ++j)
            if (!PQgetisnull(r, i, j))
                bytes += PQgetlength(r, i, j);
    PQclear(r);
    return bytes / 1e6;
}

// The memory of the 100 000-row read through the server, each side apart: the client is this
// benchmark's thread (its frame and the dataset it fills), the server every other thread of the
// process (the read, the packet and the answer on the connection's thread). The allocator's calls
// are counted by the thread that makes them (the malloc family below), only while a probe runs.
void BM_PeakMemoryOfTheRead(benchmark::State& state)
{
    db::TClientDataSet cds;
    ReadingTable(cds, "bench_rows");
    const double values = ValuesMB();
    double client = 0, server = 0, both = 0, answer = 0;
    for (auto _ : state) {
        const TSidePeaks p = SidePeaksOf([&] {
            cds.Open();
            if (cds.RecordCount() != kRows)
                state.SkipWithError("wrong row count");
        });
        answer = static_cast<double>(cds.Data().AsBytes().size()) / 1e6;
        cds.Close();
        client = static_cast<double>(p.Client) / 1e6;
        server = static_cast<double>(p.Server) / 1e6;
        both = static_cast<double>(p.Both) / 1e6;
    }
    state.counters["valuesMB"] = values;
    state.counters["packetMB"] = answer;
    state.counters["clientMB"] = client;
    state.counters["serverMB"] = server;
    state.counters["peakMB"] = both;
    state.counters["client_vs_values"] = client / values;
    state.counters["server_vs_values"] = server / values;
}

// The applies run on a demo database of the same cluster, as the server checks the user's table rights in its
// catalogue on every apply; bench_upd is made there in a schema named as the read benchmarks' one, with a
// server of its own on that database.
struct TUpdateDataBase {
    QString Name = QStringLiteral("bench_upd_demo_%1").arg(getpid());
    bool Kept = BuildDemoDatabase(TheCluster(), Name);
    TPgConnectParams Params = TheCluster().Params;
    TUpdateDataBase()
    {
        Params.Set("dbname", Name);
        TPgConnection c(Params);
        c.Open();
        c.ExecCommand("drop schema if exists " + TheCluster().Schema + " cascade");
        c.ExecCommand("create schema " + TheCluster().Schema);
        c.ExecCommand("create table bench_upd (id int4 primary key, name varchar(100), amount numeric(15,2))");
        c.ExecCommand(
            QStringLiteral("insert into bench_upd select g, 'Строка ' || g, g from generate_series(1, %1) g").arg(kUpdateRows));
        c.ExecCommand("analyze bench_upd");
        ReaderMayRead(Params);
    }
    ~TUpdateDataBase()
    {
        if (Kept) {
            try {
                TPgConnection c(Params);
                c.Open();
                c.ExecCommand("drop schema " + TheCluster().Schema + " cascade");
            } catch (...) {
            }
        } else
            DropDemoDatabase(TheCluster(), Name);
    }
};
struct TUpdateSide : TLogFolder, TUpdateDataBase, TBenchServerSide {
    TUpdateSide()
        : TBenchServerSide(TheCluster(), Name)
    {
    }
};

TUpdateSide& UpdateSide()
{
    static TUpdateSide s;
    return s;
}

void BM_ApplyUpdatesThroughOrmhost(benchmark::State& state)
{
    const int changed = static_cast<int>(state.range(0));
    db::TClientDataSet cds;
    cds.SetRemoteServer(UpdateSide().AppServer.get());
    cds.SetProviderName(QStringLiteral("SpWallMaterialProv"));
    cds.SetCommandText(QStringLiteral("select * from ") + Table("bench_upd"));
    for (auto _ : state) {
        state.PauseTiming();
        try {
            cds.Close();
            cds.Open();
            for (cds.First(); !cds.Eof() && cds.RecNo() <= changed; cds.Next()) {
                cds.Edit();
                db::TField& f = cds.FieldByName(QStringLiteral("amount"));
                f.SetValue(Variant(Decimal::FromDouble(f.Value().AsFloat() + 1, 2)));
                cds.Post();
            }
            state.ResumeTiming();
            if (cds.ApplyUpdates(0) != 0) {
                state.SkipWithError("refused records");
                break;
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * changed);
}

// Baseline: the statements the provider sends for the same delta (the key and every compared field
// in the WHERE), in one transaction, without the values read back: the database's share alone.
void BM_DirectUpdates(benchmark::State& state)
{
    const int changed = static_cast<int>(state.range(0));
    TPgConnection holder(UpdateSide().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    const std::string text = "update " + TheCluster().Schema.toStdString()
        + ".bench_upd set amount = $1 where id = $2 and name = $3 and amount = $4";
    for (auto _ : state) {
        state.PauseTiming();
        PGresult* rows
            = PQexec(c, ("select id, name, amount from bench_upd order by id limit " + std::to_string(changed)).c_str());
        std::vector<std::array<std::string, 4>> args(static_cast<size_t>(PQntuples(rows)));
        for (int i = 0; i < PQntuples(rows); ++i)
            args[static_cast<size_t>(i)] = {std::to_string(std::stod(PQgetvalue(rows, i, 2)) + 1), PQgetvalue(rows, i, 0),
                PQgetvalue(rows, i, 1), PQgetvalue(rows, i, 2)};
        PQclear(rows);
        state.ResumeTiming();
        PQclear(PQexec(c, "begin"));
        for (const auto& a : args) {
            const char* values[4] = {a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str()};
            PGresult* r = PQexecParams(c, text.c_str(), 4, nullptr, values, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK || std::string(PQcmdTuples(r)) != "1")
                state.SkipWithError("update failed");
            PQclear(r);
        }
        PQclear(PQexec(c, "commit"));
    }
    state.SetItemsProcessed(state.iterations() * changed);
}

} // namespace

void Timed(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
}

BENCHMARK(BM_BareLibpqTyped)->Arg(kSmallRows)->Arg(kRows)->Apply(Timed);
BENCHMARK(BM_BareLibpqTypedBinary)->Arg(kSmallRows)->Arg(kRows)->Arg(kMillionRows)->Apply(Timed);
BENCHMARK(BM_GetRecordsThroughOrmhost)->Arg(kSmallRows)->Arg(kRows)->Apply(Timed);
BENCHMARK(BM_GetRecordsInPacketsThroughOrmhost)->Apply(Timed);
BENCHMARK(BM_FirstPacketBesideListsKeptOpen)
    ->Arg(0)
    ->Arg(4)
    ->Arg(7)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PeakMemoryOfTheRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DirectUpdates)->Arg(kUpdateRows / 10)->Arg(kUpdateRows)->Apply(Timed);
BENCHMARK(BM_ApplyUpdatesThroughOrmhost)->Arg(kUpdateRows / 10)->Arg(kUpdateRows)->Apply(Timed);

// The malloc family of this program, over the C library's own, counting for the memory probe.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t ASize)
{
    void* p = __libc_malloc(ASize);
    Counted(p, 1);
    return p;
}
void* calloc(size_t ACount, size_t ASize)
{
    void* p = __libc_calloc(ACount, ASize);
    Counted(p, 1);
    return p;
}
void* realloc(void* APtr, size_t ASize)
{
    Counted(APtr, -1);
    void* p = __libc_realloc(APtr, ASize);
    Counted(p ? p : (ASize ? APtr : nullptr), 1); // a failed growth keeps the old block
    return p;
}
void* memalign(size_t AAlign, size_t ASize)
{
    void* p = __libc_memalign(AAlign, ASize);
    Counted(p, 1);
    return p;
}
void* aligned_alloc(size_t AAlign, size_t ASize)
{
    return memalign(AAlign, ASize);
}
int posix_memalign(void** AOut, size_t AAlign, size_t ASize)
{
    void* p = memalign(AAlign, ASize);
    if (!p)
        return ENOMEM;
    *AOut = p;
    return 0;
}
void free(void* APtr)
{
    Counted(APtr, -1);
    __libc_free(APtr);
}
}
