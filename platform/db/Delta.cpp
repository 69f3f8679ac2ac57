/*
 * Turns a set of record changes into one binary packet and back. A packet is a header, the field
 * definitions and an array of records, and decoding reads them in that order because the
 * definitions decide how each row's values are read. EncodeFieldDefs makes the definitions' bytes
 * apart from the records, so one result can serve several writers. A nested dataset travels as a
 * whole packet inside a field value, which is why Nested can hand it back to Decode.
 */
#include "db/Delta.h"
#include "core/OrmelError.h"
#include "db/DeltaKinds.h"
#include "db/PacketCodec.h"

namespace ormel::db {

using namespace packcodec;

namespace {
QString Tr(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Kind, record id, old row, new row. A row the kind does not carry is written as nil, so the count
// stays four: an insert with id 7 is ukInsert, 7, nil, row.
constexpr uint32_t kRecordItems = 4;

// Which value rows a change of this kind carries: old, new.
bool HasOld(TUpdateKind k)
{
    return k != ukInsert;
}
bool HasNew(TUpdateKind k)
{
    return k != ukDelete;
}

// Needs a row no longer than kinds, which it indexes unchecked; TDeltaWriter::Add checks the sizes
// before calling it.
void WriteRow(TPacker& pk, const std::vector<VarType>& kinds, const TPacketRow& row)
{
    pk.pack_array(static_cast<uint32_t>(row.size()));
    for (size_t i = 0; i < row.size(); ++i)
        WriteValue(pk, kinds[i], row[i]);
}

TPacketRow ReadRow(TMsgPackReader& r, const TPacketFieldDefs& defs, const std::vector<VarType>& kinds)
{
    const uint32_t n = r.ReadArrayHeader();
    // Must match exactly, since kinds and defs are indexed by the same i below: with three fields,
    // a row of two or four values is refused.
    if (n != defs.size())
        r.Fail(Tr("в записи %1 значений, полей %2").arg(n).arg(defs.size()));
    TPacketRow row;
    row.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        row.push_back(ReadValue(r, kinds[i], defs[i], kDeltaFormat));
    return row;
}
} // namespace

QByteArray TDelta::Encode() const
{
    return EncodeDelta(EncodeFieldDefs(FieldDefs), Records);
}

TEncodedFieldDefs EncodeFieldDefs(const TPacketFieldDefs& defs)
{
    TEncodedFieldDefs r;
    // Kinds and Bytes must come from the same definitions: values are written by Kinds, and the
    // reader derives its own kinds from the definitions in Bytes.
    r.Kinds = KindsOf(defs);
    TByteArrayBuffer buf {r.Bytes};
    TPacker pk(buf);
    WriteFieldDefs(pk, defs);
    return r;
}

QByteArray EncodeDelta(const TEncodedFieldDefs& defs, const std::vector<TDeltaRecord>& records)
{
    TDeltaWriter w(defs, records.size());
    for (const TDeltaRecord& rec : records)
        w.Add(rec);
    return w.Finish();
}

TDeltaWriter::TDeltaWriter(const TEncodedFieldDefs& defs, size_t records)
    : FKinds(defs.Kinds)
    , FLeft(records)
{
    WriteHeader(FOut, kDeltaFormat);
    FOut.append(defs.Bytes);
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    // The array header states its length before the first item, so the count has to be known now.
    // With 2 declared, a third Add throws, and so does Finish after only one.
    pk.pack_array(static_cast<uint32_t>(records));
}

void TDeltaWriter::Add(const TDeltaRecord& rec)
{
    if (FLeft == 0)
        throw EOrmelError(Tr("Пакет изменений: записей больше, чем объявлено"));
    --FLeft;
    if (rec.UpdateKind > ukDelete)
        throw EOrmelError(Tr("Пакет изменений: неизвестный вид изменения %1").arg(rec.UpdateKind));
    auto check = [&](const TPacketRow& row, bool present) {
        if (present ? row.size() != FKinds.size() : !row.empty())
            throw EOrmelError(Tr("Пакет изменений: запись %1 вида %2 с %3 значениями при %4 полях")
                                  .arg(rec.RecordId)
                                  .arg(rec.UpdateKind)
                                  .arg(row.size())
                                  .arg(FKinds.size()));
    };
    // Both rows are checked before anything is packed, so a refused record leaves no partial bytes
    // in FOut. With three fields a delete needs three old values and no new ones, a modify three
    // of each.
    check(rec.OldValues, HasOld(rec.UpdateKind));
    check(rec.NewValues, HasNew(rec.UpdateKind));
    TByteArrayBuffer buf {FOut};
    TPacker pk(buf);
    pk.pack_array(kRecordItems);
    pk.pack_uint8(rec.UpdateKind);
    pk.pack_int64(rec.RecordId);
    for (auto [present, row] :
        {std::pair {HasOld(rec.UpdateKind), &rec.OldValues}, std::pair {HasNew(rec.UpdateKind), &rec.NewValues}}) {
        if (present)
            WriteRow(pk, FKinds, *row);
        else
            pk.pack_nil();
    }
}

QByteArray TDeltaWriter::Finish()
{
    if (FLeft != 0)
        throw EOrmelError(Tr("Пакет изменений: записей меньше, чем объявлено"));
    // FOut is a member, so a plain return would copy it. The packet leaves the writer here, which
    // makes this its last call.
    return std::move(FOut);
}

TDelta TDelta::Decode(const char* data, size_t size)
{
    TMsgPackReader r(data, size, Tr(kDeltaFormat.ErrorPrefix));
    ReadHeader(r, kDeltaFormat);
    TDelta d;
    d.FieldDefs = ReadFieldDefs(r);
    const std::vector<VarType> kinds = KindsOf(d.FieldDefs);
    const uint32_t n = r.ReadArrayHeader();
    d.Records.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (r.ReadArrayHeader() != kRecordItems)
            r.Fail(Tr("неверное число частей записи изменения"));
        TDeltaRecord rec;
        const int64_t kind = r.ReadInteger();
        // Checked while still a plain integer, so the cast below cannot yield a kind that HasOld
        // and HasNew do not know.
        if (kind < ukModify || kind > ukDelete)
            r.Fail(Tr("неизвестный вид изменения %1").arg(kind));
        rec.UpdateKind = static_cast<TUpdateKind>(kind);
        rec.RecordId = r.ReadInteger();
        for (auto [present, row] :
            {std::pair {HasOld(rec.UpdateKind), &rec.OldValues}, std::pair {HasNew(rec.UpdateKind), &rec.NewValues}}) {
            if (present)
                *row = ReadRow(r, d.FieldDefs, kinds);
            else if (!r.TryReadNil())
                r.Fail(Tr("лишние значения в записи изменения вида %1").arg(kind));
        }
        d.Records.push_back(std::move(rec));
    }
    if (!r.AtEnd())
        r.Fail(Tr("лишние данные после конца пакета"));
    return d;
}

std::pair<size_t, size_t> CountDeletes(const QByteArray& data)
{
    TMsgPackReader r(data.constData(), static_cast<size_t>(data.size()), Tr(kDeltaFormat.ErrorPrefix));
    ReadHeader(r, kDeltaFormat);
    // The result is dropped, but the call is needed to move the reader on to the records.
    ReadFieldDefs(r);
    const uint32_t n = r.ReadArrayHeader();
    size_t deletes = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (r.ReadArrayHeader() != kRecordItems)
            r.Fail(Tr("неверное число частей записи изменения"));
        deletes += r.ReadInteger() == ukDelete ? 1 : 0;
        // Starts at 1 because the kind is already read; the id and both rows are passed over
        // without decoding values. Five records with two deletes give {2, 5}.
        for (uint32_t k = 1; k < kRecordItems; ++k)
            r.Skip();
    }
    return {deletes, n};
}

TDelta TDelta::Decode(const QByteArray& data)
{
    return Decode(data.constData(), static_cast<size_t>(data.size()));
}

TDelta TDelta::Nested(size_t record, size_t field) const
{
    if (field >= FieldDefs.size() || !IsNestedField(FieldDefs[field]) || record >= Records.size())
        throw EOrmelError(Tr("Пакет изменений: нет вложенного набора данных в записи %1, поле %2").arg(record).arg(field));
    const TPacketRow& values = Records[record].NewValues;
    // A delete has no new row, so it gives an empty delta too. That delta still carries the nested
    // field definitions, so a caller can look up columns without a special case.
    if (values.empty() || values[field].IsEmptyOrNull()) {
        TDelta empty;
        empty.FieldDefs = FieldDefs[field].Children;
        return empty;
    }
    return Decode(values[field].AsBytes());
}

} // namespace ormel::db
