// The payment import and the automatic distribution, each beside the least work it stands on:
//  - importing a bank statement of 5 000 and 50 000 documents through the import window's run (the
//    file read and parsed, the documents appended to the journal's working copy, the one-call save
//    through ormhost with the server's duplicate check and post-import step) against reading and
//    parsing the same file alone (the goal: within 3x), and against the same import done by
//    hand over a direct connection (the file parsed, the operation row, the documents in one
//    statement, the post-import step called, one transaction): the database's share of the work;
//    ormhost's CPU and the database backends' CPU are counters beside the process CPU;
//  - the automatic distribution of 1 000 and 10 000 documents over contracts through the run's
//    driver and ormhost against the same stored run called over a direct connection (goal: within
//    1.2x).
// Each run's rows are deleted untimed on both sides. The statement is made by GenerateStatement, the
// same lines the demo's delimited scheme reads.
//
// Run:  build/bench/client/bench_payment_import --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "BenchClientSession.h"
#include "client/payments/ImportPlatForm.h"
#include "client/payments/ImportPlatParser.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/rights/Registers.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "db/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

struct ClientSide : BenchClient {
    ClientSide()
        : BenchClient(false)
    {
    }
};

// A statement of ADocs payments of the demo's tenant, one line a document, with its header line.
QByteArray GenerateStatement(int ADocs)
{
    QByteArray r = "Дата;Номер;Сумма;ИНН;Назначение;Поступление;КБК;Плательщик\r\n";
    r.reserve(ADocs * 120);
    for (int i = 1; i <= ADocs; ++i)
        r += QStringLiteral("%1.03.2024;%2;%3,%4;6106103053;аренда по договору 130/2024-009 за март;%5.03.2024;"
                            "90211105074040000120;ООО Северный двор\r\n")
                 .arg(1 + i % 27, 2, 10, QLatin1Char('0'))
                 .arg(100000 + i)
                 .arg(10 + i % 900)
                 .arg(i % 100, 2, 10, QLatin1Char('0'))
                 .arg(2 + i % 27, 2, 10, QLatin1Char('0'))
                 .toUtf8();
    return r;
}

QString StatementFile(int ADocs)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench_vypiska_%1.txt").arg(ADocs));
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(GenerateStatement(ADocs));
    }
    return path;
}

void DeleteOperationRows(ClientSide& AClient, int AOper)
{
    const QString id = QString::number(AOper);
    AClient.Sql(QStringLiteral("delete from UNachPlat where UPPJournal_ID in (select ID from UppJournal where UPlatOper_ID = %1)")
                    .arg(id));
    AClient.Sql(QStringLiteral("delete from UArProtocol where UPlatOper_ID = %1").arg(id));
    AClient.Sql(QStringLiteral("delete from UppJournal where UPlatOper_ID = %1").arg(id));
    AClient.Sql(QStringLiteral("delete from UPlatOper where ID = %1").arg(id));
}

void BM_ImportRunOfAStatement(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    ClientSide& c = *session;
    const QString path = StatementFile(int(state.range(0)));
    int imported = 0;
    double serverCpu = 0, dbCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto backends = BackendsCpu();
        const double server = ServerCpuMs();
        state.ResumeTiming();
        auto journal = std::make_unique<client::TOrmelClientDataSet>();
        if (!client::services::CloneClientDataSet(
                0, &c.Services->DataSets().ClientDataSet(QStringLiteral("UPPJournalCDS")), journal.get(), false, false)) {
            state.SkipWithError("no journal copy");
            return;
        }
        client::services::SetDataSetSQL(journal.get(),
            client::services::AddWhereToSQL(QStringLiteral("1=0"), client::services::GetDataSetSQLText(journal.get())));
        journal->Open();
        client::payments::TImportPlatFrm w;
        w.Init({}, 255, 0, 0, 1, 0, 0, false, {}, {}, {}, journal.get());
        w.SetFiles({path});
        w.DateEdit->setDate(QDate(2024, 3, 5));
        w.ProtocolCB->setChecked(false);
        w.PlatDogCB->setChecked(false);
        const int oper = w.RunImport();
        state.PauseTiming();
        serverCpu += ServerCpuMs() - server;
        dbCpu += BackendsCpuSince(backends);
        if (oper == 0) {
            state.SkipWithError("the import was refused");
            return;
        }
        imported = journal->RecordCount();
        client::services::FreeCDS(journal);
        DeleteOperationRows(c, oper);
        state.ResumeTiming();
    }
    state.counters["documents"] = imported;
    state.counters["ormhost_cpu_ms"] = serverCpu / double(state.iterations());
    state.counters["db_cpu_ms"] = dbCpu / double(state.iterations());
}

