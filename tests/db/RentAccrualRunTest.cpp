// The database's rent accrual run: accrual dates of periods, the rent of a stretch of days from the
// planned sums, and a run over a register's contracts with its two modes and manual rows.
#include "FixtureSuite.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9381 with quarters 9341-9344 (whole quarters count a quarter of the year's sum, accrued on
// the 31st of the quarter's last month, cut to the month), February 9351 and April 9352 accrued on the
// 29th and 31st. Scheme 9361 of the quarters. Contracts of 2024: 9621 from 15.02 at 36600 a year;
// 9622 at 12000 to 29.02 and 24000 from 01.03; 9623 without a tenant; 9624 whose sum starts in March;
// 9625 as 9621, of register 9382.
// Register 9383, at 36600 a year from 2023 (the demo counts a contract's last day as its end date and
// ends a re-registered lease the day before its successor's start): 9626 ended 01.05.2024, vacated
// 16.06.2024, on scheme 9362 accruing actual use after termination and the initial period apart, with an
// accrual of the third quarter from another run; 9627 from 10.04.2024 with an accrual of the first
// quarter; land leases 700009628 (scheme 9362) and 700009629 from 01.03.2024 with an initial period
// from 01.02.2024; 9631 continuing 9626; 9632 continuing a contract that does not exist; 9633
// re-registered into sale 9634 from 16.05.2024. 9630 and 9635 at 1000 a year by thirds of the year,
// whole thirds a third of the sum, on scheme 9363 that makes the year's last third up to the annual sum
// and 9364 that does not. 9636 and 9637 end on 01.05.2024 and are vacated on 16.06.2024, on scheme 9365
// charging twice the rent after termination for contracts longer than 365 days: 9636 from 2022 is,
// 9637 from 2024 is not and has a forfeit row of another run; their KBK 9395 maps to the penalty KBK
// 9396. 9638, of register 200, has a credit of 10000 offset at 50 % through 2024; 9639 is of a pretension
// kind. Register 9384 has 210 contracts at 366 a year. Register 9385: 9640 from 01.01.2024 registered
// on 16.05.2024; 9641 from 15.02.2024 registered on 20.02.2024, on scheme 9366 that accrues first 5
// days after the registration.
constexpr const char* kFixture = R"(
    insert into SpPeriodType (ID, Name, IsExcreteFullPeriod) values (9331, 'Квартал т', 'Y'), (9332, 'Месяц т', 'N');
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod, NachApMes, NachApDay) values
      (9341, 'I кв', 9331, 1, 3, 1, 3, 31), (9342, 'II кв', 9331, 4, 6, 2, 6, 31),
      (9343, 'III кв', 9331, 7, 9, 3, 9, 31), (9344, 'IV кв', 9331, 10, 12, 4, 12, 31),
      (9351, 'Февраль т', 9332, 2, 2, 2, 2, 29), (9352, 'Апрель т', 9332, 4, 4, 4, 4, 31);
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod, NachApAddYear) values
      (9353, 'Декабрь т', 9332, 12, 12, 12, 1);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP) values (9361, 'Кварталы', 9331, 'LAutoNachAP_ThP');
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (9381, 'Аренда т', 'N'), (9382, 'Аренда т2', 'N');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9721, 9721, 'ООО А', 'А', 2), (9722, 9722, 'ООО Б', 'Б', 2), (9724, 9724, 'ООО Г', 'Г', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, DeliveryDat, SpKBK_ID) values
      (9621, 9621, 9621, 0, 2, 'Р-1', 9381, 9361, 130, '2024-02-15', '2024-01-10', 1),
      (9622, 9622, 9622, 0, 2, 'Р-2', 9381, 9361, 130, '2024-01-01', '2024-01-01', 1),
      (9623, 9623, 9623, 0, 2, 'Р-3', 9381, 9361, 130, '2024-01-01', '2024-01-01', 1),
      (9624, 9624, 9624, 0, 2, 'Р-4', 9381, 9361, 130, '2024-01-01', '2024-01-01', 1),
      (9625, 9625, 9625, 0, 2, 'Р-5', 9382, 9361, 130, '2024-02-15', '2024-01-10', 1);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values
      (9641, 9621, 9361, '2024-01-01'), (9642, 9622, 9361, '2024-01-01'), (9643, 9623, 9361, '2024-01-01'),
      (9644, 9624, 9361, '2024-01-01'), (9645, 9625, 9361, '2024-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values
      (9651, 9621, 9721, 1, '2024-02-15'), (9652, 9622, 9722, 1, '2024-01-01'), (9654, 9624, 9724, 1, '2024-01-01'),
      (9655, 9625, 9721, 1, '2024-02-15');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat, EndDat) values
      (9661, 9621, 9621, 36600, 36600, '2024-02-15', '2024-12-31'),
      (9662, 9622, 9622, 12000, 12000, '2024-01-01', '2024-02-29'),
      (9663, 9622, 9622, 24000, 24000, '2024-03-01', '2024-12-31'),
      (9664, 9624, 9624, 36600, 36600, '2024-03-01', '2024-12-31'),
      (9665, 9625, 9625, 36600, 36600, '2024-02-15', '2024-12-31');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values
      (9411, 9381, 101), (9412, 9381, 100), (9413, 9381, 100), (9414, 9381, 101), (9415, 9381, 101), (9416, 9381, 101);
    insert into SpPeriodType (ID, Name, IsExcreteFullPeriod) values (9333, 'Треть т', 'Y');
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod, NachApMes, NachApDay) values
      (9354, 'I т', 9333, 1, 4, 1, 4, 28), (9355, 'II т', 9333, 5, 8, 2, 8, 28), (9356, 'III т', 9333, 9, 12, 3, 12, 28);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP, FIafterEndDat, DoSeparateNachAPForNachPer) values
      (9362, 'Кварталы ФИ', 9331, 'LAutoNachAP_ThP', 'Y', 'Y');
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP, LastPeriodForFullSum) values
      (9363, 'Трети', 9333, 'LAutoNachAP_ThP', 'Y'), (9364, 'Трети без', 9333, 'LAutoNachAP_ThP', null);
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (9383, 'Аренда т3', 'N');
    insert into SpLArDogType (ID, Name, SpUNPReestr_ID) values (9391, 'Аренда земли т', 9383);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat, FactEndDat, DeliveryDat, SpKBK_ID, PredArenda_ID) values
      (9626, 9626, 9626, 0, 2, 'Р-6', 9383, 9362, 130, '2024-01-01', '2024-05-01', '2024-06-16', '2024-01-01', 1, null),
      (9627, 9627, 9627, 0, 2, 'Р-7', 9383, 9361, 130, '2024-04-10', null, null, '2024-04-10', 1, null),
      (9630, 9630, 9630, 0, 2, 'Р-10', 9383, 9363, 130, '2023-01-01', null, null, '2023-01-01', 1, null),
      (9631, 9631, 9631, 0, 2, 'Р-11', 9383, 9361, 130, '2024-04-15', null, null, '2024-04-15', 1, 9626),
      (9632, 9632, 9632, 0, 2, 'Р-12', 9383, 9361, 130, '2024-04-15', null, null, '2024-04-15', 1, 9699),
      (9633, 9633, 9633, 0, 2, 'Р-13', 9383, 9361, 130, '2024-01-01', null, null, '2024-01-01', 1, null),
      (9634, 9634, 9634, 0, 2, 'П-14', 9382, null, 169, '2024-05-16', null, null, '2024-05-16', 1, 9633),
      (9635, 9635, 9635, 0, 2, 'Р-15', 9383, 9364, 130, '2023-01-01', null, null, '2023-01-01', 1, null);
    update Arenda set UstRegDat = '2024-06-01' where ID = 9634;
    insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpLArDogType_ID, SpUNPThreme_ID, BegDat,
                         NachPerBegDat, DeliveryDat, SpKBK_ID) values
      (700009628, 700009628, 700009628, 0, 2, 'З-8', 9391, 9362, '2024-03-01', '2024-02-01', '2024-01-10', 1),
      (700009629, 700009629, 700009629, 0, 2, 'З-9', 9391, 9361, '2024-03-01', '2024-02-01', '2024-01-10', 1);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat)
    select 9670 + row_number() over (order by x.ID), x.ID, x.SpUNPThreme_ID, '2023-01-01' from AllArendaTableView x
     where x.ID in (9626, 9627, 9630, 9631, 9632, 9633, 9635, 700009628, 700009629);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat)
    select 9680 + row_number() over (order by x.ID), x.ID, 9721, 1, '2023-01-01' from AllArendaTableView x
     where x.ID in (9626, 9627, 9630, 9631, 9632, 9633, 9635, 700009628, 700009629);
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat)
    select 9690 + row_number() over (order by x.ID), x.ID, x.ID, 36600, case when x.ID in (9630, 9635) then 1000 else 36600 end,
           '2023-01-01' from Arenda x where x.ID in (9626, 9627, 9630, 9631, 9632, 9633, 9635);
    insert into LArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values
      (9698, 700009628, 700009628, 36600, 36600, '2024-01-01'), (9699, 700009629, 700009629, 36600, 36600, '2024-01-01');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9417, 9383, 101), (9418, 9383, 101), (9419, 9383, 101),
      (9420, 9383, 101);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPlatOper_ID, Dat, Summa, God,
                           SpPeriod_ID) values
      (9691, 9383, 9626, 9721, 2, 11, 9420, '2024-09-30', 9150, 2024, 9343),
      (9692, 9383, 9627, 9721, 2, 11, 9420, '2024-03-31', 100, 2024, 9341);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP, PenaltyAfterEndDat_Days) values
      (9365, 'Кварталы неустойка', 9331, 'LAutoNachAP_ThP', 365);
    insert into SpKBK (ID, Name, KBK, SpKBK_ID_ForPenja) values (9395, 'КБК аренды т', '9990002', '9396'),
      (9396, 'КБК пеней т', '9990003', null);
    insert into SpArDogType (ID, Name, IsPretension) values (9396, 'Претензия т', 'Y');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat, FactEndDat, DeliveryDat, SpKBK_ID) values
      (9636, 9636, 9636, 0, 2, 'Р-16', 9383, 9365, 130, '2022-01-01', '2024-05-01', '2024-06-16', '2022-01-01', 9395),
      (9637, 9637, 9637, 0, 2, 'Р-17', 9383, 9365, 130, '2024-01-01', '2024-05-01', '2024-06-16', '2024-01-01', 9395),
      (9638, 9638, 9638, 0, 2, 'Р-18', 200, 9361, 130, '2024-01-01', null, null, '2024-01-01', 1),
      (9639, 9639, 9639, 0, 2, 'Р-19', 9383, 9361, 9396, '2024-01-01', null, null, '2024-01-01', 1);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values
      (9736, 9636, 9365, '2022-01-01'), (9737, 9637, 9365, '2022-01-01'), (9738, 9638, 9361, '2022-01-01'),
      (9739, 9639, 9361, '2022-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values
      (9746, 9636, 9721, 1, '2022-01-01'), (9747, 9637, 9721, 1, '2022-01-01'), (9748, 9638, 9721, 1, '2022-01-01'),
      (9749, 9639, 9721, 1, '2022-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values
      (9756, 9636, 9636, 36600, 36600, '2022-01-01'), (9757, 9637, 9637, 36600, 36600, '2022-01-01'),
      (9758, 9638, 9638, 36600, 36600, '2022-01-01'), (9759, 9639, 9639, 36600, 36600, '2022-01-01');
    insert into ArCreditSum (ID, Key_ID, Arenda_ID, Summa, Docs_ID) values (9601, 9638, 9638, 10000, 9602);
    insert into ArCreditPeriod (ID, ArCreditSum_ID, PercentVal, BegDat, EndDat) values (9603, 9601, 50, '2024-01-01', '2024-12-31');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9421, 9383, 101), (9422, 200, 101);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPlatOper_ID, Dat, Summa, God,
                           SpPeriod_ID) values
      (9693, 9383, 9637, 9721, 2, 19, 9420, '2024-06-30', 500, 2024, 9342);
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (9384, 'Аренда т4', 'N');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, DeliveryDat, SpKBK_ID)
    select 960000 + x, 960000 + x, 960000 + x, 0, 2, 'М-' || x, 9384, 9361, 130, '2024-01-01', '2024-01-01', 1
      from generate_series(1, 210) x;
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) select 960000 + x, 960000 + x, 9361, '2024-01-01'
      from generate_series(1, 210) x;
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) select 960000 + x, 960000 + x, 9721, 1, '2024-01-01'
      from generate_series(1, 210) x;
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) select 960000 + x, 960000 + x, 960000 + x, 366, 366,
      '2024-01-01' from generate_series(1, 210) x;
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9423, 9384, 101);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP, FirstNachNumDaysFromUstRegDat) values
      (9366, 'Кварталы от регистрации', 9331, 'LAutoNachAP_ThP', '5');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        DogDat, BegDat, DeliveryDat, UstRegDat, SpKBK_ID) values
      (9640, 9640, 9640, 0, 2, 'Р-20', 9385, 9361, 130, '2024-01-01', '2024-01-01', '2024-01-01', '2024-05-16', 1),
      (9641, 9641, 9641, 0, 2, 'Р-21', 9385, 9366, 130, '2024-02-15', '2024-02-15', '2024-02-15', '2024-02-20', 1);
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (9385, 'Аренда т5', 'N');
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9740, 9640, 9361, '2023-01-01'),
      (9741, 9641, 9366, '2023-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9750, 9640, 9721, 1, '2023-01-01'),
      (9751, 9641, 9721, 1, '2023-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9760, 9640, 9640, 36600, 36600, '2023-01-01'),
      (9761, 9641, 9641, 36600, 36600, '2023-01-01');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9424, 9385, 101), (9425, 9385, 101);
    insert into Const (ID, Name, WorkName, Val) values (9386, 'x', 'LStartUstDatForNach', '');
)";

