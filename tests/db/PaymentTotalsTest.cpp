// The totals the cards and the totals columns read (debt on a date, accruals and payments of a period,
// planned rent), the rent calculation's dispatch by register, the exchange settings' write and the
// outside services' login keys.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Contract 9611 with its agreement 9612 of register 200, payer 9711: accruals of 100 (January, on the
// contract) and 50 (February, on the agreement), a payment of 30 (January), an accrual of line 11 of 7
// (March), an accrual of 1000 not live; planned rent 1000 charged in 2024, 2400 from 2025. Contract 9613
// of line 11: accruals of 500 on 1 February and 1 April around a balance row of 1000 on 1 March, and 20
// in state 4. Registers 9221 without a calculation, 9222 with one, 9223 naming none that exists, 9224
// with one that fails, 9225 with a text that is no name.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9711, 9711, 'ООО Арендатор', 'Арендатор', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID) values
      (9611, 9611, 9611, 0, 2, 'Т-1', 200), (9612, 9611, 9611, 1, 2, 'Т-1/1', 200), (9613, 9613, 9613, 0, 2, 'Т-2', 200);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (9301, 'Сальдо АП', 20, 11), (9302, 'АП', 1, 11);
    insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values
      (9961, 9611, 9711, 200, 2, 1, '2024-01-10', 100), (9962, 9612, 9711, 200, 2, 1, '2024-02-10', 50),
      (9963, 9611, 9711, 200, 2, 2, '2024-01-20', 30), (9964, 9611, 9711, 200, 1, 1, '2024-01-15', 1000),
      (9965, 9611, 9711, 200, 2, 8, '2024-03-01', 7),
      (9966, 9613, null, 200, 2, 9302, '2024-02-01', 500), (9967, 9613, null, 200, 2, 9301, '2024-03-01', 1000),
      (9968, 9613, null, 200, 2, 9302, '2024-04-01', 500), (9969, 9613, null, 200, 4, 9302, '2024-04-02', 20);
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat, EndDat) values
      (9971, 9611, 9611, 1200, 1000, '2024-01-01', '2024-12-31'), (9972, 9611, 9612, 2400, 2400, '2025-01-01', null);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9981, 9611, 9711, 1, '2024-01-01');
    create function public.t_calc(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
        inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
        inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0)
      language plpgsql as $$
    begin
      v_arsum := 1234.5678; v_arlgotsum := 1000; v_artextsum := 'S(' || v_ardogid || ') x K(' || v_dogobj_id || ')';
      v_arstextsum := to_char(v_ardatsum, 'DD.MM.YYYY'); v_warnstr := 'W' || v_arenda_id;
    end $$;
    create function public.t_calc_fail(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
        inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
        inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0)
      language plpgsql as $$ begin raise division_by_zero; end $$;
    insert into SpUNPReestr (ID, Name, ArCalcSum) values (9221, 'без', null), (9222, 'с', 'T_Calc'), (9223, 'нет', 'no_such'),
      (9224, 'сбой', 't_calc_fail'), (9225, 'не имя', 't_calc; drop table Arenda');
)";

class PaymentTotals : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

constexpr const char* kCalc = "select v_arsum || '|' || v_arlgotsum || '|' || v_artextsum || '|' || v_arstextsum || '|' "
                              "|| coalesce(v_errstr, '-') || '|' || v_warnstr || '|' || v_checkcode from UArCalcSum(";

} // namespace

TEST_F(PaymentTotals, DebtAccrualsAndPaymentsOfRegisterPayerContractAndKind)
{
    Check({
        {"select UGetDolgOnDat(200, 0, 9611, '2024-01-31', 0, 0)", "70.00"}, // the row not live leaves it
        {"select UGetDolgOnDat(200, 0, 9612, '2024-12-31', 0, 0)", "50.00"},
        {"select UGetDolgOnDat(0, 9711, 0, '2024-12-31', 0, 0)", "127.00"},
        {"select UGetDolgOnDat(200, 9711, 9611, '2024-12-31', 0, 11)", "7.00"},
        {"select UGetDolgOnDat(201, 9711, 9611, '2024-12-31', 0, 0)", "0.00"},
        {"select UGetDolgOnDat(200, 0, 9611, '2024-01-09', 0, 0)", "0.00"},
        {"select UGetDolgOnDat(200, 0, 9611, '2024-01-20 00:00', 0, 0)", "70.00"}, // the whole day counts
        {"select UGetDolgOnDat(200, 0, 0, '2024-12-31', 0, 0)", "0.00"}, // neither contract nor subject
        {"select UGetDolgOnDat(200, null, 9611, null, null, null)", "77.00"},
        // a balance row starts its line again; the February accrual lies before it
        {"select UGetDolgOnDat(200, 0, 9613, '2024-02-15', 0, 11)", "500.00"},
        {"select UGetDolgOnDat(200, 0, 9613, '2024-05-01', 0, 11)", "-500.00"},
        {"select UGetDolgOnDat(200, -100, 9613, '2024-05-01', 0, 0)", "-500.00"},
        {"select UGetDolgOnDat_FI(200, 0, 9613, '2024-05-01', 0, 11)", "-480.00"}, // state 4 counts too
        {"select UGetDolgOnDat_FI(200, 0, 9611, '2024-01-31', 0, 0)", "70.00"},
        {"select UGetNachForPeriod(200, 0, 9611, '2024-01-01', '2024-01-31', null, 0)", "100.00"},
        {"select UGetNachForPeriod(200, 0, 9611, '2024-01-01', '2024-03-01', null, 0)", "107.00"},
        {"select UGetNachForPeriod(200, 9711, 0, null, null, null, 11)", "7.00"},
        {"select UGetPlatForPeriod(200, 0, 9611, '2024-01-01', '2024-01-31', null, 0)", "30.00"},
        {"select UGetPlatForPeriod(200, 0, 9611, '2024-02-01', '2024-12-31', null, 0)", "0.00"},
    });
}

