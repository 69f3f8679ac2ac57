// The database's procedures of the automatic runs: the dispatchers' choice of algorithm and their
// refusals, the return of distributed payments, the balance run, the correction and refusal of a
// payment document, and the look-up of accruals after a date.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9301 runs the system's algorithms, 9302 names none, 9303 names functions that do not
// exist. Kinds 9911, 9912: rent accrual and payment (the demo's kind 20 is the rent balance).
// Subject 9711: a balance of -500 on 01.01.2024, then 1200 accrued and 1000 paid; 9712: 300 accrued
// and an old balance of -100 on the run's date. Scheme 9321 names the test algorithm t_nach, 9322 one that does
// not exist, 9323 is an instalment scheme; contract 9611 has one scheme row, 9612 is closed; 9613 and
// 9614 are buy-outs of register 202, by the instalment scheme and another.
constexpr const char* kFixture = R"(
    -- the fixture's documents in state 2 take distributions: a posting state of its own
    insert into SpPlatState (ID, Name, BuhEnabled) values (2, 'Распознан', 'Y');
    insert into SpMainNPType (ID, Name) values (20, 'Сальдо') on conflict (ID) do nothing;
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values
      (9911, 'Начисление АП', 1, 11), (9912, 'Оплата АП', 2, 11);
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (9301, 'Свой', 'N');
    insert into SpUNPReestr (ID, Name, AutoCalcAP, AutoNachPenja, AutoNachSaldo, AutoPlatDog, AutoPlatSubj, AutoReturnPlat)
      values (9302, 'Без', null, null, null, null, null, null),
             (9303, 'Нет', 'no_such', 'no_such', 'no_such', 'no_such', 'no_such', 'no_such');
    insert into SpUNPThreme (ID, Name, AutoNachAP, IsCredit) values (9321, 'Тест', 'T_Nach', 'N'), (9322, 'Нет', 'no_such', 'N'),
      (9323, 'Рассрочка', 'aAutoNachCP_VG', 'Y');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN) values
      (9711, 9711, 'ООО Первый', 'Первый', 2, '7700000001'), (9712, 9712, 'ООО Второй', 'Второй', 2, '7700000002'),
      (9713, 9713, 'ООО Третий', 'Третий', 2, '7700000003');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, IsClosed) values
      (9611, 9611, 9611, 0, 2, 'Т-1', 9301, 9321, 'N'), (9612, 9612, 9612, 0, 2, 'Т-2', 9301, null, 'Y'),
      (9613, 9613, 9613, 0, 2, 'Т-3', 202, 9323, 'N'), (9614, 9614, 9614, 0, 2, 'Т-4', 202, 9321, 'N');
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9631, 9611, 9321, '2020-01-01');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9401, 9301, 140), (9402, 9301, 160),
      (9403, 9301, 141), (9404, 9301, 110);
    insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values
      (9941, 9301, 9711, 2, 20, '2024-01-01', -500), (9942, 9301, 9711, 2, 9911, '2024-02-01', 700),
      (9943, 9301, 9711, 2, 9912, '2024-02-15', 1000), (9944, 9301, 9711, 2, 9911, '2024-03-01', 500),
      (9945, 9301, 9711, 2, 9911, '2023-12-01', 99999), -- before the balance: not counted
      (9946, 9301, 9711, 2, 9911, '2024-04-01', 77777), -- on the run's date: not counted
      (9947, 9301, 9712, 2, 9911, '2024-02-01', 300), (9948, 9301, 9712, 2, 20, '2024-04-01', -100);
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, KBK) values
      (9501, 9301, 9404, 2, '2024-02-10', '2024-02-10', 100, '7700000003', '9990001'),
      (9502, 9301, 9404, 2, '2024-02-11', '2024-02-11', 50, '7700000003', '9990001'),
      (9503, 9302, 9404, 2, '2024-02-11', '2024-02-11', 70, '7700000003', '9990001');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, Summa) values
      (9961, 9301, 9611, 9713, 2, 9912, 9501, '2024-02-10', 100),
      (9962, 9301, 9612, 9713, 2, 9912, 9502, '2024-02-11', 50),
      (9963, 9301, 9611, 9713, 2, 12, null, '2024-03-01', 3.5),
      (9964, 9302, 9611, 9713, 2, 9912, 9503, '2024-02-11', 70);
    create function public.t_nach(v_reestr integer, v_spunpthreme_id integer, v_forardogid integer,
      inout v_alldogovors integer, inout v_resstr text, v_instage boolean default null, inout v_allsum numeric default 0)
      language plpgsql as $$
    begin
      if v_forardogid = 13 then raise exception 'сбой алгоритма'; end if;
      v_alldogovors := v_alldogovors + 2; v_allsum := 1234.565;
      v_resstr := concat_ws('|', v_reestr, v_spunpthreme_id, v_forardogid, v_instage);
    end $$;
)";

