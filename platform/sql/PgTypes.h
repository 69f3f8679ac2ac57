#pragma once
// PostgreSQL types and the system's field kinds: which kind a result column becomes, how its text
// is read into a Variant and how a parameter value is sent. Pure functions, no connection needed.
#include "sql/SqlDriver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ormel::sql {

namespace pgoid {
constexpr uint32_t Bool = 16, Bytea = 17, Char = 18, Name = 19, Int8 = 20, Int2 = 21, Int4 = 23, Text = 25, Oid = 26, Xid = 28,
                   Json = 114, Xml = 142, Float4 = 700, Float8 = 701, Unknown = 705, Money = 790, Bpchar = 1042, Varchar = 1043,
                   Date = 1082, Time = 1083, Timestamp = 1114, TimestampTz = 1184, Interval = 1186, TimeTz = 1266, Numeric = 1700,
                   Uuid = 2950, Jsonb = 3802;
}

struct TPgTypeInfo {
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    int Precision = 0;
    int Scale = 0;
};

// The field kind of a column of type `oid` with modifier `typmod` (-1 when none).
// Exact numbers: numeric(p,4) up to 19 digits is money and becomes ftCurrency; other numerics
// of up to 18 digits ftBCD, larger or unconstrained ones ftFMTBcd (precision 38).
TPgTypeInfo PgTypeInfo(uint32_t oid, int typmod);

// Reads one value in the server's text form (ISO dates, hex bytea) as a Variant of `kind`.
// Raises ESqlError (Client) when the text does not fit the kind.
Variant PgDecodeText(TFieldType kind, const char* text, int length);

// Whether values of type `oid` are asked for in the binary form: where the server writes it with less
// work than the text and PgDecodeBinary reads it to the same value as PgDecodeText reads the text.
bool PgReadsBinary(uint32_t oid);
// Reads one value of a type PgReadsBinary accepts in the server's binary form, to the same Variant
// of `kind` as PgDecodeText gives for its text; raises ESqlError (Client) where the text reader would.
Variant PgDecodeBinary(TFieldType kind, uint32_t oid, const char* data, int length);
// The same for a date, time stamp or time, as the date-time itself.
TDateTime PgBinaryDateTime(TFieldType kind, uint32_t oid, const char* data, int length);

// A parameter ready for the wire.
struct TPgWireParam {
    uint32_t Oid = 0; // 0 lets the server infer the type from the statement
    bool IsNull = false;
    bool Binary = false; // bytes go in binary form
    std::string Data;
};
// The wire form of a value; `hint` (when not ftUnknown) fixes the type the server sees.
TPgWireParam PgEncodeParam(const Variant& value, TFieldType hint = TFieldType::ftUnknown);

// Appends a value to an array's text form as one element: the text PgEncodeParam gives it, quoted,
// its quotes and backslashes escaped; `oid` is the type PgEncodeParam gives it. False, with nothing
// appended, where the value would go in binary. Null and empty values are the caller's.
bool PgAppendArrayElement(std::string& literal, const Variant& value, TFieldType hint, uint32_t& oid);

// An array parameter in the server's binary form, built element by element, so the server reads each
// value as it is instead of parsing its text.
class TPgBinaryArray {
public:
    TPgBinaryArray();
    // Appends a value as one element of the type PgEncodeParam gives it (`oid`; 0 for a text, which goes
    // as text). False, with nothing appended, where that type has no binary element here or the value
    // does not fit it, so the server's parsing of its text decides.
    bool Append(const Variant& value, TFieldType hint, uint32_t& oid);
    void AppendNull();
    // The array's bytes with their header for elements of `elementOid` (0: text); the array type's
    // oid, 0 where the element type has none here.
    uint32_t Finish(uint32_t elementOid);
    QByteArray& Bytes() { return FData; }

private:
    QByteArray FData;
    int32_t FCount = 0;
    bool FHasNull = false;
};

// The rows of one-dimensional binary arrays (one a column, as many elements each, as TPgBinaryArray
// builds them) in the binary form of copy: each row's fields are its elements as the arrays hold them.
QByteArray PgCopyRowsOfArrays(const std::vector<const QByteArray*>& AColumns, size_t ARows);

// "yyyy-mm-dd hh:mm:ss.zzz" of a date-time, as the server reads a timestamp.
std::string PgDateTimeText(TDateTime value);

} // namespace ormel::sql