TEST_F(PaymentTotals, PlannedRentOfContractAndMainSubject)
{
    Check({
        {"select UGetPlanArSum(9611, '2024-06-01')", "1000.00"},
        {"select UGetPlanArSum(9611, '2025-06-01')", "2400.00"},
        {"select UGetPlanArSum(9611, '2023-06-01')", "0.00"},
        {"select UGetPlanArSumForSubj(200, 9711, '2024-06-01')", "1000.00"},
        {"select UGetPlanArSumForSubj(0, 9711, '2025-06-01')", "2400.00"},
        {"select UGetPlanArSumForSubj(210, 9711, '2024-06-01')", "0.00"}, // land leases only
        {"select UGetPlanArSumForSubj(300, 9711, '2024-06-01')", "0.00"},
    });
}

TEST_F(PaymentTotals, RentCalculationRunsTheRegistersProcedure)
{
    const std::string args = "9611, 9612, '2024-06-01', 0, 0, '', '', '', '', 5, 0)";
    Check({
        {(std::string(kCalc) + "9222, " + args).c_str(), "1234.5678|1000|S(9611) x K(5)|01.06.2024||W9612|1"},
        {(std::string(kCalc) + "9221, " + args).c_str(), "Ошибка! Не найден алгоритм автоматического расчета суммы", true},
        {(std::string(kCalc) + "9223, " + args).c_str(), "(процедура расчета суммы планируемой АП не найдена)", true},
        {(std::string(kCalc) + "9225, " + args).c_str(), "(процедура расчета суммы планируемой АП не найдена)", true},
        {(std::string(kCalc) + "9224, " + args).c_str(), "Обратитесь к администратору. (ошибка № 22012)", true},
        {"select count(*) from Arenda where ID = 9611", "1"},
    });
}

TEST_F(PaymentTotals, ExchangeSettingsCreateMissingConstantsAndKeysAreFresh)
{
    // the demo's exchange has them: five of them go to be made again
    Check({{"with d as (delete from Const where WorkName in ('GISGMP_StartDat', 'CodeGlavBuhAdmDohod', 'GISGMP_TOFK', "
            "'GISGMP_FOName', 'GISGMP_LSvFO') returning 1) select count(*) from d",
        "5"}});
    Check({
        {"select updUINSettings(1, 'УФК по области', '0100', '2024-03-01', 'Y', '123', '0101', 'Финорган', '02', '1')::text", ""},
        {"select KaznachName || '|' || KaznachCode || '|' || StartDat::date || '|' || IsActive || '|' || GISGMP_TOFK || '|' "
         "|| GISGMP_FOName || '|' || GISGMP_LSvFO || '|' || GISGMP_Version_Dialog || '|' || CodeGlavBuhAdmDohod "
         "from UINSettingsView",
            "УФК по области|0100|2024-03-01|Y|0101|Финорган|02|1|123"},
        // the five missing ones are new rows of type 13, one after the other; the two present are changed
        {"select count(*) from Const where SpConstType_ID = 13", "5"},
        {"select max(ID) - min(ID) from Const where SpConstType_ID = 13", "4"},
        {"select count(*) from Const where lower(WorkName) in ('gisgmp_activ', 'gisgmp_version_dialog')", "2"},
        {"select count(*) from SpDocIst where WorkName = 'Kaznach'", "1"},
        {"select length(ioSetUserLogin(1, 'GIS_datum')::text)", "36"},
        {"select ioSetUserLogin(1, 'GIS_datum') <> ioSetUserLogin(1, 'GIS_datum')", "t"},
        {"select count(*) from ioUserLogin where User_ID = 1 and Service = 'GIS_datum'", "3"},
        {"select ioSetUserLogin(424242, 'GIS_datum')", "Пользователь с кодом 424242 не найден", true},
    });
}