// The expected numbers are worked out from the rows of kFixture, so a row added there for subjects
// 9711, 9712 or 9713 in register 9301 can shift the sums below. Anything a single test needs
// beyond that, it inserts itself through Conn.
class PaymentRunProcedures : public RolledBackFixtureSuite {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the function t_nach and
    // the rows exist before any dispatcher is asked for them.
    static void SetUpTestSuite() { Open(kFixture); }
};

// A rent run of register, scheme, mode and contract: its counters, its text and its success code.
std::string NachAP(const char* AArgs)
{
    // AArgs fills the first four arguments: register, scheme, mode, contract. concat_ws drops
    // nulls but keeps empty strings, so "1|0||1" means an empty text, while a null would shorten
    // the result by a column.
    return std::string("select concat_ws('|', v_alldogovors, v_allsum, v_resstr, v_checkcode) from UAutoNachAP(") + AArgs
        + ", 0, 1, 1, 2024, '2024-03-31', 2, 9401, 1, 1, 1, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
}

// A balance run of register 9301 as of 01.04.2024 under operation 9401: its counters, the rent
// balance it wrote and its success code.
std::string Saldo(int ASubj, int ARegim)
{
    // The procedure takes the mode before the subject, the reverse of this helper's parameters:
    // Saldo(9711, 1) becomes UAutoNachSaldo(9301, 1, 9711, ...).
    return "select concat_ws('|', v_allwork, v_allok, v_allwarn, v_allerr, v_allnach, v_nachap, v_checkcode) from "
           "UAutoNachSaldo(9301, "
        + std::to_string(ARegim) + ", " + std::to_string(ASubj)
        + ", 0, '2024-04-01', 9401, 1, 0, 0, 0, 0, 0, 0, 0, '', 'N', 2, 0, 0, 0, 0, 0)";
}

} // namespace

