// The client's service layer side by side with what it stands on:
//  - a 2 MB and a 20 MB document stored and read back (zlib, 131072-byte slices) against bare libpq
//    running the same statements with the same zlib work;
//  - 10 000 and 100 000 cached constant reads against a QHash lookup of the same names;
//  - a working copy over the direct connection reading 10 000 and 100 000 rows against the same query
//    in a bare libpq loop.
//
// Run:  build/bench/client/bench_client_services
// On the cluster named by ORMEL_TEST_PGHOST / ORMEL_TEST_PGPORT / ORMEL_TEST_PGUSER, else on one of
// its own (bench/pg/BenchCluster.h); a database of its own is made there and dropped at the end.
#include "BenchCluster.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/DBFiles.h"
#include "client/services/data/WorkingCopies.h"
#include "shared/OrmelQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zlib.h>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::client;
using namespace ormel::client::services;

namespace {

constexpr int kDocBytes = 20 * 1024 * 1024;
constexpr int kRowCount = 100000;
constexpr int kConstReads = 100000;

struct TBenchDb : BenchOwnDatabase {
    QTemporaryDir Dir;
    QString DocFile, SmallDocFile; // kDocBytes and a tenth of it

    TBenchDb()
        : BenchOwnDatabase(QStringLiteral("ormel_svc_bench"))
    {
        TPgConnection c(Params);
        c.Open();
        c.ExecCommand("create table Files (ID int primary key, Name varchar(256), Body bytea)");
        c.ExecCommand("insert into Files (ID, Name) values (1, 'doc.bin')");
        c.ExecCommand("create table rows100k (ID int primary key, Name varchar(100), Summa numeric(15,2), Dat date)");
        c.ExecCommand(QStringLiteral("insert into rows100k select g, 'Объект ' || g, g / 7.0, date '2000-01-01' + g %% 9000 "
                                     "from generate_series(1, %1) g")
                          .arg(kRowCount)
                          .replace("%%", "%"));
        c.ExecCommand("analyze rows100k");
        // a document that compresses somewhat, as office files do
        QByteArray doc(kDocBytes, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (int i = 0; i < kDocBytes; ++i)
            doc[i] = static_cast<char>(i % 64 < 40 ? 'a' + (i % 26) : gen.bounded(256));
        DocFile = Dir.filePath(QStringLiteral("doc.bin"));
        SmallDocFile = Dir.filePath(QStringLiteral("small.bin"));
        QFile f(DocFile);
        f.open(QIODevice::WriteOnly);
        f.write(doc);
        QFile small(SmallDocFile);
        small.open(QIODevice::WriteOnly);
        small.write(doc.left(kDocBytes / 10));
    }
    const QString& Doc(int64_t ABytes) const { return ABytes == kDocBytes ? DocFile : SmallDocFile; }
    QString DefinitionText() const
    {
        return QStringLiteral("DriverID=PG\nServer=%1\nPort=%2\nUser_Name=%3\nDatabase=%4").arg(Pg.Host, Pg.Port, Pg.User, Name);
    }
};

TBenchDb& Db()
{
    static TBenchDb db;
    return db;
}

// The services of a client without a server: the direct connection and the data module's datasets.
struct TBenchServices {
    TDM DM;
    TClientServices Services {DM};
    TBenchServices()
    {
        Services.DirectConnectionText = Db().DefinitionText();
        Services.UI = {};
        SetServices(&Services);
    }
    ~TBenchServices() { SetServices(nullptr); }
};

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_ServicesSaveLoadDocument(benchmark::State& state)
{
    App();
    TBenchServices s;
    const QString back = Db().Dir.filePath(QStringLiteral("back.bin"));
    const QString& doc = Db().Doc(state.range(0));
    for (auto _ : state) {
        TOrmelClientDataSet rows;
        rows.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        rows.AddField(QStringLiteral("Name"), TFieldType::ftString, 256);
        rows.AddField(QStringLiteral("LocalPath"), TFieldType::ftString, 1024);
        rows.AddField(QStringLiteral("LocalPathIsTemp"), TFieldType::ftBoolean);
        rows.CreateDataSet();
        rows.AppendRecord({Variant(int32_t(1)), Variant(QStringLiteral("doc.bin")), Variant(doc), Variant(false)});
        SaveFilesToDB(&rows, true);
        LoadFileFromDB(1, back, true);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

QByteArray Deflate(const QByteArray& AIn)
{
    uLongf len = compressBound(static_cast<uLong>(AIn.size()));
    QByteArray out(static_cast<qsizetype>(len), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(AIn.constData()),
        static_cast<uLong>(AIn.size()), Z_BEST_COMPRESSION);
    out.resize(static_cast<qsizetype>(len));
    return out;
}

QByteArray Inflate(const QByteArray& AIn, qsizetype ASize)
{
    QByteArray out(ASize, Qt::Uninitialized);
    uLongf len = static_cast<uLongf>(ASize);
    uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(AIn.constData()),
        static_cast<uLong>(AIn.size()));
    out.resize(static_cast<qsizetype>(len));
    return out;
}

// Baseline: the same statements and the same zlib work, sent by bare libpq.
void BM_BareLibpqSaveLoadDocument(benchmark::State& state)
{
    TPgConnection holder(Db().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    const QString& docFile = Db().Doc(state.range(0));
    QFile f(docFile);
    f.open(QIODevice::ReadOnly);
    const QByteArray doc = f.readAll();
    const QString back = Db().Dir.filePath(QStringLiteral("bare.bin"));
    for (auto _ : state) {
        QFile in(docFile);
        in.open(QIODevice::ReadOnly);
        const QByteArray body = Deflate(in.readAll());
        const char* values[] = {body.constData(), "1"};
        const int lengths[] = {static_cast<int>(body.size()), 1};
        const int formats[] = {1, 0};
        PQclear(PQexecParams(c, "UPDATE Files SET Body = $1 WHERE ID = $2", 2, nullptr, values, lengths, formats, 0));
        PGresult* sz = PQexec(c, "SELECT LENGTH(Body) FROM Files WHERE ID = 1");
        const long long size = std::atoll(PQgetvalue(sz, 0, 0));
        PQclear(sz);
        QByteArray packed;
        for (long long pos = 1; pos <= size; pos += kFileChunkSize) {
            const std::string p = std::to_string(pos), l = std::to_string(std::min<long long>(kFileChunkSize, size - pos + 1));
            const char* v[] = {p.c_str(), l.c_str()};
            PGresult* r = PQexecParams(
                c, "SELECT SUBSTRING(Body FROM $1::int FOR $2::int) FROM Files WHERE ID = 1", 2, nullptr, v, nullptr, nullptr, 1);
            packed.append(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
            PQclear(r);
        }
        QFile out(back);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(Inflate(packed, doc.size()));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_ServicesCachedConstants(benchmark::State& state)
{
    App();
    TBenchServices s;
    db::TDataSet& cache = s.Services.DataSets().DataSet(QStringLiteral("CacheConstMDS"));
    cache.Open();
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        names << QStringLiteral("Const%1").arg(i);
        cache.AppendRecord({Variant(names.last()), Variant(QString::number(i))});
    }
    for (auto _ : state) {
        for (int i = 0; i < int(state.range(0)); ++i)
            benchmark::DoNotOptimize(ReadConstValue(names[i % names.size()], QStringLiteral("N")));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: a QHash lookup of the same names, the least a cache of constants can do.
void BM_QHashConstants(benchmark::State& state)
{
    QHash<QString, QString> cache;
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        names << QStringLiteral("Const%1").arg(i);
        cache.insert(names.last().toUpper(), QString::number(i));
    }
    for (auto _ : state) {
        for (int i = 0; i < int(state.range(0)); ++i) {
            QString v = cache.value(names[i % names.size()].toUpper());
            benchmark::DoNotOptimize(v.isEmpty() ? QStringLiteral("N") : v);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The first ARows rows of the table, the same text on both sides.
QString RowsText(int64_t ARows)
{
    return QStringLiteral("select ID, Name, Summa, Dat from rows100k where ID <= %1").arg(ARows);
}

void BM_ServicesQueryCopyRead(benchmark::State& state)
{
    App();
    TBenchServices s;
    TOrmelClientDataSet source;
    source.SetName(QStringLiteral("RowsCDS"));
    source.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    source.AddField(QStringLiteral("Name"), TFieldType::ftString, 100);
    source.AddField(QStringLiteral("Summa"), TFieldType::ftFMTBcd, 2).SetPrecision(15);
    source.AddField(QStringLiteral("Dat"), TFieldType::ftDate);
    // the query on a connection of the bench's own (the client reads through the server; this is the
    // dataset's own cost)
    shared::TOrmelConnection conn;
    const QStringList lines = Db().DefinitionText().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    conn.SetParamsDefault(lines);
    conn.SetParamsPostgres(lines);
    conn.SetDBType(shared::sqlPostgreSQL);
    conn.Loaded();
    conn.Open();
    for (auto _ : state) {
        shared::TOrmelQuery q;
        q.SetConnection(&conn);
        q.SetSQL(RowsText(state.range(0)));
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the same query in a bare libpq loop copying every cell's text.
void BM_BareLibpqRead(benchmark::State& state)
{
    TPgConnection holder(Db().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    const std::string text = RowsText(state.range(0)).toStdString();
    std::vector<std::string> cells;
    for (auto _ : state) {
        PGresult* r = PQexec(c, text.c_str());
        const int rows = PQntuples(r), cols = PQnfields(r);
        cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        size_t k = 0;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                cells[k++].assign(PQgetvalue(r, i, j), static_cast<size_t>(PQgetlength(r, i, j)));
        PQclear(r);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both sides of a pair at a tenth of the size and at the size, wall and process CPU.
template <int64_t ASize> void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(ASize / 10)->Arg(ASize)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK(BM_BareLibpqSaveLoadDocument)->Apply(Sizes<kDocBytes>);
BENCHMARK(BM_ServicesSaveLoadDocument)->Apply(Sizes<kDocBytes>);
BENCHMARK(BM_QHashConstants)->Apply(Sizes<kConstReads>);
BENCHMARK(BM_ServicesCachedConstants)->Apply(Sizes<kConstReads>);
BENCHMARK(BM_BareLibpqRead)->Apply(Sizes<kRowCount>);
BENCHMARK(BM_ServicesQueryCopyRead)->Apply(Sizes<kRowCount>);