class RentAccrualRun : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

// A run of the register for the contract (0 all) over the periods of 2024, in the mode, as operation
// AOper: processed, OK, warnings, errors, sum, contracts accrued, check code.
std::string NachRun(int AOper, int ARegim, int AContract, int AFrom, int ATo)
{
    return "select concat_ws('|', v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alldogovorssum, v_checkcode) "
           "from UAutoNachAP(9381, 0, "
        + std::to_string(ARegim) + ", " + std::to_string(AContract) + ", 0, " + std::to_string(AFrom) + ", " + std::to_string(ATo)
        + ", 2024, '2024-03-31', 2, " + std::to_string(AOper) + ", 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
}

std::string Rows(int AContract)
{
    return "select string_agg(concat_ws('|', Subj_ID, SpPeriod_ID, Dat::date, Summa, Prim), ',' order by Dat) from UNachPlat "
           "where Arenda_ID = "
        + std::to_string(AContract);
}

} // namespace

TEST_F(RentAccrualRun, AccrualDatesAndTheRentOfDays)
{
    Check({
        {"select UGetDatForPeriod(9341, 2024)", "2024-03-31"},
        {"select UGetDatForPeriod(9342, 2024)", "2024-06-30"}, // the 31st cut to June
        {"select UGetDatForPeriod(9352, 2023)", "2023-04-30"},
        {"select UGetDatForPeriod(9351, 2024)", "2024-02-29"},
        {"select UGetDatForPeriod(9351, 2023)", "2023-02-28"}, // 29 February only in leap years
        {"select UGetDatForPeriod(9353, 2024)", "2025-01-01"}, // the next year's first day when unset
        // annual sum: a whole period of a type counting whole periods, more days, fewer days
        {"select concat_ws('|', v_res, v_text) from LGetSumNachForDays(36600, 91, 91, 4, 366, true, true, false)",
            "9150.0000000000000000|36600.00/4"},
        {"select concat_ws('|', round(v_res, 2), v_text) from LGetSumNachForDays(36600, 92, 91, 4, 366, true, true, false)",
            "9250.00|36600.00/4 + 36600.00*1/366"},
        {"select concat_ws('|', round(v_res, 2), v_text) from LGetSumNachForDays(36500, 10, 90, 4, 365, true, true, false)",
            "1000.00|36500.00*10/365"},
        // a sum per period; a part of the period by its own days
        {"select concat_ws('|', round(v_res, 2), v_text) from LGetSumNachForDays(900, 30, 30, 12, 365, false, false, false)",
            "900.00|900.00"},
        {"select concat_ws('|', round(v_res, 2), v_text) from LGetSumNachForDays(900, 10, 30, 12, 365, false, false, false)",
            "300.00|900.00*10/30"},
        {"select concat_ws('|', round(v_res, 2), v_text) from LGetSumNachForDays(1200, 15, 30, 12, 365, false, true, true)",
            "50.00|1200.00/12*15/30"},
        {"select round(v_res, 2) from LGetSumNachForDays(-3650, 1, 30, 12, 365, false, true, false)", "-10.00"},
        // a document counts once delivered by the accrual date, an undelivered one from its start; the
        // delivery's hour does not move it to the next day
        {"select LIsDeliveryDocForPeriod('2024-03-31 18:00', '2024-01-01', '2024-03-31')", "t"},
        {"select LIsDeliveryDocForPeriod('2024-04-01', '2024-01-01', '2024-03-31')", "f"},
        {"select LIsDeliveryDocForPeriod(null, '2024-03-31', '2024-03-31')", "t"},
        {"select LIsDeliveryDocForPeriod(null, '2024-04-01', '2024-03-31')", "f"},
        {"select LIsDeliveryDocForPeriod('2024-03-01', '2024-05-01', '2024-03-31')", "t"},
    });
}

