// The start-up cost of the client data module's catalogue: building every dataset from its rows
// and opening the ones with a provider, side by side with asking the same providers for their
// packets with bare AS_GetRecords calls, so that what the factory adds is visible. Every provider's
// packet holds 20 rows, then 200.
#include "client/datamodule/DataSetFactory.h"
#include "db/LocalAppServer.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace ormel;
using namespace ormel::client::datasets;

namespace {

constexpr int kRows = 20; // rows of every provider's packet, at the smaller size

// A server holding a packet of ARows rows for every provider, made from the dataset's data fields; one
// per size.
db::TLocalAppServer& Server(int ARows)
{
    static std::map<int, std::unique_ptr<db::TLocalAppServer>> servers;
    std::unique_ptr<db::TLocalAppServer>& server = servers[ARows];
    if (!server) {
        server = std::make_unique<db::TLocalAppServer>();
        db::TLocalAppServer& s = *server;
        for (const TDataSetRow* row : CatalogueDataSets()) {
            if (!row->Provider)
                continue;
            db::TDataPacket packet;
            for (const TFieldRow& f : FieldRows(QString::fromLatin1(row->Name)))
                if (f.Kind == db::TFieldKind::fkData) {
                    db::TPacketFieldDef d;
                    d.Name = QString::fromLatin1(f.Name);
                    d.DataType = f.Type;
                    const bool bcd = f.Type == TFieldType::ftBCD || f.Type == TFieldType::ftFMTBcd;
                    (bcd ? d.Scale : d.Size) = bcd ? f.Scale : f.Size;
                    d.Precision = f.Precision;
                    packet.FieldDefs.push_back(d);
                }
            if (packet.FieldDefs.empty())
                continue;
            for (int r = 0; r < ARows; ++r) {
                db::TPacketRow values;
                for (const db::TPacketFieldDef& d : packet.FieldDefs)
                    values.push_back(d.DataType == TFieldType::ftInteger ? Variant(int32_t(r + 1)) : Variant::Null());
                packet.Rows.push_back(std::move(values));
            }
            s.AddProvider(QString::fromLatin1(row->Provider), std::move(packet));
        }
    }
    return *server;
}

void BM_BuildAndOpenCatalogue(benchmark::State& state)
{
    db::TLocalAppServer& server = Server(int(state.range(0)));
    for (auto _ : state) {
        TCatalogueDataSets sets(&server);
        sets.BuildAll();
        for (const TDataSetRow* row : CatalogueDataSets()) {
            if (!row->Provider || FieldRows(QString::fromLatin1(row->Name)).empty())
                continue;
            server.Provider(QString::fromLatin1(row->Provider)).Position = 0;
            sets.DataSet(QString::fromLatin1(row->Name)).Open();
        }
        benchmark::DoNotOptimize(sets.Built().size());
    }
}
BENCHMARK(BM_BuildAndOpenCatalogue)
    ->Arg(kRows)
    ->Arg(kRows * 10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Baseline: the same providers' packets asked for by bare AS_GetRecords calls, no dataset built.
void BM_BareGetRecords(benchmark::State& state)
{
    db::TLocalAppServer& server = Server(int(state.range(0)));
    for (auto _ : state) {
        for (const TDataSetRow* row : CatalogueDataSets()) {
            if (!row->Provider || FieldRows(QString::fromLatin1(row->Name)).empty())
                continue;
            const QString provider = QString::fromLatin1(row->Provider);
            server.Provider(provider).Position = 0;
            int32_t recs = 0;
            Variant params, owner;
            benchmark::DoNotOptimize(
                server.AS_GetRecords(provider, row->PacketRecords, recs, db::grMetaData, QString(), params, owner));
        }
    }
}
BENCHMARK(BM_BareGetRecords)->Arg(kRows)->Arg(kRows * 10)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
