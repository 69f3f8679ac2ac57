#pragma once
// The msgpack-level form of VariantPack.h, for layers that build their own MessagePack messages
// (remote-call frames) and put variants inside them. Users of this header link msgpack-cxx.
#include "db/VariantPack.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <msgpack.hpp>

namespace ormel::db {

// Appends to a QByteArray; what the encoders here write into. MessagePack writes come 1 to 9 bytes at
// a time: they are copied into the space the array has reserved (which grows by doubling), without
// QByteArray's general insert.
struct TByteArrayBuffer {
    QByteArray& Out;
    void write(const char* data, size_t size)
    {
        const qsizetype n = Out.size();
        const auto add = static_cast<qsizetype>(size);
        if (Out.capacity() - n < add) [[unlikely]]
            Out.reserve(std::max<qsizetype>(n + add, 2 * n + 256));
        Out.resize(n + add);
        std::memcpy(Out.data() + n, data, size);
    }
};

// The payload of ext 4 for a Decimal: returns its length (2..17).
int EncodeDecimalExt(const Decimal& value, char (&out)[17]);
// Big-endian 8 bytes of an int64 or a double's bits.
void EncodeBigEndian64(uint64_t bits, char (&out)[8]);

template <typename Buffer> void PackExt8(msgpack::packer<Buffer>& pk, int8_t type, uint64_t bits)
{
    char b[8];
    EncodeBigEndian64(bits, b);
    pk.pack_ext(8, type);
    pk.pack_ext_body(b, 8);
}

// Always float 64: msgpack-cxx's pack_double writes integral doubles as integers, which would read
// back as another kind. The *_body calls append bytes as they are.
template <typename Buffer> void PackFloat64(msgpack::packer<Buffer>& pk, double d)
{
    uint64_t bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof bits);
    char b[9];
    b[0] = static_cast<char>(0xcb);
    for (int i = 8; i >= 1; --i, bits >>= 8)
        b[i] = static_cast<char>(bits & 0xff);
    pk.pack_bin_body(b, 9);
}

template <typename Buffer> void PackDecimalExt(msgpack::packer<Buffer>& pk, const Decimal& value)
{
    char b[17];
    const int n = EncodeDecimalExt(value, b);
    pk.pack_ext(static_cast<size_t>(n), extDecimal);
    pk.pack_ext_body(b, static_cast<uint32_t>(n));
}

template <typename Buffer> void PackUtf8(msgpack::packer<Buffer>& pk, const QString& s)
{
    const QByteArray u = s.toUtf8();
    pk.pack_str(static_cast<uint32_t>(u.size()));
    pk.pack_str_body(u.constData(), static_cast<uint32_t>(u.size()));
}

template <typename Buffer> void PackVariant(msgpack::packer<Buffer>& pk, const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty: pk.pack_ext(0, extEmpty); break;
    case VarType::Null: pk.pack_nil(); break;
    case VarType::Boolean: v.Get<bool>() ? pk.pack_true() : pk.pack_false(); break;
    case VarType::Int32: pk.pack_int32(v.Get<int32_t>()); break;
    case VarType::Int64: {
        const int64_t i = v.Get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX)
            PackExt8(pk, extInt64, static_cast<uint64_t>(i)); // would read back as Int32 otherwise
        else
            pk.pack_int64(i);
        break;
    }
    case VarType::Double: PackFloat64(pk, v.Get<double>()); break;
    case VarType::Currency: PackExt8(pk, extCurrency, static_cast<uint64_t>(v.Get<Currency>().Units())); break;
    case VarType::Decimal: PackDecimalExt(pk, v.Get<Decimal>()); break;
    case VarType::DateTime: {
        uint64_t bits;
        const double d = v.Get<TDateTime>().Value();
        static_assert(sizeof bits == sizeof d);
        std::memcpy(&bits, &d, sizeof bits);
        PackExt8(pk, extDateTime, bits);
        break;
    }
    case VarType::String: PackUtf8(pk, v.Get<QString>()); break;
    case VarType::Bytes: {
        const QByteArray& b = v.Get<QByteArray>();
        pk.pack_bin(static_cast<uint32_t>(b.size()));
        pk.pack_bin_body(b.constData(), static_cast<uint32_t>(b.size()));
        break;
    }
    case VarType::Array: {
        const VariantArray& a = v.AsArray();
        pk.pack_array(static_cast<uint32_t>(a.size()));
        for (const Variant& e : a)
            PackVariant(pk, e);
        break;
    }
    }
}

// From an object the caller unpacked (with limits of its own); raises EOrmelError on what is no
// variant (maps, unknown ext types, nesting deeper than kMaxPackDepth).
Variant UnpackVariant(const msgpack::object& o);

} // namespace ormel::db
