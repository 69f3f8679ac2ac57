/*
 * Runs TOrmelQuery and TOrmelConnection against a real PostgreSQL database, from the choice of the
 * SQL text to editing the fetched records. A query holds a default and a PostgreSQL text; joining
 * a connection or changing its type decides which of them runs, and a conversion event makes the
 * second from the first when it is needed. The fixture counts these conversions, so tests can tell
 * a kept text from one made again. Results written by a query are read back through the separate
 * raw connection.
 */
#include "shared/OrmelQuery.h"
#include "OrmelDbFixture.h"
#include "shared/ShareKlientServerFunc.h"

#include <memory>
#include <thread>
#include <vector>

using namespace ormel;
using namespace ormel::shared;

namespace {

// Gives each test the table q_rows with three rows, whose nulls lie in different columns, and a
// connection that is set up but not yet open.
class OrmelQueryTest : public OrmelDbTest {
protected:
    // Counts runs of the connection's event. A query with its own event or a hand-written
    // PostgreSQL text must leave it alone.
    int ConnConversions = 0;

    void SetUp() override
    {
        OrmelDbTest::SetUp();
        Sql("create table q_rows (id int4 primary key, name varchar(50) not null, amount numeric(15,2), d date, note text)");
        Sql("insert into q_rows values (1, 'Склад', 10.50, '2024-03-01', null), (2, 'Гараж', 20.25, null, 'x'), (3, 'Дом', null, "
            "null, null)");
        Conn.OnConvertDefaultSQLToPostgreSQL = [this](TOrmelQuery&, QString& text) {
            ++ConnConversions;
            text = ConvertDefaultSQLToPostgreSQL(text);
        };
    }
};

// Uses top, square brackets and a NoLock hint, which PostgreSQL does not accept, so it runs there
// only after conversion.
const QString kTop2 = QStringLiteral("select top 2 [id], [name] from dbo.q_rows With (NoLock) order by [id]");

TEST_F(OrmelQueryTest, DefaultTextRunsOnPostgresThroughTheConnectionsConversionOnce)
{
    TOrmelQuery q;
    // The text is given before the connection, so it is joining the connection that has to bring
    // about the conversion.
    q.SetSQLDefault(kTop2);
    q.SetConnection(&Conn);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("name").AsString(), "Склад");
    EXPECT_EQ(q.SQLPostgres(), ConvertDefaultSQLToPostgreSQL(kTop2));
    EXPECT_EQ(q.SQL(), q.SQLPostgres());
    EXPECT_EQ(q.SQLDefault(), kTop2);
    // Reopening must reuse the converted text; the counter below stays at 1.
    q.Close();
    q.Open();
    EXPECT_EQ(ConnConversions, 1);
}

TEST_F(OrmelQueryTest, QueryOwnConversionEventWinsOverTheConnections)
{
    TOrmelQuery q;
    int own = 0;
    q.OnConvertDefaultSQLToPostgreSQL = [&](TOrmelQuery& sender, QString& text) {
        EXPECT_EQ(&sender, &q);
        ++own;
        // The replaced text has nothing in common with the original, so the field src proves which
        // event supplied it.
        text = QStringLiteral("select 'own' as src");
    };
    q.SetConnection(&Conn);
    q.SetSQLDefault(kTop2);
    q.Open();
    EXPECT_EQ(q.FieldByName("src").AsString(), "own");
    EXPECT_EQ(own, 1);
    EXPECT_EQ(ConnConversions, 0);
}

TEST_F(OrmelQueryTest, WithoutAnyConversionEventTheDefaultTextRunsUnchanged)
{
    Conn.OnConvertDefaultSQLToPostgreSQL = nullptr;
    TOrmelQuery q;
    q.SetConnection(&Conn);
    // This text is valid in both dialects and therefore runs without a conversion.
    q.SetSQLDefault(QStringLiteral("select count(*) as n from q_rows"));
    q.Open();
    EXPECT_EQ(q.SQL(), q.SQLDefault());
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 3);
    // a text that needs the rewrite reaches the server as written and fails there
    TOrmelQuery bad;
    bad.SetConnection(&Conn);
    bad.SetSQLDefault(kTop2);
    EXPECT_FALSE(ErrorOf([&] { bad.Open(); }).isEmpty());
    EXPECT_FALSE(bad.Active());
}

