/*
 * Runs TPgConnection against a live PostgreSQL cluster and checks what comes back: values, column
 * descriptions, errors, log entries and the state of the session afterwards. The fixture makes a
 * schema through a short-lived admin connection, opens Db with its search_path set to that schema,
 * and drops the schema at the end. Much of what is tested is memory that the connection keeps
 * between statements, such as learned result columns, prepared texts, known tables and a statement
 * sent ahead. In those tests the number and order of runs are therefore part of the check, and
 * adding or removing a statement can change the outcome.
 */
#include "sql/PgConnection.h"
#include "PgTestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <unistd.h>

namespace ormel {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in Variant's own
// namespace. The type name is written before the try, so a value whose AsString throws still shows
// its type in the failure message, and the exception does not replace the mismatch being reported.
void PrintTo(const Variant& v, std::ostream* os)
{
    *os << v.TypeName().toStdString() << " ";
    try {
        *os << v.AsString().toStdString();
    } catch (const std::exception&) {
    }
}
} // namespace ormel

using namespace ormel;
using namespace ormel::sql;
using ormel::TFieldType;

namespace {

// Gives each caller its own set of parameters to extend: Connect adds options, other tests add a
// password or pass another database name.
TPgConnectParams ClusterParams(const QString& database = QStringLiteral("postgres"))
{
    const auto env = test::PgTestEnv::FromEnvironment();
    TPgConnectParams p;
    p.Set("host", env.Host);
    p.Set("port", env.Port);
    p.Set("user", env.User);
    p.Set("dbname", database);
    p.Set("application_name", QStringLiteral("ormel_sql_tests"));
    return p;
}

// Every test works in a schema of its own in the cluster's "postgres" database, so test processes
// running side by side never meet.
class PgConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest builds a new fixture object for each test, so the counter has to be static to
        // go on counting. Process 4242 running its third test gets sqltest_4242_3; the process id
        // keeps parallel test programs apart, the counter keeps the tests within one apart.
        static std::atomic<int> counter {0};
        FSchema = QStringLiteral("sqltest_%1_%2").arg(getpid()).arg(++counter);
        TPgConnection admin(ClusterParams());
        admin.Open();
        admin.ExecCommand(QStringLiteral("create schema %1").arg(FSchema));
        Db = Connect();
    }
    void TearDown() override
    {
        // Db goes first: a transaction that a test left open would still hold locks on the
        // schema's tables, and the drop on the admin connection would wait for them.
        Db.reset();
        TPgConnection admin(ClusterParams());
        admin.Open();
        admin.ExecCommand(QStringLiteral("drop schema %1 cascade").arg(FSchema));
    }
    std::unique_ptr<TPgConnection> Connect()
    {
        TPgConnectParams p = ClusterParams();
        // The schema is passed as a start-up option rather than set by a statement, so a test that
        // closes and reopens Db still finds its tables by their bare names.
        p.Set("options", QStringLiteral("-c search_path=%1").arg(FSchema));
        auto c = std::make_unique<TPgConnection>(p);
        c->Open();
        return c;
    }
    QString FSchema;
    std::unique_ptr<TPgConnection> Db;
};

// Runs f and hands back a copy of the ESqlError it threw, so a test can look at several parts of
// one error. Any other exception passes through. If nothing is thrown the test is marked as failed
// but goes on with a Client error, so a later check for that kind may pass although the test has
// failed.
template <typename F> ESqlError Caught(F&& f)
{
    try {
        f();
    } catch (const ESqlError& e) {
        return e;
    }
    ADD_FAILURE() << "no ESqlError";
    return ESqlError(TSqlErrorKind::Client, {});
}

} // namespace

TEST_F(PgConnectionTest, EveryKindRoundTripsThroughParameters)
{
    Db->ExecCommand("create table t (i2 int2, i4 int4, i8 int8, money numeric(19,4), big numeric(38,10), fl float8, b bool,"
                    " name varchar(40), code char(3), note text, d date, tm time, ts timestamp, bin bytea, g uuid)");
    const QByteArray bin("\x00\x01\x00\xff", 4);
    // The unscaled number is 1234567890123456789 followed by twelve more digits, 000123456789.
    // With ten of them behind the point it reads 123456789012345678900.0123456789, the text
    // expected at the end of the test.
    const Decimal big(Int128(1234567890123456789LL) * 1000000000000LL + 123456789, 10); // 28 digits . 10 digits
    // The parameters stand in the order of the table's columns, because the results are compared
    // with them by position. Several values sit at edges: the lowest int2, the highest int4, the
    // last millisecond of a day, a time-stamp before 1899-12-30, and bytes with zeros inside that
    // would cut a C string short.
    const TSqlParams row = {
        {"i2", int32_t(-32768)},
        {"i4", int32_t(2147483647)},
        {"i8", int64_t(-9223372036854775807LL)},
        {"money", Currency::FromUnits(123456789012345678LL)},
        {"big", big},
        {"fl", 0.1},
        {"b", true},
        {"name", QStringLiteral("Договор аренды «Ёлка»")},
        {"code", "AB"},
        {"note", QStringLiteral("строка\nвторая")},
        {"d", TDateTime::EncodeDate(1812, 9, 7)},
        {"tm", TDateTime::EncodeDateTime(1899, 12, 30, 23, 59, 59, 999), TFieldType::ftTime},
        {"ts", TDateTime::EncodeDateTime(1899, 12, 29, 6, 0, 0, 1)},
        {"bin", bin},
        {"g", "{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}", TFieldType::ftGuid},
    };
    const QString insert
        = "insert into t values (:i2, :i4, :i8, :money, :big, :fl, :b, :name, :code, :note, :d, :tm, :ts, :bin, :g)";
    EXPECT_EQ(Db->ExecCommand(insert, row), 1);
    // Names and types are kept and just the values become null, so a null is also sent for the
    // parameters that carry an explicit type, such as ftTime and ftGuid.
    TSqlParams nulls = row;
    for (TSqlParam& p : nulls)
        p.Value = Variant::Null();
    Db->ExecCommand(insert, nulls);

    // The ordering settles which row is which: the filled one is row 0, the one of nulls is row 1.
    const TPgResult r = Db->Exec("select * from t order by i2 nulls last");
    ASSERT_EQ(r.RowCount(), 2);
    using F = TFieldType;
    // The kind follows the column and not the parameter that filled it: money was sent as Currency
    // and returns as ftFMTBcd like any numeric, and text becomes ftMemo where varchar and char
    // become ftString.
    const F kinds[] = {F::ftSmallint, F::ftInteger, F::ftLargeint, F::ftFMTBcd, F::ftFMTBcd, F::ftFloat, F::ftBoolean,
        F::ftString, F::ftString, F::ftMemo, F::ftDate, F::ftTime, F::ftDateTime, F::ftBlob, F::ftGuid};
    ASSERT_EQ(r.ColumnCount(), 15);
    for (int c = 0; c < r.ColumnCount(); ++c) {
        EXPECT_EQ(r.Column(c).DataType, kinds[c]) << r.Column(c).Name.toStdString();
        EXPECT_TRUE(r.Value(1, c).IsNull()) << c;
    }
    // Column 7 is varchar(40) and column 4 is numeric(38,10), so length, precision and scale must
    // come from the declared type, not from the value in the row.
    EXPECT_EQ(r.Column(7).Size, 40);
    EXPECT_EQ(r.Column(4).Precision, 38);
    EXPECT_EQ(r.Column(4).Scale, 10);
    for (int c = 0; c < r.ColumnCount(); ++c) {
        Variant expected = row[static_cast<size_t>(c)].Value;
        if (c == 8)
            expected = "AB "; // char(3) pads
        if (c == 3)
            expected = Decimal::FromCurrency(expected.Get<Currency>()); // a decimal of four places, not money
        EXPECT_EQ(r.Value(0, c), expected) << r.Column(c).Name.toStdString() << ": " << r.Value(0, c).AsString().toStdString();
    }
    // The value has 31 significant digits and a double holds about 17, so a detour through
    // floating point would show here.
    EXPECT_EQ(r.Value(0, 4).Get<Decimal>().ToString(), "123456789012345678900.0123456789"); // not through double
}

