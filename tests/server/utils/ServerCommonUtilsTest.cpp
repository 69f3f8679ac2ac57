/*
 * Checks the server's helpers for numbers, texts, dates, variants, pair lists, query lines and the
 * version text, mostly through tables of inputs and expected results. Many helpers return their
 * result through a reference parameter; the tests often fill it with "junk" first, so a helper
 * that forgets to write it is caught. Number texts depend on the current format settings, which a
 * test replaces only for the length of a scope. The tests share no other state and can run in any
 * order.
 */
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerVersion.h"

#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "core/OrmelVersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ormel;
using namespace ormel::server;

namespace {

FormatSettings WithDecimal(char sep)
{
    FormatSettings s;
    s.DecimalSeparator = QLatin1Char(sep);
    return s;
}

// A half goes to the even neighbour: 0.125 gives 0.12 and 0.375 gives 0.38, and 2.5 gives 2 while
// 3.5 gives 4. Those values are exact in binary, so they are true halves. EXPECT_DOUBLE_EQ takes
// -0.0 and 0.0 as equal, so the sign of a zero result is not checked.
TEST(ServerNumbers, RoundDigitsRoundsHalvesToEven)
{
    struct Case {
        int digits;
        double value, expected;
    } cases[] = {
        {2, 0.125, 0.12},
        {2, 0.375, 0.38},
        {0, -2.5, -2},
        {0, 2.5, 2},
        {0, 3.5, 4},
        {1, -0.25, -0.2},
        {2, 1234.5678, 1234.57},
        {3, -0.0005, -0.0},
        {0, 0.49, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundDigits(c.digits, c.value), c.expected) << c.digits << " " << c.value;
    // NaN is not equal even to itself, so it needs isnan; infinity can be compared directly.
    EXPECT_TRUE(std::isnan(RoundDigits(2, std::nan(""))));
    EXPECT_EQ(RoundDigits(2, std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

// The separator passed in decides the text, whatever the current settings say, so all four
// pairings of comma and point are tried.
TEST(ServerNumbers, FloatToSQLTextUsesTheGivenSeparator)
{
    struct Case {
        char locale;
        const char* sep;
        double value;
        const char* expected;
    } cases[] = {
        {',', ".", 2.5, "2.50"}, {',', ",", 2.5, "2,50"}, {'.', ",", 2.5, "2,50"}, {'.', ".", 2.5, "2.50"},
        {',', ".", -1234567.891, "-1234567.89"}, // no thousands separators, no blanks
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the earlier settings are back before the next case.
        ScopedFormatSettings fs(WithDecimal(c.locale));
        QString r;
        FloatToSQLText(QString::fromLatin1(c.sep), c.value, r);
        EXPECT_EQ(r, QString::fromLatin1(c.expected)) << c.value;
    }
    // A separator of ";" is not accepted: the result keeps what the caller had in it, and no error
    // is raised.
    QString kept = QStringLiteral("kept");
    FloatToSQLText(QStringLiteral(";"), 2.5, kept);
    EXPECT_EQ(kept, QStringLiteral("kept"));
}

// Zero digits stand for two decimals. With true the count is fixed, so 0.125 at 2 digits is
// rounded to "0,12"; with false it is a minimum, so 0.125 grows to "0,125" while 7 at 3 digits is
// filled up to "7,000".
TEST(ServerNumbers, FloatToTextDigits)
{
    ScopedFormatSettings fs(WithDecimal(','));
    EXPECT_EQ(FloatToTextDigits(-12.5, 0, true), QStringLiteral("-12,50"));
    EXPECT_EQ(FloatToTextDigits(0.125, 2, true), QStringLiteral("0,12"));
    EXPECT_EQ(FloatToTextDigits(0.375, 2, true), QStringLiteral("0,38"));
    EXPECT_EQ(FloatToTextDigits(0.125, 0, false), QStringLiteral("0,125")); // decimals raised to what it needs
    EXPECT_EQ(FloatToTextDigits(2.5, 0, false), QStringLiteral("2,50"));
    EXPECT_EQ(FloatToTextDigits(7, 3, false), QStringLiteral("7,000"));
    // values that never become whole do not hang
    EXPECT_FALSE(FloatToTextDigits(1.0 / 3.0, 0, false).isEmpty());
    EXPECT_FALSE(FloatToTextDigits(std::numeric_limits<double>::infinity(), 0, false).isEmpty());
}

// When the replacement does not hold the pattern, the search starts over after a change: "aabb"
// without its inner "ab" is "ab", which goes too, leaving nothing. A replacement that holds the
// pattern, letter case ignored, would never end that way, so it gets a single pass. An empty
// pattern changes nothing.
TEST(ServerTexts, ReplaceAllText)
{
    struct Case {
        const char *text, *pattern, *replacement, *expected;
    } cases[] = {
        {"1-2-3", "-", ".", "1.2.3"},
        {"12,5", ",", ".", "12.5"},
        {"xAbyaB", "ab", "z", "xzyz"}, // letter case ignored
        {"aabb", "ab", "", ""}, // the search restarts: a replacement can form a new occurrence
        {"a-b", "-", "--", "a--b"}, // a replacement holding the pattern: one pass, no endless loop
        {"a-b", "-", "x-X", "ax-Xb"},
        {"abc", "", "z", "abc"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        QString r = QStringLiteral("junk");
        ReplaceAllText(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), QString::fromUtf8(c.replacement), r);
        EXPECT_EQ(r, QString::fromUtf8(c.expected)) << c.text << " / " << c.pattern;
    }
    QString r;
    // Letter case is ignored for Cyrillic too, not only for ASCII.
    ReplaceAllText(QStringLiteral("Пол-ПОЛ"), QStringLiteral("пол"), QStringLiteral("x"), r);
    EXPECT_EQ(r, QStringLiteral("x-x"));
}

// Positions count from 1, and 0 means not found: the last point of "a.b.c" is at 4. An empty
// search text or an empty source also gives 0.
TEST(ServerTexts, LastPos)
{
    EXPECT_EQ(LastPos(QStringLiteral("."), QStringLiteral("a.b.c")), 4);
    EXPECT_EQ(LastPos(QStringLiteral("ab"), QStringLiteral("abab")), 3);
    EXPECT_EQ(LastPos(QStringLiteral("B"), QStringLiteral("abB")), 3);
    EXPECT_EQ(LastPos(QStringLiteral("b"), QStringLiteral("aBB")), 0); // exact letter case
    EXPECT_EQ(LastPos(QStringLiteral("."), QString()), 0);
    EXPECT_EQ(LastPos(QString(), QStringLiteral("abc")), 0);
}

// Format 0 is day.month.year and format 1 is yyyymmdd. Null and empty variants give an empty text,
// but a value that is present and cannot be a date throws, be it a word or a day number far out of
// range.
TEST(ServerDates, DateToStrFmt)
{
    const Variant date = TDateTime::EncodeDateTime(2019, 7, 18, 13, 45);
    QString r = QStringLiteral("junk");
    DateToStrFmt(Variant::Null(), 0, r);
    EXPECT_EQ(r, QString());
    DateToStrFmt(Variant(), 1, r);
    EXPECT_EQ(r, QString());
    DateToStrFmt(date, 0, r);
    EXPECT_EQ(r, QStringLiteral("18.07.2019"));
    DateToStrFmt(date, 1, r);
    EXPECT_EQ(r, QStringLiteral("20190718"));
    DateToStrFmt(Variant(TDateTime(0)), 0, r); // a zero date like any other
    EXPECT_EQ(r, QStringLiteral("30.12.1899"));
    // A text is read as a date first, day before month: 05.01.2019 is the fifth of January.
    DateToStrFmt(Variant(QStringLiteral("05.01.2019")), 1, r);
    EXPECT_EQ(r, QStringLiteral("20190105"));
    EXPECT_THROW(DateToStrFmt(Variant(QStringLiteral("вчера")), 0, r), EVariantError);
    EXPECT_THROW(DateToStrFmt(Variant(1.0e12), 0, r), EVariantError);
}

// The year decides, not the value zero: everything before 1900 is empty. Day 0 is 30.12.1899, so
// 31.12.1899 is day 1 and still empty, while 01.01.1900 is day 2 and is not. In a negative value
// the fraction still counts forward from midnight, so -1.25 is 06:00 on the day before day 0.
TEST(ServerDates, ServerIsEmptyDate)
{
    struct Case {
        TDateTime date;
        bool empty;
    } cases[] = {
        {TDateTime(0), true}, {TDateTime(0.75), true}, // day 0 with a time
        {TDateTime::EncodeDate(1899, 12, 31), true}, // 1899
        {TDateTime(-1.25), true}, // 29.12.1899 06:00
        {TDateTime(-700000), true}, // before year 1
        {TDateTime::EncodeDate(1900, 1, 1), false}, // the client counts 1900 as empty, the server does not
        {TDateTime::EncodeDate(2079, 1, 1), false}, {TDateTime(1.0e9), false}, // past 9999
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerIsEmptyDate(c.date), c.empty) << c.date.Value();
}

TEST(ServerValues, EmptyValuesAndTheirConversions)
{
    EXPECT_TRUE(ServerVarIsEmptyValue(Variant::Null()));
    EXPECT_TRUE(ServerVarIsEmptyValue(Variant()));
    EXPECT_FALSE(ServerVarIsEmptyValue(Variant(QString()))); // a cleared field, not an unchanged one
    EXPECT_FALSE(ServerVarIsEmptyValue(Variant(0)));

    // Neither conversion throws: what has no text form gives an empty text, and what is not a
    // 32-bit number gives 0. The two are independent, so 2^40 keeps its full text while its number
    // is 0.
    struct Case {
        Variant value;
        const char* text;
        int32_t number;
    } cases[] = {
        {Variant::Null(), "", 0}, {Variant(), "", 0}, {Variant(QString()), "", 0}, {Variant(42), "42", 42},
        {Variant(QStringLiteral("17")), "17", 17}, {Variant(QStringLiteral("abc")), "abc", 0},
        {Variant(int64_t(1) << 40), "1099511627776", 0}, // beyond 32 bits
        {Variant(QByteArray("\x01\x02")), "", 0}, // no text form: no error either
    };
    for (const Case& c : cases) {
        QString s = QStringLiteral("junk");
        ServerVarToStrNvl(c.value, s);
        EXPECT_EQ(s, QString::fromUtf8(c.text)) << c.value.TypeName().toStdString();
        EXPECT_EQ(ServerVarToIntNvl(c.value), c.number) << c.value.TypeName().toStdString();
    }
}

// Adding returns the index of the new pair and does not look for the key, so a repeated key is
// appended; the lookup stops at the first, and 999 is never found under -1.
TEST(ServerLists, IntPairs)
{
    TIntPairList list;
    EXPECT_EQ(AddIntPair(-1, 501, list), 0);
    EXPECT_EQ(AddIntPair(-2, 502, list), 1);
    EXPECT_EQ(AddIntPair(-1, 999, list), 2);
    int32_t v = 0;
    EXPECT_TRUE(FindIntPair(-1, v, list));
    EXPECT_EQ(v, 501); // the first pair of the key
    EXPECT_TRUE(FindIntPair(-2, v, list));
    EXPECT_EQ(v, 502);
    EXPECT_FALSE(FindIntPair(-3, v, list));
    FreeListItems(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(FindIntPair(-1, v, list));
}

// The field name is what follows the last point or blank once comments are cut, and it is appended
// as "--[name]" to the untouched line. In ", a.Name --comment" the cut leaves a blank at the end,
// so there is no name and no mark; "*" and a name already in brackets get none either.
TEST(ServerQueries, MarkFieldLines)
{
    struct Case {
        const char *line, *expected;
    } cases[] = {
        {", M.DogNum", ", M.DogNum  --[DogNum]"},
        {"  , Ur.Fullname As ArName", "  , Ur.Fullname As ArName  --[ArName]"}, // the untrimmed line gets the mark
        {", a.Name", ", a.Name  --[Name]"},
        {", a.Name --comment", ", a.Name --comment"}, // ends in a blank once the comment is cut
        {", M.[DogNum]", ", M.[DogNum]"}, // already marked
        {"M.*", "M.*"},
        {"Id", "Id  --[Id]"},
        {", /* old */a.Id", ", /* old */a.Id  --[Id]"},
        {", a.Id/* open", ", a.Id/* open  --[Id]"}, // an unclosed comment: what stands before it
        {", x /* a */ /* b */y", ", x /* a */ /* b */y  --[y]"},
        {"*/ a /* b", "*/ a /* b"}, // a stray closing mark does not hang
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkFieldLinesText(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected)) << c.line;

    // Lines are marked one by one and each keeps its own ending, "\r\n" or "\n"; the mark goes
    // before it.
    EXPECT_EQ(MarkFieldLinesText(QStringLiteral("M.ID\r\n, M.DogNum\n, M.*\r\n")),
        QStringLiteral("M.ID  --[ID]\r\n, M.DogNum  --[DogNum]\n, M.*\r\n"));
}

// The fourth number of the version does not appear in the text. Passing nullopt means the version
// is unknown and drops the numbers and the whole release part; calling without an argument uses
// the version built into the program.
TEST(ServerVersion, VersionText)
{
    EXPECT_EQ(GetServerVersionText(TServerFileVersion {1, 2, 3, 0}),
        QStringLiteral("сервер - версия 1.2 от 18.04.2019 релиз 3  от 18.07.2019"));
    EXPECT_EQ(GetServerVersionText(std::nullopt), QStringLiteral("сервер - версия  от 18.04.2019 "));
    EXPECT_EQ(GetServerVersionText(),
        QStringLiteral("сервер - версия %1.%2 от 18.04.2019 релиз %3  от 18.07.2019")
            .arg(ORMEL_VERSION_MAJOR)
            .arg(ORMEL_VERSION_MINOR)
            .arg(ORMEL_VERSION_PATCH));
    EXPECT_EQ(BuildCommitText(), QStringLiteral(ORMEL_GIT_COMMIT));
}

} // namespace
