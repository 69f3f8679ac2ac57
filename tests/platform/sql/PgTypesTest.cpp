/*
 * Pins the mapping between PostgreSQL types and the program's field kinds in both directions. A
 * type number with its modifier gives a column kind, that kind steers how server text becomes a
 * Variant, and a Variant with an optional kind hint becomes a wire parameter. The last test holds
 * the array writer to the parameter encoder by using the encoder's output as its expectation, so a
 * change in one must be matched in the other.
 */
#include "sql/PgTypes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ormel;
using namespace ormel::sql;
using ormel::TFieldType;

namespace {
// Builds a numeric column's modifier as PostgreSQL packs it: precision in the high 16 bits, scale
// in the low ones, plus 4. For (19, 4) that is 19 * 65536 + 4 + 4 = 1245192. The scale must stay
// below 65536 or it would run into the precision.
constexpr int numericMod(int p, int s)
{
    return ((p << 16) | s) + 4;
}
// The length comes from strlen, so a sample with a zero byte inside would be cut short there.
Variant decode(TFieldType t, const char* text)
{
    return PgDecodeText(t, text, static_cast<int>(std::strlen(text)));
}
} // namespace

TEST(PgTypes, ColumnKindsFromTypeAndModifier)
{
    using F = TFieldType;
    struct Case {
        uint32_t Oid;
        int Mod;
        F Kind;
        int Size, Precision, Scale;
    };
    // A modifier of -1 means none was declared: numeric then reports 38 digits with scale 0, and
    // varchar becomes a memo instead of a sized string. Declared numerics of 15 and 18 digits are
    // ftBCD, those of 19 and more ftFMTBcd. A varchar modifier is the length plus 4, so 104 gives
    // size 100. The uuid size of 38 is 36 characters plus the two braces that decoding adds.
    const Case cases[] = {
        {pgoid::Int2, -1, F::ftSmallint, 0, 0, 0}, {pgoid::Int4, -1, F::ftInteger, 0, 0, 0},
        {pgoid::Int8, -1, F::ftLargeint, 0, 0, 0}, {pgoid::Oid, -1, F::ftLargeint, 0, 0, 0},
        {pgoid::Numeric, numericMod(19, 4), F::ftFMTBcd, 0, 19, 4}, // shares and areas, not money
        {pgoid::Money, -1, F::ftCurrency, 0, 19, 4}, {pgoid::Numeric, numericMod(15, 4), F::ftBCD, 0, 15, 4},
        {pgoid::Numeric, numericMod(15, 2), F::ftBCD, 0, 15, 2}, {pgoid::Numeric, numericMod(18, 0), F::ftBCD, 0, 18, 0},
        {pgoid::Numeric, numericMod(20, 4), F::ftFMTBcd, 0, 20, 4}, {pgoid::Numeric, numericMod(38, 10), F::ftFMTBcd, 0, 38, 10},
        {pgoid::Numeric, -1, F::ftFMTBcd, 0, 38, 0}, {pgoid::Float4, -1, F::ftFloat, 0, 0, 0},
        {pgoid::Float8, -1, F::ftFloat, 0, 0, 0}, {pgoid::Bool, -1, F::ftBoolean, 0, 0, 0}, {pgoid::Text, -1, F::ftMemo, 0, 0, 0},
        {pgoid::Varchar, 100 + 4, F::ftString, 100, 0, 0}, {pgoid::Varchar, -1, F::ftMemo, 0, 0, 0},
        {pgoid::Bpchar, 3 + 4, F::ftString, 3, 0, 0}, {pgoid::Date, -1, F::ftDate, 0, 0, 0},
        {pgoid::Time, -1, F::ftTime, 0, 0, 0}, {pgoid::Timestamp, -1, F::ftDateTime, 0, 0, 0},
        {pgoid::TimestampTz, -1, F::ftDateTime, 0, 0, 0}, {pgoid::Bytea, -1, F::ftBlob, 0, 0, 0},
        {pgoid::Uuid, -1, F::ftGuid, 38, 0, 0}, {pgoid::Jsonb, -1, F::ftMemo, 0, 0, 0},
        {99999, -1, F::ftMemo, 0, 0, 0}, // enums and the like: their text
    };
    for (const Case& c : cases) {
        const TPgTypeInfo t = PgTypeInfo(c.Oid, c.Mod);
        EXPECT_EQ(t.DataType, c.Kind) << c.Oid << " " << c.Mod;
        EXPECT_EQ(t.Size, c.Size) << c.Oid;
        EXPECT_EQ(t.Precision, c.Precision) << c.Oid;
        EXPECT_EQ(t.Scale, c.Scale) << c.Oid;
    }
}

