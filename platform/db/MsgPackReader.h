#pragma once
// A pull reader of the MessagePack wire format over a byte range, for the decoders of variants, data
// packets and deltas. Every read checks the bytes that remain, declared counts and lengths are
// checked against them before anything is reserved, and nesting is capped, so damaged or hostile
// input raises EOrmelError and never reads past the end or allocates beyond the input's own size.
// (msgpack's object unpacker allocates a declared array before it has seen its elements, and pull
// reading lets rows decode straight into a sink, field by field.)
#include "core/Variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ormel::db {

__extension__ typedef unsigned __int128 UInt128;

// Deepest nesting of arrays (variant arrays, nested field definitions) a decoder accepts.
constexpr int kMaxPackDepth = 32;

class TMsgPackReader {
public:
    enum class TWireKind { Nil, Boolean, Integer, Float, String, Binary, Ext, Array, Map, Invalid };

    // errorPrefix starts every error message ("Повреждённый пакет данных: ").
    TMsgPackReader(const char* data, size_t size, QString errorPrefix);

    size_t Offset() const { return FPos; }
    size_t Remaining() const { return FSize - FPos; }
    bool AtEnd() const { return FPos == FSize; }

    TWireKind PeekKind() const // fails at the end of the data
    {
        if (FPos >= FSize)
            FailAtEnd();
        return kKinds[static_cast<uint8_t>(FData[FPos])];
    }
    bool TryReadNil() // consumes a nil if one is next
    {
        if (FPos < FSize && static_cast<uint8_t>(FData[FPos]) == 0xc0) {
            ++FPos;
            return true;
        }
        return false;
    }
    bool ReadBoolean();
    int64_t ReadInteger(); // any integer format; unsigned values above INT64_MAX fail
    double ReadFloat(); // float 32 or float 64
    std::string_view ReadString();
    std::string_view ReadBinary();
    std::string_view ReadExt(int8_t& type);
    uint32_t ReadArrayHeader(); // the count, at most Remaining()
    uint32_t ReadMapHeader(); // the pair count, at most Remaining() / 2
    std::string_view ReadRaw(size_t n);
    bool TryReadBytes(std::string_view expected) // consumes them if they come next
    {
        if (Remaining() < expected.size() || std::memcmp(FData + FPos, expected.data(), expected.size()) != 0)
            return false;
        FPos += expected.size();
        return true;
    }
    void Skip(int depth = 0); // one whole value of any kind
    Variant ReadVariant(int depth = 0);

    [[noreturn]] void Fail(const QString& detail) const;

private:
    static const std::array<TWireKind, 256> kKinds;
    [[noreturn]] void FailAtEnd() const;
    uint8_t Byte()
    {
        if (FPos >= FSize)
            FailAtEnd();
        return static_cast<uint8_t>(FData[FPos++]);
    }
    uint64_t BigEndian(int bytes)
    {
        if (Remaining() < static_cast<size_t>(bytes))
            FailAtEnd();
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | static_cast<uint8_t>(FData[FPos + static_cast<size_t>(i)]);
        FPos += static_cast<size_t>(bytes);
        return v;
    }
    std::string_view Body(uint64_t length);

    const char* FData;
    size_t FSize;
    size_t FPos = 0;
    QString FPrefix;
};

// The Variant an ext value of VariantPack.h stands for; errors raise EOrmelError(errorPrefix + detail).
Variant DecodeExtVariant(int8_t type, std::string_view payload, const QString& errorPrefix);
Decimal DecodeDecimalExt(std::string_view payload, const QString& errorPrefix);

} // namespace ormel::db