TEST_F(RentAccrualRun, ARunAccruesEachContractsDaysAndKeepsOrReplacesByMode)
{
    // 9621: 46 days of Q1 in a leap year; 9622: two sums; 9623: no tenant; 9624: 31 of 91 days covered
    EXPECT_EQ(V(NachRun(9412, 1, 0, 9341, 9341)), "4|2|1|1|11700.00|3|1");
    Check({
        {Rows(9621).c_str(), "9721|9341|2024-03-31|4600.00|АП(36600.00*46/366)"},
        {Rows(9622).c_str(), "9722|9341|2024-03-31|4000.00|АП(12000.00*60/366 + 24000.00*31/366)"},
        {Rows(9623).c_str(), "<null>"},
        {Rows(9624).c_str(), "9724|9341|2024-03-31|3100.00|АП(36600.00*31/366)"},
        {"select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, replace(Prim, E'\r\n', '/')) from UArProtocol "
         "where UPlatOper_ID = 9412 and Arenda_ID = 9624",
            "1|1|Выполнено новое начисление 3100.00 руб./АП(36600.00*31/366)/ПРЕДУПРЕЖДЕНИЯ:/Основное начисление "
            "выполнено за 31 из 91 дней! Проверьте таблицу планируемой АП!!!"},
        {"select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, Prim) from UArProtocol "
         "where UPlatOper_ID = 9412 and Arenda_ID = 9623",
            "4|2|ОШИБКИ!!! \r\nОШИБКА!!! Не определен (отсутствует) субъект начисления!"},
    });

    // mode 0: what is there stays, a different sum is reported
    PgExec(Conn->get(), "update ArSum set ArLgotSum = 73200 where ID = 9661");
    EXPECT_EQ(V(NachRun(9413, 0, 0, 9341, 9341)), "4|1|2|1|0|0|1");
    EXPECT_EQ(V("select Prim from UArProtocol where UPlatOper_ID = 9413 and Arenda_ID = 9622"),
        "Оставлено старое значение 4000.00 руб., которое совпадает с рассчитанным");
    EXPECT_EQ(V("select replace(Prim, E'\r\n', '/') from UArProtocol where UPlatOper_ID = 9413 and Arenda_ID = 9621"),
        "ПРЕДУПРЕЖДЕНИЯ:/В результате начисления в режиме РАСЧЕТ УЖЕ СДЕЛАН (Игнорирование предыдущего расчета) "
        "оставлено старое значение начисления (4600.00 руб.  - 1 зап.), которое не совпадает с рассчитанным (9200.00 "
        "руб.)");
    EXPECT_EQ(V(Rows(9621)), "9721|9341|2024-03-31|4600.00|АП(36600.00*46/366)");

    // mode 1: the one old row takes the new sum in place; a row entered by hand is never replaced
    const std::string rowID = V("select ID from UNachPlat where Arenda_ID = 9621");
    PgExec(Conn->get(), "update UNachPlat set IsManual = 'Y', Summa = 1 where Arenda_ID = 9622");
    EXPECT_EQ(V(NachRun(9414, 1, 0, 9341, 9341)), "4|1|2|1|12300.00|2|1");
    EXPECT_EQ(V("select ID || '|' || Summa || '|' || UPlatOper_ID_Last from UNachPlat where Arenda_ID = 9621"),
        rowID + "|9200.00|9414");
    EXPECT_EQ(V("select SpArProtocol_ID from UArProtocol where UPlatOper_ID = 9414 and Arenda_ID = 9621"), "2");
    EXPECT_EQ(V("select Summa from UNachPlat where Arenda_ID = 9622"), "1.00");
    EXPECT_EQ(
        V("select SpArProtocol_ID || '|' || SpOperStatus_ID from UArProtocol where UPlatOper_ID = 9414 and Arenda_ID = 9622"),
        "3|1")
        << "the old value kept, with a warning";
    EXPECT_EQ(V("select replace(Prim, E'\r\n', '/') from UArProtocol where UPlatOper_ID = 9414 and Arenda_ID = 9622"),
        "ПРЕДУПРЕЖДЕНИЯ:/В результате действия принципа ПРИОРИТЕТА РУЧНОГО ВВОДА оставлено старое значение начисления "
        "(1.00 руб.  - 1 зап.), которое не совпадает с рассчитанным (4000.00 руб.)");
}

