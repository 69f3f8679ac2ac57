/*
 * Turns field definitions, rows and properties into one MessagePack byte array and back. A packet
 * is a head with the definitions, then an array per row, a nil that ends the rows and a map of
 * properties. ReadPacket walks this in one pass and hands the pieces to a sink, while
 * TPacketWriter appends to a single growing array. The writer follows a fixed order, kept by its
 * column counter and finished flag: a row is opened, given a value per field and closed, and
 * Finish comes between rows. TDataPacket is built on both, with a sink that stores what it is
 * given.
 */
#include "db/DataPacket.h"
#include "core/OrmelError.h"
#include "db/PacketCodec.h"
#include "db/PacketReleasingRead.h"

#include <algorithm>

namespace ormel::db {

QHash<QString, int> FieldIndexOf(const TPacketFieldDefs& defs)
{
    QHash<QString, int> r;
    r.reserve(qsizetype(defs.size()));
    // insert overwrites an existing key, so with "Id" at 0 and "ID" at 3 the key "id" ends up as
    // 3. A search in the result must case-fold its name the same way.
    for (size_t i = 0; i < defs.size(); ++i)
        r.insert(defs[i].Name.toCaseFolded(), int(i));
    return r;
}

using namespace packcodec;

namespace {
QString Tr(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Collects a packet into memory.
class TMemorySink : public TPacketSink {
public:
    explicit TMemorySink(TDataPacket& p)
        : FPacket(p)
    {
    }
    void OnFieldDefs(const TPacketFieldDefs& defs) override
    {
        FPacket.FieldDefs = defs;
        FWidth = defs.size();
    }
    void OnRowBegin() override { FPacket.Rows.emplace_back().reserve(FWidth); }
    void OnValue(int, const Variant& value) override { FPacket.Rows.back().push_back(value); }
    void OnProps(const TPacketProps& props) override { FPacket.Props = props; }

private:
    TDataPacket& FPacket;
    size_t FWidth = 0;
};

// std::map hands its entries over sorted by key, so equal properties are written in the same order
// however they were set.
void WriteProps(TPacker& pk, const TPacketProps& props)
{
    pk.pack_map(static_cast<uint32_t>(props.size()));
    for (const auto& [name, value] : props) {
        PackUtf8(pk, name);
        PackVariant(pk, value);
    }
}
} // namespace

void TPacketSink::OnString(int field, const char* utf8, size_t size)
{
    OnValue(field, QString::fromUtf8(utf8, static_cast<qsizetype>(size)));
}

void TPacketSink::OnBytes(int field, const char* data, size_t size)
{
    OnValue(field, QByteArray(data, static_cast<qsizetype>(size)));
}

// ---- reading

void TPacketReader::Read(const QByteArray& data, TPacketSink& sink)
{
    Read(data.constData(), static_cast<size_t>(data.size()), sink);
}

namespace {

// A packet's rows are cut off the front of an array it owns once they make a quarter of the array
// (and at least this much): the bytes left are moved to the front and the array shrunk in place.
constexpr qsizetype kReleaseStep = qsizetype {1} << 20;

// Asks for 2 MiB or more and for an array nobody else shares: taking bytes off a shared one would
// first copy it, which costs memory instead of giving it back.
bool Releasable(const QByteArray& data)
{
    return data.size() >= 2 * kReleaseStep && data.isDetached();
}

// The reading of a packet; with owned set, owned holds data and gives up the rows read.
void ReadPacket(const char* data, size_t size, TPacketSink& sink, QByteArray* owned)
{
    using K = TMsgPackReader::TWireKind;
    TMsgPackReader r(data, size, Tr(kPacketFormat.ErrorPrefix));
    ReadHeader(r, kPacketFormat);
    const TPacketFieldDefs defs = packcodec::ReadFieldDefs(r);
    const std::vector<VarType> kinds = KindsOf(defs);
    const auto width = static_cast<uint32_t>(defs.size());
    sink.OnFieldDefs(defs);
    for (;;) {
        if (r.TryReadNil())
            break; // end of the rows
        if (r.PeekKind() != K::Array)
            r.Fail(Tr("ожидалась строка данных или конец строк"));
        const uint32_t n = r.ReadArrayHeader();
        // Checked before OnRowBegin, so a sink is never given a row whose length differs from the
        // definitions.
        if (n != width)
            r.Fail(Tr("в строке %1 значений, полей %2").arg(n).arg(width));
        sink.OnRowBegin();
        for (uint32_t i = 0; i < width; ++i) {
            const int field = static_cast<int>(i);
            const VarType kind = kinds[i];
            // A text field's null goes through the last branch to OnValue, so a sink that
            // overrides OnString still has to expect that field there.
            if (kind == VarType::String && r.PeekKind() == K::String) {
                const std::string_view s = r.ReadString();
                sink.OnString(field, s.data(), s.size());
            } else if (kind == VarType::Bytes && !IsNestedField(defs[i]) && r.PeekKind() == K::Binary) {
                const std::string_view b = r.ReadBinary();
                sink.OnBytes(field, b.data(), b.size());
            } else {
                sink.OnValue(field, ReadValue(r, kind, defs[i], kPacketFormat));
            }
        }
        sink.OnRowEnd();
        // With 40 MiB the first cut comes at 10 MiB read, as a third of the 30 MiB left is 10; the
        // next comes 7.5 MiB into the 30 MiB array. Each cut moves what is left, and as the steps
        // shrink with the array, the moves add up to about three times the packet at most.
        if (owned && r.Offset() >= std::max<size_t>(kReleaseStep, r.Remaining() / 3)) {
            // between rows the sink holds nothing of the bytes, so they may move
            const auto left = static_cast<qsizetype>(r.Remaining());
            owned->remove(0, static_cast<qsizetype>(r.Offset())); // only its start moves
            // to the block's start (an answer's array keeps room before its bytes), so that the
            // shrink below happens in place rather than as a copy beside it
            owned->data_ptr().relocate(-owned->data_ptr().freeSpaceAtBegin());
            owned->squeeze();
            // The old reader points at bytes that have moved, so it must be replaced before the
            // next read. The new one counts its offset from the start of the shortened array.
            r = TMsgPackReader(owned->constData(), static_cast<size_t>(left), Tr(kPacketFormat.ErrorPrefix));
        }
    }
    TPacketProps props;
    for (uint32_t i = 0, n = r.ReadMapHeader(); i < n; ++i) {
        const std::string_view key = r.ReadString();
        props[QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))] = r.ReadVariant();
    }
    // Comes before OnProps, so the sink gets the properties once the bytes have proved to end
    // where the packet does.
    if (!r.AtEnd())
        r.Fail(Tr("лишние данные после конца пакета"));
    sink.OnProps(props);
}

} // namespace

