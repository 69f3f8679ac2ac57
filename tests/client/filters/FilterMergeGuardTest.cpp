// A new filter joined with the list's current one, read back out of the list's text, and the check of a
// list text against its register's query: the refusal codes in their order, on a register query text.
#include "client/filters/framework/FilterUtils.h"
#include "shared/UserSqlGuard.h"

#include <gtest/gtest.h>
#include <ostream>

// The tests here work on text alone, with no database: each starts from a copy of one small
// register query and passes it through the filter functions. Merging puts a condition into the
// query's Where part, extraction reads the user's part back, and that result is the previous
// filter of the next merge. The guard tests alter such a copy and compare it with the untouched
// query, which is why the constant must stay unmodified.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client::filters;

namespace {

QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

// The Begin and End comments mark the sections of the query. The tests below replace pieces such
// as "Build M" and "Order By M.ID" by exact text, so a change of wording or spacing here must be
// repeated there: replace() leaves a text without a match as it was.
const QString kQuery = S("Select /*Begin_Fields*/M.ID, M.Prim/*End_Fields*/\r\n  From /*Begin_From*/Build M/*End_From*/\r\n"
                         " Where /*Begin_Where*/0=0 /*End_Where*/\r\n /*Begin_Order By*/Order By M.ID/*End_Order By*/");

TEST(filter_merge_guard, ModesJoinTheNewConditionWithThePreviousOne)
{
    // With no previous condition, And and Or act like FilterNone and the phrase gets no suffix.
    // With a previous condition but no new one, And returns it unchanged while Or adds a line
    // break.
    struct {
        TFilterType Mode;
        const char* Pred;
        const char* New;
        const char* Final;
        const char* Str;
    } cases[] = {
        {TFilterType::FilterNone, "P", "N", "N", "Код"},
        {TFilterType::FilterAnd, "", "N", "N", "Код"},
        {TFilterType::FilterOr, "", "N", "N", "Код"},
        {TFilterType::FilterAnd, "P", "N", "P\r\nAnd\r\n/* -----------  Текущие параметры фильтрации ---------- */\r\n(N)",
            "Код, в найденном"},
        {TFilterType::FilterAnd, "P", "", "P", "Код, в найденном"},
        {TFilterType::FilterOr, "P", "N", "(P\r\nOR\r\n/* -----------  Текущие параметры фильтрации ---------- */\r\n(N))",
            "Код, с дополнением"},
        {TFilterType::FilterOr, "P", "", "P\r\n", "Код, с дополнением"},
    };
    for (const auto& c : cases) {
        // The phrase comes in with a trailing comma, as a list of criteria leaves it: "Код," ends
        // as "Код", or keeps the comma before the words of the mode.
        QString sql = kQuery, str = S("Код,"), final;
        MergeFilterSQL(c.Mode, S(c.Pred), S(c.New), sql, str, final);
        EXPECT_EQ(final, S(c.Final)) << int(c.Mode) << c.Pred << c.New;
        EXPECT_EQ(str, S(c.Str)) << int(c.Mode) << c.Pred << c.New;
        EXPECT_TRUE(sql.contains(S(kUserFilterHeader)));
    }
    // Only the last comma is cut, even when the phrase already ends in the words of the Or mode.
    QString sql = kQuery, str = S(" с дополнением,"), final;
    MergeFilterSQL(TFilterType::FilterNone, QString(), S("x"), sql, str, final);
    EXPECT_EQ(str, S(" с дополнением"));
}

TEST(filter_merge_guard, APreviousFilterComesBackAndNestsWhenNarrowedTwice)
{
    QString sql = kQuery, str, final;
    MergeFilterSQL(TFilterType::FilterNone, QString(), S("M.ID = 1"), sql, str, final);
    // the dispatcher's system part follows the user's
    AddWhereToSQL(S("M.SpBase_ID = 1"), sql, TWhereMode::And, S(kSystemFilterHeader));
    const QString first = ExtractPreviousFilterParams(sql);
    EXPECT_EQ(first, S("/* -----------  Предыдущие параметры фильтрации ---------- */\r\n(M.ID = 1)"));

    QString sql2 = kQuery, str2, final2;
    MergeFilterSQL(TFilterType::FilterAnd, first, S("M.Prim is null"), sql2, str2, final2);
    const QString second = ExtractPreviousFilterParams(sql2);
    QString sql3 = kQuery, str3, final3;
    // The second text wraps the whole first narrowing, so each heading occurs once inside it and
    // once more from this merge or the extraction before it.
    MergeFilterSQL(TFilterType::FilterAnd, second, S("M.ID > 0"), sql3, str3, final3);
    // both headings of the first narrowing are inside the second
    EXPECT_EQ(final3.count(S(kPreviousFilterHeader)), 2) << final3.toStdString();
    EXPECT_EQ(final3.count(S(kCurrentFilterHeader)), 2) << final3.toStdString();
    EXPECT_TRUE(final3.contains(S("(M.ID = 1)")));

    // a system part alone is no previous filter
    QString sysOnly = kQuery;
    AddWhereToSQL(S("M.SpBase_ID = 1"), sysOnly, TWhereMode::And, S(kSystemFilterHeader));
    EXPECT_TRUE(ExtractPreviousFilterParams(sysOnly).isEmpty());
    EXPECT_TRUE(ExtractPreviousFilterParams(QString()).isEmpty());
}

TEST(filter_merge_guard, TheGuardRefusesByTheFirstCodeThatApplies)
{
    auto filtered = [](const char* AWhere) {
        QString sql = kQuery;
        AddWhereToSQL(S(AWhere), sql, TWhereMode::And, S(kUserFilterHeader));
        return sql;
    };
    // The condition itself is harmless; the added join in the From part is what gives code 1. A
    // changed sort order, below, is accepted.
    QString joined = filtered("M.ID = 1");
    joined.replace(S("Build M"), S("Build M join AdmUsers U on U.ID = M.ID"));
    QString ordered = filtered("M.Prim like '%a%'");
    ordered.replace(S("Order By M.ID"), S("Order By M.Prim desc"));
    // Rows with several matches fix the precedence: delete with drop gives 22, not the 26 of drop
    // alone, and a permitted M.Sp_ID does not hide sp_x. An empty text gives 0.
    struct {
        QString Sql;
        int Code;
    } cases[] = {
        {filtered("M.ID in (1,2)"), 0},
        {ordered, 0},
        {joined, 1},
        {filtered("M.Executor = 1"), 0},
        {filtered("1=1; exec x"), 11},
        {filtered("M.Sp_ID = 1"), 0},
        {filtered("sp_who = 1"), 12},
        {filtered("sp_x = 1 and M.Sp_ID = 1"), 12},
        {filtered("1=1; truncate Build"), 21},
        {filtered("1 in (select 1); insert into x values (1)"), 24},
        {filtered("M.DateUpdated is null"), 23},
        {filtered("1=1; DELETE from Build; DROP table Build"), 22},
        {filtered("M.ID in (select ID into t from Build)"), 25},
        {filtered("1=1; drop table Build"), 26},
        {QString(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shared::UserSqlRefusalCode(c.Sql, kQuery), c.Code) << c.Sql.toStdString();
    EXPECT_EQ(shared::UserSqlRefusalText(24),
        S("Текст запроса некорректен.\r\nНарушен контур безопасности данных (Код 24)\r\nОперация заблокирована\r\n\r\n"
          "Обратитесь к администратору"));
    // the select list may differ only where the lists make columns empty
    QString fields = kQuery;
    // The same change is refused by the strict comparison and accepted by the skeleton check when
    // its last argument is true.
    fields.replace(S("M.Prim"), S("null as Prim"));
    EXPECT_EQ(shared::UserSqlRefusalCode(fields, kQuery), 1);
    EXPECT_TRUE(shared::KeepsQuerySkeleton(fields, kQuery, true));
}

} // namespace
