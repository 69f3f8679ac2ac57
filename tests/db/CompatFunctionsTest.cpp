// The functions that converted query texts call under their original names give the results the
// original server gives (weeks start on Monday for DatePart; DateDiff counts weeks from Sunday).
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ormel::test;

namespace {

// Runs tables of SQL expressions against a real PostgreSQL database and compares each value, as
// text, with the expected one. The fixture opens one database and one connection for the whole
// suite, and the tests hand their tables to Check, or to CheckFails for expressions that must
// raise an error. The expressions only read, so the tests can run in any order. The session's time
// zone is set once on the shared connection, so a case run on another connection would not have
// it.
struct Case {
    const char* Expr; // an SQL expression
    const char* Expected; // its value as text; "<null>" for null
};

class CompatFunctions : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the database is built a single time. The
    // time zone is a session setting and lasts as long as this connection.
    static void SetUpTestSuite()
    {
        Db = std::make_unique<PgTestDatabase>();
        Conn = std::make_unique<PgConn>(Db->Connect());
        // A stable clock for the cases that read it.
        PgExec(Conn->get(), "set timezone = 'UTC'");
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before its database object goes; the reverse order would leave
        // it open while the database is being taken down.
        Conn.reset();
        Db.reset();
    }
    // The cast to text lets one string comparison serve numbers, dates and booleans alike, but it
    // also hides the type: a date and a text of the same look pass equally. Where the type
    // matters, a case asks pg_typeof. The parentheses make the cast cover the whole expression;
    // without them, in 1 + 2 it would bind to the 2 alone.
    static void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // An SQL error is turned into a failure that names its case, so the remaining cases of
            // the table still run.
            try {
                EXPECT_EQ(PgValue(Conn->get(), std::string("select (") + c.Expr + ")::text"), c.Expected) << "case: " << c.Expr;
            } catch (const std::exception& e) {
                ADD_FAILURE() << "case: " << c.Expr << " failed: " << e.what();
            }
        }
    }
    // Only the throw is checked, not its message. The statements must not run inside an open
    // transaction: after the first error PostgreSQL rejects whatever follows until a rollback, and
    // the later cases would then pass without being evaluated.
    static void CheckFails(const std::vector<const char*>& exprs)
    {
        for (const char* e : exprs)
            EXPECT_THROW(PgExec(Conn->get(), std::string("select ") + e), std::runtime_error) << "case: " << e;
    }
    // Static because GoogleTest makes a new fixture object for each test, while these two must
    // last for the whole suite.
    static inline std::unique_ptr<PgTestDatabase> Db;
    static inline std::unique_ptr<PgConn> Conn;
};

} // namespace

// One operator has to serve both meanings. Text with null gives null, not the other operand, and a
// date plus 1 is still the next day. The varchar columns check typed operands beside bare
// literals.
TEST_F(CompatFunctions, PlusConcatenatesTextAndLeavesNumbersAndDatesAlone)
{
    Check({
        {"'a' + 'b'", "ab"},
        {"null + 'x'", "<null>"},
        {"'x' + null", "<null>"},
        {"1 + 2", "3"},
        {"1.5 + 2", "3.5"},
        {"'2020-01-01'::date + 1", "2020-01-02"},
        {"(select a.Name + ' ' + a.FullName from (values ('Иван'::varchar(20), 'Иванов'::varchar(40))) a(Name, FullName))",
            "Иван Иванов"},
        {"(select Name + Missing from (values ('Иван'::varchar(20), null::varchar(40))) v(Name, Missing))", "<null>"},
        {"'Дом' + Str(5, 3)", "Дом  5"},
    });
}

TEST_F(CompatFunctions, IsNullResolvesToTheCommonTypeOfItsArguments)
{
    Check({
        {"(select IsNull(Missing, '') from (values (null::varchar(40))) v(Missing))", ""},
        {"IsNull(null::varchar, 'нет')", "нет"},
        {"IsNull('есть', 'нет')", "есть"},
        {"IsNull(null::date, '30000101'::Date)", "3000-01-01"},
        {"IsNull('2020-05-17'::date, '30000101'::Date)", "2020-05-17"},
        {"IsNull(null::timestamp, '30000101'::Date)", "3000-01-01 00:00:00"},
        {"pg_typeof(IsNull(null::date, '30000101'))", "date"},
        {"IsNull(null::integer, 0)", "0"},
        {"IsNull(7, 0)", "7"},
        {"IsNull(null::numeric(19,4), 0)", "0"},
        {"IsNull(null::integer, 2.5)", "2.5"},
        {"IsNull(null, null)", "<null>"},
    });
}