TEST_F(OrmelQueryTest, HandWrittenPostgresTextRunsAsWrittenAndDBTypeSwitchReappliesTexts)
{
    TOrmelQuery q, other;
    q.SetSQLDefault(kTop2);
    q.SetSQLPostgres(QStringLiteral("select 'pg' as src"));
    q.SetConnection(&Conn);
    // A second query with a default text only. It shows that a switch of type reaches each query
    // linked to the connection, with or without a PostgreSQL text of its own.
    other.SetSQLDefault(QStringLiteral("select 1 as one"));
    other.SetConnection(&Conn);
    q.Open();
    EXPECT_EQ(q.FieldByName("src").AsString(), "pg");
    EXPECT_EQ(ConnConversions, 1); // the other query's, when it joined the connection
    EXPECT_TRUE(Conn.Connected());

    // the same type again: nothing closes, nothing changes
    Conn.SetDBType(sqlPostgreSQL);
    EXPECT_TRUE(Conn.Connected());
    EXPECT_TRUE(q.Active());

    // A real change of type closes the connection and its queries, then gives them the texts of
    // the new type. The parameter list becomes empty, as no default set was given.
    Conn.SetDBType(sqlDefault);
    EXPECT_FALSE(Conn.Connected());
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.DBType(), sqlDefault);
    EXPECT_EQ(q.SQL(), kTop2);
    EXPECT_EQ(other.SQL(), "select 1 as one");
    EXPECT_EQ(Conn.Params(), QStringList());

    Conn.SetDBType(sqlPostgreSQL);
    EXPECT_EQ(q.SQL(), "select 'pg' as src");
    EXPECT_EQ(other.SQL(), "select 1 as one");
    EXPECT_EQ(ConnConversions, 1); // the PostgreSQL text is made once per query
    EXPECT_EQ(Conn.Params(), PgLines());
    q.Open();
    EXPECT_EQ(q.FieldByName("src").AsString(), "pg");
}

TEST_F(OrmelQueryTest, RunTimeSQLIsTakenAsDefaultTextAndConverted)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    // On a PostgreSQL connection a text given at run time is converted straight into the
    // PostgreSQL text, and the default one stays empty.
    q.SetSQL(kTop2);
    EXPECT_EQ(q.SQLPostgres(), ConvertDefaultSQLToPostgreSQL(kTop2));
    EXPECT_EQ(q.SQL(), q.SQLPostgres());
    EXPECT_TRUE(q.SQLDefault().isEmpty());
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);

    // on the default dialect the text goes into SQLDefault as it is
    TOrmelQuery d;
    // A query without a connection has the default dialect.
    d.SetSQL(kTop2);
    EXPECT_EQ(d.SQLDefault(), kTop2);
    EXPECT_EQ(d.SQL(), kTop2);
}

TEST_F(OrmelQueryTest, BlockedActivationLeavesTheQueryClosedWithoutError)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL(QStringLiteral("select 1 as x"));
    // Open returns quietly while blocked and is not made up for later: after unblocking, the query
    // has to be opened again.
    q.BlockActivate();
    q.Open();
    EXPECT_FALSE(q.Active());
    q.UnBlockActivate();
    q.Open();
    EXPECT_TRUE(q.Active());
}

TEST_F(OrmelQueryTest, TextsGivenWhileLoadingApplyOnLoaded)
{
    TOrmelQuery q;
    q.BeginLoad();
    q.SetConnection(&Conn);
    q.SetSQLDefault(kTop2);
    // While loading, the text in force may be empty or already converted; what counts is the state
    // after Loaded.
    EXPECT_TRUE(q.SQL().isEmpty() || q.SQL() == ConvertDefaultSQLToPostgreSQL(kTop2));
    q.SetSQLPostgres(QStringLiteral("select 2 as x"));
    q.Loaded();
    EXPECT_EQ(q.SQL(), "select 2 as x");
}