TEST(PgTypes, DecodesServerTextExactly)
{
    using F = TFieldType;
    EXPECT_EQ(decode(F::ftInteger, "-2147483648"), Variant(INT32_MIN));
    // Checks the stored type rather than the value; the next line shows that a smallint is widened
    // to 32 bits.
    EXPECT_EQ(decode(F::ftLargeint, "9223372036854775807").Type(), VarType::Int64);
    EXPECT_EQ(decode(F::ftSmallint, "12").Type(), VarType::Int32);
    EXPECT_EQ(decode(F::ftBoolean, "t"), Variant(true));
    EXPECT_EQ(decode(F::ftFloat, "0.1"), Variant(0.1));
    // Currency counts ten-thousandths in a 64-bit integer, so 5 is 50000 units and $1,234.50 is
    // 12345000 once the sign and comma are dropped.
    EXPECT_EQ(decode(F::ftCurrency, "-1234567.8912"), Variant(Currency::FromUnits(-12345678912LL)));
    EXPECT_EQ(decode(F::ftCurrency, "5"), Variant(Currency::FromUnits(50000)));
    EXPECT_EQ(decode(F::ftCurrency, "$1,234.50"), Variant(Currency::FromUnits(12345000))); // the money type

    // 28 digits before the point and 10 after make the full 38, far more than a double could
    // carry.
    const Variant big = decode(F::ftFMTBcd, "-1234567890123456789012345678.0123456789");
    ASSERT_EQ(big.Type(), VarType::Decimal);
    EXPECT_EQ(big.Get<Decimal>().Scale(), 10);
    EXPECT_EQ(big.Get<Decimal>().ToString(), "-1234567890123456789012345678.0123456789");
    // Trailing zeros survive because the scale is taken from the text, not from the value.
    EXPECT_EQ(decode(F::ftBCD, "0.0100").Get<Decimal>().ToString(), "0.0100");

    EXPECT_EQ(decode(F::ftDate, "2024-02-29"), Variant(TDateTime::EncodeDate(2024, 2, 29)));
    EXPECT_EQ(decode(F::ftDateTime, "2024-01-31 12:34:56.789"), Variant(TDateTime::EncodeDateTime(2024, 1, 31, 12, 34, 56, 789)));
    // The +03 offset does not shift the clock time, and the fourth fractional digit is lost, since
    // the expected value holds milliseconds.
    EXPECT_EQ(
        decode(F::ftDateTime, "2024-01-31 12:34:56.7894+03"), Variant(TDateTime::EncodeDateTime(2024, 1, 31, 12, 34, 56, 789)));
    // Day zero is 1899-12-30. Before it the whole part counts days back while the fraction still
    // runs forward from midnight, so -1.25 is the 29th at 06:00, not the 28th at 18:00.
    EXPECT_EQ(decode(F::ftDateTime, "1899-12-29 06:00:00"), Variant(TDateTime(-1.25)));
    EXPECT_EQ(decode(F::ftDateTime, "1812-09-07 00:00:00"), Variant(TDateTime::EncodeDate(1812, 9, 7)));
    EXPECT_EQ(decode(F::ftTime, "18:00:00"), Variant(TDateTime(0.75)));

    EXPECT_EQ(decode(F::ftGuid, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), Variant("{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}"));
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // array.
    EXPECT_EQ(decode(F::ftBlob, "\\x00ff10"), Variant(QByteArray("\x00\xff\x10", 3)));
    EXPECT_EQ(decode(F::ftMemo, "Договор №1"), Variant(QStringLiteral("Договор №1")));
}