// CharIndex returns a position in the whole string even when a start is given: 'b' in 'abcb' from
// 3 is 4, not 2. Str rounds halves away from zero, so -1.5 gives -2. With length 5 and two
// decimals, 123.45 needs six characters and loses a decimal, giving 123.5; with length 2 even the
// whole part does not fit, and asterisks fill the width. 9.96 in three characters rounds to 10 and
// drops its decimal.
TEST_F(CompatFunctions, StringFunctions)
{
    Check({
        // Len drops trailing blanks only
        {"Len('ab  ')", "2"},
        {"Len('  ab')", "4"},
        {"Len('')", "0"},
        {"Len('Дом ')", "3"},
        {"Len(null::text)", "<null>"},
        {"Len(123)", "3"},
        // CharIndex counts from 1, 0 when absent, start below 1 is the beginning
        {"CharIndex('b', 'abcb')", "2"},
        {"CharIndex('b', 'abcb', 3)", "4"},
        {"CharIndex('bc', 'abcbc', 3)", "4"},
        {"CharIndex('z', 'abc')", "0"},
        {"CharIndex('b', 'abc', 0)", "2"},
        {"CharIndex('b', 'abc', -5)", "2"},
        {"CharIndex('a', 'abc', 10)", "0"},
        {"CharIndex('', 'abc')", "0"},
        {"CharIndex('ом', 'Дом')", "2"},
        {"CharIndex(null, 'abc')", "<null>"},
        {"CharIndex('a', null)", "<null>"},
        // Replicate
        {"Replicate('ab', 3)", "ababab"},
        {"Replicate('x', 0)", ""},
        {"Replicate('x', -1)", "<null>"},
        {"Replicate(null, 3)", "<null>"},
        // Str: right-justified in 10 by default, rounded, decimals given up before the whole part
        {"Str(123.45)", "       123"},
        {"Str(123.45, 6, 1)", " 123.5"},
        {"Str(123.45, 2, 2)", "**"},
        {"Str(floor(123.45), 8, 3)", " 123.000"},
        {"Str(123.45, 5, 2)", "123.5"},
        {"Str(1223, 2)", "**"},
        {"Str(-1.5)", "        -2"},
        {"Str(0.5, 3)", "  1"},
        {"Str(9.96, 3, 1)", " 10"},
        {"Str(12, 2)", "12"},
        {"Str(null)", "<null>"},
    });
}

// Week 1 begins on 1 January whatever the weekday, so in 2020 it runs from Wednesday to Sunday the
// 5th, and Monday the 6th opens week 2. GetDate can be compared for equality with localtimestamp
// because PostgreSQL holds that value fixed within a transaction; a function reading the running
// clock would differ.
TEST_F(CompatFunctions, DatePartAndTheDayMonthYearShortcuts)
{
    Check({
        {"DatePart('yy', '2020-05-17')", "2020"},
        {"DatePart('yyyy', '2020-05-17'::date)", "2020"},
        {"DatePart('year', '2020-05-17 13:45'::timestamp)", "2020"},
        {"DatePart('q', '2020-05-17')", "2"},
        {"DatePart('qq', '2020-12-31')", "4"},
        {"DatePart('mm', '2020-05-17')", "5"},
        {"DatePart('dy', '2020-12-31')", "366"},
        {"DatePart('dd', '2020-05-17')", "17"},
        {"DatePart('DAY', '2020-05-17')", "17"},
        // 2020-01-01 is a Wednesday; weeks start on Monday
        {"DatePart('wk', '2020-01-01')", "1"},
        {"DatePart('wk', '2020-01-05')", "1"},
        {"DatePart('ww', '2020-01-06')", "2"},
        {"DatePart('week', '2020-12-31')", "53"},
        {"DatePart('dw', '2020-01-05')", "7"},
        {"DatePart('weekday', '2020-01-06')", "1"},
        {"DatePart('hh', '2020-05-17 13:45:30.250')", "13"},
        {"DatePart('mi', '2020-05-17 13:45:30.250')", "45"},
        {"DatePart('n', '2020-05-17 13:45:30.250')", "45"},
        {"DatePart('ss', '2020-05-17 13:45:30.250')", "30"},
        {"DatePart('ms', '2020-05-17 13:45:30.250')", "250"},
        {"DatePart('dd', null::date)", "<null>"},
        {"Day('20200105')", "5"},
        {"Month('20200105')", "1"},
        {"Year('20200105')", "2020"},
        {"Year('2020-05-17'::date)", "2020"},
        {"Month('2020-05-17 23:59'::timestamp)", "5"},
        {"Day(null::date)", "<null>"},
        {"GetTekDate() = current_date", "true"},
        {"pg_typeof(GetTekDate())", "date"},
        {"GetDate() = localtimestamp", "true"},
        {"pg_typeof(GetDate())", "timestamp without time zone"},
    });
}

