// The rewrite and the section routines on a list query of 4 KB and on the same query grown to 16
// and 64 KB by a longer field list: time per byte should stay flat. Beside the rewrite, the same text
// converted again, as a server does.
#include "shared/ShareKlientServerFunc.h"

#include <benchmark/benchmark.h>

using namespace ormel::shared;

namespace {

// Joins a fixed head and tail with as many copies of one field line as the size needs. Growth
// happens in the field list alone, so the other sections are the same at all sizes.
QString ListQuery(int kilobytes)
{
    const QString head = QStringLiteral(
        "Select /*Begin_Top*/ top 1000 /*End_Top*/\n"
        "/*Begin_Fields*/\n"
        "  a.[ID], a.[Name], a.RegNum, a.BegDat, a.EndDat,\n"
        "  CONVERT(varchar(10), a.BegDat, 104) as BegDatStr, CONVERT(varchar(10), a.EndDat, 104) as EndDatStr,\n"
        "  (select top 1 d.NDoc from dbo.Docs d With (NoLock) where d.Obj_ID = a.ID order by d.DDoc desc) as LastDoc,\n"
        "  (select top 1 s.[Name] from [dbo].Subjects s With (NoLock) where s.ID = a.Owner_ID) as OwnerName,\n"
        "  IsNull(a.Square, 0) as Square, DateDiff(dd, a.BegDat, GetDate()) as AgeDays,\n");
    // The alias Attr17 repeats with every copy. The text is just converted and searched here, not
    // run on a database, so the repetition does no harm.
    const QString field = QStringLiteral(
        "  (select top 1 v.[Value] from dbo.AttrValues v With(NoLock) where v.Obj_ID = a.ID and v.Attr_ID = 17) as Attr17,\n");
    const QString tail
        = QStringLiteral("  a.[IsDel]\n"
                         "/*End_Fields*/\n"
                         "/*Begin_From*/ From dbo.Appart a With (NoLock) /*End_From*/\n"
                         "/*Begin_Joins*/\n"
                         "  left join dbo.SpKind k With (NoLock) on k.ID = a.Kind_ID\n"
                         "  left join dbo.SpStreet st With (NoLock) on st.ID = a.Street_ID\n"
                         "/*End_Joins*/\n"
                         "/*Begin_Where*/\n"
                         "Where a.IsDel = 'N' and a.BegDat <= GetDate() and IsNull(a.EndDat, '20790101') > GetDate()\n"
                         "  and a.BegDat >= '19000101' and k.[Name] like '%[0-9]%'\n"
                         "/*End_Where*/\n"
                         "/*Begin_Order By*/\n"
                         "Order By a.[Name], a.ID\n"
                         "/*End_Order By*/\n"
                         "/*Begin_Limit*/\n/*End_Limit*/\n");
    QString sql = head;
    // Stops at the first length that reaches the target, counting the tail: for 4 that is 4096
    // characters or up to one field line less a character more.
    while (sql.size() + tail.size() < kilobytes * 1024)
        sql += field;
    return sql + tail;
}

// the rewrite itself, made afresh each time
void BM_ConvertDefaultSQLToPostgreSQL(benchmark::State& state)
{
    const QString sql = ListQuery(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RewriteDefaultSQLToPostgreSQL(sql));
    // The query is plain ASCII, so its character count equals its bytes in UTF-8. A steady
    // bytes-per-second figure over the three sizes means the cost grows linearly.
    state.SetBytesProcessed(int64_t(state.iterations()) * sql.size());
}

// The same text converted again, as the server converts a provider's text at every opening: against
// the rewrite above.
void BM_ConvertTheSameTextAgain(benchmark::State& state)
{
    const QString sql = ListQuery(int(state.range(0)));
    // The first conversion is made outside the loop, so each timed call meets a text that was
    // converted before.
    ConvertDefaultSQLToPostgreSQL(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertDefaultSQLToPostgreSQL(sql));
    state.SetBytesProcessed(int64_t(state.iterations()) * sql.size());
}

void BM_ReadWriteSections(benchmark::State& state)
{
    const QString sql = ListQuery(int(state.range(0)));
    for (auto _ : state) {
        // A fresh copy per pass, because the setters below change it; otherwise later passes would
        // work on replaced sections. QString shares its data until written, so the first change
        // also pays for the real copy.
        QString s = sql;
        // Where and Order By lie behind the long field list and Top lies before it, so the calls
        // cover sections both near the start and far from it.
        benchmark::DoNotOptimize(GetSQLSection(QStringLiteral("Where"), s));
        benchmark::DoNotOptimize(GetSQLSection(QStringLiteral("Top"), s));
        benchmark::DoNotOptimize(GetSQLSection(QStringLiteral("Order By"), s));
        SetSQLSection(QStringLiteral("Where"), QStringLiteral("a.ID > 100 and a.IsDel = 'N'"), s);
        SetSQLSection(QStringLiteral("Top"), QStringLiteral("500"), s);
        SetSQLSection(QStringLiteral("Order By"), QStringLiteral("a.ID desc"), s);
        benchmark::DoNotOptimize(s);
    }
    // Counts the text once per pass although six section calls work on it, so the rate is for
    // comparing sizes with each other, not with the conversions.
    state.SetBytesProcessed(int64_t(state.iterations()) * sql.size());
}

} // namespace

// The arguments are kilobytes for ListQuery; each step is four times the last.
BENCHMARK(BM_ConvertDefaultSQLToPostgreSQL)->Arg(4)->Arg(16)->Arg(64)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ConvertTheSameTextAgain)->Arg(4)->Arg(16)->Arg(64)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ReadWriteSections)->Arg(4)->Arg(16)->Arg(64)->MeasureProcessCPUTime()->UseRealTime();