TEST_F(OrmelQueryTest, ParametersAreBoundNeverSplicedAndKeepTheirValuesAcrossTexts)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL(QStringLiteral("insert into q_rows (id, name, d) values (:ID, :Name, :D)"));
    // The names are taken from the text in order and keep their spelling. They are found without
    // regard to case, as :id finds ID further down.
    ASSERT_EQ(q.Params().Count(), 3);
    EXPECT_EQ(q.Params()[1].Name(), "Name");
    // Spliced into the statement, this value would end the literal and drop the table. Bound as a
    // parameter, it has to arrive in the row character for character.
    const QString evil = QStringLiteral("'); drop table q_rows; --");
    q.ParamByName("ID").SetAsInteger(10);
    q.ParamByName("Name").SetAsString(evil);
    q.ParamByName("D").SetAsDate(TDateTime::EncodeDate(2024, 2, 29));
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
    EXPECT_EQ(Value("select name from q_rows where id = 10"), evil.toStdString());
    EXPECT_EQ(Value("select d::text from q_rows where id = 10"), "2024-02-29");

    // a new text keeps the values of the names it shares, and drops the others
    q.SetSQL(QStringLiteral("select name from q_rows where id = :id or name = :Other"));
    // ID keeps 10 although it is now written :id, Other is new and starts as null, and Name is
    // gone. Null matches no row in a comparison, so only row 10 comes back.
    ASSERT_EQ(q.Params().Count(), 2);
    EXPECT_EQ(q.ParamByName("ID").AsInteger(), 10);
    EXPECT_TRUE(q.ParamByName("Other").IsNull());
    EXPECT_EQ(q.Params().FindParam("Name"), nullptr);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("name").AsString(), evil);
}

TEST_F(OrmelQueryTest, ParametersByOccurrenceAreBoundWhereTheyStandAndTakeWhatAProviderSendsInOrder)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetParamsByOccurrence(true);
    // Three places make three parameters although two share a name, and the double colon of a cast
    // is not taken for a parameter.
    q.SetSQLPostgres(QStringLiteral("select :Key::int as a, :Other::int as b, :key::int as c"));
    ASSERT_EQ(q.Params().Count(), 3);
    EXPECT_EQ(q.Params()[2].Name(), "key");
    // what a client sends: the n-th parameter of a name goes to the n-th of it here
    db::TParams sent;
    // KEY is the first of its name and goes to column a as 1; Key is the second and goes to c as
    // 3. Matching by name alone would give a and c the same value.
    sent.CreateParam(TFieldType::ftInteger, QStringLiteral("KEY")).SetValue(Variant(int32_t(1)));
    sent.CreateParam(TFieldType::ftInteger, QStringLiteral("Other")).SetValue(Variant(int32_t(2)));
    sent.CreateParam(TFieldType::ftInteger, QStringLiteral("Key")).SetValue(Variant(int32_t(3)));
    q.PSSetParams(sent);
    q.Open();
    EXPECT_EQ(q.FieldByName("a").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("b").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("c").AsInteger(), 3);
    // the parameters keep the types the query declares: none, whatever was sent
    EXPECT_EQ(q.Params()[0].DataType(), TFieldType::ftUnknown);
    // one per name again: the first of the name keeps its value
    q.Close();
    q.SetParamsByOccurrence(false);
    ASSERT_EQ(q.Params().Count(), 2);
    EXPECT_EQ(q.ParamByName("Key").AsInteger(), 1);
}

