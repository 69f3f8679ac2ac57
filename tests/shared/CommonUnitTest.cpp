/*
 * Pins the results of free helper functions for variants, dates, periods, numbers, texts, code
 * pages, password forms, identifiers and pointers. Many tests are tables whose rows all run
 * through the same few calls, so a new case is often just one more row. Expected number texts
 * count on a decimal comma; the tests that change the format settings do so through a scoped
 * object and only after their tables.
 */
#include "shared/CommonUnit.h"

#include "core/FormatSettings.h"
#include "shared/CodePages.h"

#include "QtPrinters.h"
#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ormel;

namespace {
TDateTime D(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d);
}
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(CommonUnit, VariantDefaults)
{
    EXPECT_TRUE(VarIsEmptyValue(Variant()));
    EXPECT_TRUE(VarIsEmptyValue(Variant::Null()));
    EXPECT_TRUE(VarIsEmptyValue(Variant(QString())));
    EXPECT_FALSE(VarIsEmptyValue(Variant(" ")));
    EXPECT_FALSE(VarIsEmptyValue(Variant(0)));

    // The default steps in for empty values and also where a conversion fails: "abc" is no number
    // and gives 7 and 1.5, and 1 << 40 is too big for int32_t, so it gives 7 while the float form
    // returns it whole. A stored 0 is a value and wins over the defaults. A byte array converts to
    // none of the four.
    struct Row {
        Variant v;
        int32_t asInt;
        double asFloat;
        bool asBool;
        QString asStr;
    };
    // defaults: 7, 1.5, true, "dflt"
    const Row rows[] = {
        {Variant("abc"), 7, 1.5, true, "abc"},
        {Variant::Null(), 7, 1.5, true, "dflt"},
        {Variant(), 7, 1.5, true, "dflt"},
        {Variant(""), 7, 1.5, true, "dflt"},
        {Variant("12"), 12, 12, true, "12"},
        {Variant(0), 0, 0, false, "0"},
        {Variant(int64_t(1) << 40), 7, 1099511627776.0, true, "1099511627776"},
        {Variant(QByteArray("xy")), 7, 1.5, true, "dflt"},
        {Variant("false"), 7, 1.5, false, "false"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v.TypeName().toStdString() + " " + r.asStr.toStdString());
        EXPECT_EQ(VarToIntNvl(r.v, 7), r.asInt);
        EXPECT_EQ(VarToFloatNvl(r.v, 1.5), r.asFloat);
        EXPECT_EQ(VarToBoolNvl(r.v, true), r.asBool);
        EXPECT_EQ(VarToStrNvl(r.v, "dflt"), r.asStr);
    }
    const TDateTime dflt = D(2000, 1, 1);
    EXPECT_EQ(VarToDateNvl(Variant("05.01.2019"), dflt), D(2019, 1, 5));
    EXPECT_EQ(VarToDateNvl(Variant("no date"), dflt), dflt);
    EXPECT_EQ(VarToDateNvl(Variant::Null(), dflt), dflt);
    EXPECT_EQ(IIfVar(true, 1, "b"), Variant(1));
    EXPECT_EQ(IIfVar(false, 1, "b"), Variant("b"));
}