// A batch of new rows sends each column as one array, in binary where it can: every kind of value
// must arrive as the array's text would bring it, nulls, extremes and odd texts among them.
TEST_F(PgConnectionTest, BinaryArraysArriveAsTheirTexts)
{
    using F = TFieldType;
    const Variant null = Variant::Null();
    // Element is the SQL type named in the casts below. Hint is the field type handed to both
    // encoders; with ftUnknown the value itself has to settle the element type.
    struct Case {
        const char* Element;
        F Hint;
        std::vector<Variant> Values;
    };
    // PostgreSQL's binary numeric stores groups of four decimal digits aligned at the point, so
    // the decimals vary in scale and in trailing zeros. For example -250075 with scale 2 is
    // -2500.75, which makes the groups 2500 and 7500: the fraction has to be filled up to a whole
    // group. The dates and time-stamps lie on both sides of 2000-01-01, from which the binary
    // forms count, and the texts hold what array syntax would otherwise read as quotes, separators
    // or a null.
    const std::vector<Case> cases = {
        {"bool", F::ftUnknown, {true, null, false}},
        {"int2", F::ftSmallint, {int32_t(-32768), int32_t(32767), null, int32_t(0)}},
        {"int4", F::ftUnknown, {int32_t(INT32_MIN), null, int32_t(INT32_MAX), int32_t(-1)}},
        {"int8", F::ftUnknown, {int64_t(INT64_MIN), int64_t(INT64_MAX), null, int64_t(1) << 40}},
        {"int8", F::ftLargeint, {int32_t(7), null, int64_t(-5)}},
        {"float8", F::ftUnknown, {0.1, -0.0, 1e308, -5e-324, null}},
        {"numeric", F::ftUnknown,
            {Currency::FromUnits(25007500), Currency::FromUnits(-1500000), Currency::FromUnits(1), Currency::FromUnits(-99990000),
                Currency::FromUnits(100000000), null, Currency::FromUnits(0), Currency::FromUnits(INT64_MAX),
                Currency::FromUnits(INT64_MIN), Currency::FromUnits(100010000)}},
        {"numeric", F::ftCurrency, {Currency::FromUnits(5), null}},
        {"numeric", F::ftUnknown,
            {Decimal(Int128(123456789), 4), Decimal(Int128(-250075), 2), Decimal(Int128(0), 3), Decimal(Int128(-0), 0),
                Decimal(Int128(1), 38), Decimal(Int128(-7), 9), Decimal(Int128(100000000), 0), Decimal(Int128(10000), 4), null,
                Decimal(Int128(15), 1), Decimal(Int128(123450000), 8), Decimal(Int128(-99999999999), 2),
                Decimal((Int128(1) << 126) - 1, 0), Decimal(-((Int128(1) << 126) - 1), 20), Decimal(Int128(5), 5)}},
        {"date", F::ftDate,
            {TDateTime::EncodeDateTime(1999, 12, 31, 23, 59), TDateTime::EncodeDate(1, 1, 1), TDateTime::EncodeDate(1899, 12, 30),
                null, TDateTime::EncodeDate(2000, 1, 1), TDateTime::EncodeDate(9999, 12, 31),
                TDateTime::EncodeDate(2024, 2, 29)}},
        {"timestamp", F::ftUnknown,
            {TDateTime::EncodeDateTime(1812, 9, 7, 6, 0, 0, 1), TDateTime(-1.25), null,
                TDateTime::EncodeDateTime(1999, 12, 31, 23, 59, 59, 999), TDateTime::EncodeDateTime(2000, 1, 1, 0, 0),
                TDateTime::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)}},
        {"time", F::ftTime,
            {TDateTime::EncodeDateTime(1899, 12, 30, 23, 59, 59, 999), null, TDateTime::EncodeDateTime(1950, 6, 1, 0, 0)}},
        {"text", F::ftUnknown,
            {QStringLiteral("ООО \"Северный двор\""), QStringLiteral("C:\\платежи\\\"x\""), null,
                QStringLiteral("'); drop table x; --"), QStringLiteral("NULL"), QStringLiteral("{a,b}"), QStringLiteral(" , "),
                QString::fromUtf16(u"\U0001F600 ёЁ\t\r\n\x01"), QStringLiteral("№ 12 «от» 01.02.1999")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Element) + " " + std::to_string(int(c.Hint)));
        // Braces and commas are written here because PgAppendArrayElement adds one element at a
        // time. The bare word NULL is a null element, while the text value "NULL" among the cases
        // has to arrive as four letters.
        std::string literal = "{";
        TPgBinaryArray binary;
        // Carried from one Append to the next, so that the whole array ends with one element type,
        // while oid starts at 0 for each value. Comparing the two after each value shows that the
        // binary and the text encoder chose the same type.
        uint32_t element = 0;
        for (size_t i = 0; i < c.Values.size(); ++i) {
            if (i > 0)
                literal += ',';
            if (c.Values[i].IsNull()) {
                literal += "NULL";
                binary.AppendNull();
                continue;
            }
            uint32_t oid = 0;
            ASSERT_TRUE(PgAppendArrayElement(literal, c.Values[i], c.Hint, oid));
            ASSERT_TRUE(binary.Append(c.Values[i], c.Hint, element)) << i;
            EXPECT_EQ(element, oid);
        }
        literal += '}';
        // Finish turns the element type into the type of the array. A zero would leave the
        // parameter below without a type, so the test stops here instead of sending it.
        const uint32_t arrayOid = binary.Finish(element);
        ASSERT_NE(arrayOid, 0u);
        TSqlParams params = {{"t", QString::fromStdString(literal)}, {"b", binary.Bytes()}};
        // This type marks parameter b as a binary array. Parameter t keeps its default and travels
        // as the literal text, which the server then parses by itself.
        params[1].WireOid = arrayOid;
        const QString sql = QStringLiteral("select cast(:t as %1[])::text, cast(:b as %1[])::text, "
                                           "cast(:t as %1[]) is not distinct from cast(:b as %1[])")
                                .arg(QLatin1String(c.Element));
        const TPgResult r = Db->Exec(sql, params);
        // Both comparisons are needed. Numerics 1.0000 and 1 are equal to the server but differ as
        // text, so a lost scale shows here; the same goes for -0 and 0 in float8. The second check
        // compares the values inside the server, before they are turned into text.
        EXPECT_EQ(r.Value(0, 1).AsString().toStdString(), r.Value(0, 0).AsString().toStdString());
        EXPECT_TRUE(r.Value(0, 2).AsBoolean());
    }

    // what has no binary element of its type here is left to the text, with nothing written
    TPgBinaryArray binary;
    // Refusals are measured against the size before the first Append, so the check does not depend
    // on whether an unfinished array already holds some bytes.
    const qsizetype empty = binary.Bytes().size();
    uint32_t oid = 0;
    EXPECT_FALSE(binary.Append(int32_t(70000), F::ftSmallint, oid)); // the server's range error stands
    EXPECT_FALSE(binary.Append(int32_t(3), F::ftFloat, oid));
    EXPECT_FALSE(binary.Append(QStringLiteral("12"), F::ftInteger, oid));
    EXPECT_FALSE(binary.Append(QByteArray("ab"), F::ftUnknown, oid));
    EXPECT_EQ(binary.Bytes().size(), empty);
    // These two raise instead of returning false, so there is no falling back to the text form: a
    // PostgreSQL text cannot hold a zero character, and the date is the day before 0001-01-01.
    // Here too the array must stay as it was.
    EXPECT_THROW(binary.Append(QStringLiteral("a") + QChar(0), F::ftUnknown, oid), ESqlError);
    EXPECT_THROW(binary.Append(TDateTime(TDateTime::EncodeDateTime(1, 1, 1, 0, 0).Value() - 1), F::ftDate, oid), ESqlError);
    EXPECT_EQ(binary.Bytes().size(), empty);
}