TEST_F(OrmelQueryTest, FieldsComeFromTheResultWithOriginsAndAreEditable)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    // id is selected twice: field names must be unique within a query, so the second one becomes
    // id_1 while both keep the same origin.
    q.SetSQL(QStringLiteral(
        "select r.id, r.name, r.amount, r.d, r.note, r.amount * 2 as twice, r.id as id from q_rows r order by r.id"));
    q.Open();
    ASSERT_EQ(q.Fields().Count(), 7);
    struct Expect {
        const char* Name;
        TFieldType Type;
        const char* Origin;
    };
    // The computed column has no table column behind it, so its origin is empty and it gets the
    // general decimal type where amount is ftBCD.
    const Expect expect[] = {
        {"id", TFieldType::ftInteger, "public.q_rows.id"},
        {"name", TFieldType::ftString, "public.q_rows.name"},
        {"amount", TFieldType::ftBCD, "public.q_rows.amount"},
        {"d", TFieldType::ftDate, "public.q_rows.d"},
        {"note", TFieldType::ftMemo, "public.q_rows.note"},
        {"twice", TFieldType::ftFMTBcd, ""},
        {"id_1", TFieldType::ftInteger, "public.q_rows.id"},
    };
    for (int i = 0; i < 7; ++i) {
        const db::TField& f = *q.Fields()[i];
        EXPECT_EQ(f.FieldName(), expect[i].Name);
        EXPECT_EQ(f.DataType(), expect[i].Type) << expect[i].Name;
        EXPECT_EQ(f.Origin(), expect[i].Origin) << expect[i].Name;
        EXPECT_FALSE(f.Required()) << expect[i].Name; // name is not null in the table
        EXPECT_FALSE(f.ReadOnly()) << expect[i].Name;
    }
    EXPECT_EQ(q.FieldByName("name").Size(), 50);
    // For a decimal field the size is the number of decimal places: numeric(15,2) gives size 2 and
    // precision 15.
    EXPECT_EQ(q.FieldByName("amount").Size(), 2);
    EXPECT_EQ(q.FieldByName("amount").Precision(), 15);
    EXPECT_EQ(q.FieldByName("id").ProviderFlags(), kDefaultProviderFlags);
    // Without an origin the column cannot be written or searched for in a table, so neither flag
    // may be set.
    EXPECT_EQ(q.FieldByName("twice").ProviderFlags() & (pfInUpdate | pfInWhere), 0);

    EXPECT_EQ(q.FieldByName("amount").AsBCD().ToString(), "10.50");
    EXPECT_EQ(q.FieldByName("d").AsDateTime(), TDateTime::EncodeDate(2024, 3, 1));
    EXPECT_TRUE(q.FieldByName("note").IsNull());
    q.Last();
    EXPECT_TRUE(q.FieldByName("amount").IsNull());
    // a computed column can be edited in the records like any other
    q.Edit();
    q.FieldByName("twice").SetAsFloat(7.5);
    q.FieldByName("name").SetAsString("");
    q.Post();
    EXPECT_EQ(q.FieldByName("twice").AsFloat(), 7.5);
}

TEST_F(OrmelQueryTest, LongResultsKeepEveryValueInItsRecord)
{
    // long enough to be decoded in parts
    TOrmelQuery q;
    q.SetConnection(&Conn);
    // Each value follows from the row number, so a value that slipped into another record shows
    // up: row 2 has 2.5 and row 3 has null. Multiples of 1.25 are exact in binary, which permits
    // the equality check on floats.
    q.SetSQL(QStringLiteral("select g as id, 'Объект ' || g as name, case when g % 3 = 0 then null else g * 1.25 end as amount,"
                            " date '2000-01-01' + g as d from generate_series(1, 40000) g order by g"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 40000);
    // The samples lie at both ends and around the middle; 3, 20001 and 39999 are divisible by
    // three and test the nulls.
    for (int n : {1, 2, 3, 19999, 20000, 20001, 39999, 40000}) {
        ASSERT_TRUE(q.Locate("id", n));
        EXPECT_EQ(q.FieldByName("name").AsString(), QStringLiteral("Объект %1").arg(n));
        EXPECT_EQ(q.FieldByName("amount").IsNull(), n % 3 == 0) << n;
        if (n % 3 != 0) {
            EXPECT_EQ(q.FieldByName("amount").AsFloat(), n * 1.25) << n;
        }
        EXPECT_EQ(q.FieldByName("d").AsDateTime().Value(), TDateTime::EncodeDate(2000, 1, 1).Value() + n) << n;
    }
    q.Last();
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 40000);
}