// The count is of boundaries, not of elapsed time: two minutes across midnight are one day, while
// 23 hours 59 minutes within a date are none. From December 2019 to January 2021 it is 24 - 11 =
// 13 months, whatever the days. Reversed arguments give a negative count. For weeks, Saturday the
// 4th to Sunday the 5th is 1, but that Sunday to the next Saturday is 0.
TEST_F(CompatFunctions, DateDiffCountsBoundariesCrossed)
{
    Check({
        {"DateDiff('yy', '2020-12-31', '2021-01-01')", "1"},
        {"DateDiff('yyyy', '2020-01-01', '2020-12-31')", "0"},
        {"DateDiff('year', '2021-01-01', '2020-12-31')", "-1"},
        {"DateDiff('qq', '2020-03-31', '2020-04-01')", "1"},
        {"DateDiff('q', '2019-11-15', '2020-02-15')", "1"},
        {"DateDiff('mm', '2020-01-31', '2020-02-01')", "1"},
        {"DateDiff('m', '2020-01-01', '2020-01-31')", "0"},
        {"DateDiff('month', '2019-12-15', '2021-01-14')", "13"},
        {"DateDiff('dd', '2020-01-01 23:59', '2020-01-02 00:01')", "1"},
        {"DateDiff('dd', '2020-01-01 00:00', '2020-01-01 23:59')", "0"},
        {"DateDiff('d', '2020-01-10', '2020-01-01')", "-9"},
        {"DateDiff('dd', '2020-02-28'::date, '2020-03-01'::date)", "2"},
        {"DateDiff('dy', '2020-01-01', '2021-01-01')", "366"},
        // weeks are counted in Sundays crossed
        {"DateDiff('wk', '2020-01-04', '2020-01-05')", "1"},
        {"DateDiff('wk', '2020-01-05', '2020-01-11')", "0"},
        {"DateDiff('ww', '2020-01-06', '2020-01-12')", "1"},
        {"DateDiff('week', '1899-12-30', '1899-12-31')", "1"},
        {"DateDiff('hh', '2020-01-01 10:59', '2020-01-01 11:00')", "1"},
        {"DateDiff('hour', '2020-01-01 10:00', '2020-01-01 10:59:59')", "0"},
        {"DateDiff('mi', '2020-01-01 10:00:59', '2020-01-01 10:01:00')", "1"},
        {"DateDiff('ss', '2020-01-01 10:00:00.999', '2020-01-01 10:00:01')", "1"},
        {"DateDiff('ms', '2020-01-01 10:00:00', '2020-01-01 10:00:01.5')", "1500"},
        {"DateDiff('dd', null, '2020-01-01')", "<null>"},
        {"DateDiff('dd', '2020-01-01'::date, null::date)", "<null>"},
    });
}

TEST_F(CompatFunctions, DateAddMovesByWholeParts)
{
    Check({
        {"DateAdd('mm', 1, '2020-01-31')", "2020-02-29 00:00:00"},
        {"DateAdd('yy', 1, '2020-02-29')", "2021-02-28 00:00:00"},
        {"DateAdd('q', 1, '2020-11-30')", "2021-02-28 00:00:00"},
        {"DateAdd('dd', -1, '2020-03-01'::date)", "2020-02-29 00:00:00"},
        {"DateAdd('wk', 2, '2020-01-01')", "2020-01-15 00:00:00"},
        {"DateAdd('dw', 3, '2020-01-01')", "2020-01-04 00:00:00"},
        {"DateAdd('hh', 25, '2020-01-01 00:30')", "2020-01-02 01:30:00"},
        {"DateAdd('mi', -90, '2020-01-01')", "2019-12-31 22:30:00"},
        {"DateAdd('ss', 61, '2020-01-01')", "2020-01-01 00:01:01"},
        {"DateAdd('ms', 1500, '2020-01-01')", "2020-01-01 00:00:01.5"},
        {"DateAdd('dd', 1.9, '2020-01-01'::date)", "2020-01-02 00:00:00"},
        {"DateAdd('dd', -1.9, '2020-01-10')", "2020-01-09 00:00:00"},
        {"DateAdd('dd', null, '2020-01-10')", "<null>"},
        {"DateAdd('dd', 1, null::date)", "<null>"},
    });
}