TEST_F(RentAccrualRun, AContractsOwnRunNamesEachOfItsPeriods)
{
    // the contract's one scheme is taken whatever scheme was asked; Q2 is a whole quarter
    const std::string res = V("select replace(v_resstr, E'\r\n', '/') from UAutoNachAP(9382, 0, 1, 9625, 0, 9341, 9342, 2024, "
                              "'2024-03-31', 2, 9415, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)");
    EXPECT_EQ(res,
        "I кв:/Выполнено новое начисление 4600.00 руб./АП(36600.00*46/366)/II кв:/Выполнено новое начисление 9150.00 "
        "руб./АП(36600.00/4)");
    // one period: no heading
    EXPECT_EQ(V("select v_resstr from UAutoNachAP(9382, 0, 1, 9625, 0, 9343, 9343, 2024, '2024-09-30', 2, 9416, 1, 1, 0, 0, "
                "0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)"),
        "Выполнено новое начисление 9150.00 руб.\r\nАП(36600.00/4)");
}

TEST_F(RentAccrualRun, TerminationInitialPeriodsAndContractChainsShapeTheDaysAccrued)
{
    EXPECT_EQ(V("select concat_ws('|', v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_checkcode) from "
                "UAutoNachAP(9383, 0, 1, 0, 0, 9341, 9343, 2024, '2024-03-31', 2, 9417, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, "
                "0, 2024, 0)"),
        "34|27|7|0|190633.32|1");
    auto rows = [](const char* AContract) {
        return std::string("select string_agg(concat_ws('|', SpUNPType_ID, Dat::date, Summa, Prim), ',' order by Dat, "
                           "SpUNPType_ID) from UNachPlat where Arenda_ID = ")
            + AContract;
    };
    auto notes = [](const char* AContract) {
        return std::string("select string_agg(concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, replace(Prim, E'\\r\\n', '/')), "
                           "',' order by ID) from UArProtocol where UPlatOper_ID = 9417 and Arenda_ID = ")
            + AContract;
    };
    Check({
        // the term to its last day, actual use to the day before vacating; the third quarter's row of
        // another run is removed and nothing is accrued there
        {rows("9626").c_str(),
            "11|2024-03-31|9150.00|АП(36600.00/4),10|2024-06-30|4500.00|ФИ_(36600.00*45/366),11|2024-06-30|3100.00|АП(36600.00*"
            "31/366)"},
        {notes("9626").c_str(),
            "1|0|Удалено начислений после даты расторжения 1 шт. на сумму 9150.00 руб./Выполнено новое начисление 9150.00 "
            "руб./АП(36600.00/4),"
            "1|0|Выполнено новое начисление 3100.00 руб./АП(36600.00*31/366),"
            "1|0|Выполнено новое начисление 4500.00 руб./ФИ_(36600.00*45/366),"
            "4|1|ПРЕДУПРЕЖДЕНИЯ:/Договор или субъект в указанном периоде не действует"},
        // an accrual before the signing goes
        {rows("9627").c_str(), "11|2024-06-30|8200.00|АП(36600.00*82/366),11|2024-09-30|9150.00|АП(36600.00/4)"},
        {"select split_part(Prim, E'\\r\\n', 1) from UArProtocol where UPlatOper_ID = 9417 and Arenda_ID = 9627 "
         "order by ID limit 1",
            "Удалено начислений до даты подписания 1 шт. на сумму 100.00 руб."},
        // the initial period as a row of its own, or within the first period
        {rows("700009628").c_str(),
            "8|2024-03-31|2900.00|АП с 01.02.2024 по 29.02.2024 (36600.00*29/366),11|2024-03-31|3100.00|АП(36600.00*31/366),"
            "11|2024-06-30|9150.00|АП(36600.00/4),11|2024-09-30|9150.00|АП(36600.00/4)"},
        {rows("700009629").c_str(),
            "11|2024-03-31|6000.00|АП(36600.00*60/366),11|2024-06-30|9150.00|АП(36600.00/4),11|2024-09-30|9150.00|АП(36600.00/"
            "4)"},
        // a successor starts after its predecessor's last day; told in the period the start lies in
        {notes("9631").c_str(),
            "1|1|Выполнено новое начисление 6000.00 руб./АП(36600.00*60/366)/ПРЕДУПРЕЖДЕНИЯ:/Имеется предыдущий договор. Дата "
            "начала переопределена на дату расторжения предыдущего договора 01.05.2024,"
            "1|0|Выполнено новое начисление 9150.00 руб./АП(36600.00/4)"},
        {"select replace(Prim, E'\\r\\n', '/') from UArProtocol where UPlatOper_ID = 9417 and Arenda_ID = 9632 order by ID "
         "limit 1",
            "Выполнено новое начисление 7700.00 руб./АП(36600.00*77/366)/ПРЕДУПРЕЖДЕНИЯ:/Не найден предыдущий договор"},
        // a lease re-registered into a sale ends before the sale begins
        {notes("9633").c_str(),
            "1|0|Выполнено новое начисление 9150.00 руб./АП(36600.00/4),"
            "1|1|Выполнено новое начисление 4500.00 руб./АП(36600.00*45/366)/ПРЕДУПРЕЖДЕНИЯ:/Договор переоформлен в договор "
            "продажи/приватизации. Дата окончания договора переопределена на 15.05.2024,"
            "4|1|ПРЕДУПРЕЖДЕНИЯ:/Договор или субъект в указанном периоде не действует"},
        // twice the rent after termination on the penalty KBK; not due: the other run's forfeit goes
        {"select concat_ws('|', SpUNPType_ID, Summa, SpKBK_ID, Prim) from UNachPlat where Arenda_ID = 9636 "
         "and Dat = '2024-06-30' order by SpUNPType_ID desc limit 1",
            "19|9000.00|9396|2xФИ_(36600.00*45/366)"},
        {rows("9637").c_str(), "11|2024-03-31|9150.00|АП(36600.00/4),11|2024-06-30|3100.00|АП(36600.00*31/366)"},
        // a pretension contract's rent is actual use
        {"select string_agg(distinct SpUNPType_ID || '|' || Prim, ',') from UNachPlat where Arenda_ID = 9639",
            "10|ФИ_(36600.00/4)"},
    });

    // a second run replaces the rows it finds; no more deletions are told
    EXPECT_EQ(V("select concat_ws('|', v_allok, v_allwarn, v_allsum) from UAutoNachAP(9383, 0, 1, 9626, 0, 9341, 9343, 2024, "
                "'2024-03-31', 2, 9418, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)"),
        "3|1|16750.00");
    EXPECT_EQ(V(rows("9626")),
        "11|2024-03-31|9150.00|АП(36600.00/4),10|2024-06-30|4500.00|ФИ_(36600.00*45/366),11|2024-06-30|3100.00|АП(36600.00*"
        "31/366)");
}