TEST_F(OrmelQueryTest, QueriesOpeningTogetherEachGetTheirOwnRows)
{
    // twenty long results read at once, each on its caller's thread: every query has its own rows, whole
    constexpr int kQueries = 20, kRows = 12000;
    std::vector<std::unique_ptr<TOrmelConnection>> conns;
    std::vector<std::unique_ptr<TOrmelQuery>> queries;
    // Each query has its own connection, because one libpq connection must not be used by several
    // threads at a time.
    for (int i = 0; i < kQueries; ++i) {
        conns.push_back(std::make_unique<TOrmelConnection>());
        conns.back()->SetParamsPostgres(PgLines());
        conns.back()->SetDBType(sqlPostgreSQL);
        queries.push_back(std::make_unique<TOrmelQuery>());
        queries.back()->SetConnection(conns.back().get());
        // The offset is larger than the row count, so no two queries share an id: query 3 has
        // 3000001 to 3012000. The modulo signs are doubled to keep them apart from the arg
        // markers; arg does not reduce them, so replace does that at the end.
        queries.back()->SetSQL(QStringLiteral("select g + %1 as id, 'Запрос %3 строка ' || g as name, g * 0.01 as amount,"
                                              " date '2020-01-01' + g %% 1000 as d, g %% 7 = 0 as flag"
                                              " from generate_series(1, %2) g order by g")
                                   .arg(i * 1000000)
                                   .arg(kRows)
                                   .arg(i)
                                   .replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    std::vector<std::thread> threads;
    // Sized before the threads start, with one slot for each, so they write without a lock. An
    // exception that left a thread would end the whole program, hence the catch, and the results
    // are judged after the join.
    std::vector<QString> errors(kQueries);
    for (int i = 0; i < kQueries; ++i)
        threads.emplace_back([&, i] {
            try {
                queries[static_cast<size_t>(i)]->Open();
            } catch (const EOrmelError& e) {
                errors[static_cast<size_t>(i)] = e.Message();
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kQueries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(errors[static_cast<size_t>(i)], QString());
        TOrmelQuery& q = *queries[static_cast<size_t>(i)];
        ASSERT_EQ(q.RecordCount(), kRows);
        int n = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            ++n;
            ASSERT_EQ(q.FieldByName("id").AsInteger(), i * 1000000 + n);
            ASSERT_EQ(q.FieldByName("name").AsString(), QStringLiteral("Запрос %1 строка %2").arg(i).arg(n));
            // Decimal(n, 2) is n hundredths: row 150 must read 1.50.
            ASSERT_EQ(q.FieldByName("amount").AsBCD(), Decimal(n, 2));
            ASSERT_EQ(q.FieldByName("flag").AsBoolean(), n % 7 == 0);
        }
    }
}

TEST_F(OrmelQueryTest, RowsReadAsTheyArriveFailLikeAWholeResult)
{
    // a failure after thousands of rows, a time-out in the middle, an empty result and a command with
    // rows: each ends as the statement did, and the connection serves the next one
    struct Case {
        const char* Sql;
        int TimeoutMs;
        int Rows; // -1: the open fails
        // Compared only for the cases that fail to open; the others leave it at its default.
        sql::TSqlErrorKind Kind;
    };
    // The first case divides by zero at row 9000, after 8999 good rows. The second sleeps five
    // seconds at row 3000 and runs into its limit of 300 ms. The update changes nothing in
    // substance but returns its three rows like a select.
    const Case cases[] = {
        {"select g, 10 / (9000 - g) as x from generate_series(1, 10000) g", -1, -1, sql::TSqlErrorKind::Server},
        {"select g, case when g = 3000 then pg_sleep(5) end as s from generate_series(1, 6000) g", 300, -1,
            sql::TSqlErrorKind::Timeout},
        {"select id, name from q_rows where false", -1, 0, {}},
        {"update q_rows set amount = amount returning id, name", -1, 3, {}},
        {"select g as id from generate_series(1, 4097) g", -1, 4097, {}},
    };
    TOrmelQuery q;
    q.SetConnection(&Conn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sql);
        q.SetSQL(QString::fromUtf8(c.Sql));
        q.CmdExecTimeout = c.TimeoutMs;
        if (c.Rows < 0) {
            try {
                q.Open();
                // Without this, an open that wrongly succeeds would pass unnoticed, as no
                // exception means no check.
                ADD_FAILURE() << "opened";
            } catch (const sql::ESqlError& e) {
                EXPECT_EQ(e.Kind(), c.Kind);
            }
            EXPECT_FALSE(q.Active());
        } else {
            q.Open();
            EXPECT_EQ(q.RecordCount(), c.Rows);
            // The fields must be there even when the result has no rows.
            EXPECT_EQ(q.FieldByName("id").FieldNo(), 1);
            if (c.Rows > 0) {
                q.Last();
                // The ids run from 1 without gaps, so the last record's id equals the row count.
                EXPECT_EQ(q.FieldByName("id").AsInteger(), c.Rows);
            }
            q.Close();
        }
        // A new query on the same connection shows that nothing of the previous statement is left
        // on it, neither unread rows nor a failed transaction.
        TOrmelQuery next;
        next.SetConnection(&Conn);
        next.SetSQL(QStringLiteral("select count(*) as n from q_rows"));
        next.Open();
        EXPECT_EQ(next.FieldByName("n").AsInteger(), 3);
    }
    EXPECT_EQ(Value("select count(*) from q_rows"), "3");
}

TEST_F(OrmelQueryTest, RaisedExceptionReachesTheCallerAsItsText)
{
    Sql("create function q_fail() returns int language plpgsql as $$ begin raise exception 'Договор не найден'; end $$");
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL(QStringLiteral("select q_fail() as x"));
    // Compared for equality: the caller gets the raised text alone, without the server's prefix or
    // context.
    EXPECT_EQ(ErrorOf([&] { q.Open(); }), "Договор не найден");
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(ErrorOf([&] { q.ExecSQL(); }), "Договор не найден");
}

TEST_F(OrmelQueryTest, ProviderCommandTextKeepsTheDesignTextOnce)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQLDefault(kTop2);
    q.Open();
    const QString design = q.SQL();
    // A text from the provider is converted like one set at run time, and it closes the query. The
    // text in force before is put aside.
    q.PSSetCommandText(QStringLiteral("select top 1 [name] from q_rows order by id desc"));
    EXPECT_EQ(q.EliteSQLText(), design);
    EXPECT_EQ(q.SQL(), ConvertDefaultSQLToPostgreSQL("select top 1 [name] from q_rows order by id desc"));
    EXPECT_FALSE(q.Active());
    q.Open();
    EXPECT_EQ(q.FieldByName("name").AsString(), "Дом");
    // The second provider text must not overwrite what was put aside, or the design text would be
    // lost after two calls.
    q.PSSetCommandText(QStringLiteral("select 1 as x"));
    EXPECT_EQ(q.EliteSQLText(), design);
}

TEST_F(OrmelQueryTest, LinksFollowTheQueriesConnection)
{
    auto q = std::make_unique<TOrmelQuery>();
    q->SetConnection(&Conn);
    // Setting the same connection again must not add a second link.
    q->SetConnection(&Conn);
    EXPECT_EQ(Conn.LinkedDataSets().size(), 1u);
    TOrmelConnection second;
    q->SetConnection(&second);
    EXPECT_TRUE(Conn.LinkedDataSets().empty());
    EXPECT_EQ(q->DBType(), sqlDefault);
    // A destroyed query has to take itself off the connection's list, which would otherwise keep a
    // dangling pointer.
    q.reset();
    EXPECT_TRUE(second.LinkedDataSets().empty());

    // a connection that goes first leaves its queries without one
    TOrmelQuery orphan;
    {
        // Here the connection dies first. It must clear the pointer in its queries, so that a
        // later Open ends in a clear message and not in access to a destroyed object.
        TOrmelConnection gone;
        orphan.SetConnection(&gone);
    }
    EXPECT_EQ(orphan.Connection(), nullptr);
    orphan.SetSQL(QStringLiteral("select 1"));
    EXPECT_EQ(ErrorOf([&] { orphan.Open(); }), "Не указано значение свойства \"Connection\"!");
}

TEST_F(OrmelQueryTest, ConnectionParameterSetsAndTheMissingBackend)
{
    TOrmelConnection c;
    // The type is still the default one, so this set takes effect at once. The PostgreSQL set has
    // five lines, and a size of 2 shows that it is merely stored.
    c.SetParamsDefault({"DriverID=MSSQL", "Server=old"});
    EXPECT_EQ(c.Params(), QStringList({"DriverID=MSSQL", "Server=old"}));
    c.SetParamsPostgres(PgLines());
    EXPECT_EQ(c.Params().size(), 2); // the set of the other type waits for the switch
    EXPECT_EQ(ErrorOf([&] { c.Open(); }), "Подключение к Microsoft SQL Server недоступно: поддерживается только PostgreSQL");
    EXPECT_FALSE(c.Connected());
    int loaded = 0;
    // Loaded raises this event, and its handler may still change the type, which brings the stored
    // PostgreSQL lines into use before the first Open.
    c.OnAfterLoad = [&](TOrmelConnection& sender) {
        ++loaded;
        sender.SetDBType(sqlPostgreSQL);
    };
    c.Loaded();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(c.Params(), PgLines());
    c.Open();
    EXPECT_TRUE(c.Connected());
    // a bad driver line is refused before anything connects
    TOrmelConnection bad;
    bad.SetDBType(sqlPostgreSQL);
    bad.SetParamsPostgres({"DriverID=Ora", "Server=x"});
    EXPECT_FALSE(ErrorOf([&] { bad.Open(); }).isEmpty());
}

// ---- the share of the dataset interface ----

TEST_F(OrmelQueryTest, NewQueryAndTheDisableCounter)
{
    TOrmelQuery q;
    EXPECT_FALSE(q.EventsDisabled());
    EXPECT_EQ(q.ProcessignType(), dbpNone);
    EXPECT_EQ(q.DataCopy(), nullptr);
    EXPECT_FALSE(q.AutoDataCopy());
    // Calls are counted: two disables need two enables, so after the first enable both controls
    // and events are still off.
    q.DisableControlsAndEvents();
    q.DisableControlsAndEvents();
    q.EnableControlsAndEvents();
    EXPECT_TRUE(q.EventsDisabled());
    EXPECT_TRUE(q.ControlsDisabled());
    q.EnableControlsAndEvents();
    EXPECT_FALSE(q.EventsDisabled());
    EXPECT_FALSE(q.ControlsDisabled());
    q.EnableControlsAndEvents();
    q.DisableControlsAndEvents();
    EXPECT_TRUE(q.EventsDisabled()); // the extra enable left the counter at 0, not below
}

TEST_F(OrmelQueryTest, RealRecordCountIsAskedOncePerOpening)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL(QStringLiteral("select id from q_rows"));
    q.Open();
    // The function is a global shared by the whole program, so the test clears it before and after
    // use.
    GlobalGetRecordCountFunc = nullptr;
    EXPECT_EQ(ErrorOf([&] { q.GetRealRecordCount(); }), "Процедура \"GlobalGetRecordCountFunc\" не назначена");
    // The answers trace the cache: -1 is not kept, 42 is asked for and kept through Refresh, and 7
    // is seen only after a reopening. That makes two calls before it and three after.
    int calls = 0, answer = -1;
    GlobalGetRecordCountFunc = [&](db::TDataSet& ds) {
        EXPECT_EQ(&ds, &q);
        ++calls;
        return answer;
    };
    EXPECT_EQ(q.GetRealRecordCount(), -1); // not kept: asked again
    answer = 42;
    EXPECT_EQ(q.GetRealRecordCount(), 42);
    answer = 7;
    q.Refresh();
    EXPECT_EQ(q.GetRealRecordCount(), 42);
    EXPECT_EQ(calls, 2);
    q.Close();
    q.Open();
    EXPECT_EQ(q.GetRealRecordCount(), 7);
    EXPECT_EQ(calls, 3);
    // The query is reopened first, since a kept count would be returned without calling the
    // function. Its exception must reach the caller unchanged.
    GlobalGetRecordCountFunc = [](db::TDataSet&) -> int32_t { throw EOrmelError(QStringLiteral("нет")); };
    q.Close();
    q.Open();
    EXPECT_EQ(ErrorOf([&] { q.GetRealRecordCount(); }), "нет");
    // Later tests must not inherit the throwing function.
    GlobalGetRecordCountFunc = nullptr;
}