// Values read in the binary form equal the same values read from their text, at the edges of each
// type; the binary form is asked for from a text's second run on, and only where every column has one.
TEST_F(PgConnectionTest, BinaryResultsReadAsTheirTexts)
{
    // The first row's literals give the columns their types and lie mostly at the lower edges, the
    // second row goes to the upper edges and empty values, the third brings nulls, infinity and a
    // very small numeric. Some times are finer than a millisecond, so both readers have to round
    // alike: 23:59:59.9996 on 2020-02-29 rounds to the next day.
    const QString sql = QStringLiteral(
        "select * from (values"
        " (int2 '-32768', int4 '-2147483648', int8 '-9223372036854775808', float8 '0.1', numeric(19,4) '-922337203685477.5808',"
        "  numeric(15,2) '0.05', numeric '12.3400', numeric(38,10) '1234567890123456789012345678.0123456789', true,"
        "  varchar(40) 'Договор «Ёлка»', char(3) 'AB', text E'строка\\nвторая', name 'n', json '{\"a\": 1}',"
        "  date '0001-01-01', timestamp '1899-12-29 06:00:00.0005', time '23:59:59.9999', uuid "
        "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11',"
        "  bytea '\\x00ff00'),"
        " (int2 '32767', int4 '2147483647', int8 '9223372036854775807', float8 '-1e308', numeric(19,4) '922337203685477.5807',"
        "  numeric(15,2) '-9999999999999.99', numeric '1000000', numeric(38,10) '-0.0000000001', false,"
        "  varchar(40) '', char(3) '', text '', name '', json '[]',"
        "  date '9999-12-31', timestamp '2020-02-29 23:59:59.9996', time '00:00', uuid '00000000-0000-0000-0000-000000000000',"
        "  bytea ''),"
        " (null, null, null, float8 'Infinity', numeric(19,4) '0', numeric(15,2) '0', numeric "
        "'-0.000000000000000000000000000001',"
        "  numeric(38,10) '0', null, null, null, null, null, null, date '1899-12-30', timestamp '1812-09-07 23:00', time "
        "'12:00:00.0004',"
        "  null, null)"
        ") v");
    TSqlExecOptions binary;
    binary.BinaryResults = true;
    // This run does not ask for binary and does not count as the learning run: the one after it
    // asks for the first time and still gets text.
    const TPgResult text = Db->Exec(sql);
    const TPgResult first = Db->Exec(sql, {}, binary);
    const TPgResult second = Db->Exec(sql, {}, binary);
    EXPECT_FALSE(text.Binary());
    EXPECT_FALSE(first.Binary()) << "the first run shows the columns";
    ASSERT_TRUE(second.Binary());
    ASSERT_EQ(second.RowCount(), 3);
    ASSERT_EQ(second.ColumnCount(), text.ColumnCount());
    for (int row = 0; row < 3; ++row) {
        // ReadRow writes one value per column into the caller's array, so the array needs its full
        // size beforehand. Its values are checked next to Value's because a row can be read either
        // way.
        std::vector<Variant> read(static_cast<size_t>(text.ColumnCount()));
        second.ReadRow(row, read.data());
        for (int c = 0; c < text.ColumnCount(); ++c) {
            EXPECT_EQ(second.Value(row, c), text.Value(row, c)) << row << ":" << c << " " << text.Column(c).Name.toStdString();
            EXPECT_EQ(read[static_cast<size_t>(c)], text.Value(row, c)) << row << ":" << c;
        }
    }
    EXPECT_EQ(second.Value(0, 7).Get<Decimal>().ToString(), "1234567890123456789012345678.0123456789");

    // a zoned time-stamp's text is the session's wall time, a float4 widens differently: text stays
    const QString zoned = QStringLiteral("select now() as n, float4 '0.1' as f, 1 as i");
    Db->Exec(zoned, {}, binary);
    const TPgResult again = Db->Exec(zoned, {}, binary);
    EXPECT_FALSE(again.Binary());
    // The float4 nearest to 0.1 widens to about 0.1000000015 as a double, while its text "0.1"
    // reads as exactly the double 0.1.
    EXPECT_EQ(again.Value(0, 1), Variant(0.1));

    // a value the text reader refuses is refused in the binary form too
    const QString nan = QStringLiteral("select numeric 'NaN' as x");
    // The first round reads text and the second is the repeat that may come in binary. Client
    // means that the refusal comes from the reader on this side, not from the server.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Caught([&] { Db->Exec(nan, {}, binary).Value(0, 0); }).Kind(), TSqlErrorKind::Client) << i;

    // a column whose type changed since the text was learned fails once, then reads as text
    Db->ExecCommand("create table changing (a int4)");
    Db->ExecCommand("insert into changing values (7)");
    const QString read = QStringLiteral("select a from changing");
    // The first run learns that the column is int4 and the second relies on it. After the alter
    // the next run still expects int4, and has to raise rather than decode float4 bytes as an
    // integer.
    Db->Exec(read, {}, binary);
    EXPECT_TRUE(Db->Exec(read, {}, binary).Binary());
    Db->ExecCommand("alter table changing alter a type float4");
    EXPECT_EQ(Caught([&] { Db->Exec(read, {}, binary); }).Message(),
        QStringLiteral("Типы столбцов результата изменились, повторите запрос"));
    const TPgResult retried = Db->Exec(read, {}, binary);
    // The failed run must also have dropped what was learned: the text is looked at anew, and
    // float4 is a type that stays text.
    EXPECT_FALSE(retried.Binary());
    EXPECT_EQ(retried.Value(0, 0), Variant(7.0));
    // the stream learns and reads the same way
    for (int i = 0; i < 2; ++i) {
        // The runs through Exec above have already taught the connection this text's columns, so
        // the stream is binary from its first round.
        auto s = Db->OpenStream(sql, {}, binary);
        EXPECT_EQ(s->Binary(), true);
        TPgRowBatch rows;
        while (s->Next(rows, 10)) { }
        s->Finish();
        ASSERT_EQ(rows.size(), 3u);
        // RawText gives the bytes as they arrived, so decoding needs the column and the stream's
        // format as well as the length; binary data may contain zeros.
        EXPECT_EQ(PgDecodeValue(s->Columns()[7], s->Binary(), rows.RawText(1, 7), rows.RawLength(1, 7)), text.Value(1, 7));
    }
}