TEST_F(RentAccrualRun, TheYearsLastPeriodMakesTheYearTheAnnualSum)
{
    auto run = [](const char* AContract) {
        return std::string("select replace(v_resstr, E'\\r\\n', '/') from UAutoNachAP(9383, 0, 1, ") + AContract
            + ", 0, 9341, 9344, 2024, '2024-03-31', 2, 9419, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    };
    EXPECT_EQ(V(run("9630")),
        "I т:/Выполнено новое начисление 333.33 руб./АП(1000.00/3)/II т:/Выполнено новое начисление 333.33 руб./АП(1000.00/3)/"
        "III т:/Выполнено новое начисление 333.34 руб./АП(1000.00 - 666.66)");
    EXPECT_EQ(V("select sum(Summa) from UNachPlat where Arenda_ID = 9630 and God = 2024"), "1000.00");
    // without the scheme's flag the last third is a third like the others
    V(run("9635"));
    EXPECT_EQ(V("select string_agg(Summa::text, ',' order by Dat) from UNachPlat where Arenda_ID = 9635 and God = 2024"),
        "333.33,333.33,333.33");
}

TEST_F(RentAccrualRun, ACreditIsOffsetAgainstTheRentUpToItsSum)
{
    EXPECT_EQ(V("select v_allsum from UAutoNachAP(200, 0, 1, 9638, 0, 9341, 9344, 2024, '2024-03-31', 2, 9422, 1, 1, 0, 0, 0, "
                "0, 0, 0, '', 0, 0, 0, 0, 2024, 0)"),
        "26600.00");
    EXPECT_EQ(V("select string_agg(concat_ws('|', Dat::date, Summa, Docs_ID, Prim), ',' order by Dat) from UNachPlat "
                "where Arenda_ID = 9638 and SpUNPType_ID = 7"),
        "2024-03-31|-4575.00|9602|Зачтено в счет арендной платы 4575.00р. (50% от 9150.00),"
        "2024-06-30|-4575.00|9602|Зачтено в счет арендной платы 4575.00р. (50% от 9150.00),"
        "2024-09-30|-850.00|9602|Зачтено в счет арендной платы 850.00р.");
    EXPECT_EQ(V("select count(*) from UNachPlat where Arenda_ID = 9638 and SpUNPType_ID = 11 and Summa = 9150"), "4");
}

TEST_F(RentAccrualRun, ANewRowIsWrittenOnceWithItsLogCopyPastABlockOfStagedRows)
{
    EXPECT_EQ(V("select concat_ws('|', v_alldogovors, v_allsum) from UAutoNachAP(9384, 0, 1, 0, 0, 9341, 9341, 2024, "
                "'2024-03-31', 2, 9423, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0, 77)"),
        "210|19215.00");
    Check({
        {"select count(*) || '|' || count(distinct Arenda_ID) || '|' || sum(Summa) from UNachPlat where UPlatOper_ID = 9423",
            "210|210|19215.00"},
        {"select count(*) from UNachPlatLog l join UNachPlat n on n.ID = l.ID and n.Summa = l.Summa where l.Session_ID = 77",
            "210"},
        {"select count(*) from UArProtocol p join UNachPlat n on n.ID = p.Ar_ID where p.UPlatOper_ID = 9423", "210"},
    });
}

TEST_F(RentAccrualRun, RegistrationDatesTheStartAndTheFirstAccrual)
{
    auto run = [](const char* AContract, const char* AOper) {
        return std::string("select replace(v_resstr, E'\\r\\n', '/') from UAutoNachAP(9385, 0, 1, ") + AContract
            + ", 0, 9341, 9342, 2024, '2024-03-31', 2, " + AOper + ", 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    };
    // made since the registration start (registers from 210 on read its land setting): not accrued before
    // its registration, then from it
    PgExec(Conn->get(), "update Const set Val = '01.01.2024' where ID = 9386");
    EXPECT_EQ(V(run("9640", "9424")),
        "I кв:/ПРЕДУПРЕЖДЕНИЯ:/Договор в указанном периоде не имеет регистрации в УФРС/II кв:/Выполнено новое начисление "
        "4600.00 руб./АП(36600.00*46/366)");
    PgExec(Conn->get(), "update Const set Val = '' where ID = 9386");
    EXPECT_EQ(V("select count(*) from UNachPlat where Arenda_ID = 9640"), "1");
    // the first accrual 5 days after the registration, the next on the period's date
    V(run("9641", "9425"));
    EXPECT_EQ(V("select string_agg(Dat::date || '|' || Summa, ',' order by Dat) from UNachPlat where Arenda_ID = 9641"),
        "2024-02-25|4600.00,2024-06-30|9150.00");
}

TEST_F(RentAccrualRun, AnAuctionedContractPaysItsFirstRentSomeWorkingDaysAfterItsSigning)
{
    // 9642 signed on Friday 01.03.2024 with a live auction deposit; 08.03 is a holiday
    PgExec(Conn->get(), R"(
        insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID,
                            SpArDogType_ID, DogDat, BegDat, DeliveryDat, SpKBK_ID) values
          (9642, 9642, 9642, 0, 2, 'Р-22', 9385, 9361, 130, '2024-03-01', '2024-03-01', '2024-03-01', 1);
        insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9742, 9642, 9361, '2023-01-01');
        insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9752, 9642, 9721, 1, '2023-01-01');
        insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9762, 9642, 9642, 36600, 36600, '2023-01-01');
        insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values
          (9694, 9385, 9642, 9721, 2, 9, '2024-03-01', 1000);
        insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9426, 9385, 101), (9427, 9385, 101);
        update Const set Val = '5' where WorkName = 'AuctionDayToPayAP';
    )");
    const auto run = [](const char* AOper) {
        return std::string("select v_checkcode from UAutoNachAP(9385, 0, 1, 9642, 0, 9341, 9342, 2024, '2024-03-31', 2, ") + AOper
            + ", 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    };
    const char* rows = "select string_agg(Dat::date || '|' || Summa, ',' order by Dat) from UNachPlat where Arenda_ID = 9642 "
                       "and SpUNPType_ID = 11";
    // the fifth working day after 01.03; the next period on its own date
    EXPECT_EQ(V(run("9426")), "1");
    EXPECT_EQ(V(rows), "2024-03-11|3100.00,2024-06-30|9150.00");
    // calendar days where the department counts so
    PgExec(Conn->get(), "insert into Const (ID, Name, WorkName, Val) values (9387, 'x', 'AuctionDayToPayNotUseWorkDay', 'Y')");
    EXPECT_EQ(V(run("9427")), "1");
    EXPECT_EQ(V(rows), "2024-03-06|3100.00,2024-06-30|9150.00");
}

