#include "client/services/openers/ItogColumns.h"
#include "MoneyFixture.h"
#include "client/services/core/StoredProcs.h"
#include "shared/OrmelConnection.h"
#include "sql/PgConnection.h"

#include <algorithm>
#include <map>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// Builds the reader of constants that InitItogSaldoColumns takes. A name absent from the map reads
// as a null string, and the column then keeps its default caption and template, so a test lists
// only the constants it changes.
TConstReader Consts(std::map<QString, QString> AValues)
{
    // The map is moved into the closure, so the returned reader owns its values and outlives the
    // argument it was made from.
    return [values = std::move(AValues)](const QString& AName) {
        auto it = values.find(AName);
        return it == values.end() ? QString() : it->second;
    };
}

// Fixes the values that the string checks look for: 5 and 7 come out as the second and third
// arguments of UGetDolgOnDat, and the first date as its fourth. AForNach is the line number that
// the default debt texts end with.
QString ItogText(int AColumn, bool ACredit = false, const QString& AForNach = QStringLiteral("0"))
{
    return GetItogSQL(AColumn, QStringLiteral("200"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("2"),
        QStringLiteral("'2024-06-01'"), QStringLiteral("'2024-01-01'"), AForNach, ACredit);
}

} // namespace

// A constant is split at the underscore into the caption and the template. The cases cover a
// keyword, a bare dash, a value with no underscore, a list of lines, an expression in brackets and
// an unknown word.
TEST(ItogColumns, CaptionsAndTemplatesFromTheConstants)
{
    InitItogSaldoColumns(Consts({{QStringLiteral("ItogShowSaldo_9"), QStringLiteral("Пени_PENJAONLY")},
                             {QStringLiteral("ItogShowSaldo_2"), QStringLiteral("-")},
                             {QStringLiteral("ItogShowSaldo_3"), QStringLiteral("Слово")},
                             {QStringLiteral("ItogShowSaldo_4"), QStringLiteral("Долги_10,a,11")},
                             {QStringLiteral("ItogShowSaldo_5"), QStringLiteral("Выражение_(1+1)")},
                             {QStringLiteral("ItogShowSaldo_10"), QStringLiteral("Ничего_xyz")}}),
        true, false);
    EXPECT_EQ(GetItogColumnCaption(9, false), QStringLiteral("Пени"));
    // The penalty text counts up to Now()::Date. The date passed to GetItogSQL does not appear in
    // it, unlike in the debt texts below.
    EXPECT_EQ(ItogText(9),
        QStringLiteral("Select Coalesce(V_RDatSumPenja,0) From "
                       "UAutoNachPenja(200,0,5,7,Now()::Date,-1,-1,0,0,0,0,0,0,0.0,0.0,''::text,0,'N',null,2,0.0,0.0,0.0,"
                       "0.0,null,null,null,null,null,0,null,null)"));
    EXPECT_EQ(GetItogColumnCaption(2, false), QStringLiteral("-"));
    // "Слово" has no underscore and so no template: the column falls back to both its default
    // caption and its default debt text.
    EXPECT_EQ(GetItogColumnCaption(3, false), QStringLiteral("Сальдо ФИ"));
    EXPECT_EQ(ItogText(3), QStringLiteral("Select -1*dbo.UGetDolgOnDat(200,5,7,'2024-06-01',0,0) As ItogResult"));
    EXPECT_EQ(ItogText(4),
        QStringLiteral(
            "select -1 * (dbo.UGetDolgOnDat(200,5,7,'2024-06-01',0,10) + dbo.UGetDolgOnDat(200,5,7,'2024-06-01',0,11)) "
            "as ItogResult"));
    EXPECT_EQ(ItogText(5), QStringLiteral("select (1+1) as ItogResult"));
    EXPECT_EQ(GetItogColumnCaption(10, false), QStringLiteral("Ничего"));
    // An unknown template word keeps its caption but yields an empty text, so an empty text has to
    // be expected from GetItogSQL.
    EXPECT_TRUE(ItogText(10).isEmpty());
    EXPECT_EQ(GetItogColumnCaption(8, false), QStringLiteral("Нач. с н.г."));
    EXPECT_EQ(GetItogColumnCaption(1, true), QStringLiteral("Сальдо долг"));
    EXPECT_EQ(ItogText(1, true, QStringLiteral("241")),
        QStringLiteral("Select -1*dbo.UGetDolgOnDat(200,5,7,'2024-06-01',0,241) +\r\n       "
                       "-1*dbo.UGetDolgOnDat(200,5,7,'2024-06-01',0,240)"));
    EXPECT_TRUE(ItogText(2, true, QStringLiteral("243")).contains(QStringLiteral(",0,246)")));
    EXPECT_EQ(ItogText(3, true, QStringLiteral("12")), QStringLiteral("Select -1*dbo.UGetDolgOnDat(200,5,7,'2024-06-01',0,12)"));

    // A second call replaces the earlier settings: with no constants the defaults are back. The
    // changed pair of flags gives column 8 another caption and makes column 6 a Transact-SQL batch
    // with declared variables.
    InitItogSaldoColumns(Consts({}), false, true);
    EXPECT_EQ(GetItogColumnCaption(8, false), QStringLiteral("Всего нач.АП"));
    EXPECT_TRUE(ItogText(6).startsWith(QStringLiteral("Declare @Reestr tinyint")));
    EXPECT_TRUE(ItogText(6).endsWith(QStringLiteral("Select IsNull(@Res1,0)+IsNull(@Res2,0) As ItogResult")));
    EXPECT_TRUE(ItogText(7).contains(QStringLiteral("dbo.UGetPlanArSum(7 ,'2024-06-01')")));
}

