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
        {"select JointSpReestr_ID || '/' || SpUNPReestr_ID from AllReestrTableView where ID = 2 and SpArDogType_ID = 113",
            "113/200"},
        {"select SpLArDogType_ID || '/' || DogNum from AllReestrTableView where ID = 700000002", "157/157/2023-044"},
        {"select count(*) from AllReestrTableView where ID = 999999", "0"},
        // the contract list: its main object and main tenant
        {"select Obj_ID || '/' || Subj_ID from AllArendaView where ID = 2 and SpArDogType_ID = 113", "125/301"},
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
          (90001, 305, '+7 000 000-00-01', '2010-01-01', '2015-01-01'), (90002, 305, '+7 000 000-00-02', '2016-01-01', null);
        insert into SpKBK (ID, Name, GISGMP_Subj_ID) values (9001, 'Доходы получателя 305', 305);)");
    EXPECT_EQ(PgValue(c.get(), "select LSvUFK || '|' || OKTMO || '|' || TelNum from GISGMPSubjView where ID = 305"),
        "04583000001|71701000|+7 000 000-00-02");
    // only the subjects a budget code names as its payee
    EXPECT_EQ(PgValue(c.get(), "select count(*) from GISGMPSubjView"),
        PgValue(c.get(), "select count(*) from UrFiz u where exists (select 1 from SpKBK b where b.GISGMP_Subj_ID = u.ID)"));
    EXPECT_EQ(PgValue(c.get(), "select count(*) from GISGMPSubjView where ID = 300"), "0");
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

TEST(IntegrationViews, ContractListsJoinBothTablesAndTakeThePaymentRegister)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // the kind's register unless the contract names its own; land contracts carry their accrual start
    EXPECT_EQ(PgValue(c.get(), "select IsLand || '/' || SpUNPReestr_ID from AllArendaTableView where ID = 1 and IsLand = 'N'"),
        "N/200");
    PgExec(c.get(), "update Arenda set SpUNPReestr_ID = 220 where ID = 1");
    EXPECT_EQ(PgValue(c.get(), "select SpUNPReestr_ID from AllArendaTableView where ID = 1 and IsLand = 'N'"), "220");
    EXPECT_EQ(PgValue(c.get(),
                  "select IsLand || '/' || SpUNPReestr_ID || '/' || NachPerBegDat::date from AllArendaTableView"
                  " where ID = 700000001"),
        "Y/210/2020-05-12");
    EXPECT_EQ(PgValue(c.get(), "select count(*) from AllArendaTableView"),
        PgValue(c.get(), "select (select count(*) from Arenda) + (select count(*) from LArenda)"));
    // planned sums and coefficients of both tables, the land rows marked
    const struct {
        const char* View;
        const char* Tables;
    } unions[] = {{"AllArSumView", "ArSum/LArSum"}, {"AllKoefView", "Koef/LKoef"}};
    for (const auto& u : unions) {
        const std::string tables = u.Tables;
        const std::string own = tables.substr(0, tables.find('/')), land = tables.substr(tables.find('/') + 1);
        EXPECT_EQ(PgValue(c.get(),
                      "select count(*) filter (where IsLand = 'N') || '/' || count(*) filter (where IsLand = 'Y') from "
                          + std::string(u.View)),
            PgValue(c.get(), "select (select count(*) from " + own + ") || '/' || (select count(*) from " + land + ")"))
            << u.View;
    }
}

TEST(IntegrationViews, OutsideRegisterLinksAreUniqueOnEachSideIgnoringCase)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    PgExec(c.get(),
        "insert into GU_LinkedIDs (ID, TableName, ZEREV_ID, OLV_ID) values (1, 'Land', "
        "'{0f8e3c2a-1b2c-4d5e-8f90-a1b2c3d4e5f6}', 200)");
    const char* refused[] = {
        // the same outside record in another case, and a second outside record for the same plot
        "insert into GU_LinkedIDs (ID, TableName, ZEREV_ID, OLV_ID) values (2, 'Land', '{0F8E3C2A-1B2C-4D5E-8F90-A1B2C3D4E5F6}', "
        "201)",
        "insert into GU_LinkedIDs (ID, TableName, ZEREV_ID, OLV_ID) values (3, 'Land', '{11111111-1b2c-4d5e-8f90-a1b2c3d4e5f6}', "
        "200)",
    };
    for (const char* sql : refused)
        EXPECT_THROW(PgExec(c.get(), sql), std::runtime_error) << sql;
    // another table may link the same ids
    PgExec(c.get(),
        "insert into GU_LinkedIDs (ID, TableName, ZEREV_ID, OLV_ID) values (4, 'LArenda', "
        "'{0f8e3c2a-1b2c-4d5e-8f90-a1b2c3d4e5f6}', 200)");
    EXPECT_EQ(PgValue(c.get(), "select count(*) from GU_LinkedIDs"), "2");
}

TEST(IntegrationViews, ALandContractShowsItsPlotsDocumentsOnlyWhereTheDepartmentKeepsThemTogether)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    const char* linked
        = "select coalesce(string_agg(ID || '|' || Key_ID || '|' || LinkedName || '|' || DogNum, ',' order by ID), '-')"
          " from sysDocsView where Main_ID = 700000005 and Linked = 1";
    EXPECT_EQ(PgValue(c.get(), linked), "-") << "by default a contract lists its own documents";
    PgExec(c.get(),
        "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, "
        "'LShowObjDocsInDog', 'LShowObjDocsInDog', 'Y', 'Y' from Const");
    // plot 204 of contract 157/2021-030, under the contract's key so that its documents page finds them
    EXPECT_EQ(PgValue(c.get(), linked),
        "52|700000005|Земельный участок (код: 204)|157/2021-030,53|700000005|Земельный участок (код: 204)|157/2021-030");
    EXPECT_EQ(PgValue(c.get(), "select count(*) from sysDocsView where ID in (52, 53) and Linked = 0 and Key_ID = 204"), "2")
        << "the plot keeps its own";
    // a property contract's objects bring nothing
    EXPECT_EQ(
        PgValue(c.get(), "select count(*) from sysDocsView where Linked = 1 and Main_ID not in (select ID from LArenda)"), "0");
}
