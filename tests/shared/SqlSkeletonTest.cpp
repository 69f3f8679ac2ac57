// The skeleton of a text: what two texts must share to be the same statement.
#include "shared/SqlSkeleton.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::shared;

TEST(SqlSkeleton, TakesOutLiteralsAndLayoutOnly)
{
    struct TCase {
        const char* Text;
        const char* Skeleton;
        std::vector<Variant> Literals;
    };
    const std::vector<TCase> cases = {
        {"update Files set Name = 'план.pdf' where ID = 12", "UPDATEFILESSETNAME=?WHEREID=?", {Variant("план.pdf"), Variant(12)}},
        {"UPDATE files\r\n  SET name='x'\tWHERE id=-7", "UPDATEFILESSETNAME=?WHEREID=-?", {Variant("x"), Variant(7)}},
        // a doubled quote is one quote of the value; a quoted name and a comment stay as they are
        {"select 'O''Brien', \"Col 1\" /* 5 */ from T", "SELECT?,\"COL1\"/*5*/FROMT", {Variant("O'Brien")}},
        // digits inside names are no literals; numbers with a fraction or an exponent are
        {"select Sp_ID1, A.B2 from T2 where X > 1.5e3 and Y = 2.25", "SELECTSP_ID1,A.B2FROMT2WHEREX>?ANDY=?",
            {Variant(1500.0), Variant(2.25)}},
        {"select :Obj_ID, @Arenda_ID, $1 from T", "SELECT:OBJ_ID,@ARENDA_ID,$1FROMT", {}},
        {"select 12345678901", "SELECT?", {Variant(int64_t(12345678901))}},
    };
    for (const TCase& c : cases) {
        std::vector<Variant> literals;
        EXPECT_EQ(SqlSkeletonWithoutLiterals(QString::fromUtf8(c.Text), &literals).toStdString(), c.Skeleton) << c.Text;
        EXPECT_EQ(literals, c.Literals) << c.Text;
    }
    // the skeleton of the filters' guard keeps the literals
    EXPECT_EQ(SqlSkeleton(QStringLiteral(" select a\r\n from b where x = 'q r' ")), QStringLiteral("SELECTAFROMBWHEREX='QR'"));
    EXPECT_EQ(SqlLiteralsAsParams(QStringLiteral("update T set A = 'x', B = 3 where \"C\" = '1'")),
        QStringLiteral("update T set A = :p1, B = :p2 where \"C\" = :p3"));
}

TEST(SqlSkeleton, StatementKeywordSkipsCommentsAndParentheses)
{
    struct TCase {
        const char* Text;
        const char* Keyword;
    };
    const std::vector<TCase> cases
        = {{"select 1", "SELECT"}, {"  /*Begin_Top*/ /*End_Top*/\r\n Select *", "SELECT"}, {"-- a list\n((select 1))", "SELECT"},
            {"with x as (select 1) select * from x", "WITH"}, {"do $$ begin reset role; end $$", "DO"}, {"reset role", "RESET"},
            {"update T set A = 1", "UPDATE"}, {"; select 1", ";"}, {"", ""}};
    for (const TCase& c : cases)
        EXPECT_EQ(SqlStatementKeyword(QString::fromUtf8(c.Text)).toStdString(), c.Keyword) << c.Text;
}

TEST(SqlSkeleton, TheTextEndsAtItsLastWordWhateverFollowsIt)
{
    struct TCase {
        const char* Text;
        const char* Kept;
    };
    const std::vector<TCase> cases = {{"select 1", "select 1"}, {"select 1;", "select 1"}, {"select 1 ;\n  ", "select 1"},
        {"select 1; -- the end", "select 1"}, {"select 1 -- the end", "select 1"},
        {"select 1 /* a */ ; /* b /* nested */ */", "select 1"}, {"select 1;\n-- one\n-- two\n", "select 1"},
        // what only looks like a comment or a semicolon stays
        {"select '-- x;' ;", "select '-- x;'"}, {"select 'it''s' -- c", "select 'it''s'"},
        {"select \"a;--\" from t;", "select \"a;--\" from t"}, {"select E'\\' -- ' ;", "select E'\\' -- '"},
        {"select $q$ ; -- $q$;", "select $q$ ; -- $q$"}, {"select $1 ; --", "select $1"},
        {"select 1; select 2;", "select 1; select 2"}, {"-- only a comment", ""}, {"", ""}};
    for (const TCase& c : cases)
        EXPECT_EQ(SqlWithoutTrailing(QString::fromUtf8(c.Text)).toStdString(), c.Kept) << c.Text;
}