TEST_F(PgConnectionTest, SessionsRunWithoutJit)
{
    // compiling a list's many subqueries cost about a second an opening
    EXPECT_EQ(Db->Exec("show jit").Value(0, 0), Variant(QStringLiteral("off")));
}

TEST_F(PgConnectionTest, HostileTextStaysAValue)
{
    Db->ExecCommand("create table x (s text, t text)");
    const QString evil = QStringLiteral("'); drop table x; --");
    // The parameter is given as S and written :s, twice, so one value fills both places whatever
    // the case. The :t inside the quotes is part of a string and must not be taken for a
    // parameter, which is why the second column ends in " :t".
    Db->ExecCommand("insert into x values (:s, :s || ' :t')", {{"S", evil}});
    // The count over x stands in as proof that the table still exists; had the text run as SQL,
    // this statement would fail.
    const TPgResult r = Db->Exec("select s, t, (select count(*) from x) from x where s = :s", {{"s", evil}});
    ASSERT_EQ(r.RowCount(), 1);
    EXPECT_EQ(r.Value(0, 0), Variant(evil));
    EXPECT_EQ(r.Value(0, 1), Variant(evil + " :t"));

    const ESqlError e = Caught([&] { Db->Exec("select :missing"); });
    // The Client kind shows that the missing name is noticed on this side and not reported by the
    // server.
    EXPECT_EQ(e.Kind(), TSqlErrorKind::Client);
    EXPECT_EQ(e.Message(), "Parameter 'missing' not found");
}

TEST_F(PgConnectionTest, OneTextBindsByNameOrByOccurrenceAsItsParametersAsk)
{
    // the connection keeps a text's rewritten form: the same text given a name once, then once per occurrence
    const QString text = QStringLiteral("select :v::int, :V::int, :w::int");
    // The first round builds both forms of the text, the second finds them kept. By name v fills
    // two places and gives 1, 1, 3; with v, V and w there is one parameter per place and the
    // answer is 1, 2, 3. Handing one form to the other call would mix these up.
    for (int round = 0; round < 2; ++round) {
        const TPgResult byName = Db->Exec(text, {{"v", 1}, {"w", 3}});
        EXPECT_EQ(byName.Value(0, 0), Variant(int32_t(1)));
        EXPECT_EQ(byName.Value(0, 1), Variant(int32_t(1)));
        EXPECT_EQ(byName.Value(0, 2), Variant(int32_t(3)));
        const TPgResult byOccurrence = Db->Exec(text, {{"v", 1}, {"V", 2}, {"w", 3}});
        EXPECT_EQ(byOccurrence.Value(0, 0), Variant(int32_t(1)));
        EXPECT_EQ(byOccurrence.Value(0, 1), Variant(int32_t(2)));
        EXPECT_EQ(byOccurrence.Value(0, 2), Variant(int32_t(3)));
    }
    // more than eight names, one repeated: still by occurrence
    QString many = QStringLiteral("select :a::int");
    TSqlParams params {{"a", 10}};
    for (int i = 1; i <= 9; ++i) {
        many += QStringLiteral(", :p%1::int").arg(i);
        params.push_back({QStringLiteral("p%1").arg(i), i});
    }
    // This is the eleventh place and differs from the first name in case alone. Matched by name,
    // both would get the same value; matched by occurrence, column 0 gives 10 and column 10 gives
    // 20.
    many += QStringLiteral(", :A::int");
    params.push_back({"A", 20});
    const TPgResult r = Db->Exec(many, params);
    EXPECT_EQ(r.Value(0, 0), Variant(int32_t(10)));
    EXPECT_EQ(r.Value(0, 10), Variant(int32_t(20)));
}

TEST_F(PgConnectionTest, ColumnsKnowTheirTablesAndCacheThem)
{
    Db->ExecCommand("create table owner (id int primary key, name varchar(50))");
    Db->ExecCommand("create table lease (id int primary key, owner_id int, sum numeric(19,4))");
    int statements = 0;
    // The hook is set after the tables are made, so it counts what the query causes, including the
    // connection's own look-up of tables.
    Db->SetLogHook([&](const TSqlLogEntry&) { ++statements; });
    const QString sql
        = "select l.id, o.name as owner_name, l.sum * 2 as twice, 1 as one from lease l join owner o on o.id = l.owner_id";
    const TPgResult r = Db->Exec(sql);
    EXPECT_EQ(statements, 2); // the statement and one look-up of both tables
    // An origin is the table with its schema and the column's real name, so owner_name leads back
    // to name. The product and the constant belong to no table and have both parts empty.
    const std::pair<QString, QString> origins[] = {{FSchema + ".lease", "id"}, {FSchema + ".owner", "name"}, {"", ""}, {"", ""}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(r.Column(c).OriginTable, origins[c].first) << c;
        EXPECT_EQ(r.Column(c).OriginColumn, origins[c].second) << c;
    }
    EXPECT_EQ(r.Column(1).Name, "owner_name");
    Db->Exec(sql);
    EXPECT_EQ(statements, 3); // known tables are not looked up again
}

TEST_F(PgConnectionTest, TransactionsCommitRollBackAndRefuseMisuse)
{
    Db->ExecCommand("create table t (v int)");
    {
        TSqlTransaction tr(*Db);
        EXPECT_TRUE(Db->InTransaction());
        Db->ExecCommand("insert into t values (1)");
    } // not committed: rolled back
    EXPECT_FALSE(Db->InTransaction());
    {
        TSqlTransaction tr(*Db);
        Db->ExecCommand("insert into t values (2)");
        // The refused second start must leave the running transaction alone: the commit after it
        // still works and keeps the 2, while the 1 from the block above is gone.
        EXPECT_EQ(Caught([&] { Db->StartTransaction(); }).Kind(), TSqlErrorKind::Client);
        tr.Commit();
    }
    EXPECT_EQ(Db->Exec("select string_agg(v::text, ',') from t").Value(0, 0), Variant("2"));

    // a transaction that failed inside does not commit quietly
    Db->StartTransaction();
    Db->ExecCommand("insert into t values (3)");
    EXPECT_THROW(Db->Exec("select 1/0"), ESqlError);
    // PostgreSQL answers a commit of a failed transaction with a roll-back and no error, so the
    // caller would believe the 3 was stored. Commit has to raise by itself, with 25P02 for a
    // failed transaction, and still end the transaction.
    EXPECT_EQ(Caught([&] { Db->Commit(); }).SqlState(), "25P02");
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(1)));
    // With no transaction open there is nothing to commit, and that is an error too.
    EXPECT_THROW(Db->Commit(), ESqlError);
}