client::payments::TImportScheme DelimitedScheme()
{
    client::payments::TImportScheme s;
    s.Kind = client::payments::ifkDelimited;
    s.Separator = QStringLiteral(";");
    s.Up = 1;
    s.RunDate = QDate(2024, 3, 5);
    s.Elements = {{2, 1}, {7, 2}, {3, 3}, {4, 4}, {9, 5}, {15, 6}, {12, 7}, {6, 8}};
    return s;
}

// Baseline: the same import by hand over a direct connection, in one transaction: the file parsed by
// the same scheme, the operation row, the postings deferred, the documents in one statement where the
// server's save puts them, with the ids the server's generator gives in one call and the columns the
// window fills, then the register's post-import step as the save's hook calls it. No window, no
// working copy, no ormhost.
void BM_ImportByHandOverADirectConnection(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    ClientSide& c = *session;
    const QString path = StatementFile(int(state.range(0)));
    shared::TOrmelConnection db;
    TheServer().Demo.Open(db);
    sql::ISqlConnection& sql = db.SqlConnection();
    int oper = 990500, imported = 0;
    double dbCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto backends = BackendsCpu();
        state.ResumeTiming();
        ++oper;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        const auto r = client::payments::ParsePaymentText(client::payments::DecodePaymentFile(f.readAll()), DelimitedScheme());
        QJsonArray docs;
        for (const client::payments::TImportedDoc& d : r.Docs) {
            QJsonObject o;
            for (const client::payments::TDocFields::TEntry& e : d.Fields)
                if (!e.Value.toString().isEmpty()) // the window leaves an empty value unset too
                    o.insert(e.Key.toLower(),
                        e.Value.typeId() == QMetaType::QDate ? e.Value.toDate().toString(Qt::ISODate) : e.Value.toString());
            o.insert(QStringLiteral("summa"), QString::number(d.Summa.ToDouble(), 'f', 2));
            docs.append(o);
        }
        sql.StartTransaction();
        sql.Execute(QStringLiteral("insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) "
                                   "values (%1, 255, 1, now(), 110, '\"bench_hand_%1.txt\"')")
                        .arg(oper));
        sql.Execute(QStringLiteral("select core.PpDeferPostings()")); // as the server's save of an import
        // where the server's save puts an import's documents (or, written first, the journal itself),
        // with their ids taken in one call
        const bool staged = state.range(1) == 1;
        if (staged)
            sql.Execute(QStringLiteral("select core.ImportStage()"));
        sql.Execute(
            QStringLiteral("insert into %3 select r.* from jsonb_array_elements(:Docs::jsonb) with ordinality "
                           "d(doc, n) join (select v, row_number() over (order by v) as n from gen.GetGenValues('UppJournal', "
                           "%2) v) i using (n) cross join lateral jsonb_populate_record(null::UppJournal, d.doc || "
                           "jsonb_build_object('id', i.v, 'uplatoper_id', %1, 'spunpreestr_id', 255, 'adduser_id', 1, 'adddat', "
                           "localtimestamp)) r order by d.n")
                .arg(oper)
                .arg(docs.size())
                .arg(staged ? QStringLiteral("pg_temp.import_docs") : QStringLiteral("UppJournal")),
            {{QStringLiteral("Docs"), Variant(QString::fromUtf8(QJsonDocument(docs).toJson(QJsonDocument::Compact))),
                TFieldType::ftMemo}});
        const auto done = sql.Execute(QStringLiteral("select v_checkcode from UAutoImportPlat(255, %1, 0, 0, 0, '')").arg(oper));
        sql.Commit();
        state.PauseTiming();
        dbCpu += BackendsCpuSince(backends);
        if (done->Value(0, 0).AsInteger() != 1) {
            state.SkipWithError("the post-import step failed");
            return;
        }
        imported = int(r.Docs.size());
        DeleteOperationRows(c, oper);
        state.ResumeTiming();
    }
    state.counters["documents"] = imported;
    state.counters["db_cpu_ms"] = dbCpu / double(state.iterations());
}

