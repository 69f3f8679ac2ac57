// A list of 10 000 and 100 000 rows of 20 mixed fields: encoding it, decoding it through the
// streaming reader into rows of variants, against building the same rows by a plain loop without
// any decoding (texts made fresh, as the decoder must make them) and copying them (texts shared).
#include "db/DataPacket.h"
#include "db/VariantPackMsgpack.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace ormel;
using namespace ormel::db;

namespace {

using FT = TFieldType;

const FT kTypes[20] = {FT::ftInteger, FT::ftInteger, FT::ftLargeint, FT::ftString, FT::ftString, FT::ftString, FT::ftWideString,
    FT::ftDate, FT::ftDateTime, FT::ftCurrency, FT::ftCurrency, FT::ftBCD, FT::ftFMTBcd, FT::ftBoolean, FT::ftBoolean,
    FT::ftFloat, FT::ftSmallint, FT::ftString, FT::ftInteger, FT::ftDate};

TPacketFieldDefs FieldDefs()
{
    TPacketFieldDefs defs;
    for (int i = 0; i < 20; ++i) {
        TPacketFieldDef d;
        d.Name = QStringLiteral("F%1").arg(i);
        d.DataType = kTypes[i];
        d.Size = 40;
        d.Origin = QStringLiteral("object.f%1").arg(i);
        defs.push_back(d);
    }
    return defs;
}

// Texts of 10..40 Cyrillic letters, as UTF-16 code units, so that the plain loop builds its strings
// without decoding anything.
struct TTexts {
    std::vector<std::u16string> Items;
    TTexts()
    {
        for (int i = 0; i < 257; ++i) {
            std::u16string s;
            const int len = 10 + (i * 7) % 31;
            for (int k = 0; k < len; ++k)
                s.push_back(k % 6 == 5 ? u' ' : static_cast<char16_t>(0x0410 + (i * 13 + k * 5) % 64));
            Items.push_back(s);
        }
    }
    QString Make(size_t i) const
    {
        const std::u16string& s = Items[i % Items.size()];
        return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
    }
};
const TTexts& Texts()
{
    static const TTexts t;
    return t;
}

// One row, its values made fresh each time.
TPacketRow MakeRow(int r)
{
    const TTexts& t = Texts();
    const auto u = static_cast<size_t>(r);
    TPacketRow row;
    row.reserve(20);
    row.emplace_back(int32_t(r + 1));
    row.emplace_back(int32_t(r % 100));
    row.emplace_back(int64_t(r) * 1000003);
    row.emplace_back(t.Make(u));
    row.emplace_back(t.Make(u * 3 + 1));
    row.emplace_back(t.Make(u * 7 + 2));
    row.emplace_back(t.Make(u * 11 + 3));
    row.emplace_back(TDateTime(40000 + r % 9000));
    row.emplace_back(TDateTime(40000 + r % 9000 + (r % 86400) / 86400.0));
    row.emplace_back(Currency::FromUnits(int64_t(r) * 12345));
    row.emplace_back(Currency::FromUnits(-int64_t(r % 1000) * 10000));
    row.emplace_back(Decimal(int64_t(r) * 101, 2));
    row.emplace_back(Decimal(int64_t(r) * 1000000007, 6));
    row.emplace_back(r % 2 == 0);
    row.emplace_back(r % 3 == 0);
    row.emplace_back(r * 0.25);
    row.emplace_back(int32_t(r % 30000));
    row.push_back(r % 4 == 0 ? Variant::Null() : Variant(t.Make(u * 5)));
    row.push_back(r % 5 == 0 ? Variant::Null() : Variant(int32_t(r)));
    row.push_back(r % 3 == 0 ? Variant::Null() : Variant(TDateTime(42000 + r % 500)));
    return row;
}

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

const std::vector<TPacketRow>& SourceRows(int ARows)
{
    static std::map<int, std::vector<TPacketRow>> sizes;
    std::vector<TPacketRow>& v = sizes[ARows];
    if (v.empty()) {
        v.reserve(static_cast<size_t>(ARows));
        for (int r = 0; r < ARows; ++r)
            v.push_back(MakeRow(r));
    }
    return v;
}

QByteArray EncodeAll(int ARows)
{
    TPacketWriter w(FieldDefs());
    for (const TPacketRow& row : SourceRows(ARows))
        w.AddRow(row);
    w.SetProp(QStringLiteral("MORE"), false);
    return w.Finish();
}

const QByteArray& Packet(int ARows)
{
    static std::map<int, QByteArray> sizes;
    QByteArray& p = sizes[ARows];
    if (p.isEmpty())
        p = EncodeAll(ARows);
    return p;
}

class TRowsSink : public TPacketSink {
public:
    std::vector<TPacketRow> Rows;
    void OnFieldDefs(const TPacketFieldDefs& defs) override { FWidth = defs.size(); }
    void OnRowBegin() override { Rows.emplace_back().reserve(FWidth); }
    void OnValue(int, const Variant& value) override { Rows.back().push_back(value); }
    // texts go straight into their variant, without a temporary
    void OnString(int, const char* utf8, size_t size) override
    {
        Rows.back().emplace_back(QString::fromUtf8(utf8, static_cast<qsizetype>(size)));
    }

private:
    size_t FWidth = 0;
};

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

void BM_Encode(benchmark::State& state)
{
    SourceRows(Rows(state));
    for (auto _ : state) {
        QByteArray p = EncodeAll(Rows(state));
        benchmark::DoNotOptimize(p.data());
        state.counters["bytes"] = static_cast<double>(p.size());
    }
    state.counters["bytes/row"] = static_cast<double>(Packet(Rows(state)).size()) / Rows(state);
    state.SetItemsProcessed(state.iterations() * Rows(state));
}
BENCHMARK(BM_Encode)->Apply(Sizes);

// Baseline of the encode: the same rows packed value by value by msgpack-cxx into one buffer, each
// value in the variant form the remote calls use; the packet adds its field list and row framing.
void BM_EncodeVariantsBare(benchmark::State& state)
{
    const std::vector<TPacketRow>& src = SourceRows(Rows(state));
    for (auto _ : state) {
        QByteArray out;
        TByteArrayBuffer buf {out};
        msgpack::packer<TByteArrayBuffer> pk(buf);
        pk.pack_array(static_cast<uint32_t>(src.size()));
        for (const TPacketRow& row : src) {
            pk.pack_array(static_cast<uint32_t>(row.size()));
            for (const Variant& v : row)
                PackVariant(pk, v);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows(state));
}
BENCHMARK(BM_EncodeVariantsBare)->Apply(Sizes);

void BM_DecodeIntoVariantRows(benchmark::State& state)
{
    const QByteArray& p = Packet(Rows(state));
    for (auto _ : state) {
        TRowsSink sink;
        sink.Rows.reserve(static_cast<size_t>(Rows(state)));
        TPacketReader::Read(p, sink);
        benchmark::DoNotOptimize(sink.Rows.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows(state));
}
BENCHMARK(BM_DecodeIntoVariantRows)->Apply(Sizes);

// Baseline: the same rows built by a plain loop, texts made fresh, nothing decoded: the rows any
// decode must end with, without reading a byte.
void BM_BuildVariantRowsPlainLoop(benchmark::State& state)
{
    Texts();
    for (auto _ : state) {
        std::vector<TPacketRow> rows;
        rows.reserve(static_cast<size_t>(Rows(state)));
        for (int r = 0; r < Rows(state); ++r)
            rows.push_back(MakeRow(r));
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows(state));
}
BENCHMARK(BM_BuildVariantRowsPlainLoop)->Apply(Sizes);

// The floor below that: the same rows copied, texts shared, not even made.
void BM_CopyVariantRows(benchmark::State& state)
{
    const std::vector<TPacketRow>& src = SourceRows(Rows(state));
    for (auto _ : state) {
        std::vector<TPacketRow> rows;
        rows.reserve(src.size());
        for (const TPacketRow& row : src)
            rows.push_back(row);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows(state));
}
BENCHMARK(BM_CopyVariantRows)->Apply(Sizes);

} // namespace
