/*
 * Writes and reads the pieces that packets and deltas are made of: a five-byte header, the
 * recursive list of field definitions, and single values. A value of a known kind is written
 * without a type tag, so it has to be read with the kind it was written with; KindsOf derives the
 * kinds from the definitions, which therefore have to be known before any value is decoded. Int64
 * and Currency look alike on the wire, and so do Double and DateTime, so a mix-up between them
 * would go unnoticed. Damaged data is reported through the reader's Fail, which adds the offset.
 */
#include "db/PacketCodec.h"
#include "core/OrmelError.h"

namespace ormel::db::packcodec {

namespace {
QString Tr(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Bits of the attribute byte in a field definition; a field that is both required and read-only is
// written as 3.
constexpr uint8_t kRequired = 1, kReadOnly = 2;
// The number of items written for a definition and the fewest accepted when reading one.
constexpr uint32_t kFieldDefItems = 9;

QString WireKindName(TMsgPackReader::TWireKind k)
{
    using K = TMsgPackReader::TWireKind;
    switch (k) {
    case K::Nil: return Tr("nil");
    case K::Boolean: return Tr("логическое");
    case K::Integer: return Tr("целое");
    case K::Float: return Tr("число с плавающей точкой");
    case K::String: return Tr("строка");
    case K::Binary: return Tr("двоичные данные");
    case K::Ext: return Tr("расширенный тип");
    case K::Array: return Tr("массив");
    case K::Map: return Tr("словарь");
    case K::Invalid: break;
    }
    return Tr("недопустимый байт");
}

// min and max must themselves fit an int, since the checked value is narrowed to one.
int ReadSmallInt(TMsgPackReader& r, int64_t min, int64_t max, const char* what)
{
    const int64_t v = r.ReadInteger();
    if (v < min || v > max)
        r.Fail(Tr("%1 вне допустимого диапазона: %2").arg(Tr(what)).arg(v));
    return static_cast<int>(v);
}

QString ReadText(TMsgPackReader& r)
{
    const std::string_view s = r.ReadString();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

const TFormat kPacketFormat {"ORPK", kDataPacketVersion, "Повреждённый пакет данных: ",
    "Пакет данных записан более новой версией программы (версия формата %1, "
    "поддерживается до %2)"};
const TFormat kDeltaFormat {"ORDL", 1, "Повреждённый пакет изменений: ",
    "Пакет изменений записан более новой версией программы (версия формата %1, "
    "поддерживается до %2)"};

// These are raw bytes, not MessagePack values, so ReadHeader takes them back with ReadRaw.
void WriteHeader(QByteArray& out, const TFormat& format)
{
    out.append(format.Magic, 4);
    out.append(static_cast<char>(format.Version));
}

// Five bytes are required although four are compared, because the version byte has to follow. The
// version itself is left to ReadHeader.
bool HasMagic(std::string_view data, const TFormat& format)
{
    return data.size() >= 5 && data.substr(0, 4) == std::string_view(format.Magic, 4);
}

void ReadHeader(TMsgPackReader& r, const TFormat& format)
{
    if (r.Remaining() < 5)
        r.Fail(Tr("неожиданный конец данных"));
    if (r.ReadRaw(4) != std::string_view(format.Magic, 4))
        r.Fail(Tr("неверная сигнатура"));
    const auto version = static_cast<uint8_t>(r.ReadRaw(1)[0]);
    if (version == 0)
        r.Fail(Tr("неверная версия формата 0"));
    // Thrown directly, since Fail would put the damaged-data prefix in front and an offset behind.
    // Versions from 1 up to the format's own pass.
    if (version > format.Version)
        throw EOrmelError(Tr(format.NewerVersion).arg(version).arg(format.Version));
}

// The order of the nine items is the format, as ReadFieldDefs goes by position. The type is
// written by name, so renumbering the enum leaves stored data readable. A field without children
// writes an empty array, which ends the recursion.
void WriteFieldDefs(TPacker& pk, const TPacketFieldDefs& defs)
{
    pk.pack_array(static_cast<uint32_t>(defs.size()));
    for (const TPacketFieldDef& d : defs) {
        pk.pack_array(kFieldDefItems);
        PackUtf8(pk, d.Name);
        PackUtf8(pk, FieldTypeName(d.DataType));
        pk.pack_int32(d.Size);
        pk.pack_int32(d.Precision);
        pk.pack_int32(d.Scale);
        pk.pack_uint8(static_cast<uint8_t>((d.Required ? kRequired : 0) | (d.ReadOnly ? kReadOnly : 0)));
        pk.pack_uint8(d.ProviderFlags);
        PackUtf8(pk, d.Origin);
        WriteFieldDefs(pk, d.Children);
    }
}

TPacketFieldDefs ReadFieldDefs(TMsgPackReader& r, int depth)
{
    const uint32_t n = r.ReadArrayHeader();
    // An empty list is let through at any depth: a definition at depth 32 still has its own child
    // array to read, at depth 33, and only a definition inside it is too deep.
    if (n > 0 && depth > kMaxPackDepth)
        r.Fail(Tr("слишком глубокая вложенность полей"));
    TPacketFieldDefs defs;
    defs.reserve(n); // each definition takes at least one byte
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t items = r.ReadArrayHeader();
        if (items < kFieldDefItems)
            r.Fail(Tr("неполное описание поля"));
        TPacketFieldDef d;
        d.Name = ReadText(r);
        const QString typeName = ReadText(r);
        if (!FieldTypeFromName(typeName, d.DataType))
            r.Fail(Tr("неизвестный тип поля «%1»").arg(typeName));
        d.Size = ReadSmallInt(r, 0, INT32_MAX, "размер поля");
        d.Precision = ReadSmallInt(r, 0, INT32_MAX, "точность поля");
        d.Scale = ReadSmallInt(r, 0, INT32_MAX, "масштаб поля");
        const int attrs = ReadSmallInt(r, 0, 255, "признаки поля");
        d.Required = attrs & kRequired;
        d.ReadOnly = attrs & kReadOnly;
        d.ProviderFlags = static_cast<TProviderFlags>(ReadSmallInt(r, 0, 255, "флаги поля"));
        d.Origin = ReadText(r);
        d.Children = ReadFieldDefs(r, depth + 1);
        for (uint32_t k = kFieldDefItems; k < items; ++k) // items a later version may add
            r.Skip();
        defs.push_back(std::move(d));
    }
    return defs;
}

// The kinds keep the order of the definitions, so one index serves both lists.
std::vector<VarType> KindsOf(const TPacketFieldDefs& defs)
{
    std::vector<VarType> kinds;
    kinds.reserve(defs.size());
    for (const TPacketFieldDef& d : defs)
        kinds.push_back(VarTypeOf(d.DataType));
    return kinds;
}

void WriteValue(TPacker& pk, VarType kind, const Variant& v)
{
    // Null and empty are handled before the kind because a field of any kind may hold them. They
    // have different forms on the wire, so reading restores the one that was written.
    if (v.IsNull()) {
        pk.pack_nil();
        return;
    }
    if (v.IsEmpty()) {
        pk.pack_ext(0, extEmpty);
        return;
    }
    switch (kind) {
    case VarType::String: PackUtf8(pk, v.IsString() ? v.Get<QString>() : v.AsString()); break;
    case VarType::Int32: pk.pack_int32(v.AsInteger()); break;
    case VarType::Int64: pk.pack_int64(v.AsInt64()); break;
    case VarType::Boolean: v.AsBoolean() ? pk.pack_true() : pk.pack_false(); break;
    case VarType::Double: PackFloat64(pk, v.AsFloat()); break;
    // Currency travels as its whole number of units and is rebuilt with FromUnits, so no
    // floating-point rounding comes in.
    case VarType::Currency: pk.pack_int64(v.AsCurrency().Units()); break;
    case VarType::Decimal: PackDecimalExt(pk, v.AsDecimal()); break;
    case VarType::DateTime: PackFloat64(pk, v.AsDateTime().Value()); break;
    case VarType::Bytes: {
        const QByteArray b = v.AsBytes();
        pk.pack_bin(static_cast<uint32_t>(b.size()));
        pk.pack_bin_body(b.constData(), static_cast<uint32_t>(b.size()));
        break;
    }
    default: PackVariant(pk, v); break; // a field of unknown type carries tagged values
    }
}

// The bytes are ext with a one-byte length, the length 0, and the type. Unless all three match
// nothing is consumed, and the caller can go on to read the same bytes as another value.
bool TryReadEmpty(TMsgPackReader& r)
{
    static constexpr char kEmpty[] = {'\xc7', '\x00', static_cast<char>(extEmpty)};
    return r.TryReadBytes(std::string_view(kEmpty, 3));
}

Variant ReadValue(TMsgPackReader& r, VarType kind, const TPacketFieldDef& def, const TFormat& nested)
{
    using K = TMsgPackReader::TWireKind;
    if (r.TryReadNil())
        return Variant::Null();
    if (TryReadEmpty(r))
        return Variant();
    // The kind is first turned into the wire kind it must have, so that a mismatch is reported
    // with the field's name and type. The second switch then decodes, knowing that the lead byte
    // fits.
    K expected;
    switch (kind) {
    case VarType::String: expected = K::String; break;
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Currency: expected = K::Integer; break;
    case VarType::Boolean: expected = K::Boolean; break;
    case VarType::Double:
    case VarType::DateTime: expected = K::Float; break;
    case VarType::Decimal: expected = K::Ext; break;
    case VarType::Bytes: expected = K::Binary; break;
    // Other kinds were written by PackVariant with their own tags, so the wire decides the type
    // here and there is nothing to compare.
    default: return r.ReadVariant();
    }
    // Peeking leaves the cursor on the value, so the error below gives the offset of its lead
    // byte.
    const K found = r.PeekKind();
    if (found != expected)
        r.Fail(Tr("поле «%1» типа %2: значение вида «%3»").arg(def.Name, FieldTypeName(def.DataType), WireKindName(found)));
    switch (kind) {
    case VarType::String: {
        const std::string_view s = r.ReadString();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    case VarType::Int32: {
        const int64_t i = r.ReadInteger();
        // The wire may hold an integer of any width, so the range is checked before narrowing:
        // 3000000000 is refused instead of turning into -1294967296.
        if (i < INT32_MIN || i > INT32_MAX)
            r.Fail(Tr("поле «%1»: значение %2 вне диапазона").arg(def.Name).arg(i));
        return static_cast<int32_t>(i);
    }
    case VarType::Int64: return r.ReadInteger();
    case VarType::Currency: return Currency::FromUnits(r.ReadInteger());
    case VarType::Boolean: return r.ReadBoolean();
    case VarType::Double: return r.ReadFloat();
    case VarType::DateTime: return TDateTime(r.ReadFloat());
    case VarType::Decimal: {
        int8_t type;
        const std::string_view p = r.ReadExt(type);
        if (type != extDecimal)
            r.Fail(Tr("поле «%1»: ожидалось десятичное число").arg(def.Name));
        try {
            return DecodeDecimalExt(p, QString());
        } catch (const EOrmelError& e) {
            r.Fail(e.Message());
        }
    }
    case VarType::Bytes: {
        const std::string_view b = r.ReadBinary();
        // Only the start of a nested packet is checked here. Its version and contents stay
        // undecoded in the returned bytes.
        if (IsNestedField(def) && !HasMagic(b, nested))
            r.Fail(Tr("поле «%1»: вложенный пакет без заголовка").arg(def.Name));
        return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
    }
    default: break;
    }
    return Variant();
}

} // namespace ormel::db::packcodec
