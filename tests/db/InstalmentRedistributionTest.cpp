// The redistribution of instalment payments: a regular payment written onto an instalment contract is
// split by the database into penalty, interest and principal, and the contract's later writes split
// its payments again.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Contracts 905101-905113 of kind 182 in register 202 sell for 365 000 from 01.01.2021 at the
// instalment's rate of 2.5 % (a third of 7.5 %): 100 000 of principal falls due on 07.02.2021, the
// rest on 31.12.2021. By 18.02.2021 48 days of interest (1 200) are owed and, the scheme counting
// penalty from the day after the accrual, 10 days of penalty on the overdue 100 000 at 9 %/300 a day
// (300). 905104 has no principal; 905107's scheme is not an instalment one; 905109 and 905110 have
// schemes that count penalty from the accrual's day, 905110's also on the payment's day; 905111 and
// 905112 are in register 211, whose penalty is the refinancing rate's (7.5 %/300); 905113 has the
// first interest accrual of its schedule on 07.02.2021. Payment document 905401 is a normal one.
constexpr const char* kFixture = R"(
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpKoef_ID, Down) values (202, 'Выкуп с рассрочкой', 'N', 905301, 300)
      on conflict (ID) do update set SpKoef_ID = 905301, Down = 300;
    insert into SpArDogType (ID, Name, SpUNPReestr_ID) values (182, 'Выкуп в рассрочку', 202)
      on conflict (ID) do update set SpUNPReestr_ID = 202;
    insert into SpUNPType (ID, Name, SpMainNPType_ID) values (241, 'Основной долг', 1), (242, 'Проценты', 1),
      (243, 'Пени', 5), (250, 'Платеж', 2), (251, 'Оплата основного долга', 2), (252, 'Оплата процентов', 2),
      (253, 'Оплата пени', 2) on conflict (ID) do nothing;
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpKoef_ID, Down) values (211, 'Выкуп земли с рассрочкой', 'N', 30, 300)
      on conflict (ID) do update set SpKoef_ID = 30, Down = 300;
    insert into SpKoef (ID, Name, WorkName) values (905301, 'Пени по рассрочке', 'CreditPenja');
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (905302, 905301, 9, '2020-01-01', null),
      (905303, 30, 7.5, '2020-01-01', '2021-12-31');
    insert into SpUNPThreme (ID, Name, IsCredit, NachPenjaFromNextNachApDay, IncPlatDatForNachPenja)
      values (905001, 'Рассрочка', 'Y', 'Y', null), (905002, 'Без рассрочки', 'N', null, null),
             (905003, 'Рассрочка, пени со дня начисления', 'Y', 'N', 'N'),
             (905004, 'Рассрочка, пени и в день оплаты', 'Y', 'N', 'Y');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (905011, 905011, 'ООО Покупатель', 'Покупатель', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpArDogType_ID, SpUNPReestr_ID,
                        SpUNPThreme_ID, SpKBK_ID, DogDat, DeliveryDat, BegDat, R_MonthCount)
    select 905100 + x, 905100 + x, 905100 + x, 0, 2, 'Р-' || x, 182, case when x in (11, 12) then 211 else 202 end,
           905001, 1, '2021-01-01', '2021-01-01', '2021-01-01', 12
      from generate_series(1, 13) x;
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat)
    select 905150 + x, 905100 + x, case x when 7 then 905002 when 9 then 905003 when 10 then 905004 else 905001 end,
           '2020-01-01'
      from generate_series(1, 13) x;
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat)
    select 905170 + x, 905100 + x, 905011, 1, '2021-01-01' from generate_series(1, 13) x;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
    select 906000 + 10 * x + k, case when x in (11, 12) then 211 else 202 end, 905100 + x, 905011, 2, 241,
           case k when 1 then '2021-02-07'::timestamp else '2021-12-31' end, case k when 1 then 100000 else 265000 end, 1
      from generate_series(1, 13) x, generate_series(1, 2) k
     where x <> 4;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID, ProcentPrim)
      values (906200, 202, 905113, 905011, 2, 242, '2021-02-07', 800, 1, 'по графику');
    insert into UppJournal (ID, SpPlatState_ID, Dat, Summa, PlatNum, PlatNazn, KBK)
      values (905401, 1, '2021-02-18', 10000, '17', 'Оплата по договору', 'x');
    insert into Const (ID, Name, WorkName, Val) values (9501, 'x', 'Credit_UseRepaymentPE', 'N'), (9503, 'x', 'Equal_Parts', '0'),
      (9504, 'x', 'Credit_RegimProcent', 'N'), (9505, 'x', 'Credit_RegimVGD', '0');
    update Triggers set Credit_PlatDistrib = true;
)";

