// The client's datasets of the main lists and of the users' list opened through a real ormhost with
// their declared fields: every field the client declares comes in the server's rows, the derived
// columns carry the card's current facts, and a sub-object shows only when the parent filter is off.
#include "ClientFixture.h"
#include "client/datamodule/DataSetFactory.h"
#include "rpc/RemoteAppServer.h"

#include <string_view>

using namespace ormel;
using ormel::test::ClientFixture;

namespace {

// A card 9301 with a sub-object 9302, a main address and a current and an ended area; a building
// 9311 with a main address and one 9312 with only its own address columns.
constexpr const char* kFixture = R"(
    insert into Appart (ID, Main_ID, Parent_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
      (9301, 9301, null, 2, 2, 1, 'Помещение списка', 'п'), (9302, 9302, 9301, 2, 2, 1, 'Часть помещения', 'ч');
    insert into Adr (ID, Key_ID, SpAdrType_ID, Dom, Kv) values (9301, 9301, 0, '7', '12'), (9311, 9311, 0, '15', null);
    insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat) values
      (9301, 9301, 1, 42.5, '2000-01-01', null), (9302, 9301, 1, 99, '2000-01-01', '2001-01-01');
    insert into Build (ID, SpBase_ID, Dom) values (9311, 1, 'старый'), (9312, 1, '3');
)";

// Adds the cards of kFixture to the fixture's database, connects, and gives each test the
// catalogue's datasets over that connection.
class MainLists : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        // The rows go in before the client connects, so every dataset opened later finds them.
        test::PgConn c = FDb.Connect();
        test::PgExec(c.get(), kFixture);
        ConnectThroughRelay();
        if (HasFatalFailure())
            return;
        FServer = std::make_unique<rpc::TRemoteAppServer>(FDM->SConnection);
        FSets = std::make_unique<client::datasets::TCatalogueDataSets>(FServer.get());
    }
    void TearDown() override
    {
        // FSets was built on a raw pointer to FServer, and FServer on the base fixture's
        // connection, so they are released in that order. This also runs after a failed SetUp(),
        // when both are still null and reset() does nothing.
        FSets.reset();
        FServer.reset();
        ClientFixture::TearDown();
    }
    // Opens a dataset afresh by name. An AParent of 0 keeps the parent filter on and 1 turns it
    // off; the default of -1 leaves the parameter alone, for the lists opened without it.
    client::TOrmelClientDataSet& Opened(const char* AName, int32_t AParent = -1)
    {
        client::TOrmelClientDataSet& ds = FSets->ClientDataSet(QString::fromLatin1(AName));
        // The set may still be open from an earlier call, and it has to be closed for Open() to
        // fetch rows with the new parameter.
        ds.Close();
        if (AParent >= 0)
            ds.Params().ParamByName(QStringLiteral("Parent")).SetValue(Variant(AParent));
        ds.Open();
        return ds;
    }
    std::unique_ptr<rpc::TRemoteAppServer> FServer;
    std::unique_ptr<client::datasets::TCatalogueDataSets> FSets;
};

} // namespace

TEST_F(MainLists, EveryListOpensWithItsDeclaredFields)
{
    for (const char* name : {"rUsersCDS", "AppartCDS", "LandCDS", "BuildCDS", "UrFizCDS", "CardsCDS"}) {
        // Caught inside the loop so that one list that fails is reported by name and the rest are
        // still tried.
        try {
            // Compared as a string_view because == on two char pointers would compare addresses,
            // not text.
            client::TOrmelClientDataSet& ds = Opened(name, std::string_view(name) == "AppartCDS" ? 1 : -1);
            EXPECT_FALSE(ds.IsEmpty()) << name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
    client::TOrmelClientDataSet& users = Opened("rUsersCDS");
    ASSERT_TRUE(users.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    EXPECT_TRUE(users.FieldByName(QStringLiteral("Nal")).IsNull()) << "the client sets the mark itself";
}

TEST_F(MainLists, TheCardsDetailsOpenWithTheirDeclaredFields)
{
    // These sets only have to open for card 9301; whether they hold rows is not checked, as the
    // fixture gives the card just an address and areas.
    for (const char* name : {"CodeCDS_", "CostCDS_", "NReestrCDS_", "PodReestrCDS_", "KatZemCDS_", "ObjDoljaCDS_", "OwnersCDS_",
             "OwnerKaznaCDS_", "ClassificationCDS_", "CreateDocsInLinkCDS_", "CardLockCDS", "TransferenceEstateCDS_", "KaznaCDS_",
             "TreeCDS_", "ObjInfoCDS_"}) {
        try {
            client::TOrmelClientDataSet& ds = FSets->ClientDataSet(QString::fromLatin1(name));
            ds.Close();
            for (const char* key : {"Key_ID", "ID"})
                if (db::TParam* p = ds.Params().FindParam(QString::fromLatin1(key)))
                    p->SetValue(Variant(int32_t(9301)));
            // The key is set before this, under whichever of the two names the set declares;
            // FindParam() gives null for the other, which is skipped.
            ds.Open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

TEST_F(MainLists, PremisesShowTheirCurrentFactsAndSubObjectsOnlyUnfiltered)
{
    client::TOrmelClientDataSet& top = Opened("AppartCDS", 0);
    ASSERT_TRUE(top.Locate(QStringLiteral("ID"), Variant(int32_t(9301))));
    EXPECT_EQ(top.FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("7"));
    EXPECT_EQ(top.FieldByName(QStringLiteral("Kv")).AsString(), QStringLiteral("12"));
    // Card 9301 has two areas: 42.5 with no end date and 99 that ended on 2001-01-01.
    EXPECT_DOUBLE_EQ(top.FieldByName(QStringLiteral("S")).AsFloat(), 42.5) << "the current area, not the ended one";
    // The mark comes from 9302, whose Parent_ID is 9301, even though that row is itself filtered
    // out of this list.
    EXPECT_EQ(top.FieldByName(QStringLiteral("HasChild")).AsString(), QStringLiteral("+"));
    EXPECT_FALSE(top.Locate(QStringLiteral("ID"), Variant(int32_t(9302)))) << "a sub-object with the parent filter on";

    // Asks for the same dataset by name again, so the checks through top have to be finished
    // before this line.
    client::TOrmelClientDataSet& all = Opened("AppartCDS", 1);
    EXPECT_TRUE(all.Locate(QStringLiteral("ID"), Variant(int32_t(9302))));
    // Locate() has moved to 9302, which has no sub-objects of its own, so its mark is null.
    EXPECT_TRUE(all.FieldByName(QStringLiteral("HasChild")).IsNull());

    // a building's list shows its main address, else its own address columns
    client::TOrmelClientDataSet& builds = Opened("BuildCDS");
    ASSERT_TRUE(builds.Locate(QStringLiteral("ID"), Variant(int32_t(9311))));
    // Building 9311 has "старый" in its own column and "15" in its main address, and the address
    // wins.
    EXPECT_EQ(builds.FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("15"));
    ASSERT_TRUE(builds.Locate(QStringLiteral("ID"), Variant(int32_t(9312))));
    // 9312 has no address row, so its own "3" is shown.
    EXPECT_EQ(builds.FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("3"));
}
