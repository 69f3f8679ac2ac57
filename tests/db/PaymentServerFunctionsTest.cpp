// The database's functions that the payment members, handlers and the save's post-processing call by
// name: a contract's register and code, the code valid on a date, notes, the row writes of accruals,
// identifiers and payee organisations, hand-entered documents, tax periods, the import's dispatch and
// the protocol step.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Contract 9601 of register 200 with code 9801, whose text was '9990001' in 2020 and is '9990002' since;
// contract 9602 paid quarterly since 2019, which was paid monthly before; payer 9701 with a row without contract; an identifier
// 9021 logged twice; registers 9201 without an import procedure, 9202 with one, 9203 naming one that does not exist.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN) values
      (9701, 9701, 'ООО Плательщик', 'Плательщик', 2, '7700'), (9702, 9702, 'ООО Другой', 'Другой', 2, '7711');
    insert into SpKBK (ID, Name, KBK, TekKBK) values (9801, 'Аренда', '9990002', '9990002');
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat, EndDat) values
      (9801, 9801, '9990001', '2020-01-01', '2020-12-31'), (9802, 9801, '9990002', '2021-01-01', null);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpKBK_ID) values
      (9601, 9601, 9601, 0, 2, 'А-1', 200, 9801), (9602, 9602, 9602, 0, 2, 'А-2', 200, 9801);
    insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat) values
      (9611, 9601, 9601, 1, null, null), (9612, 9602, 9602, 1, null, '2018-12-31'), (9613, 9602, 9602, 2, '2019-01-01', null);
    insert into UNachPlat (ID, Subj_ID, SpUNPState_ID, Summa) values (9951, 9701, 2, 10);
    insert into UINSpState (ID, Name) values (9011, 'Новый'), (9012, 'Принят');
    insert into UIN (ID, Key_ID, GUID, UIN) values (9021, 9951, 'aaaaaaaa-0000-0000-0000-000000000001', 'U1');
    insert into UIN_log (ID, UIN_GUID, UINSpState_ID) values
      (9031, 'aaaaaaaa-0000-0000-0000-000000000001', 9011), (9032, 'aaaaaaaa-0000-0000-0000-000000000001', 9011);
    create function public.t_imp(v_reestr integer, v_platoper_id integer, inout v_uarprotocol_id integer,
      inout v_uarprotocol_poolcount integer, inout v_resstr text) language plpgsql as $$
    begin
      v_uarprotocol_id := 77; v_resstr := 'Импорт ' || v_reestr || '/' || v_platoper_id;
    end $$;
    insert into SpUNPReestr (ID, Name, AutoImportPlat) values (9201, 'без', null), (9202, 'с', 'T_Imp'),
      (9203, 'нет', 'no_such');
)";

// Supplies the rows that the three tests below share. The fixture also creates t_imp, a
// stand-alone import procedure, so the dispatch can be tested through values it alone returns. The
// ids are fixed numbers that the tests repeat in their SQL, so changing one here means changing it
// there too.
class PaymentServerFunctions : public FixtureSuite {
protected:
    // gtest finds this hook by name and runs it once, before the suite's first test, so it must
    // stay static and take no arguments. The fixture is not loaded again for each test.
    static void SetUpTestSuite() { Open(kFixture); }
};

} // namespace