TEST_F(OrmelQueryTest, AutoDataCopyHoldsTheRecordsFromEditUntilPost)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL(QStringLiteral("select id, name from q_rows order by id"));
    q.SetAutoDataCopy(true);
    q.Open();
    q.Next();
    // Records whether the copy already exists when the BeforeEdit handler runs, so that a handler
    // can rely on it.
    bool copyBeforeHandler = false;
    q.BeforeEdit = [&](db::TDataSet&) { copyBeforeHandler = q.DataCopy() != nullptr; };
    q.Edit();
    EXPECT_TRUE(copyBeforeHandler);
    ASSERT_NE(q.DataCopy(), nullptr);
    EXPECT_EQ(q.DataCopy()->RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 2); // the cursor stayed
    q.FieldByName("name").SetAsString("Новое");
    q.Post();
    EXPECT_EQ(q.DataCopy(), nullptr);

    // a cancelled edit keeps the copy, and the next one adds the records once more
    q.Edit();
    q.Cancel();
    q.Edit();
    // Three records from the cancelled edit and three from this one. The Append further down adds
    // three more and makes nine; a post or ClearDataCopy empties the store.
    EXPECT_EQ(q.DataCopy()->RecordCount(), 6);
    q.DataCopy()->Locate("id", 2);
    // The copy was taken after the earlier post, so it holds the new name.
    EXPECT_EQ(q.DataCopy()->FieldByName("name").AsString(), "Новое");
    q.Cancel();
    q.Append();
    EXPECT_EQ(q.DataCopy()->RecordCount(), 9);
    q.Cancel();
    q.ClearDataCopy();
    EXPECT_EQ(q.DataCopy(), nullptr);
}