// The values are pasted into the SQL text, so each has to pass this check as a number, a date or
// one of the known current-date calls.
TEST(ItogColumns, PlaceholdersTakeOnlyNumbersAndDates)
{
    for (const char* ok : {"200", "-1", "'2024-06-01'", "'20240601'::date", "Now()::Date", "dbo.GetTekDate()"})
        EXPECT_NO_THROW(CheckItogPlaceholder(QString::fromLatin1(ok))) << ok;
    // Quotes alone are not enough, since 'x' is not a date. An empty value is refused too, which
    // is why the tests pass "0" where there is no payer or contract.
    for (const char* bad : {"1; drop table Arenda", "'x'", "1 or 1=1", "", "(select 1)"})
        EXPECT_THROW(CheckItogPlaceholder(QString::fromLatin1(bad)), EOrmelError) << bad;
}

namespace {

// The stored functions the templates call, as stand-ins of the same signatures answering numbers.
constexpr const char* kTotals = R"(
drop function if exists public.UGetDolgOnDat(integer, integer, integer, timestamp, integer, integer);
create function public.UGetDolgOnDat(integer, integer, integer, timestamp, integer, integer) returns numeric
  language sql as $$ select -($6 + 0.5) $$;
drop function public.UAutoNachPenja(integer, integer, integer, integer, timestamp, integer, integer, integer, integer,
  integer, integer, integer, integer, numeric, numeric, text, integer, text, timestamp, integer, numeric, numeric, numeric,
  numeric, integer, integer, integer, integer, integer, integer, integer, integer);
create function public.UAutoNachPenja(integer, integer, integer, integer, timestamp, integer, integer, integer, integer,
  integer, integer, integer, integer, numeric, numeric, text, integer, text, timestamp, integer, numeric, numeric, numeric,
  numeric, integer, integer, integer, integer, integer, integer, integer, integer)
  returns table (V_RDatSumPenja numeric, V_RDatSumUV numeric) language sql as $$ select 12.5, 0.25 $$;
drop function if exists public.UGetPlanArSum(integer, timestamp);
create function public.UGetPlanArSum(integer, timestamp) returns numeric language sql as $$ select 1200.50 $$;
drop function if exists public.UGetPlanArSumForSubj(integer, integer, timestamp);
create function public.UGetPlanArSumForSubj(integer, integer, timestamp) returns numeric language sql as $$ select 99.00 $$;
drop function if exists public.UGetNachForPeriod(integer, integer, integer, timestamp, timestamp, integer, integer);
create function public.UGetNachForPeriod(integer, integer, integer, timestamp, timestamp, integer, integer) returns numeric
  language sql as $$ select $7 * 1.0 $$;
drop function if exists public.UGetPlatForPeriod(integer, integer, integer, timestamp, timestamp, integer, integer);
create function public.UGetPlatForPeriod(integer, integer, integer, timestamp, timestamp, integer, integer) returns numeric
  language sql as $$ select $7 * 2.0 $$;
)";

} // namespace