TEST(PgTypes, RefusesTextThatDoesNotFitTheKind)
{
    using F = TFieldType;
    // Several rows sit just past a limit: 2147483648 is one above the 32-bit maximum, the long
    // decimal has 39 digits, 2023 has no 29 February, and the bytea has half a byte. The large
    // currency would need 10^19 units, while 64 bits end near 9.2 * 10^18.
    const std::pair<F, const char*> bad[] = {
        {F::ftInteger, "12x"},
        {F::ftInteger, "2147483648"},
        {F::ftBoolean, "yes"},
        {F::ftCurrency, "NaN"},
        {F::ftCurrency, "1000000000000000.0000"}, // beyond 64-bit units
        {F::ftFMTBcd, "1e5"},
        {F::ftFMTBcd, "123456789012345678901234567890123456789"},
        {F::ftDate, "2023-02-29"},
        {F::ftDateTime, "infinity"},
        {F::ftDate, "0044-03-15 BC"},
        {F::ftBlob, "\\x0"},
    };
    for (const auto& [kind, text] : bad)
        EXPECT_THROW(decode(kind, text), ESqlError) << text;
}

TEST(PgTypes, EncodesParametersWithTheirTypes)
{
    using F = TFieldType;
    struct Case {
        Variant Value;
        F Hint;
        uint32_t Oid;
        std::string Data;
        bool Binary;
    };
    // Without a hint the value picks the type: 42 held in 64 bits goes as Int4, while 2^40 needs
    // Int8. A hint can override it, cutting a timestamp to its date or giving the string 12 an
    // integer type. An unhinted string carries type 0, which leaves the choice to the server. Only
    // the byte array is sent in binary.
    const Case cases[] = {
        {true, F::ftUnknown, pgoid::Bool, "t", false},
        {int32_t(-7), F::ftUnknown, pgoid::Int4, "-7", false},
        {int64_t(42), F::ftUnknown, pgoid::Int4, "42", false}, // narrowest type: widens where needed
        {int64_t(1) << 40, F::ftUnknown, pgoid::Int8, "1099511627776", false},
        {0.1, F::ftUnknown, pgoid::Float8, "0.1", false},
        {Currency::FromUnits(-12345), F::ftUnknown, pgoid::Numeric, "-1.2345", false},
        {Decimal(Int128(123456789) * 1000000000, 10), F::ftUnknown, pgoid::Numeric, "12345678.9000000000", false},
        {TDateTime::EncodeDateTime(2024, 1, 31, 12, 34, 56, 7), F::ftUnknown, pgoid::Timestamp, "2024-01-31 12:34:56.007", false},
        {TDateTime(-1.25), F::ftUnknown, pgoid::Timestamp, "1899-12-29 06:00:00.000", false},
        {TDateTime::EncodeDateTime(2024, 1, 31, 12, 0), F::ftDate, pgoid::Date, "2024-01-31", false},
        {QStringLiteral("'); drop table x; --"), F::ftUnknown, 0, "'); drop table x; --", false},
        {QStringLiteral("12"), F::ftInteger, pgoid::Int4, "12", false},
        {QByteArray("a\0b", 3), F::ftUnknown, pgoid::Bytea, std::string("a\0b", 3), true},
    };
    for (const Case& c : cases) {
        const TPgWireParam w = PgEncodeParam(c.Value, c.Hint);
        EXPECT_FALSE(w.IsNull);
        EXPECT_EQ(w.Oid, c.Oid) << c.Data;
        EXPECT_EQ(w.Data, c.Data);
        EXPECT_EQ(w.Binary, c.Binary) << c.Data;
    }
    EXPECT_TRUE(PgEncodeParam(Variant::Null()).IsNull);
    // A null still carries the type of its hint, so the server need not infer it.
    EXPECT_EQ(PgEncodeParam(Variant::Null(), F::ftInteger).Oid, pgoid::Int4);
    // PostgreSQL text cannot hold a zero character, so the encoder throws rather than send it.
    EXPECT_THROW(PgEncodeParam(QString(QChar(0))), ESqlError);
    EXPECT_THROW(PgEncodeParam(VariantArray {1, 2}), ESqlError);
}

