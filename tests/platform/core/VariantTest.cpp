/*
 * Pins down the value rules of Variant, Currency and Decimal: which kind a C++ value becomes, when
 * a conversion succeeds or raises, how halves round and how values of different kinds compare. Two
 * rounding rules stand side by side: conversions to integers and money take halves to even, while
 * Quotient and RoundedHalfAway take them away from zero. The tests are independent of one another,
 * most of them tables or short runs of checks.
 */
#include "core/Variant.h"
#include "core/DecimalMath.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"

#include <gtest/gtest.h>

using namespace ormel;

TEST(Variant, EmptyAndNullAreDistinct)
{
    Variant e, n = Variant::Null();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_FALSE(e.IsNull());
    EXPECT_TRUE(n.IsNull());
    EXPECT_TRUE(e.IsEmptyOrNull() && n.IsEmptyOrNull());
    EXPECT_EQ(e.AsInteger(), 0); // empty converts to the kind's zero
    EXPECT_THROW(n.AsInteger(), EVariantError); // null does not
    EXPECT_EQ(n.AsString(), QString()); // but reads as the empty text
    EXPECT_FALSE(e == n);
}

TEST(Variant, IntegralConstructorsPickTheIntegerKinds)
{
    EXPECT_EQ(Variant(short(3)).Type(), VarType::Int32);
    // An unsigned int takes the 64-bit kind, since values above 2147483647 would not fit a signed
    // 32-bit one.
    EXPECT_EQ(Variant(3u).Type(), VarType::Int64);
    EXPECT_EQ(Variant(3LL).Type(), VarType::Int64);
    EXPECT_EQ(Variant(true).Type(), VarType::Boolean);
    EXPECT_EQ(Variant("текст").Type(), VarType::String);
}

TEST(Variant, ConversionsFollowThePlatformRules)
{
    // Default format settings hold for this scope, with a decimal comma: "12,5" converts to 12 and
    // 12.5 prints as "12,5".
    ScopedFormatSettings fs(FormatSettings {});
    struct Case {
        Variant v;
        bool intOk;
        int32_t asInt;
    } cases[] = {
        {Variant("12"), true, 12},
        {Variant(" 12 "), true, 12},
        {Variant("abc"), false, 0},
        {Variant(2.5), true, 2},
        {Variant(3.5), true, 4},
        {Variant(-2.5), true, -2}, // halves to even
        {Variant("12,5"), true, 12},
        {Variant(true), true, -1},
        {Variant(int64_t(1) << 40), false, 0},
        {Variant(Currency::FromUnits(125000)), true, 12},
    };
    // Currency counts ten-thousandths, so 125000 units are 12.5 and go to the even 12. The value 1
    // << 40 does not fit 32 bits and is refused, not cut off.
    for (const auto& c : cases) {
        int32_t r = 0;
        EXPECT_EQ(c.v.TryAsInteger(r), c.intOk) << c.v.TypeName().toStdString() << " " << c.v.AsString().toStdString();
        if (c.intOk) {
            EXPECT_EQ(r, c.asInt) << c.v.AsString().toStdString();
        }
    }
    EXPECT_EQ(Variant(12.5).AsString(), QStringLiteral("12,5"));
    EXPECT_EQ(Variant(Currency::FromUnits(-1)).AsString(), QStringLiteral("-0,0001"));
    EXPECT_EQ(Variant(false).AsString(), QStringLiteral("False"));
    // Boolean words are read without regard to case, and a word that is not one of them raises.
    EXPECT_TRUE(Variant("TRUE").AsBoolean());
    EXPECT_THROW(Variant("да").AsBoolean(), EVariantError);
}

TEST(Variant, FailedConversionNamesBothKinds)
{
    // Caught by hand because the text of the error is compared, not just its type.
    try {
        (void)Variant("abc").AsInteger();
        FAIL();
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
    }
}

TEST(Variant, MoneyStaysExact)
{
    // Ten additions give exactly 10000 units, that is 1.0, where adding 0.1 ten times as a double
    // gives 0.9999999999999999.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum = sum + Variant("0,1").AsCurrency();
    EXPECT_EQ(sum, Currency::FromUnits(10000));
    EXPECT_EQ(Variant(0.1).AsCurrency(), Currency::FromUnits(1000));
    Decimal d;
    ASSERT_TRUE(Decimal::TryParse(QStringLiteral("123456789012345678901234.5678"), d));
    EXPECT_EQ(d.ToString(), QStringLiteral("123456789012345678901234.5678"));
    EXPECT_EQ(Variant(d).AsString(), QStringLiteral("123456789012345678901234,5678"));
    Decimal half;
    // 0.00005 is half a unit, between 0 and 1, and goes to the even 0. Below, -0.00015 is one and
    // a half units and goes to the even -2.
    ASSERT_TRUE(Decimal::TryParse(QStringLiteral("0.00005"), half));
    Currency c;
    ASSERT_TRUE(half.TryToCurrency(c));
    EXPECT_EQ(c.Units(), 0); // to even
    ASSERT_TRUE(Decimal::TryParse(QStringLiteral("-0.00015"), half));
    ASSERT_TRUE(half.TryToCurrency(c));
    EXPECT_EQ(c.Units(), -2);
    // 1.50 and 1.5 differ in scale and are equal in value.
    EXPECT_TRUE(Variant(Decimal(150, 2)) == Variant(Decimal(15, 1)));
    EXPECT_FALSE(Decimal::TryParse(QStringLiteral("1.2.3"), d));
    EXPECT_FALSE(Decimal::TryParse(QStringLiteral(""), d));
    EXPECT_FALSE(Decimal::TryParse(QStringLiteral("-"), d));
}

