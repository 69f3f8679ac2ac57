// The text a composed filter gives the premises list, on a department of 100 000 generated premises:
// read through the real ormhost it finds exactly the rows the database has, and the database reads them
// by the index of the criterion's column (the plan of the very text the list sent shows no sequential scan
// of the list's main table).
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "shared/ShareKlientServerFunc.h"

#include <QRegularExpression>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

constexpr int kPremisesKind = 2;

class FilterPlanTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        PgConn c = Db();
        // the premises of a department of a realistic size; few contracts, which the lists here do not read
        PgExec(c.get(), "call core.GenerateDepartment(5, 100000, 1000, 100)");
        PgExec(c.get(), "analyze Appart");
        PgExec(c.get(), "analyze Adr");
        PgExec(c.get(), "analyze Owners");
        First = std::stoi(PgValue(c.get(), "select min(ID) from Appart where SpReestr_ID = 2 and ID > 1000"));
        FMain = std::make_unique<TMain>(*FDM); // the system queries
    }
    void TearDown() override
    {
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The list's text as a filter window and the dispatcher make it: the criteria, the merge, the register.
    static QString Composed(const QString& AWhere)
    {
        QString sql = services::GetSysQuery(kPremisesKind).EtalonSQL, str, final;
        MergeFilterSQL(TFilterType::FilterNone, QString(), ResolveFilterPlaceholders(AWhere), sql, str, final);
        AddWhereToSQL(QStringLiteral("(M.SpReestr_ID = 2)"), sql, TWhereMode::And, QString::fromUtf8(kSystemFilterHeader));
        return sql;
    }
    std::unique_ptr<TMain> FMain;
    int First = 0;
};

} // namespace

TEST_F(FilterPlanTest, IndexedCriteriaOfAComposedFilterAreReadByTheirIndex)
{
    ASSERT_GT(std::stoi(Sql("select count(*) from Appart")), 100000);
    const QString a = QString::number(First), b = QString::number(First + 7), c = QString::number(First + 40);
    struct Case {
        const char* Name;
        std::function<void(QString&, QString&)> Build;
        std::string Count; // the same question asked of the database directly
    } cases[] = {
        {"codes in a group",
            [&](QString& w, QString& s) {
                AddFilterCondition(QStringLiteral("$M.ID"), U("Код"), U("В группе"), a + ", " + c, w, s);
            },
            "select count(*) from Appart where ID in (" + a.toStdString() + "," + c.toStdString() + ") and Parent_ID is null"},
        {"one code", [&](QString& w, QString& s) { AddFilterCondition(QStringLiteral("$M.ID"), U("Код"), U("="), b, w, s); },
            "select count(*) from Appart where ID = " + b.toStdString() + " and Parent_ID is null"},
        {"a range of codes",
            [&](QString& w, QString& s) {
                AddFilterCondition(QStringLiteral("$M.ID"), U("Код"), U(">="), a, w, s);
                AddFilterCondition(QStringLiteral("$M.ID"), U("Код"), U("<="), c, w, s);
            },
            "select count(*) from Appart where ID between " + a.toStdString() + " and " + c.toStdString()
                + " and SpReestr_ID = 2 and Parent_ID is null"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        QString where, str;
        k.Build(where, str);
        const QString text = Composed(where);
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(kPremisesKind);
        auto* cds = dynamic_cast<db::TClientDataSet*>(list.get());
        ASSERT_NE(cds, nullptr);
        cds->SetPacketRecords(-1);
        services::SetDataSetSQL(list.get(), text);
        ASSERT_TRUE(services::RefreshDataSet(list.get(), false, kPremisesKind, false, 0))
            << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(std::to_string(list->RecordCount()), Sql(k.Count));

        // the plan of the text the list sent, its parameter as the list had it
        QString sent = shared::ConvertDefaultSQLToPostgreSQL(cds->CommandText());
        sent.replace(
            QRegularExpression(QStringLiteral(":PARENT\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("0"));
        PgConn db = Db();
        PGresult* r = PQexec(db.get(), ("explain " + sent.toStdString()).c_str());
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r) << sent.toStdString();
        QString plan;
        for (int i = 0; i < PQntuples(r); ++i)
            plan += QString::fromUtf8(PQgetvalue(r, i, 0)) + QLatin1Char('\n');
        PQclear(r);
        EXPECT_FALSE(plan.contains(
            QRegularExpression(QStringLiteral("Seq Scan on appart m\\b"), QRegularExpression::CaseInsensitiveOption)))
            << plan.toStdString();
        EXPECT_TRUE(plan.contains(QRegularExpression(
            QStringLiteral("Index (Only )?Scan using appart_pkey on appart m\\b|Bitmap Index Scan on appart_pkey"),
            QRegularExpression::CaseInsensitiveOption)))
            << plan.toStdString();
    }
}