// Baseline: the file read and parsed by the same scheme, the work the run cannot avoid.
void BM_ReadAndParseTheStatementAlone(benchmark::State& state)
{
    const QString path = StatementFile(int(state.range(0)));
    const client::payments::TImportScheme s = DelimitedScheme();
    int docs = 0;
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        const auto r = client::payments::ParsePaymentText(client::payments::DecodePaymentFile(f.readAll()), s);
        docs = int(r.Docs.size());
        benchmark::DoNotOptimize(r.ImportedSum);
    }
    state.counters["documents"] = docs;
}

// The documents to distribute: ADocs payments of the demo tenant of contract 6 under one import.
int DistributionDocuments(ClientSide& AClient, int ADocs)
{
    static std::map<int, int> made;
    if (made.count(ADocs))
        return made[ADocs];
    const int oper = 990000 + ADocs / 1000;
    AClient.Sql(QStringLiteral("insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) "
                               "values (%1, 200, 1, now(), 110, '\"bench_%2.txt\"')")
                    .arg(oper)
                    .arg(ADocs));
    AClient.Sql(QStringLiteral("insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, "
                               "INN, Name, PlatNum, PlatNazn, KBK, OKATO) "
                               "select gen.GetGenValue('UppJournal'), 200, %1, 1, date '2024-03-04', date '2024-03-05', "
                               "10 + g % 90, '6106103053', 'ООО Северный двор', (200000 + g)::text, 'аренда за март', "
                               "'90211105074040000120', '60000000' from generate_series(1, %2) g")
                    .arg(oper)
                    .arg(ADocs));
    AClient.Sql(QStringLiteral("analyze UppJournal"));
    made[ADocs] = oper;
    return oper;
}

void UndoDistribution(ClientSide& AClient, int AImport)
{
    AClient.Sql(QStringLiteral("delete from UNachPlat where UPPJournal_ID in (select ID from UppJournal where UPlatOper_ID = %1)")
                    .arg(AImport));
    AClient.Sql(QStringLiteral("delete from UArProtocol where UPlatOper_ID in (select ID from UPlatOper where ID > 990100 or "
                               "(SpPlatOperType_ID <> 110 and ID > 3))"));
    AClient.Sql(QStringLiteral("delete from UPlatOper where SpPlatOperType_ID <> 110 and ID > 3"));
}

void BM_AutoDistributionThroughTheServer(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    ClientSide& c = *session;
    const int import = DistributionDocuments(c, int(state.range(0)));
    int distributed = 0;
    for (auto _ : state) {
        client::services::TRunCounters counters;
        if (!client::services::ExecAutoPlatDog(200, false, false, import, 0, 0, QStringLiteral("замер"), counters)) {
            state.SkipWithError("the run failed");
            return;
        }
        state.PauseTiming();
        distributed = counters.AllPlat;
        UndoDistribution(c, import);
        state.ResumeTiming();
    }
    state.counters["documents"] = distributed;
}

// Baseline: the stored run itself over a direct connection, with an operation row of its own.
void BM_AutoDistributionStoredRunAlone(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    ClientSide& c = *session;
    const int import = DistributionDocuments(c, int(state.range(0)));
    shared::TOrmelConnection db;
    TheServer().Demo.Open(db);
    int run = 990100;
    for (auto _ : state) {
        ++run;
        db.SqlConnection().Execute(
            QStringLiteral("insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID) "
                           "values (%1, 200, 1, now(), 135)")
                .arg(run));
        db.SqlConnection().Execute(
            QStringLiteral("select * from LAutoPlatDog(200, 0, 0, %1, 0, 0, %2, 1, 0, 0, 0, 0, 0, '')").arg(import).arg(run));
        state.PauseTiming();
        UndoDistribution(c, import);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_ImportRunOfAStatement)
    ->Arg(5000)
    ->Arg(50000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// second argument 1: the documents wait for the step and are written once; 0: written first, then
// recognised in the journal
BENCHMARK(BM_ImportByHandOverADirectConnection)
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Args({50000, 1})
    ->Args({50000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ReadAndParseTheStatementAlone)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_AutoDistributionThroughTheServer)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_AutoDistributionStoredRunAlone)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