// Statements sent as one message run in turn and answer with the last one's result, the first error
// raising; a roll-back takes statements to run after it in the same message, inside a transaction or not.
TEST_F(PgConnectionTest, StatementsSentAsOneMessageRunInTurnAndAnswerTogether)
{
    TSqlExecOptions one;
    one.OneMessage = true;
    // The true in set_config limits the setting to the transaction, and the transaction was begun
    // by plain text instead of StartTransaction. InTransaction must nevertheless answer true, so
    // it has to follow the server's state.
    const auto r = Db->Execute(
        QStringLiteral("begin transaction read only;\nselect set_config('statement_timeout', '4321', true) as t"), {}, one);
    EXPECT_TRUE(Db->InTransaction());
    EXPECT_EQ(r->Value(0, 0), Variant(QStringLiteral("4321ms"))) << "the last statement's result";
    EXPECT_EQ(Db->Exec("show statement_timeout").Value(0, 0), Variant(QStringLiteral("4321ms")));
    // An advisory lock of this kind belongs to the session and outlives a roll-back. It goes away
    // because RollbackThen runs the unlock after ending the transaction, and the count of 0 shows
    // that the statement did run.
    Db->Exec("select pg_advisory_lock(987654)");
    const QString locks = QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and pid = pg_backend_pid()");
    Db->RollbackThen(QStringLiteral("select pg_advisory_unlock_all()"));
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_NE(Db->Exec("show statement_timeout").Value(0, 0), Variant(QStringLiteral("4321ms"))) << "set local went with it";
    EXPECT_EQ(Db->Exec(locks).Value(0, 0), Variant(int64_t(0)));
    // out of a transaction the statements run alone
    Db->Exec("select pg_advisory_lock(987654)");
    Db->RollbackThen(QStringLiteral("select pg_advisory_unlock_all()"));
    EXPECT_EQ(Db->Exec(locks).Value(0, 0), Variant(int64_t(0)));

    // the first error raises and stops the rest; the connection goes on
    Db->ExecCommand("create table t (v int)");
    // State 22012 is division by zero. It stops the message at its second statement, so the third
    // insert does not run and the first is undone with it.
    EXPECT_EQ(Caught([&] {
        Db->Execute(QStringLiteral("insert into t values (1); select 1/0; insert into t values (2)"), {}, one);
    }).SqlState(),
        QStringLiteral("22012"));
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(0))) << "one message, one implicit transaction";
    // PostgreSQL's protocol for several statements in one message carries no parameters, so a text
    // with values is refused on this side.
    EXPECT_EQ(Caught([&] {
        Db->Execute(QStringLiteral("select :v"), {{QStringLiteral("v"), Variant(int32_t(1))}}, one);
    }).Kind(),
        TSqlErrorKind::Client);
}

// A statement sent ahead runs while the caller goes on: a statement run meanwhile runs after it, the
// next run of its text takes its result or raises its error, and the transaction's end drops a result
// not taken.
TEST_F(PgConnectionTest, AStatementSentAheadGivesItsResultToTheNextRunOfItsTextInOrder)
{
    Db->ExecCommand("create table t (v int)");
    Db->ExecCommand("insert into t select g from generate_series(1, 10) g");
    Db->Execute(QStringLiteral("begin"));
    Db->Execute(QStringLiteral("declare c no scroll cursor for select v from t order by v"));
    // Each run of this text moves the cursor four rows on, so a fetch that ran once too often, or
    // whose rows were thrown away, would show up as a gap in the numbers.
    const QString fetch = QStringLiteral("fetch forward 4 from c");
    auto values = [](const ISqlResult& r) {
        QStringList v;
        for (int i = 0; i < r.RowCount(); ++i)
            v << r.Value(i, 0).AsString();
        return v.join(QLatin1Char(','));
    };
    Db->RunAhead(fetch);
    Db->RunAhead(fetch); // one at a time: not sent
    // Another text must not receive the rows that are waiting: it gets its own count, and the
    // fetched rows stay kept for the next run of fetch.
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(10))); // waits for it, keeps its result
    EXPECT_TRUE(Db->InTransaction());
    EXPECT_EQ(values(*Db->Execute(fetch)), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(values(*Db->Execute(fetch)), QStringLiteral("5,6,7,8")); // run now
    // This fetch reads the last two rows, 9 and 10. If they survived the roll-back, the run below
    // would return them instead of reporting the missing cursor.
    Db->RunAhead(fetch);
    Db->Rollback(); // the rows read ahead go with the transaction
    EXPECT_EQ(Caught([&] { Db->Execute(fetch); }).SqlState(), QStringLiteral("34000")); // no such cursor any more

    // an error of the statement ahead is raised where its result is taken, and the connection goes on
    Db->Execute(QStringLiteral("begin"));
    Db->RunAhead(QStringLiteral("select 1/0"));
    // RunAhead itself reported nothing. The division error appears where the same text is
    // executed, and by then the transaction is failed and has to be rolled back.
    EXPECT_EQ(Caught([&] { Db->Execute(QStringLiteral("select 1/0")); }).SqlState(), QStringLiteral("22012"));
    Db->Rollback();
    // The result of this statement is not taken by anyone. Close has to deal with a statement
    // still under way, and the reopened connection must not be left with its answer.
    Db->RunAhead(QStringLiteral("select v from t where v = 3"));
    Db->Close(); // waits for it
    Db->Open();
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(10)));
}

TEST_F(PgConnectionTest, IsolationLevels)
{
    Db->ExecCommand("create table t (v int)");
    // A second session on the same schema, whose inserts commit at once while Db is inside its
    // transaction.
    auto other = Connect();
    const std::pair<TSqlIsolation, const char*> levels[] = {
        {TSqlIsolation::ReadCommitted, "read committed"},
        {TSqlIsolation::RepeatableRead, "repeatable read"},
        {TSqlIsolation::Serializable, "serializable"},
    };
    for (const auto& [level, name] : levels) {
        TSqlTransaction tr(*Db, level);
        EXPECT_EQ(Db->Exec("show transaction_isolation").Value(0, 0), Variant(name));
        // Under the two stricter levels the snapshot is taken by the first query and not by the
        // start of the transaction, so this count has to come before the other session's insert.
        const int64_t before = Db->Exec("select count(*) from t").Value(0, 0).AsInt64();
        other->ExecCommand("insert into t values (1)");
        const int64_t after = Db->Exec("select count(*) from t").Value(0, 0).AsInt64();
        // Read committed takes a new snapshot for each statement and sees the one new row; the
        // other levels still see the old count. The difference is compared because rows pile up in
        // t from level to level.
        EXPECT_EQ(after - before, level == TSqlIsolation::ReadCommitted ? 1 : 0) << name;
        tr.Commit();
    }
}