TEST_F(OrmelQueryTest, PostFromItsOwnHandlersIsIgnored)
{
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL(QStringLiteral("select id, name from q_rows order by id"));
    q.Open();
    int beforePost = 0, afterPost = 0;
    // The nested Post would call this handler again without end if the query did not ignore it
    // while posting. The counters show that each handler ran once.
    q.BeforePost = [&](db::TDataSet& ds) {
        ++beforePost;
        EXPECT_EQ(q.ProcessignType(), dbpInPosting);
        ds.Post();
    };
    q.AfterPost = [&](db::TDataSet& ds) {
        ++afterPost;
        ds.Post();
    };
    q.Edit();
    q.FieldByName("name").SetAsString("Сарай");
    q.Post();
    EXPECT_EQ(beforePost, 1);
    EXPECT_EQ(afterPost, 1);
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_EQ(q.FieldByName("name").AsString(), "Сарай");
    EXPECT_EQ(q.ProcessignType(), dbpNone);

    // a failing post leaves the state clear
    q.BeforePost = [](db::TDataSet&) { throw EOrmelError(QStringLiteral("нельзя")); };
    q.Edit();
    EXPECT_EQ(ErrorOf([&] { q.Post(); }), "нельзя");
    EXPECT_EQ(q.ProcessignType(), dbpNone);
}

} // namespace
