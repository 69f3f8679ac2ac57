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

TEST(SqlSkeleton, AListSortedByItsMainTablesColumnsReadsThatTableInOrderFirst)
{
    struct TCase {
        const char* Order;
        const char* From; // the main table's section as it comes out; empty: the text as it was
    };
    const std::vector<TCase> cases = {
        {"Order By M.FAdressMask Asc", "(Select * From Appart M Order By M.FAdressMask Asc) M"},
        {"ORDER BY m.Kadastr Desc, M.ID", "(Select * From Appart M Order By m.Kadastr Desc, M.ID) M"},
        {"Order By M.FullName, M.ID", "(Select * From Appart M Order By M.FullName, M.ID) M"},
        // a column of a join, a computed column, an expression, a null order: the joins decide it
        {"Order By A.Kv Asc", ""},
        {"Order By BalName", ""},
        {"Order By IsNull(M.BegDat, M.EndDat)", ""},
        {"Order By M.NKar Desc Nulls Last", ""},
        {"Order By M.NKar, A.Dom", ""},
        {"", ""},
    };
    for (const TCase& c : cases) {
        const QString text = QStringLiteral("Select M.ID, A.Kv From /*Begin_From*/Appart M/*End_From*/\n"
                                            "  Left Join sysMainAdrView A On A.Key_ID = M.ID\n"
                                            " Where /*Begin_Where*/M.SpReestr_ID = 2/*End_Where*/\n"
                                            " /*Begin_Order By*/%1/*End_Order By*/")
                                 .arg(QLatin1String(c.Order));
        QString expected = text;
        if (*c.From)
            expected.replace(QStringLiteral("/*Begin_From*/Appart M/*End_From*/"),
                QStringLiteral("/*Begin_From*/") + QLatin1String(c.From) + QStringLiteral("/*End_From*/"));
        EXPECT_EQ(MainTableSortedFirst(text).toStdString(), expected.toStdString()) << c.Order;
    }
    // a main table section that is not one table under its alias, or a text without both sections
    for (const char* text : {"Select * From /*Begin_From*/Appart M Join Land L On L.ID = M.Land_ID/*End_From*/ /*Begin_Order "
                             "By*/Order By M.ID/*End_Order By*/",
             "Select * From Appart M /*Begin_Order By*/Order By M.ID/*End_Order By*/",
             "Select * From /*Begin_From*/Appart M/*End_From*/ Order By M.ID",
             "Select * From /*Begin_From*/Appart M/*End_From*/ Union Select * From /*Begin_From*/Appart M/*End_From*/ "
             "/*Begin_Order By*/Order By M.ID/*End_Order By*/"})
        EXPECT_EQ(MainTableSortedFirst(QString::fromUtf8(text)).toStdString(), text);
}