TEST_F(PgConnectionTest, TimeoutAndCancelStopTheStatementOnTheServer)
{
    // The limit has to end the statement long before the thirty seconds of sleep are over.
    Db->SetCommandTimeout(200);
    const ESqlError timeout = Caught([&] { Db->Exec("select pg_sleep(30)"); });
    // PostgreSQL reports 57014 both for a statement that ran out of time and for one cancelled on
    // request, so the state alone cannot tell them apart. The connection has to know the reason
    // itself and give it as the kind.
    EXPECT_EQ(timeout.Kind(), TSqlErrorKind::Timeout);
    EXPECT_EQ(timeout.SqlState(), "57014");
    EXPECT_EQ(Db->Exec("select 1").Value(0, 0), Variant(1)); // still usable

    // Zero takes the limit off again; otherwise the second sleep could end as a Timeout before the
    // other thread cancels it.
    Db->SetCommandTimeout(0);
    std::thread canceller([&] {
        // cancel once the sleep runs on the server
        auto watcher = Connect();
        // Looks up to 500 times, ten milliseconds apart, so about five seconds at least before it
        // gives up. A cancel sent before the sleep is running would find nothing to stop, and the
        // full thirty seconds would pass. The watcher's own query has a different text and does
        // not count itself.
        for (int i = 0; i < 500; ++i) {
            if (watcher->Exec("select count(*) from pg_stat_activity where query = 'select pg_sleep(30)' and state = 'active'")
                    .Value(0, 0)
                    .AsInt64()
                > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Called from this thread while the main thread is blocked in Exec on the same connection;
        // Cancel must not wait for that statement to end.
        Db->Cancel();
    });
    const ESqlError cancelled = Caught([&] { Db->Exec("select pg_sleep(30)"); });
    canceller.join();
    EXPECT_EQ(cancelled.Kind(), TSqlErrorKind::Cancelled);
    EXPECT_EQ(Db->Exec("select 2").Value(0, 0), Variant(2));
}

TEST_F(PgConnectionTest, NoticesArePerStatement)
{
    Db->ExecCommand("do $$ begin raise notice 'один'; raise notice 'два: %', 2; end $$");
    EXPECT_EQ(Db->Notices(), QStringList({"один", "два: 2"}));
    // Any further statement replaces the list, even one that raises no notice, so notices have to
    // be read before the next call.
    Db->Exec("select 1");
    EXPECT_TRUE(Db->Notices().isEmpty());
}

TEST_F(PgConnectionTest, CopyInWritesItsRowsOrNoneAndLeavesTheConnectionUsable)
{
    Db->ExecCommand("create table t (n int, s text)");
    // large enough to go in several pieces
    QByteArray data;
    // A late row takes about 25 bytes, as each Cyrillic letter needs two in UTF-8, so the data
    // comes to roughly 1.5 million bytes.
    for (int i = 0; i < 60000; ++i)
        data += QByteArray::number(i) + "\tстрока " + QByteArray::number(i) + "\n";
    data += "-1\ta\\tb\\\\c\\nd\n-2\t\\N\n";
    EXPECT_EQ(Db->CopyIn("copy t (n, s) from stdin", data), 60002);
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(60002)));
    EXPECT_EQ(Db->Exec("select s from t where n = -1").Value(0, 0), Variant(QStringLiteral("a\tb\\c\nd")));
    EXPECT_TRUE(Db->Exec("select s from t where n = -2").IsNull(0, 0));
    EXPECT_EQ(Db->Exec("select s from t where n = 59999").Value(0, 0), Variant(QStringLiteral("строка 59999")));

    // a bad value refuses the whole copy; the transaction it ran in can still be rolled back
    Db->StartTransaction();
    // The first line is good and the second has a word where an integer belongs. State 22P02 is a
    // value that cannot be read as its type, and the server's context names the line, which is
    // what a caller needs to find the bad row.
    const ESqlError bad = Caught([&] { Db->CopyIn("copy t (n, s) from stdin", "1\tx\nzwei\ty\n"); });
    EXPECT_EQ(bad.Kind(), TSqlErrorKind::Server);
    EXPECT_EQ(bad.SqlState(), "22P02");
    EXPECT_TRUE(bad.Context.contains("line 2")) << bad.Context.toStdString();
    Db->Rollback();
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(60002)));

    // a text that is no copy from the client is refused, and runs nothing it could not undo
    EXPECT_EQ(Caught([&] { Db->CopyIn("select 1", "1\n"); }).Kind(), TSqlErrorKind::Client);
    EXPECT_EQ(Caught([&] { Db->CopyIn("copy t to stdout", "1\n"); }).Kind(), TSqlErrorKind::Client);
    EXPECT_EQ(Caught([&] { Db->CopyIn("copy nosuch from stdin", "1\n"); }).Kind(), TSqlErrorKind::Server);
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(60002)));
}

TEST_F(PgConnectionTest, ServerErrorsKeepTheirPartsApart)
{
    // P0001 is the state PostgreSQL gives to a raise exception without one of its own. Message,
    // detail and hint are set to different texts, so a part that ends up in the wrong field, or is
    // joined to the message, is noticed.
    Db->ExecCommand("create function find_contract(v_id int) returns int language plpgsql as $$"
                    " begin raise exception 'Договор не найден' using detail = 'id ' || v_id, hint = 'проверьте номер'; end $$");
    const ESqlError e = Caught([&] { Db->Exec("select find_contract(:id)", {{"id", 7}}); });
    EXPECT_EQ(e.Kind(), TSqlErrorKind::Server);
    EXPECT_EQ(e.Message(), QStringLiteral("Договор не найден"));
    EXPECT_STREQ(e.what(), "Договор не найден");
    EXPECT_EQ(e.SqlState(), "P0001");
    EXPECT_EQ(e.Detail, "id 7");
    EXPECT_EQ(e.Hint, QStringLiteral("проверьте номер"));
    EXPECT_TRUE(e.Context.contains("find_contract"));

    const ESqlError syntax = Caught([&] { Db->Exec("select 1 frm t"); });
    // Positions count from one: "select 1 " fills 1 to 9, frm stands at 10 to 12 and t at 14.
    EXPECT_EQ(syntax.SqlState(), "42601");
    EXPECT_EQ(syntax.Position, 14); // "frm" is read as a column alias; "t" is the fault
}

// A text run again is prepared once and then run by its name: its answers stay those of the text as it
// comes, whatever the parameters; a text the database refuses is refused alike the second time, and one
// refused inside a transaction leaves it as a failed statement would; a connection opened anew starts over.
TEST_F(PgConnectionTest, ATextRunAgainIsPreparedOnceAndAnswersAsItWould)
{
    Db->ExecCommand("create table priced (id int primary key, price numeric(18,2))");
    Db->ExecCommand("insert into priced select g, g * 1.5 from generate_series(1, 20) g");
    const QString read = QStringLiteral("select price from priced where id = :id");
    // The view lists the prepared statements of the session that asks, with the text as the server
    // received it. That is why the search is for $1 where the caller wrote :id.
    const QString prepared = QStringLiteral("select count(*) from pg_prepared_statements where statement = $$%1$$")
                                 .arg(QStringLiteral("select price from priced where id = $1"));
    EXPECT_DOUBLE_EQ(Db->Exec(read, {{"id", 2}}).Value(0, 0).AsFloat(), 3.0);
    EXPECT_EQ(Db->Exec(prepared).Value(0, 0), Variant(int64_t(0))) << "a text seen once is not prepared";
    // past the database's custom plans (five) to its generic one: each run reads its own row
    for (int id = 1; id <= 12; ++id)
        EXPECT_DOUBLE_EQ(Db->Exec(read, {{"id", id}}).Value(0, 0).AsFloat(), id * 1.5) << id;
    EXPECT_EQ(Db->Exec(prepared).Value(0, 0), Variant(int64_t(1)));
    // Ids without a match go through the prepared statement too: 99 is past the twenty rows, and a
    // comparison with null is not true for any row.
    EXPECT_EQ(Db->Exec(read, {{"id", 99}}).RowCount(), 0);
    EXPECT_EQ(Db->Exec(read, {{"id", Variant()}}).RowCount(), 0);

    // refused by the database both times, with its own error
    for (int i = 0; i < 2; ++i) {
        // State 42703 is an unknown column. The failed first attempt must not be remembered as
        // prepared, or the second would complain about an unknown statement instead.
        const ESqlError e = Caught([&] { Db->Exec("select missing from priced where id = :id", {{"id", 1}}); });
        EXPECT_EQ(e.SqlState(), "42703") << i;
        EXPECT_TRUE(e.Message().contains(QLatin1String("missing"))) << i;
    }
    // a prepared text that fails as it runs in a transaction: the transaction is failed, then rolled back
    const QString divide = QStringLiteral("select 100 / :d");
    // The run before the transaction makes the one inside it a repeat. Then 0 gives the division
    // error, and the run after it gives 25P02 because the transaction has already failed.
    // PostgreSQL keeps prepared statements across a roll-back, so the text still works afterwards.
    Db->Exec(divide, {{"d", 4}});
    Db->StartTransaction();
    EXPECT_EQ(Db->Exec(divide, {{"d", 5}}).Value(0, 0), Variant(20));
    EXPECT_EQ(Caught([&] { Db->Exec(divide, {{"d", 0}}); }).SqlState(), "22012");
    EXPECT_EQ(Caught([&] { Db->Exec(divide, {{"d", 2}}); }).SqlState(), "25P02");
    Db->Rollback();
    EXPECT_EQ(Db->Exec(divide, {{"d", 2}}).Value(0, 0), Variant(50));

    // a text behind comments is a query all the same; an open comment is the database's error, each time
    const QString noted = QStringLiteral("/* a note */ -- and a line\n select 7 + :n");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Db->Exec(noted, {{"n", i}}).Value(0, 0), Variant(7 + i));
    EXPECT_EQ(Db->Exec("select count(*) from pg_prepared_statements where statement like '/* a note */%'").Value(0, 0),
        Variant(int64_t(1)));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Caught([&] { Db->Exec("  /* open select 1"); }).SqlState(), "42601") << i;

    // a cursor's declaration and a fetch are run as they come
    Db->StartTransaction();
    // The second round repeats each text, which is what leads to preparing a query. The cursor is
    // closed at the end of each round because its name could not be declared again while it is
    // open.
    for (int i = 0; i < 2; ++i) {
        Db->ExecCommand("declare c no scroll cursor for select id from priced order by id");
        EXPECT_EQ(Db->Exec("fetch forward 2 from c").RowCount(), 2);
        Db->ExecCommand("close c");
    }
    Db->Rollback();

    // the prepared statements were the backend's
    Db->Close();
    Db->Open();
    // The new session knows none of the old names, so the connection has to forget its list with
    // the old one. The first run here is a first run again, the second prepares the text, and the
    // view shows it once.
    EXPECT_DOUBLE_EQ(Db->Exec(read, {{"id", 3}}).Value(0, 0).AsFloat(), 4.5);
    EXPECT_DOUBLE_EQ(Db->Exec(read, {{"id", 4}}).Value(0, 0).AsFloat(), 6.0);
    EXPECT_EQ(Db->Exec(prepared).Value(0, 0), Variant(int64_t(1)));
}

