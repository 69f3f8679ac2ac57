/*
 * Decodes MessagePack values from a byte range by moving one cursor, FPos, over it. PeekKind looks
 * up the next lead byte in a table; the matching typed read then checks that byte, takes the
 * big-endian number or length after it and advances. Strings, binary data and ext payloads are
 * returned as views into the input, so the input must outlive them. Skip and ReadVariant are built
 * on these reads and recurse into containers. The two ext decoders see just a payload and know no
 * position, so ReadVariant adds the offset to their errors.
 */
#include "db/MsgPackReader.h"
#include "core/OrmelError.h"
#include "db/VariantPack.h"

#include <cstring>

namespace ormel::db {

namespace {
QString Tr(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The caller makes sure that n bytes, at most 8, are readable at p; nothing is checked here. The
// bytes 01 02 give (1 << 8) | 2 = 258. The cast to uint8_t keeps a byte of 0x80 or more from being
// sign-extended over the bytes already gathered.
uint64_t LoadBigEndian(const char* p, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
}

// Each range test relies on the ones before it: 0x85 fails the integer test and is a map because
// it is at most 0x8f. The switch is left with 0xc0 to 0xdf, where a lead byte has no value packed
// into it.
TMsgPackReader::TWireKind KindOf(uint8_t b)
{
    using TWireKind = TMsgPackReader::TWireKind;
    if (b <= 0x7f || b >= 0xe0)
        return TWireKind::Integer;
    if (b <= 0x8f)
        return TWireKind::Map;
    if (b <= 0x9f)
        return TWireKind::Array;
    if (b <= 0xbf)
        return TWireKind::String;
    switch (b) {
    case 0xc0: return TWireKind::Nil;
    case 0xc2:
    case 0xc3: return TWireKind::Boolean;
    case 0xc4:
    case 0xc5:
    case 0xc6: return TWireKind::Binary;
    case 0xc7:
    case 0xc8:
    case 0xc9:
    case 0xd4:
    case 0xd5:
    case 0xd6:
    case 0xd7:
    case 0xd8: return TWireKind::Ext;
    case 0xca:
    case 0xcb: return TWireKind::Float;
    case 0xcc:
    case 0xcd:
    case 0xce:
    case 0xcf:
    case 0xd0:
    case 0xd1:
    case 0xd2:
    case 0xd3: return TWireKind::Integer;
    case 0xd9:
    case 0xda:
    case 0xdb: return TWireKind::String;
    case 0xdc:
    case 0xdd: return TWireKind::Array;
    case 0xde:
    case 0xdf: return TWireKind::Map;
    default: return TWireKind::Invalid; // 0xc1 is never used
    }
}
} // namespace

// KindOf is run once for each byte value, so PeekKind costs a single array lookup and needs no
// bounds check on the index.
const std::array<TMsgPackReader::TWireKind, 256> TMsgPackReader::kKinds = [] {
    std::array<TWireKind, 256> t {};
    for (int b = 0; b < 256; ++b)
        t[static_cast<size_t>(b)] = KindOf(static_cast<uint8_t>(b));
    return t;
}();

TMsgPackReader::TMsgPackReader(const char* data, size_t size, QString errorPrefix)
    : FData(data)
    , FSize(size)
    , FPrefix(std::move(errorPrefix))
{
}

// The offset in the message is the current FPos, which is why a read that rejects a lead byte
// steps back over it before calling this.
void TMsgPackReader::Fail(const QString& detail) const
{
    throw EOrmelError(FPrefix + detail + Tr(" (смещение %1)").arg(FPos));
}

void TMsgPackReader::FailAtEnd() const
{
    Fail(Tr("неожиданный конец данных"));
}

// The length is compared as 64 bits and against what remains, not added to FPos first, so a huge
// declared length cannot wrap around. With 10 bytes left, a length of 11 fails before the cursor
// moves over the body.
std::string_view TMsgPackReader::Body(uint64_t length)
{
    if (length > Remaining())
        Fail(Tr("объявленная длина %1 больше оставшихся данных").arg(length));
    std::string_view r(FData + FPos, static_cast<size_t>(length));
    FPos += static_cast<size_t>(length);
    return r;
}

std::string_view TMsgPackReader::ReadRaw(size_t n)
{
    return Body(n);
}

bool TMsgPackReader::ReadBoolean()
{
    const uint8_t b = Byte();
    if (b == 0xc2 || b == 0xc3)
        return b == 0xc3;
    --FPos;
    Fail(Tr("ожидалось логическое значение"));
}

int64_t TMsgPackReader::ReadInteger()
{
    const uint8_t b = Byte();
    if (b <= 0x7f)
        return b;
    // The negative short form is its own two's complement byte: 0xff gives -1 and 0xe0 gives -32.
    if (b >= 0xe0)
        return static_cast<int8_t>(b);
    switch (b) {
    case 0xcc: return static_cast<int64_t>(BigEndian(1));
    case 0xcd: return static_cast<int64_t>(BigEndian(2));
    case 0xce: return static_cast<int64_t>(BigEndian(4));
    case 0xcf: {
        const uint64_t u = BigEndian(8);
        if (u > static_cast<uint64_t>(INT64_MAX)) {
            // Back over the lead byte and the eight bytes of the number, so the reported offset is
            // where the value starts.
            FPos -= 9;
            Fail(Tr("целое число вне допустимого диапазона"));
        }
        return static_cast<int64_t>(u);
    }
    // The signed formats are narrowed to their own width first, so that the sign bit is extended:
    // after 0xd0 the byte 0xfe arrives as 254 and becomes -2.
    case 0xd0: return static_cast<int8_t>(BigEndian(1));
    case 0xd1: return static_cast<int16_t>(BigEndian(2));
    case 0xd2: return static_cast<int32_t>(BigEndian(4));
    case 0xd3: return static_cast<int64_t>(BigEndian(8));
    default: --FPos; Fail(Tr("ожидалось целое число"));
    }
}

double TMsgPackReader::ReadFloat()
{
    const uint8_t b = Byte();
    if (b == 0xca) {
        const auto bits = static_cast<uint32_t>(BigEndian(4));
        float f;
        // The bit pattern is copied, not converted: 0x3f800000 becomes 1.0, where a numeric cast
        // would give 1065353216.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    if (b == 0xcb) {
        const uint64_t bits = BigEndian(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    --FPos;
    Fail(Tr("ожидалось число с плавающей точкой"));
}

std::string_view TMsgPackReader::ReadString()
{
    const uint8_t b = Byte();
    // The short form keeps its length in the low five bits: 0xa5 announces five bytes.
    if (b >= 0xa0 && b <= 0xbf)
        return Body(b & 0x1f);
    switch (b) {
    case 0xd9: return Body(BigEndian(1));
    case 0xda: return Body(BigEndian(2));
    case 0xdb: return Body(BigEndian(4));
    default: --FPos; Fail(Tr("ожидалась строка"));
    }
}

std::string_view TMsgPackReader::ReadBinary()
{
    const uint8_t b = Byte();
    switch (b) {
    case 0xc4: return Body(BigEndian(1));
    case 0xc5: return Body(BigEndian(2));
    case 0xc6: return Body(BigEndian(4));
    default: --FPos; Fail(Tr("ожидались двоичные данные"));
    }
}

std::string_view TMsgPackReader::ReadExt(int8_t& type)
{
    const uint8_t b = Byte();
    uint64_t length;
    switch (b) {
    case 0xd4: length = 1; break;
    case 0xd5: length = 2; break;
    case 0xd6: length = 4; break;
    case 0xd7: length = 8; break;
    case 0xd8: length = 16; break;
    case 0xc7: length = BigEndian(1); break;
    case 0xc8: length = BigEndian(2); break;
    case 0xc9: length = BigEndian(4); break;
    default: --FPos; Fail(Tr("ожидалось значение расширенного типа"));
    }
    // The type byte stands between the length and the payload and is not counted in the length: c7
    // 03 is followed by one type byte and three payload bytes.
    type = static_cast<int8_t>(Byte());
    return Body(length);
}

// Consumes the header alone, so 0x93 returns 3 and leaves the cursor on the first element. The
// caller must then read or skip exactly that many values to stay in step with the data.
uint32_t TMsgPackReader::ReadArrayHeader()
{
    const uint8_t b = Byte();
    uint64_t n;
    if (b >= 0x90 && b <= 0x9f)
        n = b & 0x0f;
    else if (b == 0xdc)
        n = BigEndian(2);
    else if (b == 0xdd)
        n = BigEndian(4);
    else {
        --FPos;
        Fail(Tr("ожидался массив"));
    }
    // every element takes at least one byte
    if (n > Remaining())
        Fail(Tr("объявлено %1 элементов, данных меньше").arg(n));
    return static_cast<uint32_t>(n);
}

uint32_t TMsgPackReader::ReadMapHeader()
{
    const uint8_t b = Byte();
    uint64_t n;
    if (b >= 0x80 && b <= 0x8f)
        n = b & 0x0f;
    else if (b == 0xde)
        n = BigEndian(2);
    else if (b == 0xdf)
        n = BigEndian(4);
    else {
        --FPos;
        Fail(Tr("ожидался словарь"));
    }
    // A pair takes at least two bytes, one for its key and one for its value. n is held in 64
    // bits, so doubling the largest 32-bit count does not overflow.
    if (n * 2 > Remaining())
        Fail(Tr("объявлено %1 пар, данных меньше").arg(n));
    return static_cast<uint32_t>(n);
}

// Containers carry a count but no byte length, so they can be passed only by walking their
// elements. A value at depth 32 is accepted and one at 33 fails, which bounds the recursion.
void TMsgPackReader::Skip(int depth)
{
    if (depth > kMaxPackDepth)
        Fail(Tr("слишком глубокая вложенность"));
    int8_t type;
    switch (PeekKind()) {
    case TWireKind::Nil:
    case TWireKind::Boolean: ++FPos; break;
    case TWireKind::Integer: ReadInteger(); break;
    case TWireKind::Float: ReadFloat(); break;
    case TWireKind::String: ReadString(); break;
    case TWireKind::Binary: ReadBinary(); break;
    case TWireKind::Ext: ReadExt(type); break;
    case TWireKind::Array:
        for (uint32_t i = 0, n = ReadArrayHeader(); i < n; ++i)
            Skip(depth + 1);
        break;
    case TWireKind::Map:
        for (uint32_t i = 0, n = ReadMapHeader(); i < n; ++i) {
            Skip(depth + 1);
            Skip(depth + 1);
        }
        break;
    case TWireKind::Invalid: Fail(Tr("недопустимый байт 0x%1").arg(static_cast<uint8_t>(FData[FPos]), 2, 16, QLatin1Char('0')));
    }
}

Variant TMsgPackReader::ReadVariant(int depth)
{
    switch (PeekKind()) {
    case TWireKind::Nil: ++FPos; return Variant::Null();
    case TWireKind::Boolean: return ReadBoolean();
    case TWireKind::Integer: {
        const int64_t i = ReadInteger();
        // The result type follows the number, not its width on the wire: 5 sent in eight bytes
        // still comes back as int32_t. An extInt64 value stays int64_t however small it is.
        if (i >= INT32_MIN && i <= INT32_MAX)
            return static_cast<int32_t>(i);
        return i;
    }
    case TWireKind::Float: return ReadFloat();
    case TWireKind::String: {
        const std::string_view s = ReadString();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    case TWireKind::Binary: {
        const std::string_view s = ReadBinary();
        return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
    }
    case TWireKind::Ext: {
        const size_t at = FPos;
        int8_t type;
        const std::string_view payload = ReadExt(type);
        try {
            return DecodeExtVariant(type, payload, QString());
        } catch (const EOrmelError& e) {
            // The decoder was given an empty prefix and its message has no offset. Rewinding to
            // the lead byte lets Fail add the prefix and the place where the ext value begins.
            FPos = at;
            Fail(e.Message());
        }
    }
    case TWireKind::Array: {
        // The outermost array is read at depth 0, so 32 arrays may nest and the next one is
        // refused, even when it is empty.
        if (depth >= kMaxPackDepth)
            Fail(Tr("слишком глубокая вложенность"));
        const uint32_t n = ReadArrayHeader();
        VariantArray a;
        a.reserve(std::min<uint32_t>(n, 1024)); // grows with what is really there
        for (uint32_t i = 0; i < n; ++i)
            a.push_back(ReadVariant(depth + 1));
        return Variant(std::move(a));
    }
    case TWireKind::Map: Fail(Tr("словарь не может быть значением"));
    case TWireKind::Invalid: break;
    }
    Fail(Tr("недопустимый байт 0x%1").arg(static_cast<uint8_t>(FData[FPos]), 2, 16, QLatin1Char('0')));
}

Decimal DecodeDecimalExt(std::string_view p, const QString& errorPrefix)
{
    // One byte of scale and 1 to 16 bytes of mantissa, the most that 128 bits can hold.
    if (p.size() < 2 || p.size() > 17)
        throw EOrmelError(errorPrefix + Tr("неверная длина десятичного числа"));
    const int scale = static_cast<uint8_t>(p[0]);
    if (scale > Decimal::kMaxScale)
        throw EOrmelError(errorPrefix + Tr("неверный масштаб десятичного числа: %1").arg(scale));
    // sign-extended big-endian two's complement
    UInt128 m = static_cast<int8_t>(p[1]) < 0 ? ~static_cast<UInt128>(0) : 0;
    // Each shift pushes the filling bits up, so a short negative mantissa keeps its sign. For 02
    // fb 2e the start is all ones, the low bytes become fb2e, and the result is mantissa -1234
    // with scale 2.
    for (size_t i = 1; i < p.size(); ++i)
        m = (m << 8) | static_cast<uint8_t>(p[i]);
    return Decimal(static_cast<Int128>(m), scale);
}

Variant DecodeExtVariant(int8_t type, std::string_view p, const QString& errorPrefix)
{
    // Demands the exact length before LoadBigEndian runs, as that function reads its eight bytes
    // without looking at the size.
    auto need = [&](size_t n) {
        if (p.size() != n)
            throw EOrmelError(errorPrefix + Tr("неверная длина значения типа %1").arg(type));
    };
    switch (type) {
    case extEmpty: need(0); return Variant();
    case extInt64: need(8); return static_cast<int64_t>(LoadBigEndian(p.data(), 8));
    case extCurrency: need(8); return Currency::FromUnits(static_cast<int64_t>(LoadBigEndian(p.data(), 8)));
    case extDecimal: return DecodeDecimalExt(p, errorPrefix);
    case extDateTime: {
        need(8);
        const uint64_t bits = LoadBigEndian(p.data(), 8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return TDateTime(d);
    }
    default: throw EOrmelError(errorPrefix + Tr("неизвестный тип значения %1").arg(type));
    }
}

} // namespace ormel::db