class InstalmentRedistribution : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void RepaymentPE(const char* AVal)
    {
        PgExec(Conn->get(), std::string("update Const set Val = '") + AVal + "' where ID = 9501");
    }
    static void SetConst(int AID, const char* AVal)
    {
        PgExec(Conn->get(), "update Const set Val = '" + std::string(AVal) + "' where ID = " + std::to_string(AID));
    }
    // a regular payment of the document, on 18.02.2021 unless said
    static void Pay(int AID, int AContract, const char* ASumma, const char* ADat = "2021-02-18", int AReestr = 202)
    {
        PgExec(Conn->get(),
            "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, "
            "SpKBK_ID, UPPJournal_ID, PlatNum, Prim) values ("
                + std::to_string(AID) + ", " + std::to_string(AReestr) + ", " + std::to_string(AContract) + ", 905011, 2, 250, '"
                + ADat + "', " + ASumma + ", 1, 905401, '17', 'Оплата по договору')");
    }
    // the contract's rows but the principal accruals: kind:state:sum, by kind
    static std::string Parts(int AContract)
    {
        return V("select string_agg(SpUNPType_ID || ':' || SpUNPState_ID || ':' || Summa, ',' order by SpUNPType_ID, ID) "
                 "from UNachPlat where SpUNPType_ID <> 241 and Arenda_ID = "
            + std::to_string(AContract));
    }
    static std::string Text(int AContract, int AKind)
    {
        return V("select string_agg(replace(ProcentPrim, E'\\r\\n', '/'), ',') from UNachPlat where SpUNPState_ID = 2 and "
                 "Arenda_ID = "
            + std::to_string(AContract) + " and SpUNPType_ID = " + std::to_string(AKind));
    }
};

TEST_F(InstalmentRedistribution, ARegularPaymentCoversPenaltyThenInterestThenPrincipal)
{
    const struct {
        const char* PE;
        int Contract;
        const char* Parts;
        const char* Rest;
    } cases[] = {
        // the penalty is accrued on the date and repaid first
        {"Y", 905101, "242:2:1200.00,243:2:300.00,250:3:10000.00,251:2:8500.00,252:2:1200.00,253:2:300.00",
            "Остаток основного платежа: 356500.00р."},
        {"N", 905102, "242:2:1200.00,250:3:10000.00,251:2:8800.00,252:2:1200.00", "Остаток основного платежа: 356200.00р."},
    };
    for (const auto& c : cases) {
        RepaymentPE(c.PE);
        Pay(c.Contract + 200, c.Contract, "10000");
        EXPECT_EQ(Parts(c.Contract), c.Parts) << c.PE;
        EXPECT_EQ(Text(c.Contract, 251), c.Rest) << c.PE;
    }
    Check({
        // a part carries the document, the buyer and the date, entered as by hand by user 1
        {"select string_agg(concat_ws('|', Subj_ID, UPPJournal_ID, PlatNum, Prim, Dat::date, God, IsManual, User_ID, SpKBK_ID, "
         "SummaDolg, SummaProcent), ',' order by SpUNPType_ID) from UNachPlat where Arenda_ID = 905102 and SpUNPType_ID in "
         "(251, 252)",
            "905011|905401|17|Оплата по договору|2021-02-18|2021|Y|1|1|8800.00|0.00,"
            "905011|905401|17|Оплата по договору|2021-02-18|2021|Y|1|1|0.00|1200.00"},
        {"select replace(ProcentPrim, E'\\r\\n', '/') from UNachPlat where Arenda_ID = 905102 and SpUNPType_ID = 242",
            "C 01.01.2021 по 17.02.2021/365000.00*2.5%*48дн./365дн. = 1200.00р."},
    });
    // a change of a note alone splits nothing again
    PgExec(Conn->get(), "update UNachPlat set Prim = 'уточнено' where Arenda_ID = 905102 and SpUNPType_ID = 252");
    EXPECT_EQ(Parts(905102), "242:2:1200.00,250:3:10000.00,251:2:8800.00,252:2:1200.00");
    // a replay of a contract already split proposes no change
    PgExec(Conn->get(), "savepoint replay");
    EXPECT_EQ(V("select v_errstr from LAutoPlatDog_CreditPereRaspredelenie2(905101, '2021-01-01', null, '')"), "");
    EXPECT_EQ(V("select count(*) from V_UNachPlat_Temp where DoNach"), "0");
    PgExec(Conn->get(), "rollback to savepoint replay");
    RepaymentPE("N");
}

