#include "client/services/data/RecordLookups.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelClientDataSet.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class RecordLookupsTest : public ServicesFixture {
protected:
    std::string Value(const std::string& ASQL)
    {
        PgConn c = Db();
        return PgValue(c.get(), ASQL);
    }
    void Exec(const std::string& ASQL)
    {
        PgConn c = Db();
        PgExec(c.get(), ASQL);
    }
};

TEST_F(RecordLookupsTest, ObjectStatesContractsAndOwnerTypes)
{
    Exec("insert into Classification (ID, Key_ID, SpClassificationCategory_ID, BegDat) values (990001, 990001, 1, '2000-01-01')");
    EXPECT_TRUE(IsObjEmergency(990001)); // today
    EXPECT_FALSE(IsObjEmergency(990001, TDateTime::EncodeDate(1999, 12, 31)));
    EXPECT_FALSE(IsObjUninhabitable(990001));
    EXPECT_FALSE(IsObjSpecFond(990001));
    EXPECT_FALSE(IsObjEmergency(990002));

    EXPECT_TRUE(IsOwnerTypeOwner(3));
    EXPECT_FALSE(IsOwnerTypeOwner(1));
    EXPECT_FALSE(IsOwnerTypeOwner(999));

    const int larenda = std::stoi(Value("select coalesce(max(LArenda_ID), 0) from Arenda"));
    EXPECT_EQ(GetLastArendaOfLArenda(larenda),
        std::stoi(Value("select coalesce(max(ID), 0) from Arenda where LArenda_ID = " + std::to_string(larenda))));
    EXPECT_EQ(GetLastArendaOfLArenda(-5), 0);
    Exec("update Arenda set ArSum = 1234.5 where ID = (select min(ID) from Arenda)");
    EXPECT_DOUBLE_EQ(GetArDogSum(std::stoi(Value("select min(ID) from Arenda"))), 1234.5);
    EXPECT_DOUBLE_EQ(GetArDogSum(-5), 0);
}

TEST_F(RecordLookupsTest, DistrictsOfferedByTheStreetsCodes)
{
    // street 2: no district has its OKTMO, the northern one its OKATO
    Exec("update SpStreet set OKTMO = '11111111', OKATO = '60401368' where ID = 2");
    TOrmelClientDataSet adr;
    adr.AddField(QStringLiteral("SpStreet_ID"), TFieldType::ftInteger);
    adr.AddField(QStringLiteral("SpRai_ID"), TFieldType::ftInteger);
    adr.AddField(QStringLiteral("Rai"), TFieldType::ftString, 64);
    adr.CreateDataSet();
    adr.AppendRecord({Variant(int32_t(1)), Variant::Null(), Variant::Null()});
    AutoFillRaiByStreet(&adr);
    EXPECT_EQ(adr.FieldByName(QStringLiteral("SpRai_ID")).AsInteger(), 1); // the first of the street's OKTMO, unasked
    EXPECT_TRUE(Questions.isEmpty());
    adr.Post();

    adr.AppendRecord({Variant(int32_t(2)), Variant(int32_t(3)), Variant(QStringLiteral("Заводской"))});
    Answers = {2};
    AutoFillRaiByStreet(&adr);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0],
        QStringLiteral("Указанный район \"Заводской\" не соответствует выбранной улице!\r\n\r\nИзменить на \"Северный\"?"));
    EXPECT_EQ(adr.FieldByName(QStringLiteral("SpRai_ID")).AsInteger(), 3);
    Answers = {1};
    AutoFillRaiByStreet(&adr);
    EXPECT_EQ(adr.FieldByName(QStringLiteral("SpRai_ID")).AsInteger(), 2);
    // the setting is read once
    CutServer();
    AutoFillRaiByStreet(&adr, 1);
    EXPECT_EQ(Questions.size(), 3);
}

class LocalRecordLookupsTest : public LocalServicesFixture { };

TEST_F(LocalRecordLookupsTest, TheFirstWinnersSumGoesToTheAuction)
{
    TOrmelClientDataSet auction, bidders;
    auction.AddField(QStringLiteral("FinalSum"), TFieldType::ftFloat);
    auction.CreateDataSet();
    auction.AppendRecord({Variant(10.0)});
    bidders.AddField(QStringLiteral("IsWinner"), TFieldType::ftString, 1);
    bidders.AddField(QStringLiteral("FinalSum"), TFieldType::ftFloat);
    bidders.CreateDataSet();
    bidders.AppendRecord({Variant("N"), Variant(5.0)});
    bidders.AppendRecord({Variant("Y"), Variant(700.0)});
    bidders.AppendRecord({Variant("Y"), Variant(800.0)});
    bidders.First();
    SetAuctionWinnerSum(&auction, &bidders);
    EXPECT_DOUBLE_EQ(auction.FieldByName(QStringLiteral("FinalSum")).AsFloat(), 700);
    EXPECT_DOUBLE_EQ(bidders.FieldByName(QStringLiteral("FinalSum")).AsFloat(), 5); // the bidders' row kept
    auction.Post();
    bidders.First();
    bidders.Edit();
    bidders.FieldByName(QStringLiteral("IsWinner")).SetAsString(QStringLiteral("N"));
    bidders.Next();
    bidders.Edit();
    bidders.FieldByName(QStringLiteral("IsWinner")).SetAsString(QStringLiteral("N"));
    bidders.Next();
    bidders.Edit();
    bidders.FieldByName(QStringLiteral("IsWinner")).SetAsString(QStringLiteral("N"));
    bidders.Post();
    SetAuctionWinnerSum(&auction, &bidders);
    EXPECT_TRUE(auction.FieldByName(QStringLiteral("FinalSum")).IsNull());
}