// Each dispatcher is asked with a register or scheme that names no algorithm, or one naming a
// function that does not exist. Some dispatchers word the two cases differently: UAutoCalcAP has
// one message for the null of 9302 and another for the no_such of 9303.
TEST_F(PaymentRunProcedures, DispatchersRunTheNamedAlgorithmOrRefuse)
{
    // Scheme 0 leaves the choice to the contract, and t_nach echoes the 9321 it was given. It adds
    // 2 to the counter it receives, so the 3 expected means it was handed 1, and 1234.565 must
    // come back unrounded.
    const std::string contract = NachAP("9301, 0, 1, 9611"); // one scheme row: the contract's scheme
    // Contract 13 makes t_nach raise. UAutoNachAP lets the algorithm's own message through, while
    // the UAutoNachCP row with the same contract expects that dispatcher's general message.
    const std::string failing = NachAP("9301, 9321, 1, 13");
    const std::string noScheme = NachAP("9301, 0, 1, 0"); // the system's own: 9611 without a tenant
    // Contract 9614 of the same register has scheme 9321, whose t_nach would set the sum to
    // 1234.565; the sum of 0 shows that it did not run.
    const std::string buyOuts = NachAP("202, 0, 1, 0"); // only the instalment scheme's contract
    // Scheme 9322 is passed outright and names no_such, so the refusal comes from the name and not
    // from a missing scheme.
    const std::string noFunction = NachAP("9301, 9322, 1, 0");
    // A row ending in true expects the statement to raise an error with that text, which may be
    // only a part of the message; the other rows compare the value returned. The last two rows ask
    // the name check directly: 'T_Nach' finds the function created as t_nach, so letter case does
    // not matter.
    Check({
        // only the values the algorithm declares reach it; its counters come back
        {contract.c_str(), "3|1234.565|9301|9321|9611|f|1"},
        {failing.c_str(), "сбой алгоритма", true},
        {noScheme.c_str(), "1|0||1"},
        // the schedule algorithm of 9613's scheme runs and finds nothing to schedule by
        {buyOuts.c_str(),
            "2|0|В таблице планируемых плат НЕ УКАЗАНА сумма выкупа\r\nНЕ УКАЗАН покупатель по договору\r\nНЕ УКАЗАН срок "
            "рассрочки\r\nНЕ УКАЗАНА дата начала рассрочки\r\nНЕ УКАЗАНА дата ставки рефинансирования\r\nНЕ УКАЗАН КБК "
            "договора|1"},
        {noFunction.c_str(), "Ошибка! Не найден алгоритм автоматического начисления арендной платы.", true},
        {"select v_checkcode from UAutoNachPenja(9302, 0, 0, 0, '2024-04-01', 9401, 1, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 'N', "
         "null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            "Ошибка! Не найдена процедура начисления пени и УВ", true},
        {"select v_checkcode from UAutoNachSaldo(9302, 0, 0, 0, '2024-04-01', 9401, 1, 0, 0, 0, 0, 0, 0, 0, '', 'N', 2, 0, "
         "0, 0, 0, 0)",
            "Ошибка! Не найден алгоритм расчета сальдо. Обратитесь к администратору системы", true},
        {"select v_checkcode from UAutoNachSaldo(9303, 0, 0, 0, '2024-04-01', 9401, 1, 0, 0, 0, 0, 0, 0, 0, '', 'N', 2, 0, "
         "0, 0, 0, 0)",
            "Ошибка! Не найден алгоритм расчета сальдо.", true},
        {"select v_checkcode from UAutoCalcAP(9302, 0, 0, '2024-01-01', '2024-12-31', '2024-01-01', 9401, 1, 0, 0, 0, 0, 0, 0, "
         "0, '', 0, 0, 0, 0, 0, 0)",
            "Ошибка! Не найден алгоритм автоматического расчета суммы планируемой АП. Обратитесь", true},
        {"select v_checkcode from UAutoCalcAP(9303, 0, 0, '2024-01-01', '2024-12-31', '2024-01-01', 9401, 1, 0, 0, 0, 0, 0, 0, "
         "0, '', 0, 0, 0, 0, 0, 0)",
            "Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору (процедура для начисления АП "
            "не найдена)",
            true},
        {"select v_checkcode from UAutoPlatSubj(9302, 0, 9402, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            "Ошибка! Не найден алгоритм распределения платежей по арендаторам.", true},
        {"select v_checkcode from UAutoPlatDog(9303, 0, 0, 0, 0, 0, 9402, 1, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0)",
            "Ошибка! Не найден алгоритм распределения платежей по договорам.", true},
        {"select v_checkcode from UAutoReturnPlat(9302, 0, 0, 0, 0, 9402, 1, 0, 0, 0, 0, '', 0)",
            "Ошибка! Не найден алгоритм возврата платежей в журнал.", true},
        {"select concat_ws('|', v_resstr, v_checkcode) from UAutoNachCP(9301, 9321, 9611, 2, 9401, 1, 1, '', 0, 0, 0, 0, 0)",
            "9301|9321|9611|1"},
        {"select v_checkcode from UAutoNachCP(9301, 9322, 9611, 2, 9401, 1, 1, '', 0, 0, 0, 0, 0)",
            "Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору. (процедура для начисления в "
            "рассрочку не найдена)",
            true},
        {"select v_checkcode from UAutoNachCP(9301, null, 9611, 2, 9401, 1, 1, '', 0, 0, 0, 0, 0)",
            "Ошибка! Не найден алгоритм автоматического начисления платы выкупа с рассрочкой.", true},
        {"select v_checkcode from UAutoNachCP(9301, 9321, 13, 2, 9401, 1, 1, '', 0, 0, 0, 0, 0)",
            "Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору.", true},
        // a name is a plain name of a function, never more
        {"select core.RunAlgorithmExists('t_nach(); drop table Arenda; --')", "f"},
        {"select core.RunAlgorithmExists('T_Nach')", "t"},
    });
}

// The run is narrowed to subject 9713, whose payments 9961, 9962 and 9964 differ in one respect
// each: an open contract, a closed one, and a document of register 9302. The protocol is read
// afterwards by the id of the payment row, which still finds the entry of a row already deleted.
TEST_F(PaymentRunProcedures, AReturnDeletesTheRowsOfItsDocumentsAndKeepsThoseOfClosedContractsWithAWarning)
{
    // The sum counts both documents of the register, 100 + 50 = 150, although the 50 on the closed
    // contract is not returned. The two warnings are one for each document, and the run still
    // succeeds with code 1.
    EXPECT_EQ(V("select concat_ws('|', v_allwork, v_allsum, v_allwarn, v_allerr, v_checkcode) from UAutoReturnPlat(9301, 0, 0, "
                "9713, 0, 9402, 1, 0, 0, 0, 0, '', 0)"),
        "2|150.00|2|0|1");
    // another register's document is not this journal's
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by ID) from UNachPlat where ID in (9961, 9962, 9964)"), "9962,9964");
    // The warning on 9961 comes from row 9963, a penalty of 3.5 dated 01.03.2024, later than the
    // payment of 10.02.2024. It does not stop the return, whereas a closed contract does; both
    // entries carry status 1. Line breaks in the note are turned into slashes so that the text
    // compares on one line.
    Check({
        {"select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, replace(Prim, E'\r\n', '/')) from UArProtocol "
         "where UPlatOper_ID = 9402 and Ar_ID = 9961",
            "70|1|Платеж возвращен в журнал (100.00 руб.)/ПРЕДУПРЕЖДЕНИЯ:/Обнаружена пеня или УВ с датой позже даты "
            "платежа"},
        {"select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, Prim) from UArProtocol "
         "where UPlatOper_ID = 9402 and Ar_ID = 9962",
            "70|1|Договор закрыт. Возврат не произведен"},
    });
}

// The steps build on each other: every run meets the balance the step before it left on
// 01.04.2024, so they cannot be reordered.
TEST_F(PaymentRunProcedures, TheBalanceRunExplainsItsSumAndKeepsBalancesByMode)
{
    // -500 at the start, 1200 accrued and 1000 paid since: a debt of 700
    EXPECT_EQ(V(Saldo(9711, 1)), "1|1|0|0|1|-700.00|1");
    // The accruals counted are 700 + 500 = 1200, which gives -500 - 1200 + 1000 = -700; a debt is
    // negative. The period includes its first day and excludes the run's date, so counting row
    // 9946 would add 77777 to the accruals.
    EXPECT_EQ(V("select Summa || '|' || replace(Prim, E'\r\n', '/') from UNachPlat where UPlatOper_ID = 9401 and Subj_ID = 9711"),
        "-700.00|-700.00 = C(-500.00) - Н(1200.00) + П(1000.00)/Период расчета - с 01.01.2024 по 01.04.2024");
    // Status 0 marks an entry without warnings, against the 1 of the returns above. The entry is
    // read before the run is repeated under the same operation.
    EXPECT_EQ(V("select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, Prim) from UArProtocol where UPlatOper_ID = 9401 "
                "and Subj_ID = 9711"),
        "61|0|Начислено Сальдо на начало (-700.00 руб.)");
    // the same again: the balance already there is the computed one
    EXPECT_EQ(V(Saldo(9711, 1)), "1|1|0|0|0|0|1");

    // mode 0 keeps a different balance already on the date and reports it
    EXPECT_EQ(V(Saldo(9712, 0)), "1|0|0|1|0|0|1");
    // The computed -300 is the one accrual of 300 with no opening balance: the -100 is dated on
    // the run's own date, so it is the balance to compare with and not the one to start from.
    EXPECT_EQ(V("select replace(Prim, E'\r\n', '/') from UArProtocol where UPlatOper_ID = 9401 and Subj_ID = 9712"),
        "ОШИБКИ:/В результате режима игнорирования предыдущего сальдо оставлено старое значение Сальдо на начало (-100.00 руб.), "
        "которое не совпадает с рассчитанным (-300.00 руб.)");
    // Aggregating all balances of the subject would also show a second row, so this proves that
    // the old one was kept and nothing was written beside it.
    EXPECT_EQ(V("select string_agg(Summa::text, ',') from UNachPlat where Subj_ID = 9712 and SpUNPType_ID = 20"), "-100.00");
    // mode 1 replaces it, unless it was entered by hand
    EXPECT_EQ(V(Saldo(9712, 1)), "1|1|0|0|1|-300.00|1");
    // A single value again: the -100 was replaced, not joined by a second balance on the same
    // date.
    EXPECT_EQ(V("select string_agg(Summa::text, ',') from UNachPlat where Subj_ID = 9712 and SpUNPType_ID = 20"), "-300.00");
    // From here the balance of -300 counts as entered by hand, which outranks mode 1.
    PgExec(Conn->get(), "update UNachPlat set IsManual = 'Y' where Subj_ID = 9712 and SpUNPType_ID = 20");
    // Another 50 accrued moves the computed balance to -350. Without it the stored -300 would
    // equal the computed one and the run would count as successful, as the repeated run of 9711
    // does, leaving the rule for manual balances untried.
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values "
        "(9949, 9301, 9712, 2, 9911, '2024-03-01', 50)");
    // A balance that was kept goes to the error counter, with nothing written, yet the success
    // code stays 1: the code speaks for the run, not for each subject in it.
    EXPECT_EQ(V(Saldo(9712, 1)), "1|0|0|1|0|0|1");
    // Several runs for 9712 have written to the protocol under operation 9401 by now, so the entry
    // with the highest id is taken as that of the last run.
    EXPECT_EQ(V("select replace(Prim, E'\r\n', '/') from UArProtocol where UPlatOper_ID = 9401 and Subj_ID = 9712 "
                "order by ID desc limit 1"),
        "ОШИБКИ:/В результате приоритета ручного ввода оставлено старое значение Сальдо на начало(-300.00 руб., которое не "
        "совпадает с рассчитанным (-350.00 руб.)");
}

