/*
 * Checks that a Variant survives packing to msgpack and back with both its value and its kind. One
 * list of edge values goes through PackVariant and UnpackVariant twice, as stand-alone bytes and
 * as elements of a larger msgpack message. Literal hex then pins the wire bytes, and damaged,
 * over-nested or truncated input has to raise EOrmelError. The tests share no state and compare
 * results through Same.
 */
#include "db/VariantPack.h"
#include "PackTestUtil.h"
#include "core/OrmelError.h"
#include "db/MsgPackReader.h"
#include "db/VariantPackMsgpack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ormel;
using namespace ormel::db;
using ormel::db::testing::Same;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typo in a case shortens the
// input instead of failing here. An empty string gives an empty array, which is the first damaged
// case.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The C++ type of each entry picks the Variant kind, so the casts matter: int32_t(5) and
// int64_t(5) are different values here and must stay different after a round trip.
std::vector<Variant> EdgeValues()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QByteArray blob(1 << 20, '\0');
    // The i / 256 term shifts the pattern from one 256-byte block to the next, so a misplaced
    // block shows: byte 0 is 0, byte 256 is 1 and byte 512 is 2.
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<char>(i * 7 + i / 256);
    // Many numbers sit on both sides of a change of form. Msgpack holds 127 in one byte but not
    // 128, and Int64 values just inside and just outside the int32 range are packed differently. A
    // Decimal mantissa of 128 needs a second byte to stay positive.
    return {
        Variant(),
        Variant::Null(),
        true,
        false,
        int32_t(0),
        int32_t(-1),
        int32_t(127),
        int32_t(128),
        int32_t(-33),
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(),
        int64_t(0),
        int64_t(5),
        int64_t(-5),
        int64_t(std::numeric_limits<int32_t>::max()),
        int64_t(std::numeric_limits<int32_t>::min()),
        int64_t(std::numeric_limits<int32_t>::max()) + 1,
        int64_t(std::numeric_limits<int32_t>::min()) - 1,
        int64_t(4000000000),
        std::numeric_limits<int64_t>::min(),
        std::numeric_limits<int64_t>::max(),
        0.0,
        -0.0,
        0.1,
        -1e308,
        5e-324,
        inf,
        -inf,
        nan,
        Currency::FromUnits(0),
        Currency::FromUnits(-1),
        Currency::FromUnits(123456789),
        Currency::FromUnits(std::numeric_limits<int64_t>::min()),
        Currency::FromUnits(std::numeric_limits<int64_t>::max()),
        Decimal(0, 0),
        Decimal(150, 2),
        Decimal(-1, 38),
        Decimal(ormel::db::testing::Max38Digits(), 0),
        Decimal(-ormel::db::testing::Max38Digits(), 10),
        Decimal(127, 0),
        Decimal(128, 0),
        Decimal(-128, 0),
        Decimal(-129, 3),
        TDateTime(0),
        TDateTime(-1.25),
        TDateTime(-693593),
        TDateTime(45000.5),
        TDateTime(2958465.99999),
        QString(),
        QStringLiteral("Договор аренды № 15/2024 «Ёлка»"),
        QString(QChar(0)),
        QString(40, QChar(0x0416)),
        QByteArray(),
        QByteArray("\0\xff", 2),
        blob,
        VariantArray {},
        VariantArray {int32_t(1), QStringLiteral("два"), Variant::Null(), Variant()},
        VariantArray {VariantArray {VariantArray {int64_t(7), Decimal(-5, 1)}}, Currency::FromUnits(5)},
    };
}

TEST(VariantPack, EveryKindAndEdgeValueRoundTripsExactly)
{
    for (const Variant& v : EdgeValues()) {
        const QByteArray packed = PackVariant(v);
        // Only the first 40 bytes are printed, as the blob alone would add a megabyte to the
        // message.
        EXPECT_TRUE(Same(UnpackVariant(packed), v)) << packed.left(40).toHex().toStdString();
    }
}

TEST(VariantPack, MsgpackLevelFormAgreesWithTheByteForm)
{
    // a value inside a bigger message, as the remote calls use it
    msgpack::sbuffer buf;
    msgpack::packer<msgpack::sbuffer> pk(buf);
    const std::vector<Variant> values = EdgeValues();
    // The array header carries the element count, so it goes first, and each PackVariant call must
    // then append exactly one msgpack object.
    pk.pack_array(static_cast<uint32_t>(values.size()));
    for (const Variant& v : values)
        PackVariant(pk, v);
    // The handle owns the memory of the parsed objects, so it has to outlive each use of
    // via.array.ptr below.
    const msgpack::object_handle oh = msgpack::unpack(buf.data(), buf.size());
    ASSERT_EQ(oh.get().type, msgpack::type::ARRAY);
    ASSERT_EQ(oh.get().via.array.size, values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_TRUE(Same(UnpackVariant(oh.get().via.array.ptr[i]), values[i])) << i;
        // Packing the unpacked value again must give the same bytes, a check that does not depend
        // on Same.
        EXPECT_EQ(PackVariant(values[i]), PackVariant(UnpackVariant(oh.get().via.array.ptr[i])));
    }
    // what a peer writes in the widest integer form is still read by its value
    const msgpack::object_handle wide = msgpack::unpack("\xd3\0\0\0\0\0\0\0\x05", 9);
    // A plain integer that fits int32 reads as Int32 whatever its width on the wire; an Int64 of 5
    // has an ext form of its own.
    EXPECT_TRUE(Same(UnpackVariant(wide.get()), int32_t(5)));
    // Msgpack parses this number without complaint, so the error has to come from UnpackVariant:
    // 2^64 - 1 does not fit int64. The length is passed because such literals may contain zero
    // bytes.
    const msgpack::object_handle huge = msgpack::unpack("\xcf\xff\xff\xff\xff\xff\xff\xff\xff", 9);
    EXPECT_THROW(UnpackVariant(huge.get()), EOrmelError);
    const msgpack::object_handle map = msgpack::unpack("\x81\x01\x02", 3);
    EXPECT_THROW(UnpackVariant(map.get()), EOrmelError);
}

