/*
 * Packs one Variant into MessagePack and reads it back by two routes. Bytes go through
 * TMsgPackReader, which must consume the whole input, while an msgpack::object already unpacked by
 * the caller is walked recursively by FromObject. The packing itself is the template in
 * VariantPackMsgpack.h; the two encoders here produce the fixed byte layouts it puts into ext
 * payloads. Damaged input raises EOrmelError with one shared prefix on either route.
 */
#include "db/VariantPack.h"
#include "core/OrmelError.h"
#include "db/MsgPackReader.h"
#include "db/VariantPackMsgpack.h"

namespace ormel::db {

namespace {
QString VariantErrorPrefix()
{
    return QString::fromUtf8("Повреждённое значение: ");
}
} // namespace

void EncodeBigEndian64(uint64_t bits, char (&out)[8])
{
    for (int i = 7; i >= 0; --i, bits >>= 8)
        out[i] = static_cast<char>(bits & 0xff);
}

// The mantissa is written as 16 big-endian bytes, then shortened from the front. Mantissa 100 with
// scale 2 gives 02 64, and mantissa -1 with scale 0 gives 00 ff.
int EncodeDecimalExt(const Decimal& value, char (&out)[17])
{
    out[0] = static_cast<char>(value.Scale());
    auto m = static_cast<UInt128>(value.Mantissa());
    char be[16];
    for (int i = 15; i >= 0; --i, m >>= 8)
        be[i] = static_cast<char>(m & 0xff);
    // drop leading bytes that only repeat the sign
    int first = 0;
    // A leading 00 or ff goes only if the next byte carries the same sign bit. For 128 the bytes
    // end in 00 80 and the 00 stays, since 80 alone would read back as -128. Stopping at 15 leaves
    // one byte for zero.
    while (first < 15) {
        const auto b = static_cast<uint8_t>(be[first]), next = static_cast<uint8_t>(be[first + 1]);
        if ((b == 0x00 && next < 0x80) || (b == 0xff && next >= 0x80))
            ++first;
        else
            break;
    }
    const int n = 16 - first;
    std::memcpy(out + 1, be + first, static_cast<size_t>(n));
    return n + 1;
}

void PackVariant(QByteArray& out, const Variant& value)
{
    TByteArrayBuffer buf {out};
    msgpack::packer<TByteArrayBuffer> pk(buf);
    PackVariant(pk, value);
}

QByteArray PackVariant(const Variant& value)
{
    QByteArray out;
    PackVariant(out, value);
    return out;
}

Variant UnpackVariant(const char* data, size_t size)
{
    TMsgPackReader r(data, size, VariantErrorPrefix());
    Variant v = r.ReadVariant();
    // Bytes left over mean the data was not exactly one value, so the value already read is
    // discarded.
    if (!r.AtEnd())
        r.Fail(QString::fromUtf8("лишние данные после значения"));
    return v;
}

Variant UnpackVariant(const QByteArray& data)
{
    return UnpackVariant(data.constData(), static_cast<size_t>(data.size()));
}

namespace {
// Strings and bytes are copied out of the object, so the result does not depend on the memory the
// caller unpacked into.
Variant FromObject(const msgpack::object& o, int depth)
{
    auto fail = [](const char* detail) -> Variant { throw EOrmelError(VariantErrorPrefix() + QString::fromUtf8(detail)); };
    switch (o.type) {
    case msgpack::type::NIL: return Variant::Null();
    case msgpack::type::BOOLEAN: return o.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        // The kind follows from the number's size: 2147483647 becomes Int32, 2147483648 Int64. An
        // Int64 inside the int32 range arrives as ext 2 instead and keeps its kind that way.
        if (o.via.u64 <= static_cast<uint64_t>(INT32_MAX))
            return static_cast<int32_t>(o.via.u64);
        if (o.via.u64 > static_cast<uint64_t>(INT64_MAX))
            return fail("целое число вне допустимого диапазона");
        return static_cast<int64_t>(o.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
        if (o.via.i64 >= INT32_MIN)
            return static_cast<int32_t>(o.via.i64);
        return o.via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return o.via.f64;
    case msgpack::type::STR: return QString::fromUtf8(o.via.str.ptr, static_cast<qsizetype>(o.via.str.size));
    case msgpack::type::BIN: return QByteArray(o.via.bin.ptr, static_cast<qsizetype>(o.via.bin.size));
    case msgpack::type::EXT:
        return DecodeExtVariant(o.via.ext.type(), std::string_view(o.via.ext.data(), o.via.ext.size), VariantErrorPrefix());
    case msgpack::type::ARRAY: {
        // The outermost value has depth 0, so kMaxPackDepth arrays may nest and one more is
        // refused. This bounds the recursion.
        if (depth >= kMaxPackDepth)
            return fail("слишком глубокая вложенность");
        VariantArray a;
        a.reserve(o.via.array.size);
        for (uint32_t i = 0; i < o.via.array.size; ++i)
            a.push_back(FromObject(o.via.array.ptr[i], depth + 1));
        return Variant(std::move(a));
    }
    case msgpack::type::MAP: return fail("словарь не может быть значением");
    }
    return fail("неизвестный вид данных");
}
} // namespace

Variant UnpackVariant(const msgpack::object& o)
{
    return FromObject(o, 0);
}

} // namespace ormel::db