// Products exact, quotients and money rounded once, halves away from zero as the database rounds.
TEST(Decimal, ProductsAndQuotientsRoundHalvesAwayFromZero)
{
    auto d = [](const char* AText) {
        Decimal r;
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this one returns a Decimal.
        EXPECT_TRUE(Decimal::TryParse(QString::fromLatin1(AText), r)) << AText;
        return r;
    };
    struct TCase {
        const char* A;
        const char* B;
        const char* Product; // rounded to two digits
        const char* Quotient; // A / B to two digits
    };
    const TCase cases[] = {
        {"1.15", "0.5", "0.58", "2.30"}, // 0.575: a half kopeck up, where double gives 0.57
        {"-1.15", "0.5", "-0.58", "-2.30"},
        {"1.005", "1", "1.01", "1.01"}, // 1.00499999... as a double
        {"0.125", "-1", "-0.13", "-0.13"},
        {"12345", "0.05", "617.25", "246900.00"},
        {"1", "3", "3.00", "0.33"},
        {"2", "3", "6.00", "0.67"},
        {"-2", "3", "-6.00", "-0.67"},
        {"99999999999.99", "0.01", "1000000000.00", "9999999999999.00"},
    };
    // Results carry the two digits asked for even when exact: 2 * 3 gives "6.00". Negative values
    // round by magnitude: -2 / 3 is -0.666... and gives "-0.67".
    for (const TCase& t : cases) {
        EXPECT_EQ(RoundedHalfAway(Product(d(t.A), d(t.B)), 2).ToString(), QString::fromLatin1(t.Product)) << t.A << " * " << t.B;
        EXPECT_EQ(Quotient(d(t.A), d(t.B), 2).ToString(), QString::fromLatin1(t.Quotient)) << t.A << " / " << t.B;
    }
    EXPECT_EQ(Product(d("1.5"), d("2.25")).ToString(), QStringLiteral("3.375")) << "the product keeps every digit";
    EXPECT_EQ(RoundedHalfAway(d("2.5"), 0).ToString(), QStringLiteral("3"));
    EXPECT_EQ(d("2.5").Rescaled(0).ToString(), QStringLiteral("2")) << "Rescaled keeps halves to even";
    EXPECT_EQ(RoundedHalfAway(d("7"), 2).ToString(), QStringLiteral("7.00"));
    // A zero divisor is recognized at any scale, here 0.00.
    EXPECT_THROW(Quotient(d("1"), d("0.00"), 2), EVariantError);
}

TEST(Variant, CompareOrdersAcrossKinds)
{
    EXPECT_LT(Variant::Compare(Variant::Null(), Variant(0)), 0);
    EXPECT_EQ(Variant::Compare(Variant(2), Variant(2.0)), 0);
    EXPECT_EQ(Variant::Compare(Variant(Currency::FromUnits(15000)), Variant(Decimal(15, 1))), 0);
    // Decimal(-49, 1) is -4.9, so -5 comes first; cutting the fraction off would compare it with
    // -4.
    EXPECT_LT(Variant::Compare(Variant(int64_t(-5)), Variant(Decimal(-49, 1))), 0);
    EXPECT_EQ(Variant::Compare(Variant("абв"), Variant("АБВ"), true), 0);
    EXPECT_NE(Variant::Compare(Variant("абв"), Variant("АБВ"), false), 0);
    EXPECT_EQ(Variant::Compare(Variant("10"), Variant(10)), 0);
}

TEST(Variant, BytesAndArrays)
{
    // The length is given because the literal begins with a zero byte, at which a length taken
    // from the text would stop.
    Variant b(QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(b.IsArray());
    EXPECT_EQ(b.AsBytes().size(), 3);
    Variant a(VariantArray {Variant(1), Variant(255)});
    // Each element becomes one byte: 255 is the largest that fits, and 256 raises.
    EXPECT_EQ(a.AsBytes(), QByteArray("\x01\xff", 2));
    EXPECT_THROW(Variant(VariantArray {Variant(256)}).AsBytes(), EVariantError);
    EXPECT_THROW(b.AsString(), EVariantError);
    EXPECT_TRUE(a == Variant(VariantArray {Variant(1), Variant(255)}));
}
