// The payment import and the automatic distribution, each beside the least work it stands on:
//  - importing a bank statement of 5 000 and 50 000 documents through the import window's run (the
//    file read and parsed, the documents appended to the journal's working copy, the one-call save
//    through ormhost with the server's duplicate check and post-import step) against reading and
//    parsing the same file alone (goal: within 3x);
//  - the automatic distribution of 1 000 and 10 000 documents over contracts through the run's
//    driver and ormhost against the same stored run called over a direct connection (goal: within
//    1.2x).
// Each run's rows are deleted untimed on both sides. The statement is made by GenerateStatement, the
// same lines the demo's delimited scheme reads.
//
// Run:  build/bench/client/bench_payment_import --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "BenchRunningServer.h"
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
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

struct ClientSide {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    bool Ready = false;

    ClientSide()
    {
        RunningServer& server = TheServer();
        qputenv("PGHOST", server.Demo.Host.toUtf8());
        qputenv("PGPORT", server.Demo.Port.toUtf8());
        client::InitDirs(Home.path());
        DM.UserInterface().Warning = [](const QString&, const QString&) {};
        client::TLoginForm login(DM);
        login.SetConnection(&DM.SConnection, &DM.DConnection, &DM.WConnection);
        login.SConnRBtn->setChecked(true);
        login.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port));
        login.UserNameComboBox->setEditText(QStringLiteral("admin"));
        login.PasswordEdit->setText(kPassword);
        login.ConnectBtnClick();
        if (login.result() != QDialog::Accepted)
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        Services->UI.Ask = [](const QString&, int, const QStringList&, int) { return 1; }; // "Да" to each file's totals
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        Services->UserID = 1;
        Ready = true;
    }
    void Sql(const QString& AText)
    {
        shared::TOrmelConnection db;
        TheServer().Demo.Open(db);
        db.SqlConnection().Execute(AText);
    }
};

ClientSide& Client()
{
    static ClientSide c;
    return c;
}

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
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    const QString path = StatementFile(int(state.range(0)));
    int imported = 0;
    for (auto _ : state) {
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
}

// Baseline: the file read and parsed by the same scheme, the work the run cannot avoid.
void BM_ReadAndParseTheStatementAlone(benchmark::State& state)
{
    const QString path = StatementFile(int(state.range(0)));
    client::payments::TImportScheme s;
    s.Kind = client::payments::ifkDelimited;
    s.Separator = QStringLiteral(";");
    s.Up = 1;
    s.RunDate = QDate(2024, 3, 5);
    s.Elements = {{2, 1}, {7, 2}, {3, 3}, {4, 4}, {9, 5}, {15, 6}, {12, 7}, {6, 8}};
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
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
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
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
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