// A suite of its own for the tests that need the database, so that the string tests above run
// without the MoneyFixture.
class ItogColumnsDbTest : public MoneyFixture { };

// Runs the ten kinds of template against functions with known answers, so each total can be worked
// out by hand.
TEST_F(ItogColumnsDbTest, EveryPostgreSQLTextAnswersOneNumber)
{
    // The script drops UAutoNachPenja without "if exists", so the database must already hold it
    // with exactly that signature. The other functions may be absent.
    Sql(kTotals);
    const char* const kinds[] = {
        "PENJASUM", "PENJAONLY", "UVONLY", "PENJASALDOSUM", "PENJASALDOSUM4", "PLANSUM", "NACHSUM", "PLATSUM", "10,11", "(1+1)"};
    // One answer for each kind, in the same order. PENJASUM is 12.5 + 0.25 = 12.75. The debt
    // function answers -(line + 0.5), so "10,11" gives -1 * (-10.5 - 11.5) = 22.0. PLANSUM is
    // 1200.50 and not 99.00 because the text names contract 7, which selects the function for a
    // contract.
    const char* const values[] = {"12.75", "12.5", "0.25", "13.25", "13.25", "1200.50", "21.0", "42.0", "22.0", "2"};
    std::map<QString, QString> consts;
    // The constants are numbered from 1 and the arrays from 0, hence i + 1 here and n - 1 where
    // the answer is compared.
    for (int i = 0; i < 10; ++i)
        consts[QStringLiteral("ItogShowSaldo_%1").arg(i + 1)] = QStringLiteral("К%1_").arg(i + 1) + QString::fromLatin1(kinds[i]);
    InitItogSaldoColumns(Consts(consts), true, false);
    PgConn c = Db();
    for (int n = 1; n <= 10; ++n) {
        const QString sql = ItogSQLForRun(ItogText(n), true);
        // In a read-only transaction PostgreSQL refuses any write to ordinary tables, so a text
        // that tried one would fail here. The rollback at the end of the pass closes the
        // transaction before the next one begins.
        PgExec(c.get(), "begin read only");
        PgResult r = PgExec(c.get(), sql.toStdString());
        ASSERT_EQ(PQntuples(r.get()), 1) << sql.toStdString();
        ASSERT_EQ(PQnfields(r.get()), 1) << sql.toStdString();
        // Compared as numbers, because a numeric may come back with another count of decimals than
        // the expected text has.
        EXPECT_EQ(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)).toDouble(), QString::fromLatin1(values[n - 1]).toDouble())
            << sql.toStdString();
        PgExec(c.get(), "rollback");
    }
    // the defaults and the credit texts too
    InitItogSaldoColumns(Consts({}), true, false);
    // Only the shape of the answer is checked for these, one row of one field.
    for (const QString& sql : {ItogText(1), ItogText(7), ItogText(8), ItogText(1, true, QStringLiteral("241"))}) {
        PgResult r = PgExec(c.get(), ItogSQLForRun(sql, true).toStdString());
        ASSERT_EQ(PQntuples(r.get()), 1) << sql.toStdString();
        EXPECT_EQ(PQnfields(r.get()), 1);
    }
}