void TPacketReader::Read(const char* data, size_t size, TPacketSink& sink)
{
    ReadPacket(data, size, sink, nullptr);
}

void ReadPacketReleasing(QByteArray& data, TPacketSink& sink)
{
    // Moved, not copied: a second holder would make the array shared and Releasable would refuse
    // it. The caller's array is empty from here on, also when the reading fails.
    QByteArray owned = std::move(data);
    data = QByteArray();
    ReadPacket(owned.constData(), static_cast<size_t>(owned.size()), sink, Releasable(owned) ? &owned : nullptr);
}

TPacketFieldDefs TPacketReader::ReadFieldDefs(const QByteArray& data)
{
    TMsgPackReader r(data.constData(), static_cast<size_t>(data.size()), Tr(kPacketFormat.ErrorPrefix));
    ReadHeader(r, kPacketFormat);
    return packcodec::ReadFieldDefs(r);
}

// ---- writing

TPacketWriter::TPacketWriter(TPacketFieldDefs fieldDefs)
    : FFieldDefs(std::move(fieldDefs))
    , FKinds(KindsOf(FFieldDefs))
{
    FOut.fill('\0', kAnswerRoom); // taken off at the end, where it leaves its room before the bytes
    WriteHeader(FOut, kPacketFormat);
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    WriteFieldDefs(pk, FFieldDefs);
    // Counted without the room in front, so that the head covers exactly FHeadSize bytes from
    // kAnswerRoom on, the stretch SetFieldDefs replaces.
    FHeadSize = FOut.size() - kAnswerRoom;
}

void TPacketWriter::SetFieldDefs(TPacketFieldDefs fieldDefs)
{
    // Rows already written are encoded by the kinds of their fields, so another count or order of
    // kinds would no longer describe them.
    if (FFinished || KindsOf(fieldDefs) != FKinds)
        throw EOrmelError(Tr("Пакет данных: поля заменены другими"));
    // Built apart because the new head may differ in length: if 200 bytes become 230, the rows
    // after it shift by 30 and FHeadSize must follow, or a second replacement would take out the
    // wrong stretch.
    QByteArray head;
    WriteHeader(head, kPacketFormat);
    TByteArrayBuffer buf {head};
    TPacker pk(buf);
    WriteFieldDefs(pk, fieldDefs);
    FOut.replace(kAnswerRoom, FHeadSize, head); // the rows move in place
    FHeadSize = head.size();
    FFieldDefs = std::move(fieldDefs);
}

void TPacketWriter::BeginRow()
{
    if (FFinished || FColumn >= 0)
        throw EOrmelError(Tr("Пакет данных: строка начата не вовремя"));
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    pk.pack_array(static_cast<uint32_t>(FFieldDefs.size()));
    FColumn = 0;
}

void TPacketWriter::Value(const Variant& value)
{
    if (FColumn < 0 || static_cast<size_t>(FColumn) >= FKinds.size())
        throw EOrmelError(Tr("Пакет данных: значений больше, чем полей (%1)").arg(FKinds.size()));
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    WriteValue(pk, FKinds[static_cast<size_t>(FColumn)], value);
    ++FColumn;
}

void TPacketWriter::NullValue()
{
    Value(Variant::Null());
}