TEST_F(InstalmentRedistribution, AnOverpaymentIsNotedOnTheChangedPrincipalPart)
{
    Pay(905303, 905103, "10000");
    EXPECT_EQ(Text(905103, 251), "Остаток основного платежа: 356200.00р.");
    // the document pays 500 000 more on the day: its one principal part grows beyond what is owed
    Pay(905313, 905103, "500000");
    EXPECT_EQ(Parts(905103), "242:2:1200.00,250:3:10000.00,250:3:500000.00,251:2:508800.00,252:2:1200.00");
    EXPECT_EQ(Text(905103, 251), "Остаток основного платежа: 0.00р./Переплата: 143800.00р.");
}

TEST_F(InstalmentRedistribution, ARowMovedToAnotherContractSplitsBoth)
{
    Pay(905305, 905105, "10000");
    PgExec(Conn->get(), "update UNachPlat set Arenda_ID = 905106 where Arenda_ID = 905105 and SpUNPType_ID = 251");
    // the old contract keeps the interest part; on the new one the moved payment first pays its interest
    EXPECT_EQ(Parts(905105), "242:2:1200.00,250:3:10000.00,252:2:1200.00");
    EXPECT_EQ(Parts(905106), "242:2:1200.00,251:2:7600.00,252:2:1200.00");
}

TEST_F(InstalmentRedistribution, ADeletedPartIsSplitAgainFromWhatIsLeft)
{
    Pay(905308, 905108, "10000");
    // deleted as the server saves the client's rows
    PgExec(Conn->get(),
        "select updUNachPlat(3, (select ID from UNachPlat where Arenda_ID = 905108 and SpUNPType_ID = 252), null, null, null, "
        "null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, "
        "null)");
    EXPECT_EQ(Parts(905108), "242:2:1200.00,250:3:10000.00,251:2:7600.00,252:2:1200.00");
}

TEST_F(InstalmentRedistribution, AnInterestRowBeforeThePaymentWaitsOrInTheMonthlyModeTakesItsStretch)
{
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) "
        "values (905291, 202, 905101, 905011, 2, 242, '2021-01-31', 500, 1), "
        "(905292, 202, 905102, 905011, 2, 242, '2021-01-31', 500, 1); "
        "insert into Const (ID, Name, WorkName, Val) values (9502, 'x', 'Credit_UseRegimAstra', 'N')");
    auto interest = [](int AContract) {
        return V("select string_agg(SpUNPState_ID || ':' || Summa || ':' || coalesce(SummaProcent::text, '-'), ',' order by "
                 "Dat, ID) from UNachPlat where SpUNPType_ID = 242 and Arenda_ID = "
            + std::to_string(AContract));
    };
    // the interest owed up to the payment is the same 1 200 either way
    Pay(905301, 905101, "10000");
    EXPECT_EQ(interest(905101), "3:500.00:-,2:1200.00:1200.00");
    PgExec(Conn->get(), "update Const set Val = 'Y' where ID = 9502");
    Pay(905302, 905102, "10000");
    // 30 days to the row, 18 more to the payment; before any principal fell due the row's sum is nothing
    EXPECT_EQ(interest(905102), "2:0.00:750.00,2:450.00:450.00");
    EXPECT_EQ(V("select string_agg(SpUNPType_ID || ':' || Summa, ',' order by SpUNPType_ID) from UNachPlat where "
                "SpUNPState_ID = 2 and SpUNPType_ID in (251, 252) and Arenda_ID = 905102"),
        "251:8800.00,252:1200.00");
}

TEST_F(InstalmentRedistribution, ContractsItCannotReplayAreLeftAsTheyAre)
{
    Pay(905304, 905104, "1000");
    Pay(905307, 905107, "1000");
    EXPECT_EQ(Parts(905104), "250:2:1000.00");
    EXPECT_EQ(Parts(905107), "250:2:1000.00");
    EXPECT_EQ(V("select v_errstr from LAutoPlatDog_CreditPereRaspredelenie2(905104, '2021-01-01', null, '')"),
        "Ошибка. В договоре Р-4 нет начислений для погашения долга (рассрочка)");
    // with the switch off nothing is split
    PgExec(Conn->get(), "update Triggers set Credit_PlatDistrib = false");
    Pay(905309, 905101, "5000");
    EXPECT_EQ(V("select SpUNPState_ID from UNachPlat where ID = 905309"), "2");
    PgExec(Conn->get(), "update Triggers set Credit_PlatDistrib = true");
}

