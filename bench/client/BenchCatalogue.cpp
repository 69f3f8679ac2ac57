// The start-up cost of the client data module's catalogue: building every dataset from its rows
// and opening the ones with a provider, side by side with asking the same providers for their
// packets with bare AS_GetRecords calls, so that what the factory adds is visible.
#include "client/startup/datasets/DataSetFactory.h"
#include "db/LocalAppServer.h"

#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::client::datasets;

namespace {

constexpr int kRows = 20; // rows of every provider's packet

// A server holding a packet of kRows rows for every provider, made from the dataset's data fields.
db::TLocalAppServer& Server()
{
    static db::TLocalAppServer server = [] {
        db::TLocalAppServer s;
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
            for (int r = 0; r < kRows; ++r) {
                db::TPacketRow values;
                for (const db::TPacketFieldDef& d : packet.FieldDefs)
                    values.push_back(d.DataType == TFieldType::ftInteger ? Variant(int32_t(r + 1)) : Variant::Null());
                packet.Rows.push_back(std::move(values));
            }
            s.AddProvider(QString::fromLatin1(row->Provider), std::move(packet));
        }
        return s;
    }();
    return server;
}

void BM_BuildAndOpenCatalogue(benchmark::State& state)
{
    db::TLocalAppServer& server = Server();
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
BENCHMARK(BM_BuildAndOpenCatalogue)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BareGetRecords(benchmark::State& state)
{
    db::TLocalAppServer& server = Server();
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
BENCHMARK(BM_BareGetRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
