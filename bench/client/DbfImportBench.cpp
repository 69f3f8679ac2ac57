// The DBF import beside the least work it stands on: a DBF file of 10 000 and 100 000 rows (a text,
// a numeric 12.2, a date, an integer, a flag) imported through the import window's run (the file
// read and recoded, the table made by the server's import member, the rows sent in batches and
// written by the server) against reading the same file and loading the same rows over a bare libpq
// connection with COPY into a table of the same columns (the goal: within 3x). ormhost's and
// the database backends' CPU are counters beside the process CPU.
//
// Run:  build/bench/client/bench_dbf_import --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "BenchBareConnection.h"
#include "BenchClientSession.h"
#include "client/reports/ImportForm.h"
#include "client/services/exports/Dbf.h"
#include "core/DateTime.h"

#include <QCheckBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

struct ClientSide : BenchClient {
    ClientSide()
        : BenchClient(false)
    {
    }
};

QString DbfFile(int ARows)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench_rows_%1.dbf").arg(ARows));
    if (!QFile::exists(path)) {
        client::services::TDbfWriter w(
            {{QStringLiteral("Name"), 'C', 40, 0}, {QStringLiteral("Summa"), 'N', 12, 2}, {QStringLiteral("Dat"), 'D', 8, 0},
                {QStringLiteral("Num"), 'N', 9, 0}, {QStringLiteral("Ok"), 'L', 1, 0}},
            true);
        const TDateTime d = TDateTime::EncodeDate(2024, 1, 1);
        for (int i = 0; i < ARows; ++i)
            w.Append({Variant(QStringLiteral("Объект учета № %1").arg(i)), Variant(i * 1.25),
                Variant(TDateTime(d.Value() + i % 365)), Variant(int32_t(i)), Variant(i % 2 == 0)});
        w.Save(path);
    }
    return path;
}

void BM_DbfImportThroughTheServer(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    const QString path = DbfFile(int(state.range(0)));
    double serverCpu = 0, dbCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto backends = BackendsCpu();
        const double server = ServerCpuMs();
        client::reports::TImportFrm w;
        w.Init(QString());
        w.ChooseFiles({path});
        w.TableNameEdit->setText(QStringLiteral("_bench_dbf"));
        w.TableNameEditExit();
        w.CanExecCB->setChecked(false);
        w.OpenCDSCB->setChecked(false);
        state.ResumeTiming();
        w.StartBtnClick(); // "Перезаписать таблицу?" is answered yes
        state.PauseTiming();
        serverCpu += ServerCpuMs() - server;
        dbCpu += BackendsCpuSince(backends);
        if (w.Tables.empty() || w.Tables[0].State != 1) {
            state.SkipWithError(("the import failed: " + session->Last).toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["ormhost_cpu_ms"] = serverCpu / double(state.iterations());
    state.counters["db_cpu_ms"] = dbCpu / double(state.iterations());
}

void BM_DbfReadAndCopyOverABareConnection(benchmark::State& state)
{
    if (!Session<ClientSide>(state))
        return;
    const QString path = DbfFile(int(state.range(0)));
    TBareConnection c {state};
    for (auto _ : state) {
        client::services::TDbfReader r;
        r.Open(path, true);
        c.Exec("drop table if exists public._bench_copy");
        c.Exec("create table public._bench_copy (name varchar(40), summa numeric(12,2), dat timestamp, num numeric(9,0), ok "
               "boolean)");
        PGresult* begin = PQexec(c.C, "copy public._bench_copy from stdin");
        const bool copying = PQresultStatus(begin) == PGRES_COPY_IN;
        PQclear(begin);
        if (!copying) {
            state.SkipWithError(PQerrorMessage(c.C));
            return;
        }
        QByteArray chunk;
        chunk.reserve(1 << 20);
        auto text = [](const Variant& AValue) -> QByteArray {
            if (AValue.IsEmptyOrNull())
                return "\\N";
            if (AValue.Type() == VarType::DateTime)
                return AValue.AsDateTime().ToQDate().toString(Qt::ISODate).toUtf8();
            if (AValue.Type() == VarType::Boolean)
                return AValue.AsBoolean() ? "t" : "f";
            // numbers in the database's own form, whatever the locale's decimal comma
            if (AValue.Type() == VarType::Double || AValue.Type() == VarType::Currency || AValue.Type() == VarType::Decimal)
                return QByteArray::number(AValue.AsFloat(), 'f', 2);
            QByteArray b = AValue.AsString().toUtf8();
            b.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n");
            return b;
        };
        for (int i = 0; i < r.RecordCount(); ++i) {
            bool deleted = false;
            const std::vector<Variant> row = r.Record(i, &deleted);
            if (deleted)
                continue;
            for (size_t k = 0; k < row.size(); ++k) {
                if (k)
                    chunk += '\t';
                chunk += text(row[k]);
            }
            chunk += '\n';
            if (chunk.size() > (1 << 20) - 4096) {
                PQputCopyData(c.C, chunk.constData(), int(chunk.size()));
                chunk.clear();
            }
        }
        PQputCopyData(c.C, chunk.constData(), int(chunk.size()));
        PQputCopyEnd(c.C, nullptr);
        PGresult* end = PQgetResult(c.C);
        const bool ok = PQresultStatus(end) == PGRES_COMMAND_OK;
        PQclear(end);
        if (!ok) {
            state.SkipWithError(PQerrorMessage(c.C));
            return;
        }
    }
    c.Exec("drop table if exists public._bench_copy");
    state.counters["rows"] = double(state.range(0));
}

} // namespace

BENCHMARK(BM_DbfImportThroughTheServer)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_DbfReadAndCopyOverABareConnection)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
