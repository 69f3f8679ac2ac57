// The accrual identifiers of the state payment system: the identifier texts of both versions with
// their check digits, the accruals that get one, and what a change or a delete of an accrual does
// to an identifier that was or was not sent.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Identifiers on; accruals from 2024 on; kind 11 is the demo's rent accrual, 21 a payment.
constexpr const char* kFixture = R"(
    update Triggers set UNachPlat_UIN = 1;
    insert into Const (ID, WorkName, Val) values (9901, 'CodeUchasGISGMP', '00A1B2');
    update Const set Val = '20240101' where WorkName = 'GISGMP_StartDat';
    insert into SpUNPReestr (ID, Name, UINEnabled) values (9201, 'Без УИН', 'N');
)";

class AccrualIdentifiers : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void Exec(const std::string& ASql) { PgExec(Conn->get(), ASql); }
    static void Accrual(int AId, int AReestr, int AType, const char* ADat, const char* ASum)
    {
        Exec("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, User_ID) "
             "values ("
            + std::to_string(AId) + ", " + std::to_string(AReestr) + ", 1, 300, 2, " + std::to_string(AType) + ", '" + ADat
            + "', " + ASum + ", 1)");
    }
    // text|status|sum|resend|annulled by, of each identifier row of the accrual in order
    static std::string Rows(int AKey)
    {
        return V(
            "select coalesce(string_agg(concat_ws('|', u.UIN = (select min(x.UIN) from UIN x where x.Key_ID = u.Key_ID),"
            " l.UINSpStatus_ID, l.ExportSum, coalesce(l.NeedReSend, '-'), (u.Storned_By_UIN_ID is not null)), ' ' order by u.ID),"
            " '-') from UIN u join UIN_log l on l.UIN_GUID = u.GUID where u.Key_ID = "
            + std::to_string(AKey));
    }
    static void Sent(int AKey)
    {
        Exec("update UIN_log set ExportDat = now() where UIN_GUID in (select GUID from UIN where Key_ID = " + std::to_string(AKey)
            + ")");
    }
};

TEST_F(AccrualIdentifiers, TheTextsOfBothVersionsCarryTheirCheckDigits)
{
    Check({{"select GetUINText(4506, null, null, null)", "0004139400000000000045067"},
        {"select core.UINCheckDigit('{1,0,0,0,2,4,3,2,0,0,0,0,0,0,0,0,0,0,0,0,4,5,0,6}')", "0"},
        {"select UINBase36(4506, 12)", "0000000003H6"}, {"select UINBase36(0, 3)", "000"}});
    Exec("update Const set Val = '98A000' where ID = 9901");
    // the first digit of the code counts in the check digit
    Check({{"select GetUINText(4506, null, null, null)", "1000243200000000000045060"}});
    Exec("update Const set Val = '00A1B2' where ID = 9901");
    // version 15: the sign, the participant code and the row in base 36
    Exec("update Const set Val = '15' where WorkName = 'GISGMP_Version'");
    Check({{"select left(GetUINText(4506, null, null, null), 19)", "Ъ00A1B20000000003H6"},
        {"select length(GetUINText(4506, null, null, null))", "20"}});
    Exec("update Const set Val = '14' where WorkName = 'GISGMP_Version'");
    Check({{"select GetUINText(4506, null, null, null)", "<null>"}});
    Exec("update Const set Val = '16' where WorkName = 'GISGMP_Version'");
}

TEST_F(AccrualIdentifiers, OnlyALiveAccrualOfAnEnabledRegisterFromTheStartGetsOne)
{
    Accrual(99101, 200, 11, "2024-05-31", "600");
    Accrual(99102, 200, 11, "2024-05-31", "0");
    Accrual(99103, 200, 21, "2024-05-31", "100");
    Accrual(99104, 200, 11, "2023-12-31", "600");
    Accrual(99105, 9201, 11, "2024-05-31", "600");
    EXPECT_EQ(Rows(99101), "t|1|600.00|-|f");
    EXPECT_EQ(Rows(99102) + Rows(99103) + Rows(99104) + Rows(99105), "----");
    EXPECT_EQ(
        V("select UIN from UIN where Key_ID = 99101"), V("select GetUINText(ID, 1, null, null) from UIN where Key_ID = 99101"));
}

TEST_F(AccrualIdentifiers, AChangeReQueuesOrReplacesAndADeleteAnnulsASentOne)
{
    Accrual(99201, 200, 11, "2024-05-31", "600");
    Sent(99201);
    // the sum alone: to be sent again with the new sum, the text kept
    Exec("update UNachPlat set Summa = 650 where ID = 99201");
    EXPECT_EQ(Rows(99201), "t|2|650.00|Y|f");
    EXPECT_EQ(
        V("select count(*) from UIN_log l join UIN u on u.GUID = l.UIN_GUID where u.Key_ID = 99201 and l.ExportDat is null"),
        "1");

    // another contract: annulled by a status-3 copy with the same text, and a new identifier
    Sent(99201);
    Exec("update UNachPlat set Arenda_ID = 3 where ID = 99201");
    EXPECT_EQ(Rows(99201), "t|2|650.00|Y|t t|3|650.00|-|f f|1|650.00|-|f");

    // an unsent identifier is simply replaced
    Accrual(99202, 200, 11, "2024-05-31", "300");
    Exec("update UNachPlat set Arenda_ID = 3 where ID = 99202");
    EXPECT_EQ(Rows(99202), "t|1|300.00|-|f");

    // a sum of 0 annuls a sent identifier and makes none
    Accrual(99203, 200, 11, "2024-05-31", "300");
    Sent(99203);
    Exec("update UNachPlat set Summa = 0 where ID = 99203");
    EXPECT_EQ(Rows(99203), "t|1|300.00|-|t t|3|300.00|-|f");

    // deleted: the sent accrual is archived and its identifier annulled; an unsent one goes
    Accrual(99204, 200, 11, "2024-05-31", "400");
    Sent(99204);
    Accrual(99205, 200, 11, "2024-05-31", "500");
    Exec("delete from UNachPlat where ID in (99204, 99205)");
    EXPECT_EQ(Rows(99204), "t|1|400.00|-|t t|3|400.00|-|f");
    EXPECT_EQ(Rows(99205), "-");
    EXPECT_EQ(V("select string_agg(ID::text, ',') from UIN_UNachPlat_Del where ID in (99204, 99205)"), "99204");
    EXPECT_NE(V("select Prim from UIN_UNachPlat_Del where ID = 99204").find("(запись перенесена в UIN_UNachPlat_Del "),
        std::string::npos);

    // switched off: nothing is made
    Exec("update Triggers set UNachPlat_UIN = 0");
    Accrual(99206, 200, 11, "2024-05-31", "500");
    EXPECT_EQ(Rows(99206), "-");
    Exec("update Triggers set UNachPlat_UIN = 1");
}

} // namespace
