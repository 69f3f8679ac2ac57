#pragma once
// The data packet: what a provider sends to a client dataset and what a client dataset saves to a
// file. It holds the field definitions, the rows and a few packet properties; the byte layout is
// described in docs/data-packet.md.
//
// Two ways to use it:
//   - TDataPacket, everything in memory (tests, small packets, tools);
//   - TPacketWriter / TPacketReader, row by row, for datasets that keep their own record buffers:
//     the reader hands every value to a TPacketSink without building rows of its own.
//
// Values travel typed by their field, so each field's values are held in the field's kind
// (VarTypeOf): the writer converts what it is given, the reader gives back exactly that kind.
// Null and Empty are kept as they are in every field. A value of an ftDataSet field is Bytes holding
// a complete nested packet (TDataPacket::Encode of the detail rows); the field's Children describe it.
// Damaged input raises EOrmelError ("Повреждённый пакет данных: ..."); a packet of a newer format
// raises an error saying so.
#include "core/FieldType.h"
#include "core/Variant.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <map>
#include <vector>

namespace ormel::db {

// The format version this build writes and the newest it reads.
constexpr uint8_t kDataPacketVersion = 1;

struct TPacketFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0; // characters of a text, bytes of fixed binary
    int Precision = 0; // digits of an exact decimal
    int Scale = 0; // digits after the point
    bool Required = false;
    bool ReadOnly = false;
    TProviderFlags ProviderFlags = kDefaultProviderFlags;
    QString Origin; // "table.column" the value was read from, empty for computed values
    std::vector<TPacketFieldDef> Children; // the fields of an ftDataSet field's nested rows

    bool operator==(const TPacketFieldDef&) const = default;
};
using TPacketFieldDefs = std::vector<TPacketFieldDef>;
// The place of each definition by its case-folded name; of two of one name the last.
QHash<QString, int> FieldIndexOf(const TPacketFieldDefs& defs);
using TPacketRow = std::vector<Variant>;
using TPacketProps = std::map<QString, Variant>;

struct TDataPacket {
    TPacketFieldDefs FieldDefs;
    std::vector<TPacketRow> Rows; // each as long as FieldDefs
    TPacketProps Props;

    QByteArray Encode() const;
    static TDataPacket Decode(const QByteArray& data);
    static TDataPacket Decode(const char* data, size_t size);

    // The nested packet of an ftDataSet field in a row (an empty packet of the field's Children
    // when the value is null or empty).
    TDataPacket Nested(size_t row, size_t field) const;

    bool operator==(const TDataPacket&) const = default;
};

// Receives a packet as it is decoded: OnFieldDefs once, then for every row OnRowBegin, one value per
// field in field order, OnRowEnd; OnProps last.
class TPacketSink {
public:
    virtual ~TPacketSink() = default;
    virtual void OnFieldDefs(const TPacketFieldDefs& fieldDefs) = 0;
    virtual void OnRowBegin() { }
    virtual void OnValue(int field, const Variant& value) = 0;
    // Text and binary values arrive here (the data is valid only during the call); the defaults
    // pass them on to OnValue as a String / Bytes variant.
    virtual void OnString(int field, const char* utf8, size_t size);
    virtual void OnBytes(int field, const char* data, size_t size);
    virtual void OnRowEnd() { }
    virtual void OnProps(const TPacketProps& props) { (void)props; }
};

class TPacketReader {
public:
    static void Read(const QByteArray& data, TPacketSink& sink);
    static void Read(const char* data, size_t size, TPacketSink& sink);
    // Only the field definitions at the head of a packet; the rows are not looked at.
    static TPacketFieldDefs ReadFieldDefs(const QByteArray& data);
};

// Writes a packet row by row: the field definitions go out at once, rows as they are added.
class TPacketWriter {
public:
    explicit TPacketWriter(TPacketFieldDefs fieldDefs);

    const TPacketFieldDefs& FieldDefs() const { return FFieldDefs; }
    // The field definitions once more, rows written or not (a streamed read knows its columns'
    // tables only at its end): the same fields of the same kinds, only their other properties
    // may differ.
    void SetFieldDefs(TPacketFieldDefs fieldDefs);
    void AddRow(const TPacketRow& row);
    // The same, value by value: BeginRow, Value for every field in order, EndRow.
    void BeginRow();
    void Value(const Variant& value);
    // The next value as null, or as the UTF-8 text of a text field, without a Variant in between.
    void NullValue();
    void Utf8Value(const char* utf8, size_t size);
    // The next value from its number or bytes as read from the database, without a Variant: an
    // integer of an integer field, a float of a float or date-time field (days since 30.12.1899), a
    // boolean, the bytes of a binary field. Another kind of field takes it through its Variant.
    void IntegerValue(int64_t value);
    void FloatValue(double value);
    void BoolValue(bool value);
    void BytesValue(const char* data, size_t size);
    void EndRow();

    void SetProp(const QString& name, const Variant& value) { FProps[name] = value; }
    size_t RowCount() const { return FRowCount; }
    qsizetype Size() const { return FOut.size() - kAnswerRoom; } // bytes written so far
    void Reserve(qsizetype bytes) { FOut.reserve(bytes + 2 * kAnswerRoom); }
    // The finished packet; the writer is spent afterwards. Its array keeps free room before and
    // after the bytes, so that an answer can be written around them without copying them.
    QByteArray Finish();
    static constexpr qsizetype kAnswerRoom = 32;

private:
    VarType NextKind(); // of the next value; raises outside a row or past its fields
    TPacketFieldDefs FFieldDefs;
    std::vector<VarType> FKinds;
    QByteArray FOut;
    qsizetype FHeadSize = 0; // the format and the field definitions, after the room before them
    TPacketProps FProps;
    size_t FRowCount = 0;
    int FColumn = -1; // next field of the open row, -1 outside a row
    bool FFinished = false;
};

} // namespace ormel::db