// With WithKBK set to 'Y' the register keeps a balance for each code. The link from 9861 to 9862
// is stored as text with spaces around the id, so the procedure has to find the penalty code in
// spite of them.
TEST_F(PaymentRunProcedures, AZeroBalanceOfRentIsNotWrittenOnAPenaltyCode)
{
    // register 9304 by codes: rent code 9861 sends penalties to 9862. Subject 9715 owes nothing on
    // either code for rent (100 accrued, 100 paid on each) and 30 of penalty on 9862.
    PgExec(Conn->get(), R"(
        insert into SpUNPReestr (ID, Name, UNP_Ar, WithKBK) values (9304, 'По кодам', 'N', 'Y');
        insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (9920, 'Сальдо пени', 20, 12);
        insert into SpKBK (ID, Name, KBK, TekKBK, SpUNPReestr2_ID, SpKBK_ID_ForPenja) values
          (9861, 'Аренда', '9990061', '9990061', 9304, ' 9862 '), (9862, 'Пени', '9990062', '9990062', null, null);
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN) values (9715, 9715, 'ООО Пятый', 'Пятый', 2, '7700000005');
        insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
          (9931, 9304, 9715, 2, 9911, '2024-02-01', 100, 9861), (9932, 9304, 9715, 2, 9912, '2024-02-10', 100, 9861),
          (9933, 9304, 9715, 2, 9911, '2024-02-01', 100, 9862), (9934, 9304, 9715, 2, 9912, '2024-02-10', 100, 9862),
          (9935, 9304, 9715, 2, 12, '2024-02-20', 30, 9862);
    )");
    // The text is kept because the same run is made twice, once with penalties on codes of their
    // own and once without. It returns the rent and the penalty balance separately.
    const std::string run = "select concat_ws('|', v_allwork, v_allnach, v_nachap, v_nachpenja) from UAutoNachSaldo(9304, 1, "
                            "9715, 0, '2024-04-01', 9401, 1, 0, 0, 0, 0, 0, 0, 0, '', 'N', 2, 0, 0, 0, 0, 0)";
    // Type 20 is the balance of rent and 9920 that of penalties. Ordering by code and type makes
    // the string stable, and a balance written twice would show in it.
    const std::string balances = "select string_agg(concat_ws(':', SpKBK_ID, SpUNPType_ID, Summa), ',' order by SpKBK_ID, "
                                 "SpUNPType_ID) from UNachPlat where Subj_ID = 9715 and SpUNPType_ID in (20, 9920)";
    // Rent comes to 100 paid less 100 accrued, 0 on either code, and the unpaid penalty gives -30.
    // The third value is 1 although two balance rows are written, so it is no count of rows.
    EXPECT_EQ(V(run), "1|1|0.00|-30.00");
    // the rent code keeps its zero, the penalty code only its penalty balance
    EXPECT_EQ(V(balances), "9861:20:0.00,9862:9920:-30.00");
    // without penalties on codes of their own, a zero is a zero everywhere
    PgExec(Conn->get(), "update SpUNPReestr set Enabled = 'N' where ID = 245");
    // Only the missing zero on 9862 is added now. The penalty balance already stands at -30, so
    // its figure is a bare 0, while the 0.00 for rent is a zero that was really written.
    EXPECT_EQ(V(run), "1|1|0.00|0");
    // Register 245 is not a row of this fixture, so its flag is set back. The query below only
    // reads stored balances and does not depend on the flag.
    PgExec(Conn->get(), "update SpUNPReestr set Enabled = 'Y' where ID = 245");
    // Compared with the first run there is one row more, 9862:20:0.00; the other two are unchanged
    // and not duplicated.
    EXPECT_EQ(V(balances), "9861:20:0.00,9862:20:0.00,9862:9920:-30.00");
}