// An agreement's sum counts only within the agreement's term when the department holds sums to their
// documents; otherwise it runs to its own end.
TEST_F(RentAccrualRun, ASumHeldToItsAgreementsTermCoversOnlyThoseDays)
{
    V("insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, Parent_ID, SpState_ID, DogNum, SpUNPReestr_ID, SpArDogType_ID, "
      "BegDat, PlanEndDat, DeliveryDat) values "
      "(9880, 9880, 9880, 0, null, 2, 'Р-90', 9381, 130, '2024-01-01', null, '2024-01-01'), "
      "(9881, 9880, 9880, 1, 9880, 2, 'Р-90/1', 9381, 130, '2024-01-01', '2024-02-10', '2024-01-01') returning ID");
    V("insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9882, 9880, 9881, 36600, 36600, '2024-01-01') "
      "returning ID");
    const char* rent
        = "select concat_ws('|', v_sum, v_warn) from LAutoNachAP_UNP_FI_NP_Two(9880, '2024-01-01', '2024-03-31', 9341, "
          "2024, true, '', '')";
    EXPECT_EQ(V(rent), "9150.00|");
    V("insert into Const (ID, Name, WorkName, Val) values (9387, 'x', 'LimitSumPeriodByDocPeriod', 'Y') returning ID");
    EXPECT_EQ(V(rent), "4100.00|Основное начисление выполнено за 41 из 91 дней! Проверьте таблицу планируемой АП!!!");
    V("with d as (delete from Const where ID = 9387 returning 1) select count(*) from d");
    V("with d as (delete from ArSum where ID = 9882 returning 1) select count(*) from d");
    V("with d as (delete from Arenda where ID in (9881, 9880) returning 1) select count(*) from d");
}

