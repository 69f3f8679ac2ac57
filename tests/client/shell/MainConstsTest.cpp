// The system constants of the main window read in one pass over a real ormhost on the demo
// database: defaults with no constant at all, the kinds of value and the dependent reads.
#include "../services/ServicesFixture.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/SystemConstsPass.h"
#include "client/shell/Main.h"

#include "db/DataSet.h"

#include <QTabWidget>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// Replaces the server's constants, has the client read them again and compares the resulting
// settings with what each text should give. Consts() empties the table, inserts the given pairs
// and runs the whole pass, so a test can call it repeatedly with independent sets, and C() then
// shows the latest result. Rows outside the table, such as owner type 1, also feed the pass and
// must be changed before it runs. The last test leaves the reading to the main window's
// constructor instead.
class MainConstsTest : public ServicesFixture {
protected:
    // Exactly these constants on the server, read afresh.
    void Consts(std::initializer_list<std::pair<const char*, const char*>> AValues)
    {
        PgConn c = Db();
        PgExec(c.get(), "delete from Const");
        int id = 1;
        // Names and values are placed between single quotes in the SQL text, so none of them may
        // contain an apostrophe. IDs count up from 1 in list order.
        for (const auto& [name, value] : AValues)
            PgExec(c.get(),
                "insert into Const (ID, WorkName, Val) values (" + std::to_string(id++) + ", '" + name + "', '" + value + "')");
        // All three steps are needed in this order: the cache could still answer with the previous
        // set, and a setting the pass leaves alone would keep its old value unless the structure
        // starts from its defaults.
        ClearConstCache();
        SystemConsts() = TSystemConsts();
        ReadSystemConsts();
    }
    // Returns a reference to the shared settings, so a call after Consts() sees the new values.
    const TSystemConsts& C() { return SystemConsts(); }
};

TEST_F(MainConstsTest, NoConstantsOnTheServerGiveTheDefaults)
{
    {
        PgConn c = Db();
        // The balance holder captions take the name of owner type 1; with that row gone they must
        // fall back to the built-in word.
        PgExec(c.get(), "delete from SpOwnerType where ID = 1");
    }
    Consts({});
    // In milliseconds, that is ten minutes.
    EXPECT_EQ(C().TestConnectionInterval, 600000);
    EXPECT_EQ(C().Kazna_ID, -1);
    EXPECT_EQ(C().KaznaName, QStringLiteral("Казна"));
    EXPECT_EQ(C().BalansHolderCaption, QStringLiteral("Балансодержатель"));
    EXPECT_EQ(C().LBalansHolderCaption, QStringLiteral("Балансодержатель"));
    EXPECT_EQ(C().AppName, DefaultAppName());
    EXPECT_EQ(C().TimeOutForStartDelo, 60);
    EXPECT_FALSE(C().WithGIS);
    EXPECT_FALSE(C().WithZEREVExchange);
    // the flags whose default is Y, and some of those whose default is N
    for (const char* on : {"WithGridOptimization", "ShowAdrLitera", "ShowLAdrLitera", "AdmSQL", "AdmSimple",
             "MsgChangeUnachPlatSubj", "HidePoluch", "AddAsDocsInLArenda", "AddAsDocsInArenda", "UseState21ForObj",
             "UseState5ForObj", "UseState0ForObj", "UseState0ForDog", "ShowLArRegInfo", "IsAddAllInGroupRM"})
        EXPECT_TRUE(C().Flag(QString::fromLatin1(on))) << on;
    for (const char* off : {"WithBuh", "zkEnabled", "krEnabled", "OLVCloseQuery", "HideReestrWithoutRights", "DirectReestr",
             "DisableCheckCostDoc", "AllowChangeNachPlatOper", "UseIskMultiDocs", "EnableRosReestr", "IsStrahDatVisible"})
        EXPECT_FALSE(C().Flag(QString::fromLatin1(off))) << off;
    // The pass also hands AdmSQL on to the rights settings, which are a separate object.
    EXPECT_TRUE(RightsSettings().AdmSQL);
    EXPECT_EQ(SystemConsts().DirectReestr, QStringLiteral("N"));
}