TEST(CommonUnit, EmptyDatesAndDateTexts)
{
    // Dates before 1 January 1901 count as empty, even the late evening of 31 December 1900. They
    // have no short text, month or quarter, yet their wording in words and their year are still
    // given. 1e9 is the reverse: not empty, but with empty texts and zeros throughout.
    struct Row {
        TDateTime date;
        bool empty;
        const char *text, *sql, *words;
        int year, month, quarter;
    };
    const Row rows[] = {
        {TDateTime(0), true, "", "", "30 декабря 1899 г.", 1899, 0, 0},
        {TDateTime(-700), true, "", "", "29 января 1898 г.", 1898, 0, 0},
        {D(1900, 1, 1), true, "", "", "1 января 1900 г.", 1900, 0, 0},
        {TDateTime(D(1900, 12, 31).Value() + 0.99), true, "", "", "31 декабря 1900 г.", 1900, 0, 0},
        {D(1901, 1, 1), false, "01.01.1901", "19010101", "1 января 1901 г.", 1901, 1, 1},
        {TDateTime(D(2019, 1, 5).Value() + 0.5), false, "05.01.2019", "20190105", "5 января 2019 г.", 2019, 1, 1},
        {D(2024, 4, 1), false, "01.04.2024", "20240401", "1 апреля 2024 г.", 2024, 4, 2},
        {D(2024, 9, 30), false, "30.09.2024", "20240930", "30 сентября 2024 г.", 2024, 9, 3},
        {D(2024, 12, 31), false, "31.12.2024", "20241231", "31 декабря 2024 г.", 2024, 12, 4},
        {TDateTime(1e9), false, "", "", "", 0, 0, 0}, // beyond the calendar
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.date.Value());
        EXPECT_EQ(IsEmptyDate(r.date), r.empty);
        EXPECT_EQ(DateToText(r.date), U(r.text));
        EXPECT_EQ(DateToSQLText(r.date), U(r.sql));
        EXPECT_EQ(DateToWordsText(r.date), U(r.words));
        EXPECT_EQ(YearOfDate(r.date), r.year);
        EXPECT_EQ(MonthOfDate(r.date), r.month);
        EXPECT_EQ(QuarterOfDate(r.date), r.quarter);
        EXPECT_EQ(QuarterNumber(r.date), r.quarter);
    }
    // the date separator setting does not change the stored text forms
    FormatSettings fs;
    fs.DateSeparator = QLatin1Char('/');
    ScopedFormatSettings scope(fs);
    EXPECT_EQ(DateToText(D(2020, 2, 3)), "03.02.2020");
}

TEST(CommonUnit, DaysInMonthOfHasNoCenturyRule)
{
    // Divisibility by 4 alone makes a leap year here, so 1900 and 2100 get 29 days. A month
    // outside 1 to 12 gets the days of February: 13 gives 28 in 2021 and 29 in 2020.
    const struct {
        int month, year, days;
    } rows[] = {{1, 2021, 31}, {4, 2021, 30}, {11, 2021, 30}, {12, 2021, 31}, {2, 2024, 29}, {2, 2023, 28}, {2, 1900, 29},
        {2, 2100, 29}, {13, 2021, 28}, {13, 2020, 29}, {0, 2020, 29}, {-1, 2021, 28}};
    for (const auto& r : rows)
        EXPECT_EQ(DaysInMonthOf(r.month, r.year), r.days) << r.month << "." << r.year;
}

