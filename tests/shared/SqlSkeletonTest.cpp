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
    // a list's end markers stay where nothing but blanks and semicolons is among them
    const std::vector<TCase> ends = {
        {"select 1 /*Begin_Order By*/Order By M.ID/*End_Order By*/", "select 1 /*Begin_Order By*/Order By M.ID/*End_Order By*/"},
        {"Order By M.ID/*End_Order By*/ ;\n/*End_Limit*/\n", "Order By M.ID/*End_Order By*/ \n/*End_Limit*/"},
        {"Order By M.ID/*End_Order By*/ -- the end", "Order By M.ID"}, {"Order By M.ID /* End_Order By", "Order By M.ID"},
        {"select 1;", "select 1"}};
    for (const TCase& c : ends)
        EXPECT_EQ(SqlWithoutTrailingKeepingEnds(QString::fromUtf8(c.Text)).toStdString(), c.Kept) << c.Text;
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

// A list sorted by what its joins give, or by a column computed of the row, reads its rows' keys and the order's values
// first: by the main table with the joins the order and the condition need, where each of them gives one row a row.
TEST(SqlSkeleton, AListSortedByWhatItsJoinsGiveReadsItsKeysInOrderFirst)
{
    const QString text = QStringLiteral(
        "Select M.*, A.Street, AU.FullName as ArName, o.Obj_ID From /*Begin_From*/Appart M/*End_From*/\n"
        "/*Begin_Joins*/\n"
        "  Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = M.ID Limit 1) A On True\n"
        "  Left Join Lateral (Select d.* From Arenda d Where d.ID = M.Arenda_ID Order By d.ID Desc Limit 1) D On True\n"
        "  /*Begin_ShowOwner_Join*/Left Join UrFiz AU On AU.ID = (Select s.Subj_ID From ArSubj s Where s.Key_ID = D.ID And "
        "s.IsDel = 'N' Limit 1)/*End_ShowOwner_Join*/\n"
        "  Left Join sysMainAdrView LA On LA.Key_ID = M.Land_ID\n"
        "  Left Join ArObj o On o.Obj_ID = M.ID\n"
        "  Left Join Docs DI On DI.ID = M.DocsIn_ID And DI.IsDel = 'N'\n"
        "  Left Join Lateral (Select c.Summa From Cost c Where c.Key_ID = M.ID Offset 0) BC On True\n"
        "  Inner Join SpReestr R On R.ID = M.SpReestr_ID\n"
        "/*End_Joins*/\n"
        " Where 1 = 1 /*Begin_Where*/And M.Parent_ID Is Null %1/*End_Where*/\n"
        " /*Begin_Order By*/%2/*End_Order By*/");
    struct TCase {
        const char* Where;
        const char* Order;
        const char* Keys; // the keys' read taking the main table's section; empty: the text as it was
        const char* Sorted; // the list's order then
    };
    const std::vector<TCase> cases = {
        // a lateral of one row; a view of one row a card by the card's key
        {"", "ORDER BY A.STREET Desc, M.ID Asc",
            "(Select M.ID As ormel_key, A.STREET As ormel_s1 From Appart M Left Join Lateral (Select a.* From "
            "sysMainAdrView a Where a.Key_ID = M.ID Limit 1) A On True Where 1 = 1 And M.Parent_ID Is Null Order By ormel_s1 "
            "Desc, "
            "ormel_key Asc) ormel_o Inner Join Appart M On M.ID = ormel_o.ormel_key",
            "Order By ormel_o.ormel_s1 Desc, ormel_o.ormel_key Asc"},
        {"", "Order By LA.Gorod",
            "(Select M.ID As ormel_key, LA.Gorod As ormel_s1 From Appart M Left Join sysMainAdrView LA On LA.Key_ID = M.Land_ID "
            "Where 1 = 1 And M.Parent_ID Is Null Order By ormel_s1) ormel_o Inner Join Appart M On M.ID = ormel_o.ormel_key",
            "Order By ormel_o.ormel_s1"},
        // a table by its key through the lateral it reads (the section's markers are comments, and go)
        {"", "Order By Cast(AU.FullName As VarChar(512)) Desc",
            "(Select M.ID As ormel_key, Cast(AU.FullName As VarChar(512)) As ormel_s1 From Appart M Left Join Lateral (Select "
            "d.* "
            "From Arenda d Where d.ID = M.Arenda_ID Order By d.ID Desc Limit 1) D On True Left Join UrFiz AU On AU.ID = (Select "
            "s.Subj_ID From ArSubj s Where s.Key_ID = D.ID And s.IsDel = 'N' Limit 1) Where 1 = 1 And M.Parent_ID Is Null Order "
            "By ormel_s1 Desc) ormel_o Inner Join Appart M On M.ID = ormel_o.ormel_key",
            "Order By ormel_o.ormel_s1 Desc"},
        // a column computed of the row needs no join; the condition's own join comes with it
        {"And A.Dom = '1, 2'",
            "Order By Cast(Case When Exists(Select c.ID From Appart c Where c.Parent_ID = M.ID) Then '+' End As VarChar(1)), "
            "M.ID",
            "(Select M.ID As ormel_key, Cast(Case When Exists(Select c.ID From Appart c Where c.Parent_ID = M.ID) Then '+' End "
            "As "
            "VarChar(1)) As ormel_s1 From Appart M Left Join Lateral (Select a.* From sysMainAdrView a Where "
            "a.Key_ID = M.ID Limit 1) A On True Where 1 = 1 And M.Parent_ID Is Null And A.Dom = '1, 2' Order By ormel_s1, "
            "ormel_key) "
            "ormel_o Inner Join Appart M On M.ID = ormel_o.ormel_key",
            "Order By ormel_o.ormel_s1, ormel_o.ormel_key"},
        // joins that may give a row more than once, or none: by another column, on more than the key, of no limit, inner
        {"", "Order By o.Obj_ID", nullptr, nullptr},
        {"", "Order By DI.NDoc", nullptr, nullptr},
        {"", "Order By BC.Summa", nullptr, nullptr},
        {"", "Order By R.Name", nullptr, nullptr},
        {"And o.Obj_ID > 0", "Order By A.Street", nullptr, nullptr},
        // nulls placed
        {"", "Order By A.Street Desc Nulls Last", nullptr, nullptr},
    };
    for (const TCase& c : cases) {
        const QString in = text.arg(QLatin1String(c.Where), QLatin1String(c.Order));
        QString expected = in;
        if (c.Keys) {
            expected.replace(QStringLiteral("/*Begin_From*/Appart M/*End_From*/"),
                QStringLiteral("/*Begin_From*/") + QLatin1String(c.Keys) + QStringLiteral("/*End_From*/"));
            expected.replace(QStringLiteral("/*Begin_Order By*/") + QLatin1String(c.Order),
                QStringLiteral("/*Begin_Order By*/") + QLatin1String(c.Sorted));
        }
        EXPECT_EQ(MainTableSortedFirst(in).toStdString(), expected.toStdString()) << c.Order;
        // the same within a narrowed read, which selects every column of the list
        const QString narrowed = QStringLiteral("select * from (\n%1\n) ormel_rows where ormel_rows.SpReestr_ID = 2");
        EXPECT_EQ(MainTableSortedFirst(narrowed.arg(in)).toStdString(), narrowed.arg(expected).toStdString()) << c.Order;
    }
    // a list that selects every column of its tables, or its distinct rows, a text whose joins are not all in their
    // section, that groups its rows, or has no condition
    const QString sorted = QStringLiteral("/*Begin_Order By*/Order By A.Street/*End_Order By*/");
    const QString joins = QStringLiteral("/*Begin_Joins*/Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = "
                                         "M.ID Limit 1) A On True/*End_Joins*/");
    for (const QString& t : {QStringLiteral("Select * From /*Begin_From*/Appart M/*End_From*/ ") + joins
                 + QStringLiteral(" Where /*Begin_Where*/M.ID > 0/*End_Where*/ ") + sorted,
             QStringLiteral("Select Distinct M.ID, A.Street From /*Begin_From*/Appart M/*End_From*/ ") + joins
                 + QStringLiteral(" Where /*Begin_Where*/M.ID > 0/*End_Where*/ ") + sorted,
             QStringLiteral("Select M.* From /*Begin_From*/Appart M/*End_From*/ Join SpReestr R On R.ID = M.SpReestr_ID ") + joins
                 + QStringLiteral(" Where /*Begin_Where*/M.ID > 0/*End_Where*/ ") + sorted,
             QStringLiteral("Select M.ID From /*Begin_From*/Appart M/*End_From*/ ") + joins
                 + QStringLiteral(" Where /*Begin_Where*/M.ID > 0/*End_Where*/ Group By M.ID ") + sorted,
             QStringLiteral("Select M.* From /*Begin_From*/Appart M/*End_From*/ ") + joins + QStringLiteral(" ") + sorted})
        EXPECT_EQ(MainTableSortedFirst(t).toStdString(), t.toStdString());
}