TEST_F(PgConnectionTest, LostConnectionIsItsOwnKind)
{
    // The backend is ended from a second session, so Db learns of it when it next sends a
    // statement. The error must have a kind of its own, Connected must turn false, and the same
    // object must be able to open again.
    const QString pid = Db->Exec("select pg_backend_pid()").Value(0, 0).AsString();
    auto other = Connect();
    other->Exec("select pg_terminate_backend(:p)", {{"p", pid.toInt()}});
    const ESqlError e = Caught([&] { Db->Exec("select 1"); });
    EXPECT_TRUE(e.IsConnectionLost()) << e.Message().toStdString();
    EXPECT_FALSE(Db->Connected());
    Db->Open();
    EXPECT_EQ(Db->Exec("select 1").Value(0, 0), Variant(1));
}

TEST_F(PgConnectionTest, ConnectValuesCannotRedirectTheConnection)
{
    // libpq can read a dbname that contains an equals sign as a whole connection string. The
    // server's message repeats the full value as the name of a database, which proves that it was
    // passed on as a name and that the host stayed the cluster's.
    TPgConnectParams p = ClusterParams(QStringLiteral("postgres host=/nonexistent"));
    p.Set("password", QStringLiteral("x host=evil"));
    TPgConnection c(p);
    const ESqlError e = Caught([&] { c.Open(); });
    EXPECT_EQ(e.Kind(), TSqlErrorKind::ConnectionLost);
    EXPECT_TRUE(e.Message().contains("database \"postgres host=/nonexistent\" does not exist")) << e.Message().toStdString();

    TPgConnectParams q = ClusterParams();
    // A quote would end the value if the parameters were joined into one string unescaped. The
    // connection opens and is still in the postgres database, so neither dbname nor host was taken
    // from the password.
    q.Set("password", QStringLiteral("' dbname=other host=evil"));
    TPgConnection ok(q);
    ok.Open();
    EXPECT_EQ(ok.Exec("select current_database()").Value(0, 0), Variant("postgres"));
}

TEST_F(PgConnectionTest, StoredProcedureWithInOutParameters)
{
    Db->ExecCommand("create table ops (id int, name text)");
    Db->ExecCommand(
        "create function spaddop(v_id int, v_name text, inout v_checkcode int, out v_info text)"
        " language plpgsql as $$ begin"
        " insert into ops values (v_id, v_name); v_info := v_name || '#' || v_id; v_checkcode := v_checkcode + 1; end $$");
    // Names come with an @ and in mixed case, while the function has a v_ and lower case:
    // @CheckCode has to find v_checkcode. The result and the pure output parameter take no part in
    // the call, so the logged text passes three values for five parameters.
    TSqlProcParams params = {
        {"@RETURN_VALUE", Variant(), TSqlParamType::ptResult},
        {"@ID", 12},
        {"@Name", QStringLiteral("Иванов")},
        {"@CheckCode", 0, TSqlParamType::ptInputOutput},
        {"@Info", Variant(), TSqlParamType::ptOutput},
    };
    // Holds the last logged statement, so the call itself has to be the last thing ExecProc sends.
    QString logged;
    Db->SetLogHook([&](const TSqlLogEntry& e) { logged = e.Sql; });
    Db->ExecProc("spAddOp", params);
    EXPECT_EQ(logged, "select * from spAddOp(v_id => $1, v_name => $2, v_checkcode => $3)");
    // ExecProc writes the outputs back into the caller's list, found by parameter and not by order
    // of the result: the check code goes in as 0 and comes out as 1, and the text is made of the
    // name and the id.
    EXPECT_EQ(params[3].Value, Variant(1));
    EXPECT_EQ(params[4].Value, Variant(QStringLiteral("Иванов#12")));
    EXPECT_EQ(Db->Exec("select name from ops where id = 12").Value(0, 0), Variant(QStringLiteral("Иванов")));
}

TEST_F(PgConnectionTest, StreamDeliversBatchesFromACursor)
{
    std::vector<int> sizes;
    int64_t sum = 0;
    // 10500 rows in batches of 1000 make ten full ones and a last one of 500, hence eleven calls.
    // The sum of 1 to 10500 is 55130250, which a lost or repeated row would change.
    Db->Stream(
        "select g as id, 'row ' || g as name from generate_series(1, :n) g", {{"n", 10500}}, 1000, [&](const ISqlResult& b) {
            sizes.push_back(b.RowCount());
            EXPECT_EQ(b.Column(1).Name, "name");
            for (int r = 0; r < b.RowCount(); ++r)
                sum += b.Value(r, 0).AsInt64();
            return true;
        });
    EXPECT_EQ(sizes.size(), 11u);
    EXPECT_EQ(sizes.back(), 500);
    EXPECT_EQ(sum, int64_t(10500) * 10501 / 2);
    EXPECT_FALSE(Db->InTransaction());

    // stopping early, inside the caller's transaction, which stays open
    Db->ExecCommand("create table t (v int)");
    Db->ExecCommand("insert into t select generate_series(1, 100)");
    TSqlTransaction tr(*Db);
    int batches = 0;
    Db->Stream("select v from t order by v", {}, 10, [&](const ISqlResult& b) {
        EXPECT_EQ(b.Column(0).OriginColumn, "v");
        // The third call returns false and ends the stream after 30 of the 100 rows.
        return ++batches < 3;
    });
    EXPECT_EQ(batches, 3);
    EXPECT_TRUE(Db->InTransaction());
    // An exception thrown by the callback has to reach the caller with its own type, after the
    // cursor is closed. The condition on the name in the next query leaves out unnamed portals,
    // among which that query itself may be listed.
    EXPECT_THROW(Db->Stream("select v from t", {}, 10, [](const ISqlResult&) -> bool { throw EAbort(); }), EAbort);
    EXPECT_EQ(
        Db->Exec("select count(*) from pg_cursors where name <> ''").Value(0, 0), Variant(int64_t(0))); // closed on the way out
    EXPECT_THROW(Db->Stream("select v from nowhere", {}, 10, [](const ISqlResult&) { return true; }), ESqlError);
    EXPECT_TRUE(Db->InTransaction()); // failed, and the caller's to roll back
}