// The function answers 1 when the contract has a live accrual dated strictly after the given
// moment, otherwise 0.
TEST_F(PaymentRunProcedures, AccrualsAfterADate)
{
    // Contract 9612 has just one row so far, the payment 9962 of 11.02.2024. It is later than the
    // date asked about and still gives 0, since a payment is no accrual.
    Check({
        {"select UIsNachAfterDat(9301, 9612, '2024-01-01')", "0"},
    });
    // Of these three only 9951 counts: 9952 is in state 1 and 9953 is a payment. Both are dated
    // later than 9951, so counting either by mistake would turn the last answer below into 1.
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values "
        "(9951, 9301, 9612, 2, 9911, '2024-02-29', 10), (9952, 9301, 9612, 1, 9911, '2024-05-31', 10), "
        "(9953, 9301, 9612, 2, 9912, '2024-06-30', 10)");
    // Register 0 stands for any register, while 9302 finds nothing because the contract's rows
    // belong to 9301.
    Check({
        {"select UIsNachAfterDat(9301, 9612, '2024-02-28 23:00')", "1"}, {"select UIsNachAfterDat(0, 9612, '2024-02-28')", "1"},
        {"select UIsNachAfterDat(9302, 9612, '2024-02-28')", "0"},
        {"select UIsNachAfterDat(9301, 9612, '2024-02-29')", "0"}, // the day itself is not after; drafts and payments not
    });
}

