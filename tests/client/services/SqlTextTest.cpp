/*
 * Checks the code that reads and rewrites select statements as text: finding a column's expression
 * by its alias, replacing a column with an empty typed one, and setting or removing the order. The
 * alias is marked either as [Name] itself or, in the PostgreSQL texts, by a trailing --[Name]
 * comment, and both forms must be understood. Grid sorting builds on the rest: it looks up the
 * expression behind each column and writes it into the order section, so a column made empty gives
 * nothing to sort by. The datasets here get fields but no records, since only field definitions
 * and SQL text matter.
 */
#include "client/services/core/SqlText.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "core/OrmelError.h"
#include "shared/ShareKlientServerFunc.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class SqlTextTest : public LocalServicesFixture { };

TEST_F(SqlTextTest, ColumnExpressionByItsBracketedAlias)
{
    // This text marks its field list with Begin_Fields and End_Fields, the second one has no such
    // marks; the lookup has to work on both.
    const QString mssql = QStringLiteral("Select /*Begin_Fields*/ M.ID as [ID]\r\n"
                                         "  ,SpStreet.Name As [Street]\r\n"
                                         "  ,IsNull(SpArea.Name,SpGorodArea.Name) As [AdrArea]\r\n"
                                         "  ,M.KNum -- the number\r\n"
                                         "  /*End_Fields*/ From Appart M");
    const QString pg = QStringLiteral("select M.ID as ID --[ID]\n"
                                      "  ,coalesce(SpArea.Name, SpGorodArea.Name) as AdrArea --[AdrArea]\n"
                                      "from Appart M");
    // The alias is matched without regard to case and with or without brackets, and the expression
    // comes back in upper case without its leading comma. "Name" occurs in the text only as a part
    // of expressions such as SpStreet.Name, never as an alias, so it gives an empty string, just
    // like an alias that is absent.
    struct Case {
        QString Alias;
        const QString* Text;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Name"), &mssql, QString()},
        {QStringLiteral("AdrArea"), &mssql, QStringLiteral("ISNULL(SPAREA.NAME,SPGORODAREA.NAME)")},
        {QStringLiteral("[Street]"), &mssql, QStringLiteral("SPSTREET.NAME")},
        {QStringLiteral("adrarea"), &pg, QStringLiteral("COALESCE(SPAREA.NAME, SPGORODAREA.NAME)")},
        {QStringLiteral("Missing"), &pg, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFieldExprFromSQL(c.Alias, *c.Text), c.Expected) << c.Alias.toStdString();
}

TEST_F(SqlTextTest, EmptyTypedColumnsInBothDialects)
{
    TOrmelMemDataSet ds;
    // The name is needed for the error message checked at the end.
    ds.SetName(QStringLiteral("ListCDS"));
    // Strings and memos become '' and booleans become false, the other replaced types a typed
    // null. For numerics Size is the scale: FBcd with size 2 and precision 18 gives Numeric(18,2).
    // The guid column has no replacement, and its line stays as written in both dialects.
    struct Case {
        const char* Field;
        TFieldType Type;
        int Size, Precision;
        const char* MSSQL;
        const char* PG;
    } cases[] = {
        {"FStr", TFieldType::ftString, 50, 0, ", cast('' as varchar(50)) As [FStr]",
            ", cast('' as varchar(50)) As FStr --[FStr]"},
        {"FSmall", TFieldType::ftSmallint, 0, 0, ", cast(Null as smallint) as [FSmall]",
            ", cast(Null as smallint) as FSmall --[FSmall]"},
        {"FWord", TFieldType::ftWord, 0, 0, ", cast(Null as smallint) as [FWord]", ", cast(Null as smallint) as FWord --[FWord]"},
        {"FInt", TFieldType::ftInteger, 0, 0, ", cast(Null as int) as [FInt]", ", cast(Null as int) as FInt --[FInt]"},
        {"FBool", TFieldType::ftBoolean, 0, 0, ", cast(0 as bit) As [FBool]", ", cast(False as Boolean) As FBool --[FBool]"},
        {"FFloat", TFieldType::ftFloat, 0, 0, ", cast(Null as Numeric(15,0)) As [FFloat]",
            ", cast(Null as Numeric(15,0)) As FFloat --[FFloat]"},
        {"FCur", TFieldType::ftCurrency, 0, 19, ", cast(Null as Numeric(19,0)) As [FCur]",
            ", cast(Null as Numeric(19,0)) As FCur --[FCur]"},
        {"FBcd", TFieldType::ftBCD, 2, 18, ", cast(Null as Numeric(18,2)) as [FBcd]",
            ", cast(Null as Numeric(18,2)) as FBcd --[FBcd]"},
        {"FFmt", TFieldType::ftFMTBcd, 4, 27, ", cast(Null as Numeric(27,4)) as [FFmt]",
            ", cast(Null as Numeric(27,4)) as FFmt --[FFmt]"},
        {"FDate", TFieldType::ftDate, 0, 0, ", cast(Null as date) As [FDate]", ", cast(Null as date) As FDate --[FDate]"},
        {"FDT", TFieldType::ftDateTime, 0, 0, ", cast(Null as datetime) As [FDT]", ", cast(Null as timestamp) As FDT --[FDT]"},
        {"FTS", TFieldType::ftTimeStamp, 0, 0, ", cast(Null as datetime) As [FTS]", ", cast(Null as timestamp) As FTS --[FTS]"},
        {"FBytes", TFieldType::ftBytes, 0, 0, ", cast(Null as varbinary(max)) As [FBytes]",
            ", cast(Null as ByteA) As FBytes --[FBytes]"},
        {"FMemo", TFieldType::ftMemo, 0, 0, ", cast('' as varchar(max)) As [FMemo]", ", cast('' as text) As FMemo --[FMemo]"},
        {"FGuid", TFieldType::ftGuid, 38, 0, "  ,M.FGuid as [FGuid]", "  ,M.FGuid as [FGuid]"},
    };
    for (const Case& c : cases) {
        db::TField& f = ds.AddField(QString::fromLatin1(c.Field), c.Type, c.Size);
        // Zero in the table means that no precision is set; FFloat still comes out as
        // Numeric(15,0).
        if (c.Precision)
            f.SetPrecision(c.Precision);
    }
    for (const Case& c : cases)
        for (bool pg : {false, true}) {
            // The column starts in the bracketed form for both dialects, so the PostgreSQL run
            // also shows the alias being rewritten to the trailing comment. The line before it is
            // there to prove that the neighbour is not touched.
            QStringList lines {QStringLiteral("select M.ID as [ID]"),
                QStringLiteral("  ,M.%1 as [%1]").arg(QString::fromLatin1(c.Field)), QStringLiteral("from T M")};
            NullSelectField(lines, QString::fromLatin1(c.Field), ds, pg);
            EXPECT_EQ(lines[1], QString::fromLatin1(pg ? c.PG : c.MSSQL)) << c.Field << (pg ? " pg" : " mssql");
            EXPECT_EQ(lines[0], QStringLiteral("select M.ID as [ID]"));
        }
    // The text has a column F but the dataset has no such field, so its type cannot be found.
    QStringList lines {QStringLiteral("  ,X as [F]")};
    try {
        NullSelectField(lines, QStringLiteral("F"), ds, true);
        // Reached only if nothing was thrown; without it a call that succeeds would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Не удалось найти поле \"F\" в наборе данных \"ListCDS\""));
    }
}

TEST_F(SqlTextTest, NullingADataSetsFieldKeepsTheOtherLinesAsWritten)
{
    TOrmelClientDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Dolg"), TFieldType::ftInteger);
    // This call has no dialect parameter, unlike NullSelectField, so the flag must be set first.
    Svc().PostgreSQL = true;
    ds.SetCommandText(QStringLiteral(
        "select M.ID as ID --[ID]\r\n  ,dbo.GetDolg(M.ID) as Dolg --[Dolg]\r\nfrom Arenda M where M.Name = 'Abc'"));
    // The field is found despite the different case, and the new column carries the name as it was
    // passed: dolg, not Dolg. The rest keeps its case and line breaks; a changed 'Abc' could alter
    // what the query selects.
    NullDataSetSQLField(ds, QStringLiteral("dolg"));
    EXPECT_EQ(ds.CommandText(),
        QStringLiteral("select M.ID as ID --[ID]\r\n, cast(Null as int) as dolg --[dolg]\r\nfrom Arenda M where M.Name = 'Abc'"));
}

TEST_F(SqlTextTest, GridSortingBecomesTheOrderBy)
{
    TOrmelClientDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("AdrArea"), TFieldType::ftString, 64);
    // A calculated field has no column in the select below, so there is no expression to sort it
    // by.
    ds.AddField(QStringLiteral("Calc"), TFieldType::ftString, 10, db::TFieldKind::fkCalculated);
    db::TField& look = ds.AddField(QStringLiteral("StateName"), TFieldType::ftString, 64, db::TFieldKind::fkLookup);
    look.SetKeyFields(QStringLiteral("SpState_ID"));
    const QString text
        = QStringLiteral("select /*Begin_Fields*/\r\n  M.ID as [ID]\r\n  ,IsNull(A.Name,B.Name) as [AdrArea]\r\n/*End_Fields*/ "
                         "from Appart M /*Begin_Order By*/ /*End_Order By*/");
    // Clears the dataset's SQL before each call, so an empty result means that the sorting wrote
    // nothing, and no order is left over from the call before.
    auto sorted = [&](std::vector<TSortColumn> ACols) {
        SetDataSetSQL(&ds, QString());
        ApplyGridSortingToSQL(ACols, ds, 2, text, text);
        return GetDataSetSQL(&ds);
    };
    // Its key Odd_ID is neither a column of the text nor known to the expression table, unlike
    // SpState_ID above.
    db::TField& odd = ds.AddField(QStringLiteral("OddName"), TFieldType::ftString, 64, db::TFieldKind::fkLookup);
    odd.SetKeyFields(QStringLiteral("Odd_ID"));
    // A calculated first column stops the sorting altogether, even though ID after it could be
    // sorted by.
    EXPECT_TRUE(sorted({{QStringLiteral("Calc")}, {QStringLiteral("ID")}}).isEmpty()); // untouched
    // a lookup's key the list and the expression table both lack: the second column has no expression
    EXPECT_TRUE(sorted({{QStringLiteral("AdrArea")}, {QStringLiteral("OddName")}}).isEmpty());
    // The position matters: as the first column OddName is skipped and AdrArea alone makes the
    // order, while as the second one, just above, it prevented any order.
    const QString once = sorted({{QStringLiteral("OddName")}, {QStringLiteral("AdrArea"), true}});
    EXPECT_TRUE(once.contains(QStringLiteral("ORDER BY ISNULL(A.NAME,B.NAME) Desc"))) << once.toStdString();
    // The select text has no comma followed by a space, so one could come only from a second
    // column in the order.
    EXPECT_FALSE(once.contains(QStringLiteral(", "))) << once.toStdString();
    // a lookup column sorts by the expression the register lists' table gives its key
    const QString state = sorted({{QStringLiteral("StateName")}, {QStringLiteral("AdrArea"), true}});
    EXPECT_TRUE(state.contains(QStringLiteral("ORDER BY SpState.Name Asc, ISNULL(A.NAME,B.NAME) Desc"))) << state.toStdString();
    // Without the second member of TSortColumn a column sorts ascending; true makes it Desc.
    const QString two = sorted({{QStringLiteral("ID")}, {QStringLiteral("AdrArea")}});
    EXPECT_TRUE(two.contains(QStringLiteral("ORDER BY M.ID Asc, ISNULL(A.NAME,B.NAME) Asc"))) << two.toStdString();
    // a column made empty is no order
    const QString nulled = QStringLiteral("select M.ID as [ID]\r\n, cast(Null as int) as [AdrArea]\r\nfrom T M");
    // The helper above is bound to the other text, so the SQL is cleared by hand here for the same
    // reason.
    SetDataSetSQL(&ds, QString());
    ApplyGridSortingToSQL({{QStringLiteral("AdrArea")}}, ds, 2, nulled, nulled);
    EXPECT_TRUE(GetDataSetSQL(&ds).isEmpty());
}

TEST_F(SqlTextTest, TakingTheOrderOffATextThatOrdersNothingLeavesItAsItIs)
{
    // The text has no Begin_Order By and End_Order By marks, so there is no place to write an
    // order to. Removing one is then a no-op that keeps the text to the letter, while setting one
    // throws.
    const QString plain = QStringLiteral("select M.ID\r\nfrom RegRosreestr M\r\nwhere M.ID > 0");
    QString sql = plain;
    SetSQLOrderBy(QString(), sql);
    EXPECT_EQ(sql, plain);
    // an order asked of such a text is still an error
    EXPECT_THROW(SetSQLOrderBy(QStringLiteral("ORDER BY M.ID"), sql), EOrmelError);
    // a text with its order loses it
    QString ordered = QStringLiteral("select M.ID\r\nfrom T M\r\n/*Begin_Order By*/ order by M.ID /*End_Order By*/\r\n");
    SetSQLOrderBy(QString(), ordered);
    // Looks into the order section only, because M.ID also stands in the select list and rightly
    // remains there.
    EXPECT_FALSE(shared::GetSQLSection(QStringLiteral("Order By"), ordered).contains(QStringLiteral("M.ID")))
        << ordered.toStdString();
}
