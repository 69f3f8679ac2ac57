#include "client/services/data/RecordLookups.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "core/OrmelError.h"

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
}

TEST_F(RecordLookupsTest, AContractsAreaSumsItsTakenObjectsAreasTimesSharesOnTheDate)
{
    // object rows: contract, row, object, from side, deleted, begin, end
    Exec("insert into ArObj (ID, Key_ID, Obj_ID, FromTo, IsDel, BegDat, EndDat) values"
         " (990201, 990100, 990301, false, 'N', '2020-01-01', null)," // 100 x 1/3
         " (990202, 990100, 990302, null, null, null, null)," // 50, no share
         " (990203, 990100, 990303, true, 'N', '2020-01-01', null)," // given away
         " (990204, 990100, 990304, false, 'N', '2020-01-01', '2023-12-31')," // 7 until 2024
         " (990205, 990100, 990305, false, 'N', '2020-01-01', null)," // 10 x 1/2, then 20 x 3/4
         " (990206, 990100, 990306, false, 'Y', '2020-01-01', null)," // deleted
         " (990207, 990100, 990307, false, 'N', '2020-01-01', null)," // 100 x 1/3 again: rounding per row
         " (990208, 990100, 990308, false, 'N', '2020-01-01', null)," // 5 x 2/0: a zero denominator counts as 1
         " (990211, 790990100, 990311, false, 'N', null, null)," // a plot: 1200.5 x 1/2
         " (990212, 790990100, 990312, true, 'N', null, null)"); // a plot given away
    Exec("insert into ArObj_Dolja (ID, Key_ID, Dolja_Up, Dolja_Down, BegDat, EndDat) values"
         " (990401, 990201, 1, 3, null, null), (990402, 990205, 1, 2, null, '2023-12-31'),"
         " (990403, 990205, 3, 4, '2024-01-01', null), (990404, 990207, 1, 3, null, null),"
         " (990405, 990208, 2, 0, null, null), (990406, 990211, 1, 2, null, null)");
    Exec("insert into Koef (ID, Key_ID, ArObj_ID, SpKoef_ID, Val, BegDat, EndDat, IsDel) values"
         " (990501, 990301, null, 1, 100, null, null, 'N'), (990502, 990302, null, 1, 50, null, null, 'N'),"
         " (990503, 990303, null, 1, 70, null, null, 'N'), (990504, 990304, null, 1, 7, null, null, 'N'),"
         " (990505, 990305, null, 1, 10, null, '2023-12-31', 'N'), (990506, 990305, null, 1, 20, '2024-01-01', null, 'N'),"
         " (990507, 990306, null, 1, 30, null, null, 'N'), (990508, 990307, null, 1, 100, null, null, 'N'),"
         " (990509, 990308, null, 1, 5, null, null, 'N'),"
         " (990510, 990301, 990201, 1, 999, null, null, 'N')," // the contract's own value is not the object's area
         " (990511, 990302, null, 3, 999, null, null, 'N')," // another coefficient
         " (990512, 990302, null, 1, 999, null, null, 'Y')," // a deleted area
         " (990513, 990311, null, 1, 999, null, null, 'N')"); // a plot's area lives in the land table
    Exec("insert into LKoef (ID, Key_ID, ArObj_ID, SpKoef_ID, Val, BegDat, EndDat, IsDel) values"
         " (990601, 990311, null, 1, 1200.5, null, null, 'N'), (990602, 990312, null, 1, 300, null, null, 'N')");

    const struct {
        const char* Function;
        int Contract;
        const char* Date;
        const char* Area;
    } cases[] = {
        {"GetArDogS", 990100, "2024-06-01", "141.66"}, // 33.33 + 50 + 15 + 33.33 + 10
        {"GetArDogS", 990100, "2023-06-01", "138.66"}, // 33.33 + 50 + 7 + 5 + 33.33 + 10
        {"GetArDogS", 990100, "1999-01-01", "50.00"}, // only the row without dates
        {"GetArDogS", 990199, "2024-06-01", "0"}, // no objects
        {"LGetArDogSEx", 790990100, "2024-06-01", "600.25"},
        {"LGetArDogSEx", 990100, "2024-06-01", "0"}, // property objects have no land area
    };
    for (const auto& c : cases) {
        const std::string args = std::to_string(c.Contract) + ", timestamp '" + c.Date + "'"
            + (std::string(c.Function) == "LGetArDogSEx" ? ", false" : "");
        EXPECT_EQ(Value("select " + std::string(c.Function) + "(" + args + ")::numeric(18, 2)::text"),
            std::string(c.Area) == "0" ? "0.00" : c.Area)
            << c.Function << " " << c.Contract << " " << c.Date;
    }

    // the client asks for today's area
    EXPECT_DOUBLE_EQ(GetArDogSum(990100), 141.66);
    EXPECT_DOUBLE_EQ(GetLArDogSum(790990100), 600.25);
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

TEST_F(LocalRecordLookupsTest, TheLastWinnersSumGoesToTheAuction)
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
    // of two winners the later one, as the auction's import takes it
    EXPECT_DOUBLE_EQ(auction.FieldByName(QStringLiteral("FinalSum")).AsFloat(), 800);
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

TEST_F(RecordLookupsTest, IncludedObjectsPlotsTemplatesAndContractObjects)
{
    EXPECT_EQ(GetIncludedObjCount(110),
        std::stoi(Value("select count(*) from Appart where 110 in (MainObj_ID, Obj_ID) and ID <> 110 and SpState_ID in (2,21)")));
    EXPECT_GT(GetIncludedObjCount(110), 0);
    EXPECT_EQ(GetIncludedObjCount(987654), 0);

    // house 110 stands on plot 200; once its link ended yesterday, nothing active stands there
    EXPECT_TRUE(HasActiveObjOnLand(200));
    Exec("update ObjLand set EndDat = current_date - 1 where Key_ID = 110 and Land_ID = 200");
    EXPECT_FALSE(HasActiveObjOnLand(200));
    Exec("update ObjLand set EndDat = null, BegDat = current_date + 1 where Key_ID = 110 and Land_ID = 200");
    EXPECT_FALSE(HasActiveObjOnLand(200)) << "a link not begun yet";

    EXPECT_FALSE(IsDocsTemplateUsed(77));
    Exec("insert into Docs (ID, NDoc, SpDocsTemplate_ID) values (990001, 'шаблон', 77)");
    EXPECT_TRUE(IsDocsTemplateUsed(77));

    // the administrator edits every object of a contract; a user without rights does not
    const int dog = std::stoi(Value("select min(o.Key_ID) from ArObj o join Appart a on a.ID = o.Obj_ID "
                                    "where a.SpState_ID in (2,21)"));
    Svc().UserID = 1;
    EXPECT_TRUE(IsDogObjectsEditable(dog));
    Svc().UserID = 987;
    EXPECT_FALSE(IsDogObjectsEditable(dog));
    EXPECT_TRUE(IsDogObjectsEditable(987654)) << "a contract without objects";
}

TEST_F(RecordLookupsTest, TheClaimsPlaintiffAndTheMassOperationJournal)
{
    auto setConst = [&](const char* AName, const std::string& AValue) {
        Exec(std::string("delete from Const where lower(WorkName) = lower('") + AName + "')");
        Exec(std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '") + AName
            + "', '" + AValue + "')");
        ClearConstCache();
    };
    const int department = std::stoi(Value("select min(ID) from UrFiz"));
    const int other = std::stoi(Value("select max(ID) from UrFiz"));
    int id = -1;
    QString name = QStringLiteral("keep");
    setConst("AutoAddIskPlaintiff", "");
    EXPECT_FALSE(GetAutoIskPlaintiff(1, id, name)) << "no plaintiff asked for";
    EXPECT_EQ(id, -1);
    setConst("VELKO_ID", std::to_string(department));
    setConst("AutoAddIskPlaintiff", "velko_id");
    ASSERT_TRUE(GetAutoIskPlaintiff(1, id, name));
    EXPECT_EQ(id, department);
    EXPECT_EQ(name.toStdString(), Value("select Name from UrFiz where ID = " + std::to_string(department)));

    // the main plaintiff of the user's last claim; another user's claims do not count
    setConst("AutoAddIskPlaintiff", "Previous");
    Exec("insert into Isk (ID, AdmUsers_ID) values (990001, 1), (990002, 1), (990003, 2)");
    Exec("insert into IskPlaintiff (ID, Isk_ID, Subj_ID, IsMain) values (990001, 990002, " + std::to_string(other)
        + ", 'Y'), (990002, 990003, " + std::to_string(department) + ", 'Y')");
    ASSERT_TRUE(GetAutoIskPlaintiff(1, id, name));
    EXPECT_EQ(id, other);
    ASSERT_TRUE(GetAutoIskPlaintiff(5, id, name)) << "a user without claims gets the department";
    EXPECT_EQ(id, department);

    const int entry = NewMassOperJournal(3);
    EXPECT_GT(entry, 0);
    EXPECT_EQ(Value("select SpMassOper_ID::text || ' ' || User_ID::text from MassOper where ID = " + std::to_string(entry)),
        "3 " + Value("select min(ID) from AdmUsers where Name = 'admin'"));
    CutServer();
    try {
        NewMassOperJournal(3);
        ADD_FAILURE() << "no server, no entry";
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Ошибка заведения журнала массовых операций на сервере приложения!\r\n")));
    }
}