TEST_F(ItogColumnsDbTest, TheDatabasesOwnTotalsAnswerOneNumberEach)
{
    // no stand-ins: the debt, planned-rent and period totals of the database itself
    const char* const kinds[] = {"10,11", "PLANSUM", "NACHSUM", "PLATSUM"};
    std::map<QString, QString> consts;
    // The four kinds go to columns 6 to 9, so columns 1 to 5 run with their default texts.
    for (int i = 0; i < 4; ++i)
        consts[QStringLiteral("ItogShowSaldo_%1").arg(i + 6)] = QStringLiteral("К_") + QString::fromLatin1(kinds[i]);
    InitItogSaldoColumns(Consts(consts), true, false);
    const int arenda = SqlText("select min(ID) from Arenda where Parent_ID is null").toInt();
    PgConn c = Db();
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        // Contract 0 is tried together with payer 0, so the texts must also answer when nothing is
        // selected by either.
        for (int contract : {0, arenda}) {
            const QString sql = ItogSQLForRun(
                GetItogSQL(n, QStringLiteral("200"), QStringLiteral("0"), QString::number(contract), QStringLiteral("2"),
                    QStringLiteral("'2024-06-01'"), QStringLiteral("'2024-01-01'"), QStringLiteral("0"), false),
                true);
            PgExec(c.get(), "begin read only");
            PgResult r = PgExec(c.get(), sql.toStdString());
            ASSERT_EQ(PQntuples(r.get()), 1) << sql.toStdString();
            ASSERT_EQ(PQnfields(r.get()), 1) << sql.toStdString();
            bool ok = false;
            QString::fromUtf8(PQgetvalue(r.get(), 0, 0)).toDouble(&ok);
            // A total may be NULL. It reads as an empty string, which does not convert to a
            // number, so NULL has to be asked for separately.
            EXPECT_TRUE(ok || PQgetisnull(r.get(), 0, 0)) << sql.toStdString();
            PgExec(c.get(), "rollback");
        }
    }
}

TEST_F(ItogColumnsDbTest, ThePenaltyColumnsRunTheDatabasesPenaltyWalkAndLeaveNothingBehind)
{
    // the client's own connection, as the totals thread has it
    std::map<QString, QString> consts {{QStringLiteral("ItogShowSaldo_7"), QStringLiteral("Пени_PENJAONLY")},
        {QStringLiteral("ItogShowSaldo_8"), QStringLiteral("УВ_UVONLY")},
        {QStringLiteral("ItogShowSaldo_9"), QStringLiteral("Своё_(select 1)")}};
    // Column 6 is not named in the constants and so keeps its default, which sums the two penalty
    // parts that columns 7 and 8 show separately.
    InitItogSaldoColumns(Consts(consts), true, false);
    EXPECT_TRUE(ItogColumnRunsPenalty(6, false)); // the default "Тек.пеня+УВ"
    EXPECT_TRUE(ItogColumnRunsPenalty(7, false));
    EXPECT_TRUE(ItogColumnRunsPenalty(8, false));
    EXPECT_FALSE(ItogColumnRunsPenalty(9, false)); // an administrator's own text stays read-only
    EXPECT_FALSE(ItogColumnRunsPenalty(1, false));
    EXPECT_FALSE(ItogColumnRunsPenalty(1, true));

    // the contract with the most operations, and what its penalty run answers on its own
    const QString arenda = SqlText("select Arenda_ID from UNachPlat group by Arenda_ID order by count(*) desc, 1 limit 1");
    // The function is called here directly, with payer 0 and the chosen contract, to get the
    // expected values without going through the column templates.
    const QString run = QStringLiteral("UAutoNachPenja(200,0,0,%1,Now()::Date,-1,-1,0,0,0,0,0,0,0,0,'',0,'N',null,2,0,0,0,0,"
                                       "null,null,null,null,null,0,null,null)")
                            .arg(arenda);
    const double penalty = SqlText(("select v_rdatsumpenja from " + run).toUtf8().constData()).toDouble();
    const double uv = SqlText(("select v_rdatsumuv from " + run).toUtf8().constData()).toDouble();
    // With both parts zero the comparisons below would hold without proving anything, so the test
    // stops here.
    ASSERT_GT(penalty + uv, 0.0) << "the fixture's contract " << arenda.toStdString() << " owes no penalty";
    // Both row counts are joined into one string, so a single comparison at the end shows whether
    // either table gained or lost rows.
    const QString before = SqlText("select (select count(*) from UNachPlat) || '/' || (select count(*) from UArProtocol)");

    std::unique_ptr<TServerReader> pg = CreateServerReader();
    // Reads one column for the chosen contract through the client's reader. AReadOnly is handed to
    // ReadItogValue, so the same text can be tried in both modes.
    auto total = [&](int AColumn, bool AReadOnly) {
        const QString sql = GetItogSQL(AColumn, QStringLiteral("200"), QStringLiteral("0"), arenda, QStringLiteral("2"),
            QStringLiteral("'2024-06-01'"), QStringLiteral("'2024-01-01'"), QStringLiteral("0"), false);
        return ReadItogValue(*pg, ItogSQLForRun(sql, true), AReadOnly).ToDouble();
    };
    EXPECT_DOUBLE_EQ(total(6, false), penalty + uv);
    EXPECT_DOUBLE_EQ(total(7, false), penalty);
    EXPECT_DOUBLE_EQ(total(8, false), uv);
    // the chronological walk writes nothing, not even a scratch table: it answers read-only as well
    EXPECT_DOUBLE_EQ(total(6, true), penalty + uv);
    EXPECT_EQ(SqlText("select (select count(*) from UNachPlat) || '/' || (select count(*) from UArProtocol)"), before);
}

