#include "shared/ShareKlientServerFunc.h"

#include "core/OrmelError.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace ormel::shared;

namespace {

struct Case {
    const char* Input;
    const char* Expected;
};

// Restores the process-wide dialect flag after each test.
class Dialect : public ::testing::Test {
protected:
    void TearDown() override { SetUsePostgreSQL(false); }
};

QString Q(const char* s)
{
    return QString::fromUtf8(s);
}

template <class F> QString ErrorOf(F&& f)
{
    try {
        f();
    } catch (const ormel::EOrmelError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(ConvertDefaultSQLToPostgreSQL, GivesExactTexts)
{
    const Case cases[] = {
        // list query: TOP at the top level goes to the end, after the last line break
        {"select top 10 a.[ID], a.[Name]\nfrom dbo.Appart a With (NoLock)\nwhere a.BegDat <= GetDate() and IsNull(a.EndDat, "
         "'20790101') > GetDate()\norder by a.[Name]\n",
            "select  a.ID, a.Name\nfrom Appart a \nwhere a.BegDat <= Now()::Date and IsNull(a.EndDat, '30000101'::Date) > "
            "Now()::Date\norder by a.Name\n Limit 10\n"},
        // TOP in a sub-select goes before the parenthesis that closes it
        {"select a.ID,\n  (select top 1 d.NDoc from Docs d where d.Obj_ID = a.ID order by d.DDoc desc) as LastDoc\nfrom Appart "
         "a\n",
            "select a.ID,\n  (select  d.NDoc from Docs d where d.Obj_ID = a.ID order by d.DDoc desc Limit 1) as LastDoc\nfrom "
            "Appart a\n"},
        {"select CONVERT(varchar(10), a.Dat, 104) as DatStr, '[x]' as Lit, a.[Name] from Appart a\n",
            "select CONVERT('varchar(10)', a.Dat, 104) as DatStr, '[x]' as Lit, a.Name from Appart a\n"},
        // nothing to do
        {"select a.ID, a.Name from Appart a where a.ID > 0 order by 2\n",
            "select a.ID, a.Name from Appart a where a.ID > 0 order by 2\n"},
        {"", ""},
        // prefixes, hints and constants in any case; other spellings of the hint stay
        {"select * from [DBO].T1 t WITH (NOLOCK) join DBO.T2 with(nolock) on 1=1 join T3 With  (NoLock) on 1=1",
            "select * from T1 t  join T2  on 1=1 join T3 With  (NoLock) on 1=1"},
        {"select gettekdate(), GETDATE(), '19000101'", "select Now()::Date, Now()::Date, '10000101'::Date"},
        // open bounds in a condition; the date constant of another day stays
        {"where x between '19000101' and '20790102'", "where x between '10000101'::Date and '20790102'"},
        // date parts quoted like the type of CONVERT, in any case, once
        {"select DateDiff(dd, a.D1, a.D2), DATEADD ( day , 1, a.D1), DatePart('m', a.D1), datepart(yyyy,a.D1)",
            "select DateDiff('dd', a.D1, a.D2), DATEADD ('day' , 1, a.D1), DatePart('m', a.D1), datepart('yyyy',a.D1)"},
        {"select DateDiff(dd, CONVERT(date, a.D1), GetDate())", "select DateDiff('dd', CONVERT('date', a.D1), Now()::Date)"},
        // not the functions themselves
        {"select MyDateDiff(dd, 1), DateAddEx(day, 2), a.DateAdd as DateAdd from t",
            "select MyDateDiff(dd, 1), DateAddEx(day, 2), a.DateAdd as DateAdd from t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertDefaultSQLToPostgreSQL(Q(c.Input)), Q(c.Expected)) << c.Input;
}

// A text converted before comes as its rewrite would make it, from any thread, also once the texts
// kept have outgrown their bound and been dropped, and for a text too large to keep; texts that differ
// only in a literal's case stay apart.
TEST(ConvertDefaultSQLToPostgreSQL, TextsConvertedAgainAndFromManyThreadsComeAsTheirRewrite)
{
    std::vector<QString> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back(
            QStringLiteral("select top %1 a.[ID], '[%2]' as L from dbo.Appart a With (NoLock) where a.D < GetDate()\n")
                .arg(i / 2 % 7 + 1)
                .arg(i % 2 ? QStringLiteral("Ab%1").arg(i / 2) : QStringLiteral("aB%1").arg(i / 2)));
    // large enough that together they outgrow what is kept, and one too large to be kept at all
    const QString line = Q("  (select top 1 d.N from dbo.Docs d where d.ID = a.[ID]) as N,\n");
    for (int i = 0; i < 9; ++i) {
        QString big = QStringLiteral("select top %1 a.ID,\n").arg(i + 1);
        while (big.size() < (i == 8 ? 1'200'000 : 300'000))
            big += line;
        texts.push_back(big + Q("  a.X\nfrom dbo.Appart a\n"));
    }
    std::vector<QString> expected;
    for (const QString& t : texts)
        expected.push_back(RewriteDefaultSQLToPostgreSQL(t));
    ASSERT_NE(expected[0], texts[0]);
    ASSERT_NE(expected[1], expected[0]); // the first two differ in a literal's case alone

    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t k = 0; k < texts.size(); ++k) {
                    const size_t i = (k * (t + 1) + round) % texts.size();
                    if (ConvertDefaultSQLToPostgreSQL(texts[i]) != expected[i])
                        ++wrong;
                }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ConvertDefaultSQLToPostgreSQL(texts[i]), expected[i]) << i;
}

TEST(ConvertTopToLimit, Clauses)
{
    const Case cases[] = {
        {"select top 5 * from t\n", "select  * from t\n Limit 5"},
        {"select top 5", "select top 5"}, // nothing after the argument
        {"select top 5 ", "select top 5 "}, // the blank after it is the last character
        {"select * from t where x in (select top 1 y from u order by z)\n",
            "select * from t where x in (select  y from u order by z Limit 1)\n"},
        // the closing parenthesis is the text's last character: the clause goes after it
        {"(select top 1 x from y)", "(select  x from y) Limit 1"},
        // an open parenthesis never closed: to the end
        {"(select top 1 x from y", "(select  x from y Limit 1"},
        // not clauses: part of a name, no blank on both sides, text start, parenthesis, percent
        {"select a.DesktopName, x as STOP, topx, [top] from t\n", "select a.DesktopName, x as STOP, topx, [top] from t\n"},
        {"top 5 a from t where 1 = (select top 1 b from u)\n", "top 5 a from t where 1 = (select top 1 b from u)\n"},
        {"select top(5) a from t\n", "select top(5) a from t\n"},
        {"select top 50 percent a from t\n", "select top 50 percent a from t\n"},
        {"select top\t7\r\n a from t", "select \r\n a from t Limit 7"},
        // two sub-selects and nested ones
        {"select (select top 1 a from x), (select top 2 b from y) from z\n",
            "select (select  a from x Limit 1), (select  b from y Limit 2) from z\n"},
        {"select top 3 (select top 1 a from (select top 2 b from c) q) from z\n",
            "select  (select  a from (select  b from c Limit 2) q Limit 1) from z\n Limit 3"},
        // argument in parentheses with a blank before it is taken as written
        {"select top (10) a from t\n", "select  a from t\n Limit (10)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertTopToLimit(Q(c.Input)), Q(c.Expected)) << c.Input;
}

// The one-pass rewrite must give what the literal clause-by-clause edit gives, on texts made to
// hit the corners: clauses at the end, in and after groups, unclosed groups, TOP inside arguments.
TEST(ConvertTopToLimit, OnePassAgreesWithStepwiseEdit)
{
    static const char* tokens[] = {"top", "TOP", " ", " ", " ", "\n", "\t", "(", "(", ")", ")", "1", "x", "select", "stop",
        "percent", "'", "a.b", "top1", ",", "Top 2 ", "(select top 1 "};
    QRandomGenerator rng(20240611);
    int onePass = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int len = int(rng.bounded(1, 24));
        for (int i = 0; i < len; ++i)
            text += QString::fromLatin1(tokens[rng.bounded(int(std::size(tokens)))]);
        QString fast;
        if (!detail::TryConvertTopToLimitOnePass(text, fast))
            continue;
        ++onePass;
        ASSERT_EQ(fast, detail::ConvertTopToLimitStepwise(text)) << text.toStdString();
    }
    EXPECT_GT(onePass, 15000);
}

TEST(RemoveSquareBrackets, Lines)
{
    const Case cases[] = {
        {"select [a] from t", "select a from t\n"}, // every line ends with a break
        {"select a -- [x]\nfrom [t]\n", "select a -- [x]\nfrom t\n"}, {"select [a] -- [x]\n", "select a -- x\n"},
        {"select [a], '[b]' as c, 'x''[y]' as d, [e]\n", "select a, '[b]' as c, 'x''[y]' as d, e\n"},
        // an apostrophe without its pair opens no literal
        {"select [a], 'b' as [c], [d] -- it's\n", "select a, 'b' as c, d -- it's\n"},
        {"select [a]\r\nfrom [t]\r\n\r\n", "select a\r\nfrom t\r\n\r\n"},
        {"select a from t\n", "select a from t\n"}, // no bracket: not split at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveSquareBrackets(Q(c.Input)), Q(c.Expected)) << c.Input;
}

TEST(QuoteConvertTypes, Calls)
{
    const Case cases[] = {
        {"CONVERT( int , x), convert(varchar(10),y,104)", "CONVERT('int ', x), convert('varchar(10)',y,104)"},
        {"CONVERT('int', x), CONVERT(int, y)", "CONVERT('int', x), CONVERT('int', y)"},
        // no parenthesis after the last CONVERT, or no comma: the step changes nothing at all
        {"select CONVERT(int, a) as x, b as Converted from t", "select CONVERT(int, a) as x, b as Converted from t"},
        {"select CONVERT(int, a), CONVERT(int b)", "select CONVERT(int, a), CONVERT(int b)"},
        // inside a longer name too, its parenthesis the next one
        {"select TryConvert (int, a)", "select TryConvert ('int', a)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteConvertTypes(Q(c.Input)), Q(c.Expected)) << c.Input;
}

namespace {

const char* kWhereSection = "select a.ID from Appart a\n/*Begin_Where*/\nWhere\na.ID > 0\n/*End_Where*/\norder by 1";

// A list text whose markers have all been added.
const char* kPlain = "select top 10\n  a.ID, a.Name\nfrom Appart a\nwhere a.ID > 0\norder by a.Name";
const char* kMarked = "Select /*Begin_TOP*/top 10\n"
                      "/*END_TOP*/    /*BEGIN_FIELDS*/\n"
                      "  a.ID, a.Name\n"
                      "/*END_FIELDS*/\n"
                      "from Appart a\n"
                      "/*BEGIN_WHERE*/\n"
                      "where a.ID > 0\n"
                      "/*END_WHERE*/\n"
                      "/*BEGIN_ORDER BY*/\n"
                      "order by a.Name\n"
                      "/*END_ORDER BY*/\n"
                      "/*BEGIN_LIMIT*/\n"
                      "/*END_LIMIT*/\n";

} // namespace

TEST_F(Dialect, ReadsAndWritesASection)
{
    QString sql = Q(kWhereSection);
    EXPECT_EQ(GetSQLSection("Where", sql), "a.ID > 0");
    SetSQLSection("Where", "a.ID = 5", sql);
    EXPECT_EQ(sql, Q("select a.ID from Appart a\n /*Begin_Where*/\nWhere a.ID = 5\n/*End_Where*/ \norder by 1"));
    EXPECT_EQ(GetSQLSection("WHERE", sql), "a.ID = 5");

    // a text that already carries the keyword gets no second one; an empty one empties the section
    SetSQLSection("Where", "  where a.ID = 6 ", sql);
    EXPECT_EQ(GetSQLSection("where", sql), "a.ID = 6");
    SetSQLSection("Where", "  ", sql);
    // every write keeps the blanks around the section
    EXPECT_EQ(sql, Q("select a.ID from Appart a\n   /*Begin_Where*/\n/*End_Where*/   \norder by 1"));
    EXPECT_EQ(GetSQLSection("Where", sql), "");
}

TEST_F(Dialect, AddsAllMarkersToAPlainText)
{
    QString sql = Q(kPlain);
    AddSQLSectionMarkers(sql);
    EXPECT_EQ(sql, Q(kMarked));
    AddSQLSectionMarkers(sql);
    EXPECT_EQ(sql, Q(kMarked));

    EXPECT_EQ(GetSQLSection("Top", sql), "10");
    EXPECT_EQ(GetSQLSection("Fields", sql), "a.ID, a.Name");
    EXPECT_EQ(GetSQLSection("Where", sql), "a.ID > 0");
    EXPECT_EQ(GetSQLSection("Order By", sql), "a.Name");
    // a plain text read without markers gets them on a copy only
    EXPECT_EQ(GetSQLSection("Top", Q(kPlain)), "10");
}

TEST_F(Dialect, TopAndLimitFollowTheDialect)
{
    QString sql = Q(kMarked);
    EXPECT_EQ(GetSQLSection("Limit", sql), "10"); // reads Top here
    SetUsePostgreSQL(true);
    EXPECT_EQ(GetSQLSection("Top", sql), ""); // reads Limit
    SetSQLSection("Top", "100", sql);
    EXPECT_TRUE(sql.endsWith(Q(" /*Begin_Limit*/\nLimit 100\n/*End_Limit*/ \n"))) << sql.toStdString();
    EXPECT_EQ(GetSQLSection("top", sql), "100");
    EXPECT_EQ(BoolToSQLText(true), "True");
    EXPECT_EQ(BoolToSQLText(false), "False");
    SetUsePostgreSQL(false);
    EXPECT_EQ(GetSQLSection("Top", sql), "10");
    EXPECT_EQ(BoolToSQLText(true), "1");
    EXPECT_EQ(BoolToSQLText(false), "0");
}

TEST_F(Dialect, SingleLineText)
{
    // the field list ends at the FROM word, not inside a name holding it
    QString sql = Q("select a.DateFrom, b from t where x = 1");
    AddSQLSectionMarkers(sql);
    EXPECT_EQ(sql,
        Q("Select /*Begin_TOP*/    /*END_TOP*/    /*BEGIN_FIELDS*/a.DateFrom, b /*END_Fields*/  From t where x = 1\n"
          "/*BEGIN_LIMIT*/\n/*END_LIMIT*/\n"));
    EXPECT_EQ(GetSQLSection("Fields", sql), "a.DateFrom, b");
    EXPECT_EQ(GetSQLSection("Top", sql), "");
}

TEST_F(Dialect, MarkersOfOneSection)
{
    // ORDER BY alone, placed before the Limit section; WHERE then ends at it
    QString sql = Q("select a\nfrom t\nwhere x = 1\norder by a\n/*Begin_Limit*/\n/*End_Limit*/");
    AddSQLSectionMarkers(sql, "Order By");
    EXPECT_EQ(sql,
        Q("select a\nfrom t\nwhere x = 1\n/*BEGIN_ORDER BY*/\norder by a\n/*END_ORDER BY*/\n/*Begin_Limit*/\n/*End_Limit*/\n"));
    AddSQLSectionMarkers(sql, "where");
    EXPECT_EQ(GetSQLSection("Where", sql), "x = 1");

    // no ORDER BY clause but a FROM line: an empty section before Limit; a Where section given
    QString empty = Q("select a\nfrom t\n/*END_WHERE*/\n/*BEGIN_LIMIT*/\n/*END_LIMIT*/");
    AddSQLSectionMarkers(empty, "ORDER BY");
    EXPECT_EQ(
        empty, Q("select a\nfrom t\n/*END_WHERE*/\n/*BEGIN_ORDER BY*/\n/*END_ORDER BY*/\n/*BEGIN_LIMIT*/\n/*END_LIMIT*/\n"));

    // an indented sub-select's WHERE is not the query's
    QString nested = Q("select a\nfrom t\n    where y = 2\nwhere x = 1\norder by a");
    EXPECT_EQ(GetSQLSection("Where", nested), "x = 1");

    // TOP on the line after SELECT, fields already marked beside it
    QString top = Q("select\n top 5 /*Begin_Fields*/ a\n/*End_Fields*/\nfrom t");
    AddSQLSectionMarkers(top, "Top");
    EXPECT_EQ(top, Q("select\n/*Begin_TOP*/ top 5 /*END_TOP*/  /*BEGIN_FIELDS*/ a\n/*End_Fields*/\nfrom t\n"));
    EXPECT_EQ(GetSQLSection("Top", top), "5");
}

TEST_F(Dialect, BadSectionsRaiseAndKeepTheText)
{
    const QString plain = Q("select a\nfrom t\nwhere x = 1");
    struct Bad {
        const char* Section;
        const char* Message;
    };
    const Bad bad[] = {
        {"Joins", "Запрос не может быть автоматически адаптирован для работы с секцией JOINS"},
        {"From", "Запрос не может быть автоматически адаптирован для работы с секцией FROM"},
        {"Order By", "В запросе не определена секция ORDER BY."}, // no Limit section to end at
        {"Where", "В запросе не определена секция WHERE."}, // no ORDER BY to end at
    };
    for (const Bad& b : bad) {
        QString sql = plain;
        EXPECT_EQ(ErrorOf([&] { GetSQLSection(b.Section, sql); }), Q(b.Message)) << b.Section;
        EXPECT_EQ(ErrorOf([&] { SetSQLSection(b.Section, "x", sql); }), Q(b.Message)) << b.Section;
        EXPECT_EQ(ErrorOf([&] { AddSQLSectionMarkers(sql, b.Section); }), Q(b.Message)) << b.Section;
        EXPECT_EQ(sql, plain);
    }
    // a marked section of any name is read and written
    QString joins = Q("select a from t /*Begin_Joins*/ join u on 1=1 /*End_Joins*/");
    EXPECT_EQ(GetSQLSection("Joins", joins), "join u on 1=1");
}

TEST(ReplaceSQLSections, EveryOrFirstSection)
{
    const QString sql = Q("a /*begin_X*/ 1 /*END_x*/ b /*Begin_X*/ 2 /*End_X*/ c");
    EXPECT_EQ(ReplaceSQLSections(sql, "X", "y"), Q("a  y  b  y  c"));
    EXPECT_EQ(ReplaceSQLSections(sql, "X", "/*Begin_X*/y/*End_X*/"), Q("a  /*Begin_X*/y/*End_X*/  b /*Begin_X*/ 2 /*End_X*/ c"));
    EXPECT_EQ(ReplaceSQLSections(Q("a /*Begin_X*/ 1"), "X", "y"), Q("a /*Begin_X*/ 1"));
    EXPECT_EQ(ReplaceSQLSections(Q("a /*End_X*/ /*Begin_X*/ 1"), "X", "y"), Q("a /*End_X*/ /*Begin_X*/ 1"));
}

TEST(SQLSections, KeywordsAndPresence)
{
    for (const char* k : {"Top", "LIMIT", " where ", "Order By", "group by", "From"})
        EXPECT_TRUE(IsKeywordSQLSection(k)) << k;
    for (const char* k : {"Fields", "Joins", "OrderBy", ""})
        EXPECT_FALSE(IsKeywordSQLSection(k)) << k;
    EXPECT_TRUE(HasSQLSection("Where", "x /*BEGIN_WHERE*/ y"));
    EXPECT_FALSE(HasSQLSection("Where", "x /*END_WHERE*/ y"));
}

TEST_F(Dialect, EmptyAndHugeTexts)
{
    QString empty;
    AddSQLSectionMarkers(empty);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(GetSQLSection("Where", ""), "");
    EXPECT_EQ(ConvertTopToLimit(""), "");
    EXPECT_EQ(RemoveSquareBrackets(""), "");

    // about 1 MB of list text: every sub-select converts as in a small text
    const QString line = Q("  (select top 1 d.N from dbo.Docs d With (NoLock) where d.ID = a.[ID]) as N,\n");
    QString big = Q("select top 10 a.ID,\n");
    QString expected = Q("select  a.ID,\n");
    while (big.size() < 1'000'000) {
        big += line;
        expected += Q("  (select  d.N from Docs d  where d.ID = a.ID Limit 1) as N,\n");
    }
    big += Q("  a.X\nfrom dbo.Appart a\nwhere a.BegDat <= GetDate()\n");
    expected += Q("  a.X\nfrom Appart a\nwhere a.BegDat <= Now()::Date\n Limit 10\n");
    EXPECT_TRUE(ConvertDefaultSQLToPostgreSQL(big) == expected);

    QString sql = Q(kPlain) + QString(1'000'000, u' ') + Q("\n");
    SetSQLSection("Where", "a.ID = 7", sql);
    EXPECT_EQ(GetSQLSection("Where", sql), "a.ID = 7");
    EXPECT_EQ(GetSQLSection("Top", sql), "10");
}

TEST(AttributeForms, Names)
{
    EXPECT_EQ(GetAttributesFormAlias(17), "Attributes_17");
    EXPECT_EQ(GetAttributesDockID(17), 1000017);
    EXPECT_EQ(GetAttributeGroupByAlias("Attributes_17"), 17);
    EXPECT_EQ(GetAttributeGroupByAlias(GetAttributesFormAlias(-3)), -3);
    const Case bad[] = {
        {"Attribute_17",
            "Ошибка получения кода группы атрибутов по псевдониму формы атрибутов (Attribute_17)!\n"
            "Неверный псевдоним формы атрибутов."},
        {"attributes_17",
            "Ошибка получения кода группы атрибутов по псевдониму формы атрибутов (attributes_17)!\n"
            "Неверный псевдоним формы атрибутов."},
        {"Attributes_x1",
            "Ошибка получения кода группы атрибутов по псевдониму формы атрибутов (Attributes_x1)!\n"
            "'x1' не является целым числом."},
        {"Attributes_",
            "Ошибка получения кода группы атрибутов по псевдониму формы атрибутов (Attributes_)!\n"
            "'' не является целым числом."},
    };
    for (const Case& c : bad)
        EXPECT_EQ(ErrorOf([&] { GetAttributeGroupByAlias(Q(c.Input)); }), Q(c.Expected)) << c.Input;
}
