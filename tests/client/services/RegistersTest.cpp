/*
 * Checks how a condition is put into the SQL text of a register, and how the row of one record is
 * read through a working copy of its register. The text tests compare fixed strings first, then
 * run over the server's query catalogue and let PostgreSQL prepare what comes out. The record
 * tests register a client data set for a query kind, create the row, read it and release it with
 * FreeCDS, which also removes its provider. Keys come from the demo database at run time.
 */
#include "client/services/rights/Registers.h"
#include "PgPrepare.h"
#include "ServicesFixture.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "shared/ShareKlientServerFunc.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class LocalRegistersTest : public LocalServicesFixture { };

TEST_F(LocalRegistersTest, ConditionsJoinTheWhereOfARegistersText)
{
    struct Case {
        const char* SQL;
        const char* Expected;
    } cases[] = {
        {"Select * From Arenda", "Select M.* From Arenda M Where M.ID=5"},
        {"select x From T M where M.IsDel = 'N'", "select x From T M where M.IsDel = 'N' And (M.ID=5)"},
        {"select x From T M", "select x From T M Where (M.ID=5)"},
        {"Select M.ID From Appart M\n Where /*Begin_Where*/(M.Parent_ID Is Null)\n /*Begin_FetchOptimize*/ And 0=1 "
         "/*End_FetchOptimize*/ /*End_Where*/\n Order By M.ID",
            "Select M.ID From Appart M\n Where /*Begin_Where*/(M.Parent_ID Is Null)\n   And (M.ID=5) /*End_Where*/\n Order By "
            "M.ID"},
        {"Select M.ID From Appart M Where /*Begin_Where*//*End_Where*/",
            "Select M.ID From Appart M Where /*Begin_Where*/(M.ID=5) /*End_Where*/"},
        // an empty section after the clause's own condition, also past a bracketed sub-query
        {"Select M.ID From T M Where 1 = 1 /*Begin_Where*/ /*End_Where*/",
            "Select M.ID From T M Where 1 = 1 /*Begin_Where*/  And (M.ID=5) /*End_Where*/"},
        {"Select M.ID From T M Where M.X in (select Y from Z where Q = ')') /*Begin_Where*//*End_Where*/",
            "Select M.ID From T M Where M.X in (select Y from Z where Q = ')') /*Begin_Where*/ And (M.ID=5) /*End_Where*/"},
        {"Select M.ID From T M join (select Y from Z where Q = 1) Z on Z.Y = M.Y Where /*Begin_Where*//*End_Where*/",
            "Select M.ID From T M join (select Y from Z where Q = 1) Z on Z.Y = M.Y Where /*Begin_Where*/(M.ID=5) /*End_Where*/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddWhereToSQL(QStringLiteral("M.ID=5"), QString::fromUtf8(c.SQL)), QString::fromUtf8(c.Expected)) << c.SQL;
}

TEST(RegisterTexts, TheWhereClauseIsOpenOnlyAfterAConditionOfItsOwnLevel)
{
    // Open means that the Where on the mark's own bracket level already has a condition and has
    // not ended. Inside an unclosed sub-query the outer condition does not count; after its
    // closing bracket the outer clause counts again. A comment is neither a Where nor a condition,
    // and order by ends the clause.
    struct Case {
        const char* SQL; // "|" marks the place asked about
        bool Open;
    } cases[] = {
        {"select * from T where |", false},
        {"select * from T where 1 = 1 |", true},
        {"select * from T where A in (select B from U where C = 1) |", true},
        {"select * from T where A in (select B from U where |", false},
        {"select * from T -- where x\n |", false},
        {"select * from T /* where x */ |", false},
        {"select * from T where /* note */ |", false},
        {"select * from T where A = 'where' order by 1 |", false},
        {"select * from T t join (select * from U where x = 1) u on u.ID = t.ID |", false},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.SQL);
        // The bar stays in the text that is passed, and indexOf takes the first one, so a case
        // must not hold another bar before the place it asks about.
        EXPECT_EQ(WhereClauseOpenAt(sql, sql.indexOf(QLatin1Char('|'))), c.Open) << c.SQL;
    }
}

// Every register query of the server with a Where section takes a condition, by either of the two
// routines that put one there, and still prepares against the demo database.
TEST(RegisterTexts, EveryQueryWithAWhereSectionTakesAConditionAndPrepares)
{
    test::PgTestDatabase db;
    test::PgConn c = db.Connect();
    const server::TQueryTexts& texts = server::ServerQueryTexts();
    int sections = 0;
    for (const QString& name : texts.Names()) {
        const server::TQueryText* t = texts.Find(name);
        // A query with its own PostgreSQL text is used as it stands; for the others the default
        // text is converted first, so both kinds reach the prepare step.
        const QString pg = t->SQLPostgres.isEmpty() ? shared::ConvertDefaultSQLToPostgreSQL(t->SQLDefault) : t->SQLPostgres;
        if (!pg.contains(QLatin1String("/*End_Where*/"), Qt::CaseInsensitive))
            continue;
        ++sections;
        QString filtered = pg;
        AddWhereToSQL(QStringLiteral("1 = 1"), filtered, 0, QString::fromUtf8(kUserFilterHeaderText));
        // This call works on the text the first one has already changed, so a filter must still
        // find its place after another was added.
        AddWhereToSQL(QStringLiteral("2 = 2"), filtered, 0, QString::fromUtf8(kSystemFilterHeaderText));
        QString headerOnly = pg;
        // With no condition only the header goes in, and the text must still prepare: an And with
        // nothing after it would be a syntax error.
        AddWhereToSQL(QString(), headerOnly, 0, QString::fromUtf8(kSystemFilterHeaderText));
        for (const QString& sql : {filtered, headerOnly, AddWhereToSQL(QStringLiteral("3 = 3"), pg)}) {
            const QString error = test::PgPrepareError(c.get(), sql);
            EXPECT_TRUE(error.isEmpty()) << name.toStdString() << ": " << error.toStdString() << "\n" << sql.toStdString();
        }
    }
    // Guards against an empty run: if the markers were no longer found, the loop would skip every
    // query and the test would pass without preparing anything.
    EXPECT_GT(sections, 40);
}

class RegistersTest : public ServicesFixture {
protected:
    // std::stoi throws on text that does not start with a number, so the query has to yield an
    // integer.
    int Value(const std::string& ASQL) { return std::stoi(PgValue(Db().get(), ASQL)); }
};

TEST_F(RegistersTest, TheRecordsRowOnAWorkingCopyOfItsRegister)
{
    RegisterSysQuery(2, &Svc().DataSets().ClientDataSet(QStringLiteral("AppartCDS")));
    const int part = Value("select min(ID) from Appart where Parent_ID is not null");
    std::unique_ptr<TOrmelClientDataSet> row = CreateDataSetForObject(part, nullptr, 1); // the register from the server
    ASSERT_FALSE(row->IsEmpty());
    EXPECT_EQ(row->FieldByName(QStringLiteral("ID")).AsInteger(), part);
    EXPECT_TRUE(row->ProviderName().startsWith(QLatin1String("_AppartCDS_")));
    // Kept before the release, because the row cannot be asked for its provider once FreeCDS has
    // taken it.
    const QString provider = row->ProviderName();
    FreeCDS(row);
    EXPECT_FALSE(ProviderNames().contains(provider));

    RegisterSysQuery(3, &Svc().DataSets().ClientDataSet(QStringLiteral("LandCDS")));
    TReestrMenuItem land;
    GetReestrItemByReestrID(20, QString(), land);
    // The rows below rely on the data set registered for kind 3, so the test stops here if
    // register 20 is of another kind.
    ASSERT_EQ(land.SpQueryName_ID, 3);
    const int plot = Value("select min(ID) from Land");
    row = CreateObjectRowDataSet(plot, &land, 1);
    EXPECT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->FieldByName(QStringLiteral("ID")).AsInteger(), plot);
    // every record is read by one text, its key a parameter: the server's connection plans it once
    const QString text = row->CommandText();
    FreeCDS(row);
    const int next = Value("select min(ID) from Land where ID > " + std::to_string(plot));
    row = CreateObjectRowDataSet(next, &land, 1);
    EXPECT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->FieldByName(QStringLiteral("ID")).AsInteger(), next);
    // The two rows have different keys, so a key written into the SQL would make these texts
    // differ.
    EXPECT_EQ(row->CommandText(), text);
    // one record orders nothing: the list's order would lead PostgreSQL through the list's ordered index
    EXPECT_TRUE(shared::GetSQLSection(QStringLiteral("Order By"), text).trimmed().isEmpty()) << text.toStdString();
    FreeCDS(row);

    TReestrMenuItem other;
    other.SpQueryName_ID = 7;
    try {
        // The menu item passed in settles the kind, here 7, whereas nullptr above left the
        // register to be looked up.
        CreateDataSetForObject(3, &other, 1);
        // Reached only if nothing was thrown; without it a call that succeeds would go unnoticed.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Вид карточки не поддерживается!"));
    }
    // the rights of a record asked in its own register
    EXPECT_TRUE(CheckObjectOperRight(part, 2, -1, false, false));
}