// Contract 9890 at 12000 a year from 2024 had its first quarter accrued at 3000 when an agreement
// delivered on 10.05.2024 raised the sum to 24000 from 01.01.2024: the second quarter takes the
// first's 3000 still owed, at once from the year WithOneDopSumYear, else in thirds to the year's end.
TEST_F(RentAccrualRun, AnAgreementDeliveredLateAddsWhatTheEarlierPeriodsStillOwe)
{
    V("insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, Parent_ID, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, "
      "SpArDogType_ID, BegDat, DeliveryDat, SpKBK_ID) values "
      "(9890, 9890, 9890, 0, null, 2, 'Р-91', 9381, 9361, 130, '2024-01-01', '2024-01-01', 1), "
      "(9891, 9890, 9890, 1, 9890, 2, 'Р-91/1', 9381, 9361, 130, '2024-01-01', '2024-05-10', 1) returning ID");
    V("insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9892, 9890, 9361, '2024-01-01') returning ID");
    V("insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9893, 9890, 9721, 1, '2024-01-01') returning ID");
    V("insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9894, 9890, 9890, 12000, 12000, "
      "'2024-01-01'), (9895, 9890, 9891, 24000, 24000, '2024-01-01') returning ID");
    V("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, SpPeriod_ID, God, Summa) "
      "values (9896, 9381, 9890, 9721, 2, 11, '2024-03-31', 9341, 2024, 3000) returning ID");
    V("insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) select g, 9381, 101 from generate_series(9428, 9431) g "
      "returning ID");
    const auto run = [](const char* APeriod, const char* ADat, int AOper) {
        return std::string("select v_checkcode from UAutoNachAP(9381, 0, 1, 9890, 0, ") + APeriod + ", " + APeriod + ", 2024, '"
            + ADat + "', 2, " + std::to_string(AOper) + ", 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    };
    const auto row = [](const char* APeriod) {
        return std::string("select Summa || '|' || Prim from UNachPlat where Arenda_ID = 9890 and SpUNPType_ID = 11 and "
                           "SpPeriod_ID = ")
            + APeriod;
    };
    struct Case {
        const char* Year; // WithOneDopSumYear, empty: not set (2079)
        const char* Period;
        const char* Dat;
        const char* Sum;
    } cases[] = {
        {"", "9342", "2024-06-30", "7000.00"}, // 6000 and a third of the 3000
        {"", "9343", "2024-09-30", "7000.00"}, // the next third
        {"2024", "9342", "2024-06-30", "9000.00"}, // all of it at once
        {"2024", "9343", "2024-09-30", "6000.00"}, // and nothing more
    };
    int oper = 9428;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Year) + " " + c.Period);
        V("with d as (delete from Const where WorkName = 'WithOneDopSumYear' returning 1) select count(*) from d");
        if (*c.Year)
            V(std::string("insert into Const (ID, Name, WorkName, Val) values (9388, 'x', 'WithOneDopSumYear', '") + c.Year
                + "') returning ID");
        EXPECT_EQ(V(run(c.Period, c.Dat, oper++)), "1");
        const std::string r = V(row(c.Period));
        EXPECT_EQ(r.substr(0, r.find('|')), c.Sum) << r;
    }
    EXPECT_NE(V(row("9342")).find("ДС(3000.00 от 10.05.2024)"), std::string::npos) << V(row("9342"));
    V("with d as (delete from Const where WorkName = 'WithOneDopSumYear' returning 1) select count(*) from d");
    V("with d as (delete from UNachPlat where Arenda_ID = 9890 returning 1) select count(*) from d");
    V("with d as (delete from ArSum where Key_ID = 9890 returning 1) select count(*) from d");
    V("with d as (delete from ArSubj where Key_ID = 9890 returning 1) select count(*) from d");
    V("with d as (delete from UNPThreme where Key_ID = 9890 returning 1) select count(*) from d");
    V("with d as (delete from Arenda where ID in (9891, 9890) returning 1) select count(*) from d");
}

