/*
 * Pins how SQL text is prepared for PostgreSQL: colon names become numbered placeholders,
 * procedure parameter names change spelling, and a procedure call becomes a select over a
 * function. The expected call text again contains colon names, the form the rewriter turns into
 * numbers. Each test compares whole strings, so spacing counts too.
 */
#include "sql/PgSqlText.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::sql;

TEST(PgSqlText, RewritesNamesOutsideLiteralsCommentsAndQuotes)
{
    struct Case {
        const char* Sql;
        const char* Text;
        QStringList Names;
    };
    // Numbers go by first appearance and ignore case: :a, :b, :A, :b2 give $1, $2, $1, $3, and the
    // list keeps the first spelling. A backslash escapes a quote only in an E'' literal; in a
    // plain one the next quote still closes it.
    const Case cases[] = {
        {"select * from t where id = :ID", "select * from t where id = $1", {"ID"}},
        {"select :a, :b, :A, :b2", "select $1, $2, $1, $3", {"a", "b", "b2"}},
        {"select x::int, :p::text", "select x::int, $1::text", {"p"}},
        {"select ':nope', 'it''s :no', :yes", "select ':nope', 'it''s :no', $1", {"yes"}},
        {"select E'\\' :no', :yes", "select E'\\' :no', $1", {"yes"}},
        {"select 'a\\' , :yes -- '", "select 'a\\' , $1 -- '", {"yes"}},
        {"select \"col:no\" from t -- :no\n where a = :yes", "select \"col:no\" from t -- :no\n where a = $1", {"yes"}},
        {"select /* :no /* nested :no */ still :no */ :yes", "select /* :no /* nested :no */ still :no */ $1", {"yes"}},
        {"do $$ begin x := :no; end $$; select :yes", "do $$ begin x := :no; end $$; select $1", {"yes"}},
        {"select $fn$ :no $x$ :no $fn$, :yes", "select $fn$ :no $x$ :no $fn$, $1", {"yes"}},
        {"select $1, a$b, :yes", "select $1, a$b, $1", {"yes"}},
        {"select :Код_Договора, :_x1", "select $1, $2", {"Код_Договора", "_x1"}},
        {"select arr[1:2], :v", "select arr[1:2], $1", {"v"}},
        {"select 'unterminated :no", "select 'unterminated :no", {}},
    };
    for (const Case& c : cases) {
        const TPgStatementText r = PgRewriteNamedParams(QString::fromUtf8(c.Sql));
        EXPECT_EQ(r.Text, c.Text) << c.Sql;
        EXPECT_EQ(r.Names, c.Names) << c.Sql;
    }
    // by occurrence every use is a parameter of its own, in the order of the text
    const TPgStatementText r = PgRewriteNamedParams(QStringLiteral("select :K, ':K', :b, :k -- :K"), true);
    EXPECT_EQ(r.Text, "select $1, ':K', $2, $3 -- :K");
    EXPECT_EQ(r.Names, (QStringList {"K", "b", "k"}));
}

TEST(PgSqlText, ProcParamNames)
{
    EXPECT_EQ(PgProcParamName("@ID"), "v_id");
    EXPECT_EQ(PgProcParamName("@Rec_ID"), "v_rec_id");
    EXPECT_EQ(PgProcParamName("@CheckCode"), "v_checkcode");
    EXPECT_EQ(PgProcParamName("v_Name"), "v_Name"); // already in the other spelling: left alone
    EXPECT_EQ(PgProcParamName("Plain"), "Plain");
}

TEST(PgSqlText, FunctionCallPassesInputsByNameAndRefusesOddNames)
{
    // Input and input-output parameters reach the argument list; the output and result ones are
    // left out, so three of these five appear.
    const TSqlProcParams params = {
        {"@ID", 5, TSqlParamType::ptInput},
        {"@Name", "x", TSqlParamType::ptInput},
        {"@CheckCode", 0, TSqlParamType::ptInputOutput},
        {"@Result", Variant(), TSqlParamType::ptOutput},
        {"@RETURN_VALUE", Variant(), TSqlParamType::ptResult},
    };
    EXPECT_EQ(PgFunctionCallText("spTest", params),
        "select * from spTest(v_id => :v_id, v_name => :v_name, v_checkcode => :v_checkcode)");
    EXPECT_EQ(PgFunctionCallText("reg.fn", {}), "select * from reg.fn()");
    // A name may have one dot, as reg.fn above, but not two. It goes into the text unquoted, hence
    // the refusal of spaces, punctuation, a leading digit and emptiness.
    for (const char* bad : {"fn(1); drop table x; --", "a b", "", "1fn", "a.b.c"})
        EXPECT_THROW(PgFunctionCallText(bad, params), ESqlError) << bad;
}
