/*
 * Checks printing a report by its code, finding the register a record's reports belong to, and
 * opening the report windows. The services reach the catalogue, the rights check and the windows
 * through hooks in MoneyWindows(), which the tests fill with lambdas that check their arguments
 * and play the user. Messages are collected by the fixture and compared afterwards. A recurring
 * rule is that a service may lift the catalogue's filter while it works.
 */
#include "client/services/exports/ReportsWindow.h"
#include "MoneyFixture.h"
#include "client/services/openers/SprOpeners.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ReportsWindowTest : public LocalMoneyFixture { };

TEST_F(ReportsWindowTest, ReportsByCode)
{
    TOrmelMemDataSet& reports = RefSet(QStringLiteral("reports"), {"ID:i", "Name:s"},
        {{Variant(int32_t(1)), Variant(QStringLiteral("Акт"))}, {Variant(int32_t(2)), Variant(QStringLiteral("Счет"))}});
    // The filter hides report 2, so printing it later succeeds only if the service searches past
    // the filter.
    reports.SetFilter(QStringLiteral("ID = 1"));
    reports.SetFiltered(true);
    MoneyWindows().ReportsCatalogue = [&]() -> db::TDataSet* { return &reports; };
    int made = 0;
    MoneyWindows().MakeReport = [&](db::TDataSet* AReports, int AReportID, int AObjID, int AMode, const QString&, int) {
        ++made;
        // The catalogue must already stand on the requested report when MakeReport is called.
        EXPECT_EQ(AReports->FieldByName(QStringLiteral("ID")).AsInteger(), AReportID);
        EXPECT_EQ(AObjID, 5);
        EXPECT_EQ(AMode, 1);
    };
    EXPECT_FALSE(PrintReportByCode(99, 5, 1, QString(), 0));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка при подготовке отчета (Отчет с кодом 99 не найден)")});
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(PrintReportByCode(2, 5, 1, QString(), 0)); // found with the window's filter removed
    EXPECT_EQ(made, 1);
    // An exception from the report maker does not reach the caller: it becomes a false result,
    // with its text in the brackets of the message.
    MoneyWindows().MakeReport
        = [](db::TDataSet*, int, int, int, const QString&, int) { throw EOrmelError(QStringLiteral("шаблон пуст")); };
    EXPECT_FALSE(PrintReportByCode(1, 5, 1, QString(), 0));
    EXPECT_EQ(Errors.last(), QStringLiteral("Ошибка при подготовке отчета (шаблон пуст)"));
}

class ReportRegisterTest : public LocalMoneyFixture { };

TEST_F(ReportRegisterTest, TheRegisterOfARecordsReports)
{
    // The register's kind is its number divided by 100, so 401 is kind 4. Kind 4 gives 117 when
    // IsDopSogl is 1 and otherwise SpArDogType_ID, here 115; kind 5 gives 172; kind 1 takes
    // SpReestr_ID, here 3; kind 9 keeps 901 as it is.
    MoneyWindows().ReestrTableKind = [](int AReestr) { return AReestr / 100; };
    TOrmelMemDataSet& lease = RefSet(QStringLiteral("lease"), {"ID:i", "IsDopSogl:i", "SpArDogType_ID:i", "SpReestr_ID:i"},
        {{Variant(int32_t(1)), Variant(int32_t(1)), Variant(int32_t(115)), Variant(int32_t(3))}});
    EXPECT_EQ(ReportReestrOf(&lease, 401), 117);
    EXPECT_EQ(ReportReestrOf(&lease, 501), 172);
    EXPECT_EQ(ReportReestrOf(&lease, 101), 3);
    EXPECT_EQ(ReportReestrOf(&lease, 901), 901);
    lease.Edit();
    lease.FieldByName(QStringLiteral("IsDopSogl")).SetAsInteger(0);
    lease.Post();
    EXPECT_EQ(ReportReestrOf(&lease, 401), 115);

    // unsaved changes: asked first; "Отмена" opens nothing
    bool opened = false;
    MoneyWindows().ReportsWindow = [&](const TReportsWindowArgs& AArgs) {
        opened = true;
        EXPECT_EQ(AArgs.Reestr, 115);
        EXPECT_EQ(AArgs.ObjID, 1);
        return true;
    };
    EXPECT_TRUE(OpenReportsWindow(true, 401, &lease, QStringLiteral("ID"), false, false, false, false));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Questions.isEmpty()); // a memory dataset keeps no changes to lose
}

TEST_F(ReportsWindowTest, ReportSetUpKeepsTheCatalogueAsItWas)
{
    TOrmelMemDataSet& reports
        = RefSet(QStringLiteral("reports"), {"ID:i", "Name:s"}, {{I(1), S("А")}, {I(2), S("Б")}, {I(3), S("В")}});
    reports.SetFilter(QStringLiteral("ID > 1"));
    reports.SetFiltered(true);
    // Under the filter the first row is ID 2. The window below moves to ID 1, which the filter
    // hides, so ending on 2 proves that both filter and position are restored.
    reports.First();
    MoneyWindows().ReportsCatalogue = [&]() -> db::TDataSet* { return &reports; };
    bool allowed = false;
    QStringList rights;
    MoneyWindows().CheckReportRight = [&](int AReestr, int AOper) {
        rights << QStringLiteral("%1:%2").arg(AReestr).arg(AOper);
        return allowed;
    };
    int windows = 0;
    MoneyWindows().ManageReportsWindow = [&](db::TDataSet* AReports, int AInitID, bool AForChoose) {
        ++windows;
        EXPECT_EQ(AReports, &reports);
        EXPECT_FALSE(AReports->Filtered());
        EXPECT_EQ(AReports->RecordCount(), 3);
        EXPECT_EQ(AInitID, 3);
        EXPECT_TRUE(AForChoose);
        AReports->Locate(QStringLiteral("ID"), I(1)); // the user walks the catalogue and chooses
        // The window reports a choice through this shared flag, not through a return value.
        SprChoice().Choose = true;
    };
    EXPECT_FALSE(ShowManageReports(3, true));
    EXPECT_EQ(Infos.takeLast(), QStringLiteral("У вас нет прав на выполнение данной операции!"));
    EXPECT_EQ(windows, 0);
    allowed = true;
    EXPECT_TRUE(ShowManageReports(3, true));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(rights, (QStringList {QStringLiteral("250:45"), QStringLiteral("250:45")}));
    EXPECT_TRUE(reports.Filtered());
    EXPECT_EQ(reports.Filter(), QStringLiteral("ID > 1"));
    EXPECT_EQ(reports.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    // This window leaves the flag alone. The result is false although the call before it set the
    // flag, so an old choice does not carry over.
    MoneyWindows().ManageReportsWindow = [&](db::TDataSet*, int, bool) { ++windows; };
    EXPECT_FALSE(ShowManageReports(0, false)); // closed without a choice
}
