// The demo database runs its own money: the rent calculation prices its leases by their formulas, the
// rent run accrues them by their schemes, the distribution run puts an imported payment onto its
// tenant's contract, and the penalty run charges the debts at the register's rate. Each test runs in a transaction of its own
// over the demo rows.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

constexpr const char* kFixture = R"(
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values
      (9001, 200, 100), (9002, 210, 100), (9003, 200, 150), (9004, 200, 135);
)";

class DemoRuns : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    void SetUp() override { PgExec(Conn->get(), "begin"); }
    void TearDown() override { PgExec(Conn->get(), "rollback"); }

    // a rent run of a register and scheme over periods of 2024: its counters and check code
    static std::string NachAP(int AReestr, int AThreme, int APeriod, int AEndPeriod, const char* ADat, int AOper)
    {
        return "select concat_ws('|', v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alldogovorssum, v_checkcode) "
               "from UAutoNachAP("
            + std::to_string(AReestr) + ", " + std::to_string(AThreme) + ", 1, 0, 0, " + std::to_string(APeriod) + ", "
            + std::to_string(AEndPeriod) + ", 2024, '" + ADat + "', 2, " + std::to_string(AOper)
            + ", 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    }
    static std::string Rows(int AOper, const char* AFields)
    {
        return std::string("select string_agg(concat_ws(':', ") + AFields
            + "), ',' order by Arenda_ID, SpUNPType_ID, Dat) from UNachPlat where UPlatOper_ID = " + std::to_string(AOper);
    }
    static constexpr const char* kRentFields = "Arenda_ID, Subj_ID, SpUNPType_ID, Dat::date, SpPeriod_ID, Summa";
    static std::string PlatDog()
    {
        return "select concat_ws('|', v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr, v_checkcode) "
               "from UAutoPlatDog(200, 0, 0, 0, 0, 0, 9004, 1, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0)";
    }
};

TEST_F(DemoRuns, TheRentRunAccruesTheLeasesOfEachRegisterByTheirSchemes)
{
    // monthly property leases: April's sum on 30 April, the credit of contract 3 offset at 7.5 %
    EXPECT_EQ(V(NachAP(200, 1, 4, 4, "2024-04-30", 9001)), "5|5|0|0|54304.15|5|1");
    EXPECT_EQ(V(Rows(9001, kRentFields)),
        "1:300:11:2024-04-30:4:13580.24,2:301:11:2024-04-30:4:8750.00,3:302:7:2024-04-30:4:-1417.53,"
        "3:302:11:2024-04-30:4:18900.45,4:303:11:2024-04-30:4:4500.00,6:305:11:2024-04-30:4:9990.99");
    // quarterly land leases: the second quarter on 30 June; the closed contract 700000004 is not accrued; the
    // garage plot's heir is accrued from her first day, 1 June (30 of 91 days), its testator's row not at all
    EXPECT_EQ(V(NachAP(210, 2, 14, 14, "2024-06-30", 9002)), "5|5|0|0|119617.72|5|1");
    EXPECT_EQ(V(Rows(9002, kRentFields)),
        "700000001:308:11:2024-06-30:14:45000.00,700000002:309:11:2024-06-30:14:1250.75,"
        "700000003:310:11:2024-06-30:14:60300.10,700000005:318:11:2024-06-30:14:11840.00,"
        "700015160:15161:11:2024-06-30:14:1226.87");
}

TEST_F(DemoRuns, TheRentCalculationPricesTheLeasesByTheirFormulas)
{
    const auto calc = [](int AContract, int AReestr = 200) {
        return "select concat_ws('|', v_arlgotsum, replace(v_artextsum, E'\\r\\n', '/'), v_errstr, v_checkcode) "
               "from UArCalcSum("
            + std::to_string(AReestr) + ", " + std::to_string(AContract) + ", " + std::to_string(AContract)
            + ", '2024-06-01', 0, 0, '', '', '', '', 0, 0)";
    };
    // the base rate of 1500 times the area of each object
    EXPECT_EQ(V(calc(1)),
        "315900.00|А= Сб x S, *см. примечание/A= Сб(1500) x S(124.6)= 186900.00 руб. + Сб x S, *см. "
        "примечание/A= Сб(1500) x S(86)= 129000.00 руб./Всего: 315900.00 руб.||1");
    EXPECT_EQ(V(calc(9)), "477000.00|А= Сб x S, *см. примечание/A= Сб(1500) x S(318)= 477000.00 руб.||1");
    // the land rate of 24.5 times the plot's area
    EXPECT_EQ(V(calc(700000002, 210)), "102900.00|А= Сз x S, *см. примечание/A= Сз(24.5) x S(4200)= 102900.00 руб.||1");
}

TEST_F(DemoRuns, TheDistributionRunPutsAnImportedPaymentOntoItsTenantsContract)
{
    // document 4 of the tenant of contract 6 is distributed by its INN; document 3's payer is unknown
    EXPECT_EQ(V(PlatDog()), "2|1|9990.99|0|1|1");
    EXPECT_EQ(
        V(Rows(9004, "Arenda_ID, Subj_ID, SpUNPType_ID, UppJournal_ID, Dat::date, Summa")), "6:305:21:4:2024-04-04:9990.99");
    EXPECT_EQ(V("select string_agg(concat_ws(':', UppJournal_ID, SpArProtocol_ID, SpOperStatus_ID, Prim), ',' order by "
                "UppJournal_ID) from UArProtocol where UPlatOper_ID = 9004"),
        "3:51:2:ОШИБКИ:\r\nСубъект с ИНН 660100009999 в базе не найден,4:56:0:Распределено по ИНН");
    EXPECT_EQ(V("select UGetPSum(4)"), "0.00");
}

TEST_F(DemoRuns, ThePenaltyRunChargesTheDebtsAtOneThreeHundredthOfTheRate)
{
    // April accrued and document 4 distributed first: contract 6 then owes nothing
    V(NachAP(200, 1, 4, 4, "2024-04-30", 9001));
    V(PlatDog());
    EXPECT_EQ(V("select concat_ws('|', v_allwork, v_allok, v_allwarn, v_allerr, v_allsubjsum, v_allsum, v_rdatsum, v_checkcode) "
                "from UAutoNachPenja(200, 0, 0, 0, '2024-04-30', 9003, 1, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 'N', null, 2, 0, 0, "
                "0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        "5|5|0|0|4|2340.32|2340.32|1");
    EXPECT_EQ(V(Rows(9003, "Arenda_ID, Subj_ID, SpUNPType_ID, Dat::date, Summa")),
        "1:300:12:2024-04-30:767.08,2:301:12:2024-04-30:4.67,3:302:12:2024-04-30:1566.17,4:303:12:2024-04-30:2.40");
    // the debt of contract 1 after the part payment of 2 April, at 16 % / 300 a day
    EXPECT_NE(V("select Prim from UNachPlat where UPlatOper_ID = 9003 and Arenda_ID = 1")
                  .find("3703.71 руб.*0.0533333333%*28 дн.=55.31 руб."),
        std::string::npos);
}

} // namespace
