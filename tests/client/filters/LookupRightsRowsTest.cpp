// The document-direction and owner-type look-ups over the demo database offer the rows the session's
// user has the right to use: per the constant ShowDocsWithRightsFilter, asked per row for the card's
// record, built once for the run, or not at all.
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"

#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

std::set<int> Visible(db::TDataSet& AList)
{
    std::set<int> r;
    for (AList.First(); !AList.Eof(); AList.Next())
        r.insert(AList.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

// "(id=1 or id=16)" of the ids in order
QString IdText(const std::set<int>& AIds)
{
    QStringList parts;
    for (int id : AIds)
        parts << QStringLiteral("id=%1").arg(id);
    return parts.isEmpty() ? QStringLiteral("(0=1)") : QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

class LookupRightsRowsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // a premises record of the demo's base 1 (grants of no particular state match it)
        Owner.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Owner.FieldDefs().Add(QStringLiteral("SpBase_ID"), TFieldType::ftInteger);
        Owner.FieldDefs().Add(QStringLiteral("SpReestr_ID"), TFieldType::ftInteger);
        Owner.Open();
        Owner.AppendRecord({11801, 1, 2});
    }
    void Exec(const std::string& AText)
    {
        PgConn c = Db();
        PgExec(c.get(), AText);
    }
    void SetMode(const char* AValue)
    {
        Exec(std::string("update Const set Val = '") + AValue + "' where WorkName = 'ShowDocsWithRightsFilter'");
        services::ClearConstCache();
    }
    // the ids of a book's rows of a condition on the demo
    std::set<int> Ids(const std::string& ABook, const std::string& AWhere)
    {
        std::set<int> r;
        const std::string list
            = Sql("select coalesce(string_agg(ID::text, ',' order by ID), '') from " + ABook + " where " + AWhere);
        for (const QString& id : QString::fromStdString(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
            r.insert(id.toInt());
        return r;
    }
    // a grant of the session's demo user on a table's rows of a book in register 2, base 1 (Sp 0: every row)
    void Grant(int AID, int AMainOper, const char* ATable, const char* ABook, int ASp)
    {
        Exec(QStringLiteral("insert into AdmSpUserRights (ID, Main_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, "
                            "TableName, SpTableName, WithBase) values (%1, %1, 'т', 'T%1', 2, %2, '%3', %4, 1);"
                            "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) "
                            "values (%1, 3, %1, %5, 'N', 1)")
                 .arg(AID)
                 .arg(AMainOper)
                 .arg(QLatin1String(ATable), ABook ? QStringLiteral("'%1'").arg(QLatin1String(ABook)) : QStringLiteral("NULL"))
                 .arg(ASp)
                 .toStdString());
    }
    db::TDataSet& Directions() { return services::RefBookDataSet(QStringLiteral("SpDocNaprCDS")); }
    db::TDataSet& OwnerTypes() { return services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS")); }
    TLookupFilterArgs Args(int AMode)
    {
        TLookupFilterArgs a;
        a.Owner = &Owner;
        a.ReestrID = 2;
        a.Mode = AMode;
        a.AdmWithSp = true;
        return a;
    }
    db::TMemDataSet Owner;
};

class UserLookupRightsRowsTest : public AsOrdinaryUser<LookupRightsRowsTest> { };

TEST_F(LookupRightsRowsTest, TheAdministratorSeesEveryRowInEitherMode)
{
    const std::set<int> live = Ids("SpDocNapr", "coalesce(IsDel, 'N') <> 'Y'");
    for (const char* mode : {"Y", "S"}) {
        SetMode(mode);
        const QString text = BuildLookupFilter(&Directions(), Args(2), true);
        EXPECT_TRUE(text.contains(QStringLiteral(") And ") + IdText(Ids("SpDocNapr", "true")))) << mode << text.toStdString();
        EXPECT_EQ(Visible(Directions()), live) << mode;
    }
}

TEST_F(UserLookupRightsRowsTest, PerRowRightsForTheCardsRecordAskedAtEachCall)
{
    SetMode("Y");
    // the demo's group right: the direction "Включение в реестр" and the directions without rights of their own
    EXPECT_TRUE(BuildLookupFilter(&Directions(), Args(2), false)
                    .contains(QStringLiteral(") And ") + IdText(Ids("SpDocNapr", "ID = 1 or coalesce(WithAdm, 'N') <> 'Y'"))));
    // the grant of one more direction: at once, nothing kept
    Grant(11801, 2, "Docs", "SpDocNapr", 5);
    services::RightsSettings().Cache.clear(); // the answers of the server are kept for the run
    const std::set<int> taken = Ids("SpDocNapr", "ID in (1, 5) or coalesce(WithAdm, 'N') <> 'Y'");
    ASSERT_FALSE(taken.contains(3));
    Directions().First();
    Directions().Next();
    const int current = Directions().FieldByName(QStringLiteral("ID")).AsInteger();
    const QString text = BuildLookupFilter(&Directions(), Args(2), true);
    EXPECT_TRUE(text.contains(QStringLiteral(") And ") + IdText(taken))) << text.toStdString();
    std::set<int> visible = Visible(Directions());
    EXPECT_TRUE(visible.contains(5) && visible.contains(1) && !visible.contains(3));
    // the value the record holds stays; viewing takes every row
    TLookupFilterArgs keep = Args(2);
    keep.KeepVisible = QStringLiteral("ID=3");
    BuildLookupFilter(&Directions(), keep, true);
    EXPECT_TRUE(Visible(Directions()).contains(3));
    EXPECT_TRUE(
        BuildLookupFilter(&Directions(), Args(1), false).contains(QStringLiteral(") And ") + IdText(Ids("SpDocNapr", "true"))));
    // the visit leaves the list's row where it was when nothing narrows it
    services::ClearDataSetFilter(&Directions());
    Directions().First();
    Directions().Next();
    BuildLookupFilter(&Directions(), Args(2), false);
    EXPECT_EQ(Directions().FieldByName(QStringLiteral("ID")).AsInteger(), current);
}

TEST_F(UserLookupRightsRowsTest, TheGeneralAndRowRightsAreReadOnceForTheRun)
{
    SetMode("S");
    // the demo group's grant on direction 1 in base 1: the directions without rights of their own and 1
    const std::set<int> taken = Ids("SpDocNapr", "ID = 1 or coalesce(WithAdm, 'N') <> 'Y'");
    const QString text = BuildLookupFilter(&Directions(), Args(2), true);
    EXPECT_TRUE(text.contains(QStringLiteral(") And ") + IdText(taken))) << text.toStdString();
    EXPECT_TRUE(Visible(Directions()).contains(1));
    EXPECT_FALSE(Visible(Directions()).contains(5));
    // owner types are another table with rights of their own: none granted, none offered
    EXPECT_TRUE(BuildLookupFilter(&OwnerTypes(), Args(2), false).contains(QStringLiteral(") And (0=1)")));

    // rights changed during the run change neither
    Grant(11802, 3, "Docs", "SpDocNapr", 5);
    Grant(11803, 3, "Owners", nullptr, 0);
    services::RightsSettings().Cache.clear();
    EXPECT_EQ(BuildLookupFilter(&Directions(), Args(2), false), text);
    EXPECT_TRUE(BuildLookupFilter(&OwnerTypes(), Args(2), false).contains(QStringLiteral(") And (0=1)")));

    // another value of the constant: no rights condition at all
    SetMode("N");
    EXPECT_FALSE(BuildLookupFilter(&Directions(), Args(2), false).contains(QStringLiteral("id=")));
}