TEST(CommonUnit, DateInPeriod)
{
    // Day 2 is 1 January 1900, so emptyDate is empty without being zero. As a bound it leaves the
    // period open, like none and null; as the date itself it lies in no period, not even a fully
    // open one.
    const Variant none, null = Variant::Null(), emptyDate = Variant(TDateTime(2));
    const Variant jan1 = D(2020, 1, 1), jan31 = D(2020, 1, 31), feb1 = D(2020, 2, 1);
    const Variant jan31Evening = TDateTime(D(2020, 1, 31).Value() + 0.9);
    const struct {
        Variant date, beg, end;
        bool in;
    } rows[] = {
        {jan31, none, none, true},
        {jan31, null, emptyDate, true},
        {D(1901, 1, 1), none, none, true},
        {none, none, none, false},
        {null, jan1, feb1, false},
        {emptyDate, none, none, false},
        {Variant(""), none, none, false},
        {jan1, jan1, jan31, true},
        {jan31, jan1, jan31, true},
        {feb1, jan1, jan31, false},
        {jan31Evening, jan1, jan31, true}, // whole days
        {jan1, jan31, none, false},
        {feb1, jan31, none, true},
        {jan1, none, jan31, true},
        {Variant("15.01.2020"), "01.01.2020", "31.01.2020", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DateInPeriod(r.date, r.beg, r.end), r.in)
            << r.date.AsString().toStdString() << " in " << r.beg.AsString().toStdString() << ".."
            << r.end.AsString().toStdString();
}

TEST(CommonUnit, PeriodsIntersect)
{
    const TDateTime e; // empty
    // An empty begin or end leaves that side open, but an open end stands for 1 January 2079, not
    // for infinity. A period that begins on 2 January 2079 without an end therefore meets nothing,
    // not even the fully open one.
    const struct {
        TDateTime b1, e1, b2, e2;
        bool meet;
    } rows[] = {
        {D(2020, 1, 1), D(2020, 1, 31), D(2020, 1, 31), D(2020, 2, 28), true}, // touching
        {D(2020, 1, 1), D(2020, 1, 30), D(2020, 1, 31), D(2020, 2, 28), false},
        {D(2020, 3, 1), D(2020, 3, 31), D(2020, 1, 1), D(2020, 2, 28), false},
        {D(2020, 1, 1), D(2020, 12, 31), D(2020, 5, 1), D(2020, 5, 2), true}, // contained
        {e, e, D(2020, 5, 1), D(2020, 5, 2), true}, {e, D(2020, 1, 1), D(2020, 1, 1), e, true},
        {D(2079, 1, 2), e, e, e, false}, // past the open end bound
    };
    EXPECT_EQ(TDateTime::EncodeDate(2079, 1, 1).Value(), 65381);
    for (const auto& r : rows)
        EXPECT_EQ(PeriodsIntersect(r.b1, r.e1, r.b2, r.e2), r.meet) << r.b1.ToString().toStdString();
}

TEST(CommonUnit, CompareFloat)
{
    EXPECT_EQ(CompareFloat(1.0, 1.004, 0.01), 0);
    EXPECT_EQ(CompareFloat(1.02, 1.0, 0.01), 1);
    EXPECT_EQ(CompareFloat(0.98, 1.0, 0.01), -1);
    EXPECT_EQ(CompareFloat(1.0, 1.0, 0), 0) << "equal values are never the smaller";
}

TEST(CommonUnit, FloatToTextDigits)
{
    // Without rounding, digits is a least count: 12.345 with 1 keeps all three decimals, 3 with 4
    // is filled up to 3,0000, and 0 asks for at least two, so 2.5 gives 2,50. With rounding to 2,
    // the exact halves 0.125 and 0.375 go to the even digit, 0,12 and 0,38, and -0.001 becomes
    // zero without its minus.
    const struct {
        double value;
        uint8_t digits;
        bool round;
        const char* comma;
    } rows[] = {
        {-12.5, 0, true, "-12,50"},
        {0.125, 0, false, "0,125"},
        {2.5, 0, false, "2,50"},
        {12.3, 0, false, "12,30"},
        {12.345, 1, false, "12,345"},
        {1234567.891, 2, true, "1234567,89"},
        {0.125, 2, true, "0,12"},
        {0.375, 2, true, "0,38"},
        {-0.001, 2, true, "0,00"},
        {3, 0, false, "3,00"},
        {3, 4, false, "3,0000"},
        {1e15, 2, true, "1000000000000000,00"},
        {123.456, 1, true, "123,5"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FloatToTextDigits(r.value, r.digits, r.round), r.comma) << r.value;
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char('.');
    ScopedFormatSettings scope(fs);
    EXPECT_EQ(FloatToTextDigits(-12.5, 0, true), "-12.50");
}

TEST(CommonUnit, TextPieces)
{
    EXPECT_EQ(RepeatString("ab", 3), "ababab");
    EXPECT_EQ(RepeatString("ab", 0), "");
    EXPECT_EQ(RepeatString("ab", -2), "");
    EXPECT_EQ(RightText("abcdef", 2), "ef");
    EXPECT_EQ(RightText("ab", 5), "ab");
    EXPECT_EQ(LeftText("abcdef", 2), "ab");
    EXPECT_EQ(LeftText("ab", 5), "ab");
    EXPECT_EQ(LeftText("ab", -1), "");
    // Positions count from 1, and 0 means not found. Matches are taken from the left without
    // overlap: in aaa the first aa uses up letters 1 and 2, so the answer is 1, while aaaa has
    // matches at 1 and 3.
    const struct {
        const char *sub, *s;
        int pos;
    } rows[] = {{"b", "abcabc", 5}, {"x", "abc", 0}, {"", "abc", 0}, {"aa", "aaa", 1}, {"aa", "aaaa", 3}, {"abc", "abc", 1},
        {"abcd", "abc", 0}};
    for (const auto& r : rows)
        EXPECT_EQ(LastPos(r.sub, r.s), r.pos) << r.sub << " in " << r.s;
    EXPECT_EQ(TrimText(QStringLiteral("\t\r\n x y \x01")), "x y");
    EXPECT_EQ(TrimText(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x") << "only characters up to the blank";
}

TEST(CommonUnit, AnsiOemConvert)
{
    const QString all = U("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя №°");
    const QByteArray ansi = ToAnsiBytes(all);
    // The first argument switches the conversion on and the last one gives its direction, true
    // from ANSI to OEM and false back. With the first one false the bytes come back unchanged.
    const QByteArray oem = AnsiOemConvert(true, ansi, true);
    EXPECT_EQ(oem.left(3), QByteArray("\x80\x81\x82"));
    EXPECT_EQ(FromOemBytes(oem), all);
    EXPECT_EQ(AnsiOemConvert(true, oem, false), ansi);
    EXPECT_EQ(AnsiOemConvert(false, ansi, true), ansi);
    EXPECT_EQ(AnsiOemConvert(true, QByteArray("Plain ASCII 123"), true), "Plain ASCII 123");
    // a text read from a dBase file as if it were ANSI comes out as what the file meant
    const QString misread = FromAnsiBytes(ToOemBytes(U("Улица Ленина")));
    EXPECT_EQ(AnsiOemConvert(true, misread, false), U("Улица Ленина"));
    // every byte survives the ANSI round trip, the one undefined byte included
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    EXPECT_EQ(ToAnsiBytes(FromAnsiBytes(bytes)), bytes);
    // A character outside the code page turns into a question mark. The literal is split because b
    // is a hex digit and would otherwise become part of the \x88 escape.
    EXPECT_EQ(ToAnsiBytes(U("a€b中")),
        QByteArray("a\x88"
                   "b?"));
}

TEST(CommonUnit, UrlEncodeText)
{
    // The characters /, ?, # and + pass unchanged while the dot is encoded, so this is no general
    // encoder for URL parts. The input is bytes: Ё in UTF-8 gives two escapes, %D0%81.
    const struct {
        QByteArray in;
        const char* out;
    } rows[] = {{"a b", "a%20b"}, {"x.y", "x%2Ey"}, {"k=v&w@h%\r\n", "k%3Dv%26w%40h%25%0D%0A"}, {"plain-_~/?#+", "plain-_~/?#+"},
        {U("Ёж").toUtf8(), "%D0%81%D0%B6"}};
    for (const auto& r : rows)
        EXPECT_EQ(UrlEncodeText(r.in), r.out) << r.in.constData();
}

TEST(CommonUnit, CheckINN)
{
    // In the first row the weights 2, 4, 10, 3, 5, 9, 4, 6, 8 give the sum 267, and 267 mod 11 is
    // 3, the last digit. The twelve-digit form ends in two check digits, and the rows ending in 69
    // and 58 alter one each. Nine or eleven digits, a letter O and full-width digits are refused.
    const struct {
        const char* inn;
        bool ok;
    } rows[] = {{"7707083893", true}, {"7830002293", true}, {"7707083894", false}, {"7707083892", false}, {"500100732259", true},
        {"500100732269", false}, {"500100732258", false}, {"770708389", false}, {"77070838930", false}, {"", false},
        {"77070838 3", false}, {"770708389O", false}, {"５００１００７３２２５９", false}};
    for (const auto& r : rows)
        EXPECT_EQ(CheckINN(U(r.inn)), r.ok) << r.inn;
}

// Expected values from tests/shared/rc6_reference.py (an independent RC6 with the same key folding).
TEST(CommonUnit, StoredPasswordForms)
{
    // Each byte is written as three decimal digits, so 48 digits are one 16-byte RC6 block; the
    // sixteen letters below fill a block and take a second one. The results are fixed texts, so a
    // change to cipher, key folding or padding that no longer matches stored values shows up here.
    EXPECT_EQ(EncryptToDigitString(" secret "), "228067039031061200194077146065065051002005254045");
    EXPECT_EQ(EncryptToDigitString("secret", ""), EncryptToDigitString("secret", "secret"));
    EXPECT_EQ(EncryptToDigitString("Password1", "key"), "103039255090003039119205024217038169068000228250");
    EXPECT_EQ(EncryptToDigitString("abcdefghijklmnop"),
        "132139005039092210019055175009005153161006137084202113219202216088095002089033111029214082130225");
    EXPECT_EQ(EncryptToDigitString(U("Пароль")), "117072159211138063230025092204010036081241094057");
    EXPECT_EQ(EncryptToDigitString("  "), "");

    EXPECT_EQ(EncryptToSafeString("abc"), U("ъ»FЭ#LГщЖІыз¦Ѕєј"));
    EXPECT_EQ(EncryptToSafeString(""), U("ћ#Д#·Ёр®™нRJ+мЯм"));
    EXPECT_EQ(EncryptToSafeString(" x "), U("4M”ъ+ю3ИЪ?:,ц#RХ")) << "not trimmed";
    // Neither kind of quote may appear in the result, even when the input has both, so it can
    // stand inside a quoted literal.
    for (const QString& s : {QString("abc"), QString(), U("Пароль"), QString("a'b\"c")}) {
        const QString safe = EncryptToSafeString(s);
        EXPECT_FALSE(safe.contains('\'')) << s.toStdString();
        EXPECT_FALSE(safe.contains('"')) << s.toStdString();
    }
}

TEST(CommonUnit, Guids)
{
    QUuid a, b;
    EXPECT_EQ(NewGuid(a), 0);
    EXPECT_EQ(NewGuid(b), 0);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.isNull());
    const QString text = GUIDToText(a);
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$").match(text).hasMatch())
        << text.toStdString();
    EXPECT_EQ(QUuid::fromString(text), a);
}

TEST(CommonUnit, WaitMillisecondsWaitsTheWholeTime)
{
    QElapsedTimer t;
    t.start();
    WaitMilliseconds(30);
    // There is no upper limit, since a busy machine may take longer; the negative wait after it
    // only has to return.
    EXPECT_GE(t.elapsed(), 30);
    WaitMilliseconds(-5);
}

namespace {
// Declared ahead because the destructor reads a global pointer to its own type. The flags start as
// false, so a true one also proves that the destructor ran.
struct Plain;
Plain* gPlain = nullptr;
bool gPlainClearedFirst = false;
struct Plain {
    ~Plain() { gPlainClearedFirst = gPlain == nullptr; }
};

struct Window;
Window* gWindow = nullptr;
bool gWindowStillSet = false;
struct Window : QObject {
    ~Window() override { gWindowStillSet = gWindow != nullptr; }
};
} // namespace

// The order depends on the type: a plain object finds its global pointer already null while it is
// destroyed, a QObject finds it still set. Destructors that look at such a pointer depend on this.
TEST(CommonUnit, SafeFreeAndNilOrder)
{
    gPlain = new Plain;
    SafeFreeAndNil(gPlain);
    EXPECT_EQ(gPlain, nullptr);
    EXPECT_TRUE(gPlainClearedFirst);

    gWindow = new Window;
    SafeFreeAndNil(gWindow);
    EXPECT_EQ(gWindow, nullptr);
    EXPECT_TRUE(gWindowStillSet);

    Plain* none = nullptr;
    SafeFreeAndNil(none);
    EXPECT_EQ(none, nullptr);
}