TEST_F(MainConstsTest, ValuesAndTheReadsThatDependOnOthers)
{
    // Besides picking a subject, this lambda renames owner type 1, which the caption check further
    // down relies on. It has to run before the first Consts() call.
    const int subject = [this] {
        PgConn c = Db();
        PgExec(c.get(), "update SpOwnerType set Name = 'Балансодержатель учреждения' where ID = 1");
        return std::stoi(PgValue(c.get(), "select min(ID) from UrFiz where Name is not null"));
    }();
    const std::string subjectName = [&] {
        PgConn c = Db();
        return PgValue(c.get(), "select Name from UrFiz where ID = " + std::to_string(subject));
    }();

    // The constant is text in seconds and the setting is in milliseconds: "30" gives 30 * 1000 =
    // 30000. Text that is not a number, zero and an empty value all give the default 600000, so
    // zero does not mean "no checking".
    struct Case {
        const char* Interval;
        int Expected;
    } intervals[] = {{"30", 30000}, {"abc", 600000}, {"0", 600000}, {"", 600000}};
    for (const Case& c : intervals) {
        Consts({{"TestConnectionInterval", c.Interval}});
        EXPECT_EQ(C().TestConnectionInterval, c.Expected) << c.Interval;
    }

    // a small letter counts; with budget accounting the three checks stay off whatever they say
    Consts({{"WithBuh", "y"}, {"DisableCheckCostDoc", "Y"}, {"DisableCheckOwnerDoc", "Y"}, {"AllowEmptyCostDat", "Y"},
        {"UseMultiDocs", "N"}, {"UseIskMultiDocs", "Y"}, {"EnableRosReestr", "Y"}, {"GISName", "   "}, {"Kazna_ID", "abc"}});
    EXPECT_TRUE(C().Flag(QStringLiteral("WithBuh")));
    // UseIskMultiDocs is "Y" here but stays off while UseMultiDocs is "N"; the next set turns both
    // on and expects the flag to be set.
    for (const char* off : {"DisableCheckCostDoc", "DisableCheckOwnerDoc", "AllowEmptyCostDat", "UseIskMultiDocs"})
        EXPECT_FALSE(C().Flag(QString::fromLatin1(off))) << off;
    EXPECT_FALSE(C().Flag(QStringLiteral("EnableRosReestr"))) << "the map module is not beside the client";
    EXPECT_FALSE(C().WithGIS);
    // A name of blanks is kept as it is, yet it does not count as a configured map system, so
    // WithGIS stays false.
    EXPECT_EQ(C().GISName, QStringLiteral("   "));
    // Text that is not a number gives the same -1 as a missing constant.
    EXPECT_EQ(C().Kazna_ID, -1);
    EXPECT_EQ(C().BalansHolderCaption, QStringLiteral("Балансодержатель учреждения"));

    // The string made by std::to_string lives until the end of this full expression, so its
    // c_str() stays valid for the whole call.
    Consts({{"WithBuh", "N"}, {"DisableCheckCostDoc", "Y"}, {"UseMultiDocs", "Y"}, {"UseIskMultiDocs", "y"},
        {"GISName", "mapinfo"}, {"Kazna_ID", std::to_string(subject).c_str()}, {"AppName", "Реестр района"},
        {"DeloWebURL", " http://Delo.local/Site/ "}, {"ZEREVExchangeDirectory", "/srv/zerev"}, {"SubArendaSPercentLimit", "12,5"},
        {"Velko_ID", "115"}, {"AdmSQL", "N"}});
    EXPECT_TRUE(C().Flag(QStringLiteral("DisableCheckCostDoc")));
    EXPECT_TRUE(C().Flag(QStringLiteral("UseIskMultiDocs")));
    EXPECT_TRUE(C().WithGIS);
    // The name is put in upper case, unlike the address below.
    EXPECT_EQ(C().GISName, QStringLiteral("MAPINFO"));
    EXPECT_EQ(C().Kazna_ID, subject);
    // With a valid Kazna_ID the name comes from that subject's row in UrFiz instead of the default
    // word.
    EXPECT_EQ(C().KaznaName.toStdString(), subjectName);
    EXPECT_EQ(C().AppName, QStringLiteral("Реестр района"));
    EXPECT_EQ(C().DeloWebURL, QStringLiteral("http://Delo.local/Site/")) << "trimmed, its case kept";
    EXPECT_TRUE(C().WithZEREVExchange);
    // The decimal comma is accepted: "12,5" is read as 12.5.
    EXPECT_DOUBLE_EQ(C().SubArendaSPercentLimit, 12.5);
    EXPECT_EQ(C().Velko_ID, 115);
    EXPECT_FALSE(RightsSettings().AdmSQL);
}

TEST_F(MainConstsTest, TheMainWindowTakesTheIntervalAndShowsTheMainPage)
{
    Svc().UserID = 1;
    {
        PgConn c = Db();
        // An update changes only an existing row, so the test relies on the demo database already
        // having this constant.
        PgExec(c.get(), "update Const set Val = '45' where WorkName = 'TestConnectionInterval'");
    }
    // No explicit read follows, because constructing TMain runs it; the cache must be cleared
    // before that or the old interval could be used.
    ClearConstCache();
    TMain main(*FDM);
    // 45 seconds become 45000 milliseconds.
    EXPECT_EQ(main.TestConnectionTimer->interval(), 45000);
    EXPECT_TRUE(main.TestConnectionTimer->isActive());
    auto* pages = main.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Основной"));
    // the balance holder's columns take the name of owner type 1
    EXPECT_EQ(Svc().DataSets().DataSet(QStringLiteral("AppartCDS")).FieldByName(QStringLiteral("BalName")).DisplayLabel(),
        SystemConsts().BalansHolderCaption);
    // Two empty strings would also pass the comparison above, so the caption must be shown to have
    // text.
    EXPECT_FALSE(SystemConsts().BalansHolderCaption.isEmpty());
}

} // namespace