// A pretension contract under claim (an accrual of kind 20 on it): where the department asks, the
// run first makes its earlier actual-use rows of the run's state live; manual rows stay as they are.
TEST_F(RentAccrualRun, APretensionContractUnderClaimMakesItsActualUseRowsLive)
{
    V("insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9439, 9383, 101), (9440, 9383, 101) returning ID");
    V("insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPType_ID, SpUNPState_ID, Dat, Summa, IsManual) values "
      "(9801, 9639, 9721, 9383, 10, 4, '2024-06-30', 100, 'N'), (9802, 9639, 9721, 9383, 10, 4, '2024-09-30', 100, 'Y'), "
      "(9803, 9639, 9721, 9383, 20, 2, '2024-01-10', 50, 'N') returning ID");
    const char* run = "select v_checkcode from UAutoNachAP(9383, 0, 1, 9639, 0, 9341, 9341, 2024, '2024-03-31', 4, %d, 1, 1, "
                      "0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    char text[512];
    const char* states = "select string_agg(ID || ':' || SpUNPState_ID, ',' order by ID) from UNachPlat where ID in (9801, 9802)";
    std::snprintf(text, sizeof text, run, 9439);
    EXPECT_EQ(V(text), "1");
    EXPECT_EQ(V(states), "9801:4,9802:4") << "not asked: the rows keep their state";
    V("insert into Const (ID, Name, WorkName, Val) values (9388, 'x', 'MakeActualNachInPretFI', 'Y') returning ID");
    std::snprintf(text, sizeof text, run, 9440);
    EXPECT_EQ(V(text), "1");
    EXPECT_EQ(V(states), "9801:2,9802:4");
    V("with d as (delete from Const where ID = 9388 returning 1) select count(*) from d");
    V("with d as (delete from UNachPlat where ID in (9801, 9802, 9803) or UPlatOper_ID in (9439, 9440) returning 1) select "
      "count(*) from d");
    V("with d as (delete from UArProtocol where UPlatOper_ID in (9439, 9440) returning 1) select count(*) from d");
    V("with d as (delete from UPlatOper where ID in (9439, 9440) returning 1) select count(*) from d");
}