void TPacketWriter::Utf8Value(const char* utf8, size_t size)
{
    // Raises for a field that is not text, where IntegerValue and its like would pass the value on
    // through a Variant.
    if (FColumn < 0 || static_cast<size_t>(FColumn) >= FKinds.size() || FKinds[static_cast<size_t>(FColumn)] != VarType::String)
        throw EOrmelError(Tr("Пакет данных: текст для поля, которое не текстовое (%1)").arg(FColumn));
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    pk.pack_str(static_cast<uint32_t>(size));
    pk.pack_str_body(utf8, static_cast<uint32_t>(size));
    ++FColumn;
}

VarType TPacketWriter::NextKind()
{
    if (FColumn < 0 || static_cast<size_t>(FColumn) >= FKinds.size())
        throw EOrmelError(Tr("Пакет данных: значений больше, чем полей (%1)").arg(FKinds.size()));
    return FKinds[static_cast<size_t>(FColumn)];
}

void TPacketWriter::IntegerValue(int64_t value)
{
    const VarType kind = NextKind();
    // For an Int32 field 5 is packed directly, while 3000000000 is past INT32_MAX and goes through
    // Value, so the cast below cannot cut a number short.
    if (kind == VarType::Int64 || (kind == VarType::Int32 && value >= INT32_MIN && value <= INT32_MAX)) {
        TByteArrayBuffer buf {FOut};
        TPacker pk(buf);
        if (kind == VarType::Int32)
            pk.pack_int32(static_cast<int32_t>(value));
        else
            pk.pack_int64(value);
        ++FColumn;
    } else {
        Value(Variant(value));
    }
}

void TPacketWriter::FloatValue(double value)
{
    const VarType kind = NextKind();
    if (kind == VarType::Double || kind == VarType::DateTime) {
        TByteArrayBuffer buf {FOut};
        TPacker pk(buf);
        PackFloat64(pk, value);
        ++FColumn;
    } else {
        Value(Variant(value));
    }
}

void TPacketWriter::BoolValue(bool value)
{
    if (NextKind() == VarType::Boolean) {
        TByteArrayBuffer buf {FOut};
        TPacker pk(buf);
        value ? pk.pack_true() : pk.pack_false();
        ++FColumn;
    } else {
        Value(Variant(value));
    }
}

void TPacketWriter::BytesValue(const char* data, size_t size)
{
    if (NextKind() == VarType::Bytes) {
        TByteArrayBuffer buf {FOut};
        TPacker pk(buf);
        pk.pack_bin(static_cast<uint32_t>(size));
        pk.pack_bin_body(data, static_cast<uint32_t>(size));
        ++FColumn;
    } else {
        Value(Variant(QByteArray(data, static_cast<qsizetype>(size))));
    }
}

void TPacketWriter::EndRow()
{
    if (FColumn < 0 || static_cast<size_t>(FColumn) != FKinds.size())
        throw EOrmelError(Tr("Пакет данных: в строке %1 значений, полей %2").arg(std::max(FColumn, 0)).arg(FKinds.size()));
    FColumn = -1;
    ++FRowCount;
}

void TPacketWriter::AddRow(const TPacketRow& row)
{
    if (row.size() != FKinds.size())
        throw EOrmelError(Tr("Пакет данных: в строке %1 значений, полей %2").arg(row.size()).arg(FKinds.size()));
    BeginRow();
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    for (size_t i = 0; i < row.size(); ++i)
        WriteValue(pk, FKinds[i], row[i]);
    // The loop writes without Value and leaves the counter at 0; EndRow would refuse a row of one
    // or more fields without this.
    FColumn = static_cast<int>(row.size());
    EndRow();
}

QByteArray TPacketWriter::Finish()
{
    if (FFinished || FColumn >= 0)
        throw EOrmelError(Tr("Пакет данных: строка не закончена"));
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    // A row starts with an array header, so the nil cannot be taken for one; ReadPacket leaves its
    // row loop here.
    pk.pack_nil();
    WriteProps(pk, FProps);
    FFinished = true;
    FOut.remove(0, kAnswerRoom);
    return std::move(FOut);
}

// ---- in memory

QByteArray TDataPacket::Encode() const
{
    TPacketWriter w(FieldDefs);
    for (const TPacketRow& row : Rows)
        w.AddRow(row);
    for (const auto& [name, value] : Props)
        w.SetProp(name, value);
    return w.Finish();
}

TDataPacket TDataPacket::Decode(const char* data, size_t size)
{
    TDataPacket p;
    TMemorySink sink(p);
    TPacketReader::Read(data, size, sink);
    return p;
}

TDataPacket TDataPacket::Decode(const QByteArray& data)
{
    return Decode(data.constData(), static_cast<size_t>(data.size()));
}

TDataPacket TDataPacket::Nested(size_t row, size_t field) const
{
    if (field >= FieldDefs.size() || !IsNestedField(FieldDefs[field]) || row >= Rows.size())
        throw EOrmelError(Tr("Пакет данных: нет вложенного набора данных в строке %1, поле %2").arg(row).arg(field));
    const Variant& v = Rows[row][field];
    if (v.IsEmptyOrNull()) {
        TDataPacket empty;
        empty.FieldDefs = FieldDefs[field].Children;
        return empty;
    }
    return Decode(v.AsBytes());
}

} // namespace ormel::db