TEST_F(InstalmentRedistribution, ThePenaltyRunsFromTheSchemesFirstDayToThePaymentAndByEqualParts)
{
    const struct {
        const char* What;
        int Contract;
        const char* Dat;
        int Reestr;
        const char* EqualParts;
        const char* Parts;
    } cases[] = {
        {"from the accrual's day: 07.02-17.02, 11 days", 905109, "2021-02-18", 202, "0",
            "242:2:1200.00,243:2:330.00,250:3:10000.00,251:2:8470.00,252:2:1200.00,253:2:330.00"},
        {"and on the payment's day: 07.02-18.02, 12 days", 905110, "2021-02-18", 202, "0",
            "242:2:1200.00,243:2:360.00,250:3:10000.00,251:2:8440.00,252:2:1200.00,253:2:360.00"},
        // 08.02-17.03 at 25 a day: 38 calendar days, or 23 + 17 counting 30 days a month
        {"calendar days", 905112, "2021-03-18", 211, "0",
            "242:2:1900.00,243:2:950.00,250:3:10000.00,251:2:7150.00,252:2:1900.00,253:2:950.00"},
        {"equal parts", 905111, "2021-03-18", 211, "1",
            "242:2:1900.00,243:2:1000.00,250:3:10000.00,251:2:7100.00,252:2:1900.00,253:2:1000.00"},
    };
    RepaymentPE("Y");
    for (const auto& c : cases) {
        SetConst(9503, c.EqualParts);
        Pay(c.Contract + 300, c.Contract, "10000", c.Dat, c.Reestr);
        EXPECT_EQ(Parts(c.Contract), c.Parts) << c.What;
    }
    SetConst(9503, "0");
    RepaymentPE("N");
}

TEST_F(InstalmentRedistribution, ByMonthsTheInterestRunsToTheMonthBeforeAndAPaymentsInterestStandsOnTheNextAccrual)
{
    SetConst(9504, "Y");
    SetConst(9505, "22");
    auto interest = [] {
        return V("select string_agg(SpUNPState_ID || ':' || Dat::date || ':' || Summa, ',' order by Dat, ID) from UNachPlat "
                 "where SpUNPType_ID = 242 and Arenda_ID = 905113");
    };
    auto paid = [](int AKind) {
        return V("select string_agg(Summa::text, ',' order by Dat) from UNachPlat where SpUNPState_ID = 2 and Arenda_ID = "
                 "905113 and SpUNPType_ID = "
            + std::to_string(AKind));
    };
    // January's 30 days: the schedule's interest row takes them and the payment of 18.02 pays them
    Pay(905413, 905113, "10000");
    EXPECT_EQ(interest(), "2:2021-02-07:750.00");
    EXPECT_EQ(Text(905113, 242), "С 01.01.2021 по 30.01.2021/365000.00*2.5%*30дн./365дн. = 750.00р.");
    EXPECT_EQ(paid(252), "750.00");
    EXPECT_EQ(paid(251), "9250.00");
    EXPECT_EQ(Text(905113, 251), "Остаток основного платежа: 355750.00р.");
    // February and March bear interest on what the first payment left from 18.02 on; no interest row
    // stands on 20.04, so its interest goes onto the next principal accrual and names the payment
    Pay(905414, 905113, "5000", "2021-04-20");
    EXPECT_EQ(interest(), "2:2021-02-07:750.00,2:2021-12-31:1424.02");
    EXPECT_EQ(V("select replace(ProcentPrim, E'\\r\\n', '/') from UNachPlat where Arenda_ID = 905113 and SpUNPType_ID = 242 "
                "and Dat = '2021-12-31'"),
        "С 01.02.2021 по 30.03.2021/365000.00*2.5%*17дн./365дн. + 355750.00*2.5%*41дн./365дн. = 1424.02р. "
        "(к платежу от 20.04.2021)");
    EXPECT_EQ(paid(252), "750.00,1424.02");
    EXPECT_EQ(paid(251), "9250.00,3575.98");
    // a replay of what is split proposes nothing
    PgExec(Conn->get(), "savepoint replay");
    EXPECT_EQ(V("select v_errstr from LAutoPlatDog_CreditPereRaspredelenie2(905113, '2021-01-01', null, '')"), "");
    EXPECT_EQ(V("select count(*) from V_UNachPlat_Temp where DoNach"), "0");
    PgExec(Conn->get(), "rollback to savepoint replay");
    // the payment struck out takes its interest row with it
    PgExec(Conn->get(), "update UNachPlat set SpUNPState_ID = 3 where Arenda_ID = 905113 and Dat = '2021-04-20'");
    EXPECT_EQ(interest(), "2:2021-02-07:750.00,3:2021-12-31:1424.02");
    SetConst(9504, "N");
    SetConst(9505, "0");
}

} // namespace
