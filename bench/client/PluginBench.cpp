// A plug-in walking a register's rows through IOPDataSet beside host code doing the same walk:
// 10 000 and 100 000 rows x 5 fields, each field read as text (converted to the interface's UTF-16
// text and freed again) and the first also as a number, the end found by record number and count as
// a plug-in must. Both sides run on one thread.
//
// Run:  build/bench/client/bench_plugin_dataset
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginTypes.h"
#include "db/MemDataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <map>
#include <sys/stat.h>

using namespace ormel;
using namespace ormel::client::plugins;

namespace {

const char* const kFields[5] = {"ID", "Name", "KNum", "Summa", "Dat"};

using TWalk = OPHRESULT (*)(IOPDataSet*, const OPString*, int32_t, int64_t*);

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

db::TMemDataSet& Data(int ARows)
{
    static std::map<int, std::unique_ptr<db::TMemDataSet>> sizes;
    std::unique_ptr<db::TMemDataSet>& d = sizes[ARows];
    if (!d) {
        d = std::make_unique<db::TMemDataSet>();
        d->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        d->AddField(QStringLiteral("Name"), TFieldType::ftString, 100);
        d->AddField(QStringLiteral("KNum"), TFieldType::ftString, 40);
        d->AddField(QStringLiteral("Summa"), TFieldType::ftFloat);
        d->AddField(QStringLiteral("Dat"), TFieldType::ftDateTime);
        d->Open();
        for (int i = 1; i <= ARows; ++i)
            d->AppendRecord({Variant(i), Variant(QStringLiteral("Нежилое помещение № %1").arg(i)),
                Variant(QStringLiteral("50:01:0012345:%1").arg(i)), Variant(i * 1.25), Variant(TDateTime(43000.0 + i % 3000))});
    }
    return *d;
}

struct TBenchData {
    QTemporaryDir Dir;
    TWalk Walk = nullptr;
    std::vector<OPString> Names;

    TBenchData()
    {
        const QString folder = Dir.path() + QStringLiteral("/Plugins");
        QDir().mkpath(folder);
        chmod(QFile::encodeName(Dir.path()).constData(), 0700);
        chmod(QFile::encodeName(folder).constData(), 0700);
        QFile::copy(QStringLiteral(TESTPLUGIN_PATH), folder + QStringLiteral("/TestPlugin.so"));
        TPluginManager& m = GetPluginManager();
        m.ShowProgress = [](const QString&, int) {};
        m.ShowDialog = [](const QString&, const QString& t) { qFatal("%s", qPrintable(t)); };
        m.SetPluginFolders({folder});
        m.LoadPlugins(folder, QStringLiteral("so"));
        if (m.GetCount() != 1)
            qFatal("the test plug-in did not load");
        Walk = reinterpret_cast<TWalk>(dlsym(m.GetPlugin(0)->GetHandle(), "OrmelTestPlugin_Walk"));
        for (const char* f : kFields)
            Names.push_back(ToOP(QString::fromLatin1(f)));
    }
    ~TBenchData()
    {
        for (OPString n : Names)
            OPStrFree(n);
    }
};

TBenchData& Bench()
{
    static TBenchData b;
    return b;
}

void BM_PluginWalk(benchmark::State& state)
{
    TBenchData& b = Bench();
    auto* ds = new TPluginDataSet(&Data(Rows(state)), false);
    ds->AddRef();
    int64_t sum = 0;
    for (auto _ : state) {
        if (b.Walk(ds, b.Names.data(), 5, &sum) != OP_S_OK)
            state.SkipWithError("walk failed");
        benchmark::DoNotOptimize(sum);
    }
    ds->Release();
    state.counters["rows"] = Rows(state);
}

// Baseline: the same walk in host code, the same reads and the same UTF-16 texts made and freed,
// without the interface's calls across the library's boundary.
void BM_HostWalk(benchmark::State& state)
{
    TBenchData& b = Bench();
    db::TDataSet& ds = Data(Rows(state));
    std::vector<db::TField*> fields;
    for (const char* f : kFields)
        fields.push_back(&ds.FieldByName(QString::fromLatin1(f)));
    int64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        ds.First();
        for (;;) {
            for (size_t i = 0; i < fields.size(); ++i) {
                // a field found by its name on every read, as the interface does
                db::TField& f = ds.FieldByName(FromOP(b.Names[i]));
                OPString s = ToOP(f.AsString());
                sum += OPStrLen(s);
                OPStrFree(s);
                if (i == 0)
                    sum += f.AsInteger();
            }
            if (ds.RecNo() >= ds.RecordCount())
                break;
            ds.Next();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = Rows(state);
}

} // namespace

BENCHMARK(BM_PluginWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_HostWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
