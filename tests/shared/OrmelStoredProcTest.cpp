/*
 * Checks stored procedure calls, parameter renaming and lookup, and plain commands, partly against
 * a live PostgreSQL connection and partly on bare parameter lists. The database tests start from a
 * table and a function created in SetUp, fill a parameter list in the "@" spelling, execute, and
 * then read both the list and the table. Execute renames the caller's own list, so later lookups
 * in a test depend on whether a run has already happened. The tests without a database call the
 * renaming and lookup functions directly.
 */
#include "shared/OrmelStoredProc.h"
#include "OrmelDbFixture.h"
#include "shared/OrmelCommand.h"
#include "shared/OrmelParams.h"

using namespace ormel;
using namespace ormel::shared;

namespace {

// Keeps list order, so a comparison with the result checks positions as well as names.
QStringList NamesOf(const db::TParams& p)
{
    QStringList r;
    for (int i = 0; i < p.Count(); ++i)
        r << p[i].Name();
    return r;
}

class OrmelStoredProcTest : public OrmelDbTest {
protected:
    void SetUp() override
    {
        OrmelDbTest::SetUp();
        Sql("create table sp_rows (id int4 primary key, name varchar(100))");
        // The negative id check comes before the insert, so a failing call leaves no row. On
        // success v_checkcode comes back one higher than it went in, and v_total counts the new
        // row too.
        Sql("create function sp_save(v_id int, v_name varchar, inout v_checkcode int, out v_total int) language plpgsql as $$"
            " begin"
            "   if v_id < 0 then raise exception 'Договор не найден'; end if;"
            "   insert into sp_rows values (v_id, v_name);"
            "   v_checkcode := v_checkcode + 1;"
            "   select count(*) into v_total from sp_rows;"
            " end $$");
    }
};

TEST_F(OrmelStoredProcTest, RunsOnPostgresWithRenamedParametersAndReadsOutputsBack)
{
    TOrmelStoredProc sp;
    sp.SetConnection(&Conn);
    sp.SetStoredProcName(QStringLiteral("sp_save"));
    // A reference to the procedure's own list: the new names and the outputs are read through it
    // after Execute.
    db::TParams& p = sp.Params();
    // PostgreSQL has no use for this entry here, so five parameters go in and four names remain
    // after the run.
    p.CreateParam(TFieldType::ftInteger, "@RETURN_VALUE", db::ptResult);
    CreateParamWithValue(p, "@ID", TFieldType::ftInteger, 5, 0, db::ptInput);
    // Pasted into the statement, this value would close its literal and drop the table; reading it
    // back unchanged shows it travelled as data.
    CreateParamWithValue(p, "@Name", TFieldType::ftString, QStringLiteral("'); drop table sp_rows; --"), 100, db::ptInput);
    CreateParamWithValue(p, "@CheckCode", TFieldType::ftInteger, 0, 0, db::ptInputOutput);
    p.CreateParam(TFieldType::ftInteger, "@Total", db::ptOutput);
    sp.Execute();
    EXPECT_EQ(NamesOf(p), QStringList({"v_id", "v_name", "v_checkcode", "v_total"}));
    EXPECT_EQ(sp.ParamByName("v_checkcode").AsInteger(), 1);
    EXPECT_EQ(sp.ParamByName("v_total").AsInteger(), 1);
    EXPECT_EQ(Value("select name from sp_rows where id = 5"), "'); drop table sp_rows; --");

    // the renamed list runs again as it is
    sp.ParamByName("v_id").SetAsInteger(6);
    // The first run left 1 here; without the reset the second run would return 2.
    sp.ParamByName("v_checkcode").SetAsInteger(0);
    sp.Execute();
    EXPECT_EQ(sp.ParamByName("v_total").AsInteger(), 2);
    EXPECT_EQ(FindParamAnyDialect(p, "@CheckCode")->AsInteger(), 1);
}

TEST_F(OrmelStoredProcTest, ErrorsReachTheCallerAsTheirText)
{
    TOrmelStoredProc sp;
    sp.SetStoredProcName(QStringLiteral("sp_save"));
    CreateParamWithValue(sp.Params(), "@ID", TFieldType::ftInteger, -1, 0, db::ptInput);
    CreateParamWithValue(sp.Params(), "@Name", TFieldType::ftString, QStringLiteral("x"), 0, db::ptInput);
    CreateParamWithValue(sp.Params(), "@CheckCode", TFieldType::ftInteger, 0, 0, db::ptInputOutput);
    EXPECT_EQ(ErrorOf([&] { sp.Execute(); }), "Не указано значение свойства \"Connection\"!");
    EXPECT_EQ(NamesOf(sp.Params()), QStringList({"@ID", "@Name", "@CheckCode"})); // nothing ran, nothing renamed
    // The earlier failure left the list untouched, so the same parameters now reach the function,
    // where id -1 raises.
    sp.SetConnection(&Conn);
    EXPECT_EQ(ErrorOf([&] { sp.Execute(); }), "Договор не найден");
    EXPECT_EQ(Value("select count(*) from sp_rows"), "0");
    // a name that is not a plain identifier is refused before it reaches the text
    sp.SetStoredProcName(QStringLiteral("sp_save(1); drop table sp_rows; --"));
    EXPECT_FALSE(ErrorOf([&] { sp.Execute(); }).isEmpty());
    // Also shows that the table still exists, since the count could not be read otherwise.
    EXPECT_EQ(Value("select count(*) from sp_rows"), "0");
}

TEST(AdaptStoredProcParams, RenamesToTheHabitOfEachDatabase)
{
    struct Case {
        TOrmelDBType Type;
        QStringList In, Out;
    };
    // For PostgreSQL "@Rec_ID" becomes "v_rec_id" and the return value is dropped in any case; for
    // the default type "v_rec_id" becomes "@rec_id" and a missing return value is put first. Names
    // already in the target style, or without a prefix, keep their case.
    const Case cases[] = {
        {sqlPostgreSQL, {"@RETURN_VALUE", "@ID", "@Rec_ID", "Plain", "v_Keep"}, {"v_id", "v_rec_id", "Plain", "v_Keep"}},
        {sqlPostgreSQL, {"@return_value"}, {}},
        {sqlDefault, {"v_rec_id", "@ID", "Plain"}, {"@RETURN_VALUE", "@rec_id", "@ID", "Plain"}},
        {sqlDefault, {"@ID", "@RETURN_VALUE"}, {"@ID", "@RETURN_VALUE"}},
        {sqlDefault, {}, {"@RETURN_VALUE"}},
    };
    for (const Case& c : cases) {
        db::TParams p;
        for (const QString& n : c.In)
            CreateParamWithValue(p, n, TFieldType::ftString, n, 10, db::ptInputOutput);
        AdaptStoredProcParams(p, c.Type);
        EXPECT_EQ(NamesOf(p), c.Out) << c.In.join(',').toStdString();
        for (int i = 0; i < p.Count(); ++i) {
            // Only a return value the call added itself is an integer result at index 0; one given
            // in the input keeps its place, size and kind.
            if (p[i].Name() == "@RETURN_VALUE" && !c.In.contains("@RETURN_VALUE")) {
                EXPECT_EQ(i, 0);
                EXPECT_EQ(p[i].ParamType(), db::ptResult);
                EXPECT_EQ(p[i].DataType(), TFieldType::ftInteger);
            } else {
                EXPECT_EQ(p[i].Size, 10); // type, size and value go with the new name
                EXPECT_EQ(p[i].ParamType(), db::ptInputOutput);
            }
        }
    }
}

TEST(FindParamAnyDialect, FindsEitherSpelling)
{
    db::TParams p;
    p.Add("v_ID");
    p.Add("@Name");
    p.Add("Plain");
    // Compares addresses, so the entry in the list itself must come back.
    EXPECT_EQ(FindParamAnyDialect(p, "@ID"), &p[0]);
    EXPECT_EQ(FindParamAnyDialect(p, "v_id"), &p[0]);
    EXPECT_EQ(FindParamAnyDialect(p, "V_NAME"), &p[1]);
    EXPECT_EQ(FindParamAnyDialect(p, "plain"), &p[2]);
    // A missing name without a prefix gives null, while a missing prefixed one raises.
    EXPECT_EQ(FindParamAnyDialect(p, "Other"), nullptr);
    EXPECT_EQ(ErrorOf([&] { FindParamAnyDialect(p, "@Missing"); }), "Parameter '@Missing' not found");
    EXPECT_EQ(ErrorOf([&] { FindParamAnyDialect(p, "v_Missing"); }), "Parameter 'v_Missing' not found");
}

TEST_F(OrmelStoredProcTest, CommandRunsItsTextWithBoundParameters)
{
    TOrmelCommand cmd;
    EXPECT_EQ(ErrorOf([&] { cmd.Execute(); }), "Не указано значение свойства \"Connection\"!");
    cmd.SetConnection(&Conn);
    cmd.SetCommandText(QStringLiteral("insert into sp_rows select g, :Name || g from generate_series(1, :N) g"));
    // Setting the text alone builds the list, in order of appearance.
    ASSERT_EQ(NamesOf(cmd.Parameters()), QStringList({"Name", "N"}));
    cmd.ParamByName("Name").SetAsString(QStringLiteral("'; --"));
    cmd.ParamByName("N").SetAsInteger(3);
    cmd.Execute();
    EXPECT_EQ(cmd.RowsAffected(), 3);
    // The series number is appended to the bound text, so row 2 holds '; -- followed by 2.
    EXPECT_EQ(Value("select name from sp_rows where id = 2"), "'; --2");
    cmd.SetCommandText(QStringLiteral("delete from sp_rows where id < :N"));
    // N keeps its value across the change of text, so ids 1 and 2 are deleted and 3 stays.
    EXPECT_EQ(cmd.ParamByName("N").AsInteger(), 3);
    cmd.Execute();
    EXPECT_EQ(cmd.RowsAffected(), 2);
}

} // namespace