// The batched insert writes values straight into an array's text: each element must be what the
// statement of rows would send for the value, with its type.
TEST(PgTypes, ArrayElementsAreTheTextsAndTypesOfTheParameters)
{
    using F = TFieldType;
    // Extremes are here on purpose: INT64_MIN has no positive counterpart in 64 bits, five
    // currency units are 0.0005 and need leading zeros, and the emoji is two UTF-16 units but one
    // UTF-8 sequence.
    const std::pair<Variant, F> cases[] = {
        {true, F::ftUnknown},
        {false, F::ftBoolean},
        {int32_t(-7), F::ftUnknown},
        {int32_t(0), F::ftSmallint},
        {int64_t(1) << 40, F::ftUnknown},
        {int64_t(INT64_MIN), F::ftUnknown},
        {int32_t(3), F::ftFloat},
        {0.1, F::ftUnknown},
        {Currency::FromUnits(-12345), F::ftUnknown},
        {Currency::FromUnits(0), F::ftCurrency},
        {Currency::FromUnits(5), F::ftUnknown},
        {Currency::FromUnits(25007500), F::ftBCD},
        {Currency::FromUnits(INT64_MIN), F::ftUnknown},
        {Currency::FromUnits(INT64_MAX), F::ftUnknown},
        {Decimal(Int128(123456789) * 1000000000, 10), F::ftUnknown},
        {TDateTime::EncodeDateTime(2024, 1, 31, 12, 34, 56, 7), F::ftUnknown},
        {TDateTime(-1.25), F::ftDateTime},
        {TDateTime::EncodeDateTime(2024, 1, 31, 12, 0), F::ftDate},
        {TDateTime::EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), F::ftTime},
        {TDateTime::EncodeDateTime(9999, 12, 31, 0, 0), F::ftUnknown},
        {QStringLiteral("ООО \"Северный двор\""), F::ftUnknown},
        {QStringLiteral("C:\\платежи\\\"x\""), F::ftString},
        {QStringLiteral("'); drop table x; --"), F::ftUnknown},
        {QStringLiteral("12"), F::ftInteger},
        {QString::fromUtf16(u"\U0001F600 ёЁ"), F::ftUnknown},
    };
    for (const auto& [value, hint] : cases) {
        const TPgWireParam w = PgEncodeParam(value, hint);
        std::string expected = "{\"";
        for (const char ch : w.Data) {
            if (ch == '"' || ch == '\\')
                expected += '\\';
            expected += ch;
        }
        expected += '"';
        // The appender adds only the quoted element to what is already there; the braces and
        // separators are the caller's job.
        std::string literal = "{";
        // Starts at a number no row expects, so an appender that left the type unset would fail,
        // even on string rows where 0 is right.
        uint32_t oid = 12345;
        ASSERT_TRUE(PgAppendArrayElement(literal, value, hint, oid)) << w.Data;
        EXPECT_EQ(literal, expected);
        EXPECT_EQ(oid, w.Oid) << w.Data;
    }
    // what goes in binary is not an array element; nothing is written then
    std::string literal = "{";
    uint32_t oid = 0;
    EXPECT_FALSE(PgAppendArrayElement(literal, QByteArray("a\0b", 3), F::ftUnknown, oid));
    EXPECT_FALSE(PgAppendArrayElement(literal, QStringLiteral("ab"), F::ftBlob, oid));
    // Compared before the throwing calls below, so only the two refusals that return false are
    // held to leaving the text untouched.
    EXPECT_EQ(literal, "{");
    EXPECT_THROW(PgAppendArrayElement(literal, QStringLiteral("a") + QChar(0), F::ftUnknown, oid), ESqlError);
    // One day before 0001-01-01 falls outside the years that can be written, so it throws instead
    // of returning false.
    EXPECT_THROW(
        PgAppendArrayElement(literal, TDateTime(TDateTime::EncodeDateTime(1, 1, 1, 0, 0).Value() - 1), F::ftUnknown, oid),
        ESqlError);
}