// A lookup that finds nothing answers 0 instead of failing, as contract 424242 shows. The code
// text is matched within its dates: '9990001' is found on 2020-06-01, inside 2020-01-01 to
// 2020-12-31. The padded ' 9990002 ' is found in 2030 because the spaces are ignored and its
// history row has no end date.
TEST_F(PaymentServerFunctions, ContractsCodesNotesAndPeriods)
{
    // The period rows depend on the scheme in force on the payment date. Contract 9602 has scheme
    // 2 from 2019-01-01, so quarter 02 gives 14, while on 2018-05-10 its older scheme 1 applies
    // and the quarter gives nothing. Contract 9601 has scheme 1 throughout, so only the month form
    // succeeds, giving 3. concat_ws skips nulls, so an expected "" means that neither period nor
    // year was set; a bad quarter, year or prefix ends that way too, without an error.
    Check({
        {"select GetUNPReestr(9601)", "200"},
        {"select GetUNPReestr(424242)", "0"},
        {"select GetKBKForDog(9601)", "9801"},
        {"select GetKBKForDog(424242)", "0"},
        {"select GetKBKID_ForSpBase_ID('9990001', '2020-06-01', null)", "9801"},
        {"select GetKBKID_ForSpBase_ID('9990001', '2021-06-01', null)", "0"}, // no longer that code's text
        {"select GetKBKID_ForSpBase_ID(' 9990002 ', '2030-01-01', null)", "9801"},
        {"select GetKBKID_ForSpBase_ID('', '2030-01-01', null)", "0"},
        {"select replace(SetTextStr('Было', 'стало'), E'\\r\\n', '/')", "Было/стало"},
        {"select SetTextStr('', 'стало')", "стало"},
        {"select SetTextStr('Было', '  ')", "Было"},
        {"select SetTextStr(null, null)", ""},
        // the tax period in the period type of the scheme on the payment date: the second quarter is period 14
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, '2019-05-10', 'КВ.02.2019', 0, 0)",
            "14|2019"},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, '2019-05-10', ' кв 02 2019', 0, 0)",
            "14|2019"},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9601, '2019-05-10', 'КВ.02.2019', 0, 0)",
            ""},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, '2018-05-10', 'КВ.02.2019', 0, 0)",
            ""},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9601, '2019-05-10', 'МС.03.2019', 0, 0)",
            "3|2019"},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, '2019-05-10', 'КВ.05.2019', 0, 0)",
            ""},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, '2019-05-10', 'КВ.02.20x9', 0, 0)",
            ""},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, '2019-05-10', 'ZZ.02.2019', 0, 0)",
            ""},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(424242, '2019-05-10', 'КВ.02.2019', 0, 0)",
            ""},
        {"select concat_ws('|', v_spperiod_id, v_god) from GetPeriodForPlatNalPeriod(9602, now()::timestamp, null, 0, 0)", ""},
        {"select CanUNPAr(9701, '')", "У субъекта с кодом 9701 уже есть начисления/платежи без договора"},
        {"select CanUNPAr(9702, 'x')", ""},
    });
}

