// The views that join the tables of several areas answer what the cards and lists read from them.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

TEST(IntegrationViews, RegisterOfEveryKindOfRecord)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // an object, a subject, a property contract and a land contract: the register each belongs to
    const struct {
        const char* Sql;
        const char* Expected;
    } cases[] = {
        {"select JointSpReestr_ID from AllReestrTableView where ID = 121", "2"},
        {"select JointSpReestr_ID from AllReestrTableView where ID = 300", "16"},
        {"select JointSpReestr_ID || '/' || SpUNPReestr_ID from AllReestrTableView where ID = 2 and SpArDogType_ID = 130",
            "130/200"},
        {"select SpLArDogType_ID || '/' || DogNum from AllReestrTableView where ID = 700000002", "157/157/2023-044"},
        {"select count(*) from AllReestrTableView where ID = 999999", "0"},
        // the contract list: its main object and main tenant
        {"select Obj_ID || '/' || Subj_ID from AllArendaView where ID = 2 and SpArDogType_ID = 130", "125/301"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(PgValue(c.get(), k.Sql), k.Expected) << k.Sql;
}

TEST(IntegrationViews, TreasuryFollowsTheConstantAndMarksTheRegister)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    PgExec(c.get(), R"(
        insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values
          (90001, 122, -1, 1, '2020-01-01'), (90002, 122, -1, 4, '2020-01-01'), (90003, 125, 300, 1, '2020-01-01');)");
    EXPECT_EQ(PgValue(c.get(), "select string_agg(ID::text, ',' order by ID) from Kazna where ID > 90000"), "90001");
    EXPECT_EQ(PgValue(c.get(), "select InKazna from AllReestrTableView where ID = 122"), "Y");
    EXPECT_EQ(PgValue(c.get(), "select InKazna from AllReestrTableView where ID = 125"), "N");
    // another treasury subject moves the rows with it; a closed row leaves the treasury mark
    PgExec(c.get(), "update Const set Val = '300' where WorkName = 'Kazna_ID'");
    EXPECT_EQ(PgValue(c.get(), "select string_agg(ID::text, ',' order by ID) from Kazna where ID > 90000"), "90003");
    PgExec(c.get(), "update Owners set EndDat = '2021-01-01' where ID = 90003");
    EXPECT_EQ(PgValue(c.get(), "select InKazna from AllReestrTableView where ID = 125"), "N");
}

TEST(IntegrationViews, PayeeTakesTheCurrentCodesAndTelephone)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    PgExec(c.get(), R"(
        insert into SpCode (ID, Name, WorkName) values (9001, 'Лицевой счет в УФК', 'GISGMP_LSvUFK'), (9002, 'ОКТМО старый', 'oktmo');
        insert into Code (ID, Key_ID, SpCode_ID, Val, BegDat, EndDat) values
          (90001, 305, 9001, '04583000001', '2020-01-01', null),
          (90002, 305, 9001, '04583999999', '2010-01-01', '2019-12-31'),
          (90003, 305, 9002, '71701000', '2020-01-01', null);
        delete from Tel where Key_ID = 305;
        insert into Tel (ID, Key_ID, TelNum, BegDat, EndDat) values
          (90001, 305, '+7 000 000-00-01', '2010-01-01', '2015-01-01'), (90002, 305, '+7 000 000-00-02', '2016-01-01', null);)");
    EXPECT_EQ(PgValue(c.get(), "select LSvUFK || '|' || OKTMO || '|' || TelNum from GISGMPSubjView where ID = 305"),
        "04583000001|71701000|+7 000 000-00-02");
    EXPECT_EQ(PgValue(c.get(), "select count(*) from GISGMPSubjView"), PgValue(c.get(), "select count(*) from UrFiz"));
}

TEST(IntegrationViews, AttributesCarryKindAndValueOfTheirRow)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // the book row behind each attribute id; a value row under the kind of its table
    EXPECT_EQ(
        PgValue(c.get(), "select count(*) from sysSpAttributesView where ID <> sysSpAttributesKind_ID * 100000000 + Sp_ID"), "0");
    PgExec(c.get(),
        "insert into Dates (ID, Key_ID, SpDateName_ID, Dat) values (90001, 121, (select min(ID) from SpDateName), '2024-05-01')");
    EXPECT_EQ(
        PgValue(c.get(),
            "select sysSpAttributesKind_ID || '|' || Dat::date from sysAttributesView where Rec_ID = 90001 and Key_ID = 121"),
        "4|2024-05-01");
}