TEST(SqlSkeleton, AListIsCountedByItsTableWithTheJoinsItsConditionReads)
{
    // joins of one row a row: a lateral of "Limit 1", a table by its key (through the lateral it reads), a view of one
    // row a card by the card's key; %1 the condition's own part, %2 one join more, %3 what follows the order
    const QString text = QStringLiteral(
        "Select M.*, A.Street, AU.FullName as ArName, (Select Count(*) From Appart c Where c.Obj_ID = M.ID) as ObjCount\n"
        "  From /*Begin_From*/Appart M/*End_From*/\n"
        "/*Begin_Joins*/\n"
        "  Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = M.ID Limit 1) A On True\n"
        "  Left Join Lateral (Select d.* From Arenda d Where d.ID = M.Arenda_ID Order By d.ID Desc Limit 1) D On True\n"
        "  Left Join UrFiz AU On AU.ID = (Select s.Subj_ID From ArSubj s Where s.Key_ID = D.ID Limit 1)\n"
        "  Left Join sysMainAdrView LA On LA.Key_ID = M.Land_ID\n"
        "  %2\n"
        "/*End_Joins*/\n"
        " Where 1 = 1 /*Begin_Where*/And M.Parent_ID Is Null %1/*End_Where*/\n"
        " /*Begin_Order By*/Order By M.FullName, M.ID/*End_Order By*/%3");
    const QString own = QStringLiteral("Select 1 From Appart M ");
    const QString where = QStringLiteral(" Where 1 = 1 And M.Parent_ID Is Null ");
    struct TCase {
        const char* Where;
        const char* Join;
        const char* After;
        const char* Joins; // the joins the count keeps; null: the list counted as written
    };
    const std::vector<TCase> cases = {
        {"", "", "", ""},
        {"", "", ";\n-- the end\n", ""},
        // the condition's joins, and the lateral a join reads
        {"And A.Dom = '1'", "", "",
            "Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = M.ID Limit 1) A On True"},
        {"And AU.FullName Like 'И%'", "", "",
            "Left Join Lateral (Select d.* From Arenda d Where d.ID = M.Arenda_ID Order By d.ID Desc Limit 1) D On True "
            "Left Join UrFiz AU On AU.ID = (Select s.Subj_ID From ArSubj s Where s.Key_ID = D.ID Limit 1)"},
        // a join of any rows the condition reads is kept as it stands
        {"And o.Obj_ID > 0", "Left Join ArObj o On o.Obj_ID = M.ID", "", "Left Join ArObj o On o.Obj_ID = M.ID"},
        // joins left out would change the rows: by another column, on more than the key, of no limit, inner
        {"", "Left Join ArObj o On o.Obj_ID = M.ID", "", nullptr},
        {"", "Left Join Docs DI On DI.ID = M.DocsIn_ID And DI.IsDel = 'N'", "", nullptr},
        {"", "Left Join Lateral (Select c.Summa From Cost c Where c.Key_ID = M.ID Offset 0) BC On True", "", nullptr},
        {"", "Inner Join SpReestr R On R.ID = M.SpReestr_ID", "", nullptr},
        // more after the order than its end
        {"", "", " Limit 10", nullptr},
        {"", "", " Union All Select M.* From Appart M", nullptr},
    };
    const auto asWritten = [](const QString& AText) {
        return QStringLiteral("select count(*) from (\n") + SqlWithoutTrailing(AText) + QStringLiteral("\n) ormel_count");
    };
    for (const TCase& c : cases) {
        const QString in = text.arg(QLatin1String(c.Where), QLatin1String(c.Join), QLatin1String(c.After));
        const QString expected = c.Joins ? QStringLiteral("select count(*) from (\n") + own + QLatin1String(c.Joins) + where
                + QLatin1String(c.Where) + QStringLiteral("\n) ormel_count")
                                         : asWritten(in);
        EXPECT_EQ(ListCountText(in).simplified().toStdString(), expected.simplified().toStdString())
            << c.Where << " / " << c.Join << " / " << c.After;
    }
    // a restricted user's read narrowed by the list's columns: the list with those columns and the joins they read
    const QString plain = text.arg(QString(), QString(), QString());
    const QString narrowed = QStringLiteral("select * from (\n%1\n) ormel_rows where %2");
    const struct {
        const char* Condition;
        const char* Rows; // null: counted as written
    } narrowings[] = {
        {"ormel_rows.\"spreestr_id\" = any('{2,5}'::int[])", "Select M.* From Appart M"},
        {"(coalesce(ormel_rows.\"street\", ormel_rows.\"spbase_id\"), -1) in ((2, 1))",
            "Select A.Street, M.* From Appart M Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = M.ID "
            "Limit 1) A On True"},
        {"ormel_rows.\"arname\" is not null",
            "Select AU.FullName as ArName From Appart M Left Join Lateral (Select d.* From Arenda d Where d.ID = M.Arenda_ID "
            "Order By d.ID Desc Limit 1) D On True Left Join UrFiz AU On AU.ID = (Select s.Subj_ID From ArSubj s Where "
            "s.Key_ID = D.ID Limit 1)"},
        {"ormel_rows.SpReestr_ID = 2", nullptr},
        {"ormel_rows.\"spreestr_id\" = 2 or ormel_rows.ID > 0", nullptr},
    };
    for (const auto& n : narrowings) {
        const QString in = narrowed.arg(plain, QLatin1String(n.Condition));
        const QString expected = n.Rows ? QStringLiteral("select count(*) from (\n")
                + narrowed.arg(QLatin1String(n.Rows) + where, QLatin1String(n.Condition)) + QStringLiteral("\n) ormel_count")
                                        : asWritten(in);
        EXPECT_EQ(ListCountText(in).simplified().toStdString(), expected.simplified().toStdString()) << n.Condition;
    }
    // distinct rows, one row of a count, grouped rows, a text without its sections
    for (const QString& t : {QString(plain).replace(QStringLiteral("Select M.*"), QStringLiteral("Select Distinct M.*")),
             QString(plain).replace(QStringLiteral("Select M.*"), QStringLiteral("Select Count(*), M.ID")),
             QString(plain).replace(QStringLiteral("/*End_Where*/"), QStringLiteral("/*End_Where*/ Group By M.ID")),
             QStringLiteral("Select M.* From Appart M Where M.ID > 0")})
        EXPECT_EQ(ListCountText(t).toStdString(), asWritten(t).toStdString()) << t.left(60).toStdString();
}