// The statements build on each other, so their order matters: row 9960 is inserted, read, changed,
// read again and deleted. Identifier 9021 has two log rows under one GUID, so kind 3 must leave
// both at 9011 and kind 2 must move both to 9012.
TEST_F(PaymentServerFunctions, RowWritesOfAccrualsIdentifiersAndPayees)
{
    // Only the sum and the note vary; they fill the two %s in that order. Both go in as raw SQL,
    // so a text value must bring its own quotes, while null must come without them.
    const char* args = "9601, 9701, 200, 2, null, null, 2, 1, '5', '2025-03-10', 5, 2025, %s, 9801, 'N', null, 1, null, %s, "
                       "null, null, 'N', 'N', null";
    // Kind 1 inserts, 2 changes and 3 deletes; any other number is expected to be refused.
    auto upd = [&](int AKind, int AID, const char* ASum, const char* APrim) {
        // The filled template stays under 200 bytes with the short values used here. snprintf
        // would cut a longer text at 511 bytes, leaving an incomplete statement.
        char text[512];
        std::snprintf(text, sizeof text, args, ASum, APrim);
        return "select updUNachPlat(" + std::to_string(AKind) + ", " + std::to_string(AID) + ", " + text + ")::text";
    };
    // concat_ws drops a null note together with its separator, so the row reads as five fields
    // after the insert and as four after the change, "9601|50.00|1|t".
    const std::string row = "select concat_ws('|', Arenda_ID, Summa, Prim, User_ID, ChangeDat is not null) from UNachPlat "
                            "where ID = 9960";
    // These strings are named because Check receives bare pointers from c_str(), which stay valid
    // only while the strings live. Nothing runs here; the order of execution is set by the list
    // below.
    const std::string ins = upd(1, 9960, "100.005", "'новая'"), mod = upd(2, 9960, "50", "null"),
                      lost = upd(2, 424242, "1", "null"), del = upd(3, 9960, "0", "null"), odd = upd(9, 9960, "0", "null");
    // A third value of true marks a statement that must fail with the given text. Kind 9 is tried
    // before the delete, while row 9960 still exists, so the refusal is about the kind and not a
    // missing row. The second payee save must leave a single number, "+7 200"; a second phone row
    // would show up in string_agg as a comma. The new document's id is not known beforehand, so it
    // is only tested for being above 0, and the row is then found by its number 'Р-77'.
    Check({
        {ins.c_str(), ""},
        {row.c_str(), "9601|100.01|новая|1|t"}, // cents rounded as the database rounds
        {mod.c_str(), ""},
        {row.c_str(), "9601|50.00|1|t"},
        {lost.c_str(), "Запись начислений/платежей с кодом 424242 не найдена", true},
        {odd.c_str(), "Неизвестный вид изменения 9", true},
        {del.c_str(), ""},
        {"select count(*) from UNachPlat where ID = 9960", "0"},
        // an identifier's state changes in its whole log, and only on a modify
        {"select updUIN(3, 9021, 9012)::text", ""},
        {"select string_agg(UINSpState_ID::text, ',' order by ID) from UIN_log where ID in (9031, 9032)", "9011,9011"},
        {"select updUIN(2, 9021, 9012)::text", ""},
        {"select string_agg(UINSpState_ID::text, ',' order by ID) from UIN_log where ID in (9031, 9032)", "9012,9012"},
        // a payee without a phone gets one; the next save changes it
        {"select updUINSettingsOrg(1, 9702, 'ООО Получатель', '7712', '1', '2', '3', '4', '5', '+7 100')::text", ""},
        {"select string_agg(TelNum, ',') || '|' || (select INN from UrFiz where ID = 9702) from Tel where Key_ID = 9702",
            "+7 100|7712"},
        {"select updUINSettingsOrg(1, 9702, 'ООО Получатель', '7712', '1', '2', '3', '4', '5', '+7 200')::text", ""},
        {"select string_agg(TelNum, ',') from Tel where Key_ID = 9702", "+7 200"},
        {"select updUINSettingsOrg(1, 424242, 'x', 'y', '', '', '', '', '', '')::text", "Организация с кодом 424242 не найдена",
            true},
        // a document entered by hand takes the payer's data and the code's text
        {"select UInsertPlatInJournal(200, 424242, 1, '7', '2025-03-10', 1, 9801, null, 1, 0)",
            "Плательщик с кодом 424242 не найден", true},
        {"select UInsertPlatInJournal(200, 9701, 1, 'Р-77', '2025-03-10', 12.345, 9801, null, 1, 0) > 0", "t"},
        {"select concat_ws('|', j.Summa, j.INN, j.Name, j.KBK, j.SpUNPReestr_ID, j.AddUser_ID) from UppJournal j "
         "where j.PlatNum = 'Р-77'",
            "12.35|7700|ООО Плательщик|9990002|200|1"},
    });
}

// The register's AutoImportPlat names the procedure to run. Register 9202 stores 'T_Imp' while the
// function was created as t_imp, so the name must be found regardless of case.
TEST_F(PaymentServerFunctions, TheImportGoesToItsRegistersProcedure)
{
    // In the first row 77 and the text come from t_imp, which shows that register and operation
    // reach it unchanged, while the check code 1 is set by UAutoImportPlat, as t_imp has no such
    // output. A register with no procedure and an unknown register fail alike; a name without a
    // function behind it gets a message of its own.
    Check({
        {"select concat_ws('|', v_uarprotocol_id, v_checkcode, v_resstr) from UAutoImportPlat(9202, 55, 0, 0, 0, '')",
            "77|1|Импорт 9202/55"},
        {"select v_checkcode from UAutoImportPlat(9201, 55, 0, 0, 0, '')",
            "Ошибка! Не найден алгоритм выполнения импорта платежей для данного журнала", true},
        {"select v_checkcode from UAutoImportPlat(424242, 55, 0, 0, 0, '')", "Не найден алгоритм выполнения импорта", true},
        {"select v_checkcode from UAutoImportPlat(9203, 55, 0, 0, 0, '')",
            "Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору (процедура для распределения "
            "платежей на договоры не найдена)",
            true},
        {"select GenPPJournalProtocol(55)::text", ""},
        {"select GenPPJournalProtocol(null)::text", "GenPPJournalProtocol: no operation", true},
    });
}