TEST_F(PgConnectionTest, RowStreamHandsRowsOverAsTheyArrive)
{
    Db->ExecCommand("create table t (v int, name text)");
    Db->ExecCommand("insert into t select g, 'строка ' || g from generate_series(1, 5000) g");
    std::vector<TSqlLogEntry> log;
    Db->SetLogHook([&](const TSqlLogEntry& e) { log.push_back(e); });
    // The last argument names the caller for the log; without a request for binary results the
    // values arrive as text.
    auto s = Db->OpenStream("select v, name, v * 2 as twice from t where v <= :n order by v", {{"n", 4500}}, {"rList"});
    ASSERT_EQ(s->Columns().size(), 3u);
    EXPECT_EQ(s->Columns()[1].DataType, TFieldType::ftMemo);
    std::vector<size_t> sizes;
    int64_t sum = 0;
    for (bool more = true; more;) {
        TPgRowBatch b;
        // The last batch can come together with false: 4500 rows give four batches of 1000 with
        // true, then 500 with false. The rows therefore have to be used before the loop looks at
        // more.
        more = s->Next(b, 1000);
        sizes.push_back(b.size());
        for (size_t r = 0; r < b.size(); ++r)
            sum += std::atoi(b.RawText(r, 0));
    }
    // Row count, column origins and the log entry are checked after Finish, when the statement has
    // run to its end.
    s->Finish();
    EXPECT_EQ(sizes, (std::vector<size_t> {1000, 1000, 1000, 1000, 500}));
    EXPECT_EQ(sum, int64_t(4500) * 4501 / 2);
    EXPECT_EQ(s->RowCount(), 4500);
    EXPECT_EQ(s->Columns()[1].OriginColumn, "name"); // the origins once the rows are in
    EXPECT_EQ(s->Columns()[2].OriginTable, "");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().Caller, "rList");
    EXPECT_EQ(log.back().Rows, 4500);

    // a stream dropped early stops the statement; the connection serves the next one at once
    {
        // Ten rows are taken out of fifty million. Leaving the block destroys the stream in
        // mid-result, and the next query must neither wait for the remaining rows nor receive
        // them.
        auto endless = Db->OpenStream("select g from generate_series(1, 50000000) g");
        TPgRowBatch b;
        EXPECT_TRUE(endless->Next(b, 10));
    }
    EXPECT_EQ(Db->Exec("select 7").Value(0, 0), Variant(7));
    EXPECT_FALSE(Db->InTransaction());

    // failures: before the first row, and after rows
    EXPECT_THROW(Db->OpenStream("select * from nowhere"), ESqlError);
    // The divisor becomes zero at g = 3000, so up to 2999 good rows come first. Next just returns
    // false at the error and keeps the rows it has; Finish is what raises it, so a caller who
    // skips Finish would take a broken result for a complete one.
    auto failing = Db->OpenStream("select 10 / (3000 - g) from generate_series(1, 5000) g");
    TPgRowBatch rows;
    while (failing->Next(rows, 1000)) { }
    EXPECT_GE(rows.size(), 1u);
    const ESqlError e = Caught([&] { failing->Finish(); });
    EXPECT_EQ(e.SqlState(), "22012");
    EXPECT_TRUE(log.back().Failed);
    EXPECT_EQ(Db->Exec("select 8").Value(0, 0), Variant(8));
}

TEST_F(PgConnectionTest, LogHookSeesEveryStatementButNoValues)
{
    std::vector<TSqlLogEntry> log;
    Db->SetLogHook([&](const TSqlLogEntry& e) { log.push_back(e); });
    // The column is an expression, so no look-up of tables is logged, and two entries are all
    // there is. The log shows $1 and the name secret, and the value itself must appear in neither.
    Db->Exec("select :secret::text", {{"secret", "пароль"}}, {"TLoginForm"});
    EXPECT_THROW(Db->Exec("select * from nowhere", {}, {"rObjectsProv"}), ESqlError);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Sql, "select $1::text");
    EXPECT_EQ(log[0].Caller, "TLoginForm");
    EXPECT_EQ(log[0].ParamNames, QStringList({"secret"}));
    EXPECT_EQ(log[0].Rows, 1);
    EXPECT_FALSE(log[0].Failed);
    EXPECT_GE(log[0].ElapsedUs, 0);
    // A failed statement is logged as well, before or while its error reaches the caller, with the
    // caller's name and the server's message.
    EXPECT_EQ(log[1].Caller, "rObjectsProv");
    EXPECT_TRUE(log[1].Failed);
    EXPECT_TRUE(log[1].Error.contains("nowhere"));
}

TEST_F(PgConnectionTest, FiftyConnectionsFromFiftyThreads)
{
    Db->ExecCommand("create sequence gen");
    constexpr int kThreads = 50;
    // Sized before the threads start, so each thread writes to a slot of its own and no lock is
    // needed. The -1 stays where a thread failed.
    std::vector<int64_t> values(kThreads, -1);
    std::vector<std::thread> threads;
    std::atomic<int> failures {0};
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole program, so each thread
            // counts its failure instead.
            try {
                auto c = Connect();
                values[static_cast<size_t>(i)] = c->Exec("select nextval('gen')").Value(0, 0).AsInt64();
            } catch (const std::exception&) {
                ++failures;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    // Fifty different numbers with 1 as the lowest and 50 as the highest mean that each thread got
    // one number of the sequence and none was drawn twice.
    const std::set<int64_t> distinct(values.begin(), values.end());
    EXPECT_EQ(distinct.size(), size_t(kThreads));
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), kThreads);
}

TEST_F(PgConnectionTest, CopyDoesNotWedgeTheConnection)
{
    Db->ExecCommand("create table t (v int)");
    // Exec has no place for copied data, yet it has to read the data to its end, or the connection
    // would stay in copy mode and refuse the next statement.
    EXPECT_NO_THROW(Db->Exec("copy (select 1) to stdout"));
    // The server now waits for rows that Exec does not have. The copy has to be ended from this
    // side, which the server answers with an error, and the count shows an empty table and a
    // connection that still works.
    EXPECT_EQ(Caught([&] { Db->Exec("copy t from stdin"); }).Kind(), TSqlErrorKind::Server);
    EXPECT_EQ(Db->Exec("select count(*) from t").Value(0, 0), Variant(int64_t(0)));
}