// ReadItogValues must give the same amounts, in the same order, as reading each text by itself
// with ReadItogValue.
TEST_F(ItogColumnsDbTest, TheReadOnlyTotalsReadInOneStatementAsEachAlone)
{
    std::map<QString, QString> consts {{QStringLiteral("ItogShowSaldo_8"), QStringLiteral("Пл_PLATSUM")},
        {QStringLiteral("ItogShowSaldo_9"), QStringLiteral("Долги_10,11,12")},
        {QStringLiteral("ItogShowSaldo_10"), QStringLiteral("Своё_(2.5)")}};
    InitItogSaldoColumns(Consts(consts), true, false);
    const QString arenda = SqlText("select Arenda_ID from UNachPlat group by Arenda_ID order by count(*) desc, 1 limit 1");
    std::unique_ptr<TServerReader> pg = CreateServerReader();
    std::vector<QString> texts;
    std::vector<Currency> alone;
    for (int n = 1; n <= 10; ++n) {
        // Column 6 keeps its default penalty text and is left out, so nine of the ten columns
        // remain.
        if (ItogColumnRunsPenalty(n, false))
            continue;
        texts.push_back(ItogSQLForRun(
            GetItogSQL(n, QStringLiteral("200"), QStringLiteral("0"), arenda, QStringLiteral("2"), QStringLiteral("'2024-06-01'"),
                QStringLiteral("'2024-01-01'"), QString::number(n <= 4 ? 10 + n % 4 : 0), false),
            true));
        alone.push_back(ReadItogValue(*pg, texts.back()));
    }
    ASSERT_EQ(texts.size(), 9u);
    // Currency counts in ten-thousandths, so 25000 units are 2.5. The last text is column 10's own
    // expression, whose answer does not depend on the data.
    EXPECT_EQ(alone.back(), Currency::FromUnits(25000)); // 2.5
    EXPECT_NE(std::count(alone.begin(), alone.end(), Currency()), 9)
        << "the contract " << arenda.toStdString() << " has no totals";
    EXPECT_EQ(ReadItogValues(*pg, texts), alone);

    // one failing text fails the statement and leaves the connection usable for each alone
    texts.push_back(QStringLiteral("select 1/0 as ItogResult"));
    // The division by zero makes the whole combined statement fail, so no partial list is
    // returned. A caller that still wants the other totals can read them singly, as the next check
    // does.
    EXPECT_THROW(ReadItogValues(*pg, texts), std::exception);
    EXPECT_EQ(ReadItogValue(*pg, texts.front()), alone.front());
    // With no texts the answer is an empty list and not an error.
    EXPECT_TRUE(ReadItogValues(*pg, {}).empty());
}