// The wire forms a second implementation must produce.
TEST(VariantPack, WireForms)
{
    struct Case {
        Variant Value;
        const char* Hex;
    } cases[] = {
        {Variant(), "c70001"},
        {Variant::Null(), "c0"},
        {true, "c3"},
        {int32_t(5), "05"},
        {int32_t(-1), "ff"},
        {int32_t(300), "cd012c"},
        {int64_t(5), "d7020000000000000005"},
        {int64_t(4000000000), "ceee6b2800"},
        {1.5, "cb3ff8000000000000"},
        {Currency::FromUnits(125000), "d703000000000001e848"},
        {Decimal(-125, 2), "d5040283"},
        {Decimal(200, 1), "c703040100c8"},
        {TDateTime(1.5), "d7053ff8000000000000"},
        {QStringLiteral("Ж"), "a2d096"},
        {QByteArray("\x01", 1), "c40101"},
        {VariantArray {int32_t(1), Variant::Null()}, "9201c0"},
    };
    // Fixed bytes are checked in both directions, since a mistake shared by packer and unpacker
    // would pass a mere round trip. For example, Decimal(-125, 2) is ext type 4 with scale 02 and
    // the two's complement byte 83, while a mantissa of 200 takes 00c8 because c8 alone would be
    // negative.
    for (const Case& c : cases) {
        EXPECT_EQ(PackVariant(c.Value).toHex(), QByteArray(c.Hex)) << c.Hex;
        EXPECT_TRUE(Same(UnpackVariant(Hex(c.Hex)), c.Value)) << c.Hex;
    }
    // shorter forms than ours are read too
    EXPECT_TRUE(Same(UnpackVariant(Hex("ca3fc00000")), 1.5));
    EXPECT_TRUE(Same(UnpackVariant(Hex("d2000000ff")), int32_t(255)));
}

TEST(VariantPack, DamagedInputRaisesAClearError)
{
    const char* cases[] = {
        "", // nothing
        "c1", // the unused byte
        "a5414243", // string shorter than declared
        "dbffffffff41", // string of 4 GB declared
        "c6ffffff00", // binary of 4 GB declared
        "ddffffffff01", // array of 4 billion elements declared
        "dcffff", // array with no elements
        "8101c0", // a map is no value
        "c70009", // unknown ext type
        "d40200", // Int64 ext with 1 byte
        "c7010426", // Decimal without a mantissa
        "c7020427ff", // Decimal scale 39
        "c7120400000000000000000000000000000000ff", // Decimal mantissa of 17 bytes
        "cfffffffffffffffff", // unsigned beyond int64
        "0505", // a second value after the first
        "d703000000", // ext payload cut short
    };
    // ADD_FAILURE lets the loop go on to the remaining cases. An exception of another type, such
    // as one of msgpack's own, is not caught here and fails the test.
    for (const char* hex : cases) {
        try {
            UnpackVariant(Hex(hex));
            ADD_FAILURE() << "no error for " << hex;
        } catch (const EOrmelError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Повреждённое значение: "))) << hex << ": " << e.what();
        }
    }
}

TEST(VariantPack, NestingIsCapped)
{
    const QByteArray deep(100000, '\x91'); // arrays inside arrays, never closed
    // The nil completes the innermost array, so the input is well formed and depth is the only
    // reason to refuse it.
    EXPECT_THROW(UnpackVariant(deep + QByteArray(1, '\xc0')), EOrmelError);
    Variant v = int32_t(1);
    // This builds exactly kMaxPackDepth arrays around the integer, the deepest value accepted; one
    // more array must raise.
    for (int i = 0; i < kMaxPackDepth; ++i)
        v = VariantArray {v};
    EXPECT_TRUE(Same(UnpackVariant(PackVariant(v)), v));
    EXPECT_THROW(UnpackVariant(PackVariant(VariantArray {v})), EOrmelError);
}

TEST(VariantPack, TruncatedAtAnyByteRaises)
{
    const QByteArray full = PackVariant(VariantArray {int64_t(5), Decimal(-125, 2), QStringLiteral("Тест"), 2.5,
        Currency::FromUnits(1), TDateTime(3), QByteArray("ab"), Variant()});
    // The array header comes first and promises eight elements, so no shorter prefix, the empty
    // one included, can pass for a complete value.
    for (qsizetype n = 0; n < full.size(); ++n)
        EXPECT_THROW(UnpackVariant(full.left(n)), EOrmelError) << n;
}

} // namespace