// A length cuts the formatted text, which is how style 120 with varchar(10) yields the date alone.
// Plain varchar stops at 30 characters, and varchar(max) keeps all 40. Floats are written with six
// significant digits and a three-digit exponent. A numeric type without a scale rounds to whole
// numbers, so 2.5 becomes 3, and smalldatetime rounds to the minute, so 13:05:31 becomes 13:06.
// Cases that go on computing cast the result first.
TEST_F(CompatFunctions, ConvertFormatsDatesByStyleAndChecksTheTargetType)
{
    Check({
        {"Convert('varchar(10)', '2020-01-05 13:05'::timestamp, 104)", "05.01.2020"},
        {"Convert('VarChar', '2020-01-05'::date, 104)", "05.01.2020"},
        {"Convert('varchar(10)', '2020-01-05'::date, 102)", "2020.01.05"},
        {"Convert('varchar(10)', '2020-01-05 13:05'::timestamp, 112)", "20200105"},
        {"Convert('varchar(10)', '2020-01-05 13:05'::timestamp, 120)", "2020-01-05"},
        {"Convert('varchar', '2020-01-05 13:05'::timestamp, 120)", "2020-01-05 13:05:00"},
        {"Convert('varchar', '2020-01-05 13:05:07.25'::timestamp, 121)", "2020-01-05 13:05:07.250"},
        {"Convert('varchar', '2020-01-05 13:05'::timestamp, 108)", "13:05:00"},
        {"Convert('varchar', '2020-01-05 13:05'::timestamp, 103)", "05/01/2020"},
        {"Convert('varchar', '2020-01-05 13:05'::timestamp, 4)", "05.01.20"},
        {"Convert('varchar', '2020-01-05 13:05'::timestamp)", "Jan  5 2020  1:05PM"},
        {"Convert('varchar', '2020-11-25 00:40'::timestamp, 100)", "Nov 25 2020 12:40AM"},
        {"Convert('varchar(10)', null::date, 104)", "<null>"},
        // numbers and strings into text
        {"Convert('varchar', 12.50)", "12.50"},
        {"Convert('varchar', 42)", "42"},
        {"Convert('varchar', 1234567::float8)", "1.23457e+006"},
        {"Convert('varchar', 0.1::float8)", "0.1"},
        {"Convert('varchar', 0.00001::float8)", "1e-005"},
        {"Convert('varchar(3)', 'abcdef')", "abc"},
        {"Convert('char(5)', 'ab')", "ab   "},
        {"Len(Convert('varchar', Replicate('x', 40)))", "30"},
        {"Len(Convert('varchar(max)', Replicate('x', 40)))", "40"},
        // whole numbers: text must be whole, numbers are cut toward zero
        {"Convert('int', '12')", "12"},
        {"Convert('INT', ' 12 ', 0)", "12"},
        {"Convert('int', 12.7)", "12"},
        {"Convert('int', -12.7)", "-12"},
        {"Convert('bigint', '5000000000')", "5000000000"},
        {"Convert('int', '12')::int + 1", "13"},
        // decimals round to the scale
        {"Convert('numeric(19,4)', 1.23456)", "1.2346"},
        {"Convert('numeric(19,4)', '2.5')", "2.5000"},
        {"Convert('decimal(5,2)', 1.005)", "1.01"},
        {"Convert('numeric', 2.5)", "3"},
        {"Convert('float', '12.5', 0)", "12.5"},
        // date-times from text, by style where one is given
        {"Convert('datetime', '20200105')", "2020-01-05 00:00:00"},
        {"Convert('datetime', '05.01.2020', 104)", "2020-01-05 00:00:00"},
        {"Convert('datetime', '2020.01.05', 102)", "2020-01-05 00:00:00"},
        {"Convert('datetime', '2020-01-05 13:05:10')", "2020-01-05 13:05:10"},
        {"Convert('date', '20200105')", "2020-01-05"},
        {"Convert('smalldatetime', '2020-01-05 13:05:31')", "2020-01-05 13:06:00"},
        {"Convert('datetime', 0)", "1900-01-01 00:00:00"},
        {"Convert('datetime', Convert('varchar(10)', '2020-01-05 13:05'::timestamp, 112))::timestamp", "2020-01-05 00:00:00"},
        {"cast(Convert('varchar(10)', '2020-01-05'::date, 112) as SmallDateTime)", "2020-01-05 00:00:00"},
    });
}

// Several of these sit next to conversions that succeed: the number 12.7 is cut to 12, but the
// text '12.5' is refused as an int. Others go out of range: numeric(3,1) holds at most 99.9, and
// the 60 days from 1 January to 1 March 2020 are 5,184,000,000 milliseconds, above the
// 2,147,483,647 of a four-byte integer.
TEST_F(CompatFunctions, ConversionsTheOriginalRefusesFail)
{
    CheckFails({
        "Convert('int', '12.5')",
        "Convert('int', 'abc')",
        "Convert('int', 3000000000)",
        "Convert('tinyint', 300)",
        "Convert('numeric(3,1)', 123.4)",
        "Convert('varchar', '2020-01-05'::date, 999)",
        "Convert('xml', 1)",
        "Convert('int', '2020-01-05'::date)",
        "DatePart('xx', '2020-01-05')",
        "DateAdd('fortnight', 1, '2020-01-05')",
        "DateDiff('ms', '2020-01-01', '2020-03-01')",
    });
}