// GetItogDebtsSQL computes the debts of several lines in one pass. Its answers must equal those of
// the separate column texts for each payer, contract and date tried.
TEST_F(ItogColumnsDbTest, TheDebtColumnsReadInOnePassAsEachAlone)
{
    // column 2 made a sum of lines, which stays its own text; 1, 3, 4 and 5 keep the debt of their line
    InitItogSaldoColumns(Consts({{QStringLiteral("ItogShowSaldo_2"), QStringLiteral("Два_10,11")}}), true, false);
    std::vector<int> debtColumns;
    for (int n = 1; n <= 10; ++n)
        if (ItogColumnIsDebt(n, false))
            debtColumns.push_back(n);
    EXPECT_EQ(debtColumns, (std::vector<int> {1, 3, 4, 5}));
    EXPECT_FALSE(ItogColumnIsDebt(1, true)); // the credit texts pair two lines
    std::unique_ptr<TServerReader> pg = CreateServerReader();
    const QString arenda = SqlText("select Arenda_ID from UNachPlat group by Arenda_ID order by count(*) desc, 1 limit 1");
    const QString subj
        = SqlText(("select coalesce(min(Subj_ID), 0) from UNachPlat where Arenda_ID = " + arenda.toStdString()).c_str());
    // The order matters, because the columns of the one pass are compared with the single answers
    // position by position.
    const std::vector<int> lines {10, 11, 12, 13, 0};
    int notZero = 0;
    // A contract alone, a payer with the contract, and a payer over all contracts. With three
    // dates and five lines this makes 45 comparisons.
    const std::vector<std::pair<QString, QString>> payers {
        {QStringLiteral("0"), arenda}, {subj, arenda}, {subj, QStringLiteral("0")}};
    for (const auto& [s, a] : payers)
        for (const char* day : {"'2024-06-01'", "'20991231'", "Now()::Date"}) {
            const QString dat = QString::fromLatin1(day);
            std::vector<QString> alone;
            std::vector<Currency> expected;
            for (const int line : lines) {
                // The line goes in as the AForNach value of column 1, whose default text is the
                // debt of that one line.
                alone.push_back(ItogSQLForRun(GetItogSQL(1, QStringLiteral("200"), s, a, QStringLiteral("2"), dat,
                                                  QStringLiteral("'2024-01-01'"), QString::number(line), false),
                    true));
                expected.push_back(ReadItogValue(*pg, alone.back()));
                // Adds one for each debt that is not zero. The check after the loops uses the
                // count to make sure that the comparisons were not mostly of zeros with zeros.
                notZero += expected.back() != Currency();
            }
            // the one pass beside a text of another kind, in one statement as the form reads them
            const TItogDebts debts = GetItogDebtsSQL(QStringLiteral("200"), s, a, dat, lines);
            // The column texts refer to the shared part in debts.With, so that part has to be
            // passed along to ReadItogValues. The first single text is added as a sixth, and its
            // known answer is repeated at the end of the expected list.
            std::vector<QString> texts = debts.Columns;
            texts.push_back(alone.front());
            expected.push_back(expected.front());
            EXPECT_EQ(ReadItogValues(*pg, texts, debts.With), expected) << s.toStdString() << "/" << a.toStdString() << day;
        }
    EXPECT_GT(notZero, 6) << "the contract " << arenda.toStdString() << " has no debts";
    // The one pass checks its values as well: a contract that is not a plain number throws before
    // any SQL is returned.
    EXPECT_THROW(GetItogDebtsSQL(QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("1); drop table Arenda; --"),
                     QStringLiteral("Now()::Date"), lines),
        EOrmelError);
    EXPECT_TRUE(
        GetItogDebtsSQL(QStringLiteral("200"), QStringLiteral("0"), arenda, QStringLiteral("Now()::Date"), {}).With.isEmpty());
}