namespace {

// Documents of 1000 in state 1 (9521, 9522, 9523) with a distribution; 9525 a minus correction of
// 9526; 9531 and 9532 for refusals, 9532's code one of the undelimited plots' ("ZU"); 9533 in state 62.
constexpr const char* kDocs = R"(
    insert into SpKBK (ID, Name, KBK, TekKBK, Code) values (9851, 'ЗУ неразгр.', '9990077', '9990077', 'ZU');
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat, EndDat) values (9851, 9851, '9990077', '2000-01-01', null);
    insert into Const (ID, WorkName, Val) values (9901, 'UppCorrectChastichAllSumStorn', 'Y'),
      (9902, 'UvUppCorrectRec3', 'ZU');
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, TotalSum, INN, KBK, PredPPJournal_ID,
                            Prim) values
      (9521, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', null, null),
      (9522, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', null, null),
      (9523, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', null, null),
      (9526, 9301, 1, '2024-03-01', '2024-03-02', 500, 500, '7700000001', '9990001', null, null),
      (9525, 9301, 62, '2024-03-01', '2024-03-02', -500, -500, '7700000001', '9990001', 9526, 'Уточнение'),
      (9531, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', null, null),
      (9532, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990077', null, null),
      (9533, 9301, 62, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', null, null);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, Summa) values
      (9971, 9301, 9611, 9711, 2, 9912, 9521, '2024-03-02', 1000),
      (9981, 9301, 9611, 9711, 2, 9912, 9531, '2024-03-02', 1000);
)";

} // namespace

// The rows a correction or refusal added to the document, and the document's state.
#define ROWS(ID)                                                                                                                 \
    "select coalesce(string_agg(concat_ws(':', SpPlatState_ID, Summa, TotalSum, SpUNPReestr_ID), ',' order by ID), '-') "        \
    "|| '/' || (select SpPlatState_ID from UppJournal where ID = " #ID ") from UppJournal where PredPPJournal_ID = " #ID

// The refusals are tried first, while the documents are untouched, and then the corrections that
// succeed. Document 9521 is corrected twice, so its second check depends on the first.
TEST_F(PaymentRunProcedures, CorrectionAndRefusalOfAPaymentDocument)
{
    // These rows would upset the balance test if they stood in kFixture: 9971 and 9981 are
    // payments of 1000 each by subject 9711 in register 9301, which would turn its -700 into 1300.
    PgExec(Conn->get(), kDocs);
    // The one date serves as both date arguments, and the sum is passed as text so that 1000.01
    // reaches the server exactly. uppCorrect returns a refusal as its result instead of raising an
    // error; an empty string means the correction was made.
    const auto correct = [](int AID, int AReestr, const char* AKBK, const char* ASum, const char* ADat) {
        return "select uppCorrect(" + std::to_string(AID) + ", " + std::to_string(AReestr) + ", '" + AKBK + "', '" + ADat + "', '"
            + ADat + "', 0, 1, " + ASum + ", '', '45000000', '7700', '7701')";
    };
    // Each of these calls breaks one rule and keeps the others. Most use document 9522, which is
    // corrected successfully further down and so must come out of them unchanged.
    const std::string zero = correct(9522, 9301, "9990001", "0", "2024-03-05");
    // One hundredth above the document's 1000; exactly 1000 is accepted below as a full
    // correction.
    const std::string over = correct(9522, 9301, "9990001", "1000.01", "2024-03-05");
    const std::string sign = correct(9522, 9301, "9990001", "-5", "2024-03-05");
    const std::string none = correct(424242, 9301, "9990001", "400", "2024-03-05");
    const std::string future = correct(9522, 9301, "9990001", "400", "2999-01-01");
    // The sum has the sign of the document's -500 and is smaller in size, so only the kind of
    // document can be the reason: 9525 is itself the minus side of a correction.
    const std::string minus = correct(9525, 9301, "9990001", "-100", "2024-03-05");
    // No row ends in true here, because the refusals arrive as values. In ROWS the part after the
    // slash is the document's own state, and "-" means that no row refers to it.
    Check({
        {zero.c_str(), "Сумма уточнения не может быть нулевой"},
        {over.c_str(), "Сумма уточнения не может быть больше исходной суммы"},
        {sign.c_str(), "Сумма уточнения должна иметь тот же знак, что и основная сумма"},
        {none.c_str(), "Уточняемый платеж не найден"}, {future.c_str(), "Дата уточнения не может быть в будущем"},
        {minus.c_str(), "Для уточнения необходимо выбрать либо первичный платеж, либо нормальное уточнение"},
        {ROWS(9522), "-/1"}, // nothing written
    });

    // a partial correction reversing the whole sum: minus 1000, the rest 600, the new 400
    EXPECT_EQ(V(correct(9521, 9301, "9990001", "400", "2024-03-05")), "");
    // The three new rows cancel out, -1000 + 600 + 400 = 0, so together with the document the
    // total stays 1000. State 62 takes the document and its reversal out of use, and the two rows
    // in state 1 replace them.
    EXPECT_EQ(V(ROWS(9521)), "62:-1000.00:-1000.00:9301,1:600.00:600.00:9301,1:400.00:400.00:9301/62");
    // The document's distribution goes as part of the correction, since the document it was made
    // from is no longer the current one.
    EXPECT_EQ(V("select count(*) from UNachPlat where ID = 9971"), "0");
    // The new row takes its code and OKATO from the arguments. The date in its note is the
    // document's Dat of 01.03.2024, not its DatePost, which is a day later.
    EXPECT_EQ(V("select KBK || '|' || OKATO || '|' || VidPP || '|' || Prim from UppJournal where PredPPJournal_ID = 9521 "
                "and Summa = 400"),
        "9990001|45000000|PP|Уточнение поступления с ID=9521, изначально дата платежа была 01.03.2024");
    // a second, full correction without the whole-sum reversal replaces the first
    PgExec(Conn->get(), "update Const set Val = 'N' where ID = 9901");
    // The whole 1000 may be corrected again because the limit is the document's own sum, not what
    // the first correction left.
    EXPECT_EQ(V(correct(9521, 9301, "9990002", "1000", "2024-03-01")), "");
    // The rows of the first correction are gone, and no rest row appears because 1000 - 1000
    // leaves nothing.
    EXPECT_EQ(V(ROWS(9521)), "62:-1000.00:-1000.00:9301,1:1000.00:1000.00:9301/62");
    // The trace of the replaced correction is kept in the note of the document itself. Only the
    // phrase is searched for, as the note may hold other text.
    EXPECT_NE(V("select Prim from UppJournal where ID = 9521").find("Было удалено предыдущее уточнение"), std::string::npos);
    // partly, without the reversal: only the corrected part goes back, the document is current again
    EXPECT_EQ(V(correct(9522, 9301, "9990001", "400", "2024-03-05")), "");
    // With the setting at 'N' the reversal carries Summa -400 but still the full -1000 as
    // TotalSum. The document stays in state 1 and keeps its remaining 600 by itself, so there is
    // no rest row.
    EXPECT_EQ(V(ROWS(9522)), "1:-400.00:-1000.00:9301,1:400.00:400.00:9301/1");
    // onto the register of unknown codes: the new row waits in state 10
    EXPECT_EQ(V(correct(9523, 0, "1112223", "1000", "2024-03-05")), "");
    // Register 0 is passed and 255 comes back on the new row, while the reversal stays in the
    // document's register 9301.
    EXPECT_EQ(V(ROWS(9523)), "62:-1000.00:-1000.00:9301,10:1000.00:1000.00:255/62");

    // Like uppCorrect, uppCancel returns the refusal text, or an empty string when it has done its
    // work.
    const auto cancel = [](int AID, const char* ASum, const char* ADat) {
        return "select uppCancel(" + std::to_string(AID) + ", '" + ADat + "', " + ASum + ", 0, 1, '')";
    };
    // Code 9990077 belongs to the row of SpKBK whose Code is ZU, the value set in
    // UvUppCorrectRec3. The sum and the date are valid, so the code alone causes the refusal.
    const std::string rec3 = cancel(9532, "100", "2024-03-05");
    // Document 9533 names no earlier document; its state 62 is enough to have it treated as a
    // correction or refusal.
    const std::string twice = cancel(9533, "100", "2024-03-05");
    const std::string cfuture = cancel(9531, "100", "2999-01-01");
    const std::string cover = cancel(9531, "1000.01", "2024-03-05");
    const std::string csign = cancel(9531, "-1", "2024-03-05");
    // The last row shows that 9531 has no rows referring to it and is still in state 1, which the
    // successful refusal below relies on.
    Check({
        {rec3.c_str(),
            "КБК у выбранного платежа относится к доходам от ЗУ, собственность на которые не разграничена, отказаться от "
            "него нельзя"},
        {twice.c_str(), "Выбранный платеж уже является уточнением, или отказом."},
        {cfuture.c_str(), "Выбранный платеж не может иметь дату поступления в будущем."},
        {cover.c_str(), "Сумма отказа не может быть больше исходной суммы"},
        {csign.c_str(), "Сумма отказа должна иметь тот же знак, что и основная сумма"},
        {ROWS(9531), "-/1"},
    });
    // Unlike a partial correction, this writes a single row with the refused sum in both sum
    // columns. The document stays current, with 1000 - 300 = 700 left to it.
    EXPECT_EQ(V(cancel(9531, "300", "2024-03-05")), "");
    EXPECT_EQ(V(ROWS(9531)), "1:-300.00:-300.00:9301/1");
    EXPECT_EQ(V("select Prim || '|' || Dat::date || '|' || DatePost::date from UppJournal where PredPPJournal_ID = 9531"),
        "Отказ от поступления с ID=9531 на сумму 300.00 руб.|2024-03-05|2024-03-05");
    // The whole distribution of 1000 is removed although only 300 was refused.
    EXPECT_EQ(V("select count(*) from UNachPlat where ID = 9981"), "0");
    // a refusal of 0 takes the earlier refusal back and adds none
    EXPECT_EQ(V(cancel(9531, "0", "2024-03-05")), "");
    // Zero is a valid sum here, whereas uppCorrect turns it down. The earlier row of -300 is
    // deleted and the document is left as it was before the refusal.
    EXPECT_EQ(V(ROWS(9531)), "-/1");
}

// Two conditions are tried on twin documents 9527 and 9528: the organisation's name containing the
// configured city, and then not. The setting is 'тестовск' and the name has 'Тестовска', so letter
// case must not matter. The old settings are deleted by lower-cased name first, so that only the
// values given here apply.
TEST_F(PaymentRunProcedures, ARegionalCorrectionMovesTheCorrectedPartAcrossTheReceiptDates)
{
    // the customer's organisation is the smallest Velko_ID of any base (9716); its name holds the region's city
    PgExec(Conn->get(), R"(
        delete from Const where lower(WorkName) in ('velko_id', 'uppcorrect_regionname', 'uppcorrectchastichallsumstorn',
                                                    'uvuppcorrectrec3', 'uppcorrect_datforunachplat');
        insert into Const (ID, WorkName, Val, SpBase_ID) values (9911, 'Velko_ID', '9717', null), (9912, 'Velko_ID', '9716', 2),
          (9913, 'uppCorrect_RegionName', 'тестовск', null), (9914, 'UppCorrectChastichAllSumStorn', 'Y', null),
          (9915, 'UppCorrect_DatForUnachPlat', 'Y', null);
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
          (9716, 9716, 'Администрация', 'Администрация г. Тестовска', 2), (9717, 9717, 'Другая', 'Другая', 2);
        insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, TotalSum, INN, KBK, OKATO, VidPP)
        values (9527, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', '11000000', 'PP'),
               (9528, 9301, 1, '2024-03-01', '2024-03-02', 1000, 1000, '7700000001', '9990001', '11000000', 'PP');
    )");
    // The two dates differ this time, which tells them apart: the rows get the first, 05.03.2024,
    // as DatePost. The thirteenth argument, left out in the test above, ends up in UFKGUID.
    const auto correct = [](int AID) {
        return "select uppCorrect(" + std::to_string(AID)
            + ", 9301, '9990001', '2024-03-05', '2024-03-04', 0, 1, 400, '', '45000000', '7700', '7701', 'G-1')";
    };
    // The coalesce holds the place of an empty date; concat_ws would drop the null and shift OKATO
    // into its column.
    const auto dates = [](int AID) {
        return "select string_agg(concat_ws(':', Summa, DatePost::date, coalesce(DatForUnachPlat::date::text, '-'), OKATO), ',' "
               "order by ID) "
               "from UppJournal where PredPPJournal_ID = "
            + std::to_string(AID);
    };
    EXPECT_EQ(V(correct(9527)), "");
    // minus 1000 and the rest 600 as usual, then 400 in at the old receipt date and out at the new, then the new 400
    EXPECT_EQ(V(ROWS(9527)),
        "62:-1000.00:-1000.00:9301,1:600.00:600.00:9301,62:400.00:400.00:9301,62:-400.00:400.00:9301,1:400.00:400.00:9301/62");
    // Over all five rows the sum is 0. By receipt date, 600 + 400 = 1000 stays on 02.03.2024 and
    // -1000 - 400 + 400 = -1000 falls on 05.03.2024. The reversal and the rest keep the old OKATO,
    // and the corrected part has the new one in all its rows.
    EXPECT_EQ(V(dates(9527)),
        "-1000.00:2024-03-05:-:11000000,600.00:2024-03-02:2024-03-02:11000000,400.00:2024-03-02:2024-03-02:45000000,"
        "-400.00:2024-03-05:2024-03-02:45000000,400.00:2024-03-05:2024-03-02:45000000");
    // Filtering by the new OKATO picks the pair and the new row, which must all carry the
    // recipient and the identifier passed in.
    EXPECT_EQ(V("select string_agg(concat_ws(':', VidPP, PoluchINN, UFKGUID), ',' order by ID) from UppJournal "
                "where PredPPJournal_ID = 9527 and OKATO = '45000000'"),
        "PP:7700:G-1,PP:7700:G-1,PP:7700:G-1");

    // another city: no pair, and the rest comes in at the new receipt date
    PgExec(Conn->get(), "update Const set Val = 'Иногородск' where ID = 9913");
    EXPECT_EQ(V(correct(9528)), "");
    EXPECT_EQ(V(ROWS(9528)), "62:-1000.00:-1000.00:9301,1:600.00:600.00:9301,1:400.00:400.00:9301/62");
    // DatForUnachPlat still holds the old receipt date of 02.03.2024 on the rest and the new row,
    // even though their DatePost has moved to 05.03.2024.
    EXPECT_EQ(V(dates(9528)),
        "-1000.00:2024-03-05:-:11000000,600.00:2024-03-05:2024-03-02:11000000,400.00:2024-03-05:2024-03-02:45000000");
}
