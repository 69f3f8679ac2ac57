// The cadastral register's data of a land plot taken over into the plot and its land leases: what is
// taken over, the remarks and their separators, the dated rows closed and opened, the contracts.
#include "StepCalls.h"

using namespace ormel::test;

namespace {

// Plots 9501 (area 100 since 2020) and 9502 (area since 01.03.2026); land leases 700009001 and
// 700009002 of plot 9501, the second with a cadastral cost from 01.02.2026. User 950 has no rights.
constexpr const char* kFixture = R"(
    insert into aTable (ID, Name) values (9901, 'Land'), (9902, 'LKoef'), (9903, 'Cost'), (9904, 'KatZem');
    insert into aField (ID, Table_ID, Name) values (9901, 9901, 'Descript'), (9902, 9902, 'Val'), (9903, 9902, 'EndDat'),
      (9904, 9903, 'Summa'), (9905, 9904, 'SpKatZem_ID'), (9906, 9904, 'EndDat');
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, Descript) values
      (9501, 9501, 2, 5, 1, 'old'), (9502, 9502, 2, 5, 1, null);
    insert into LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat) values (9601, 9501, 1, 100, '2020-01-01'),
      (9602, 9502, 1, 50, '2026-03-01');
    insert into LArenda (ID, Main_ID, SpState_ID, SpLArDogType_ID, SpBase_ID, BegDat) values
      (700009001, 700009001, 2, 114, 1, '2020-01-01'), (700009002, 700009002, 2, 114, 1, '2020-01-01');
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, BegDat) values (9701, 700009001, 700009001, 9501, '2020-01-01'),
      (9702, 700009002, 700009002, 9501, '2020-01-01');
    insert into LKoef (ID, Key_ID, Arenda_ID, ArObj_ID, SpKoef_ID, Val, BegDat) values
      (9603, 9501, 700009002, 9702, 15, 10, '2026-02-01');
)";

class LandDataImport : public StepCallSuite {
protected:
    // Runs once before the first test of the suite, so the fixture is not loaded anew for each
    // test.
    static void SetUpTestSuite() { Open(kFixture); }
    // AArgs is SQL text with the first eleven arguments: user, separator style, plot, what to take
    // over, update date, area, cadastral cost, cost date, permitted use, land category code, and
    // what to pass on to the contracts. The last two are null throughout this suite.
    static std::string Obj(const std::string& AArgs) { return "ImportRosReestrLandDataIntoObj(" + AArgs + ", null, null)"; }
};

} // namespace

// The result code is 1 when all went through, 2 when something was taken over and something else
// remarked on, and 3 when nothing was done. The second argument shapes the remarks: with 1 they
// follow on one line, with 2 they are set apart by line breaks.
TEST_F(LandDataImport, TakesOverWhatWasAskedAndRemarksTheRest)
{
    const std::string result = "select v_rescode || '|' || v_resstr from ";
    // An area of 100 equals the current one, so no operation is recorded; 120 from 2026-03-01
    // closes the old row the day before, on 2026-02-28. ArObj_ID is null keeps row 9603, which
    // belongs to a lease of the same plot, out of that query. Plot 9502 already has an area
    // starting on 2026-03-01, and an equal date is enough to refuse the new one, while the
    // permitted use is still written: "ИЖС1" is that text followed by the count of one area row.
    // User 950 passes a later date, so the remarks are about rights alone.
    RunCalls(
        {
            {Obj("1, 2, 9501, ';S;', '2026-03-01', 100, null, null, null, null, null"), "1|Операция выполнена!",
                "select count(*) from UserOper where Key_ID = 9501", "0"},
            {Obj("1, 2, 9501, ';S;', '2026-03-01', 120, null, null, null, null, null"), "1|Операция выполнена!",
                "select string_agg(Val || '|' || BegDat::date || '|' || coalesce(EndDat::date::text, '-'), ';' order by BegDat)"
                " from LKoef where Key_ID = 9501 and ArObj_ID is null",
                "100.00000000|2020-01-01|2026-02-28;120.00000000|2026-03-01|-"},
            {Obj("1, 2, 9502, ';S;Descript;', '2026-03-01', 70, null, null, 'ИЖС', null, null"),
                "2|Операция выполнена c замечаниями!\r\n\r\nИмеется площадь с датой начала действия равной или более поздней,"
                " чем дата обновления сведений!",
                "select Descript || (select count(*) from LKoef where Key_ID = 9502) from Land where ID = 9502", "ИЖС1"},
            {Obj("1, 1, 9502, ';S;KatZem;', null, 1, null, null, null, '999', null"),
                "3|Операция не выполнена! Дата обновления сведений не указана! Категория земель не определена (код 999)!", "",
                ""},
            {Obj("1, 2, 9502, ';KatZem;CadCost;', '2026-03-01', null, 0, null, null, ' ', null"),
                "3|Операция не выполнена!\r\n\r\nКадастровая стоимость не указана!\r\nКатегория земель не указана!", "", ""},
            {Obj("1, 2, 9502, ';X;', '2026-03-01', 1, null, null, null, null, ''"), "3|Операция не выполнена!\r\n\r\n", "", ""},
            {Obj("950, 2, 9502, ';S;Descript;', '2026-04-01', 1, null, null, 'x', null, null"),
                "3|Операция не выполнена!\r\n\r\nОтсутствует право на изменение основных данных (Разрешенное использование)!"
                "\r\nОтсутствует право на изменение коэффициентов (Площадь, Кадастровая стоимость)!",
                "", ""},
            {Obj("1, 2, 1, ';S;', '2026-03-01', 1, null, null, null, null, null"), "3|Объект с кодом \"1\" не найден!", "", ""},
            {Obj("1, 2, 9502, ';KatZem;', '2026-03-01', null, null, null, null, '003002000000', null"), "1|Операция выполнена!",
                "select k.SpKatZem_ID || '|' || k.BegDat::date || '|' || u.Tables from KatZem k join UserOper u on u.Key_ID = "
                "k.Key_ID"
                " where k.Key_ID = 9502 and u.Tables like 'Кат%'",
                "1|2026-03-01|Категория земель!"},
        },
        result);
}

TEST_F(LandDataImport, TheSameCadastralCostTwiceWritesNothingTheSecondTime)
{
    // The update date may be null here, because the cost brings its own date, 2026-01-10; the area
    // and category asked for without an update date are refused in the test above.
    const std::string call = Obj("1, 2, 9502, ';CadCost;', null, null, 777.5, '2026-01-10', null, null, null");
    // Counts of cost, audit and operation rows in one string, so a single comparison catches an
    // extra row in any of the three tables.
    const std::string after = "select (select count(*) from Cost where Key_ID = 9502) || '|' || (select count(*) from AUDIT"
                              " where Key_ID = 9502) || '|' || (select count(*) from UserOper where Key_ID = 9502)";
    EXPECT_EQ(V("select v_rescode || '|' || v_resstr from " + call), "1|Операция выполнена!");
    const std::string once = V(after);
    // Just the cost count is fixed, at one row; the separator is part of the comparison so that 10
    // or more would not pass as 1. The other two counts matter only in that they stay the same.
    EXPECT_EQ(once.substr(0, 2), "1|");
    EXPECT_EQ(V("select v_rescode || '|' || v_resstr from " + call), "1|Операция выполнена!");
    // The repeated call still answers with code 1, so the unchanged counts are what shows that it
    // wrote nothing.
    EXPECT_EQ(V(after), once);
    // another sum on the same date changes the row without an operation name
    EXPECT_EQ(V("select v_rescode from " + Obj("1, 2, 9502, ';CadCost;', null, null, 800, '2026-01-10', null, null, null")), "1");
    // A single value proves that the existing row was changed; a second row would have given both
    // 777.5 and 800 in the list.
    EXPECT_EQ(V("select string_agg(Summa::text, ',') from Cost where Key_ID = 9502"), "800.00000");
}

TEST_F(LandDataImport, ContractsOfThePlotGetTheCostAndARefusingOneIsNamed)
{
    // Both leases hold plot 9501. 700009002 has a cost from 2026-02-01, later than the 2026-01-15
    // passed in, so it refuses and is named with its code; 700009001 has none and accepts. One
    // success and one refusal make code 2 for the whole call.
    EXPECT_EQ(V("select v_rescode || '|' || v_resstr from "
                  + Obj("1, 2, 9501, '', '2026-01-15', null, 5000, '2026-01-15', null, null, ';CadCost;'")),
        "2|Операция выполнена c замечаниями!\r\n\r\nКод договора 700009002\r\nОперация не выполнена (объект 9501)!\r\n\r\n"
        "Имеется кадастровая стоимость с датой начала действия равной или более поздней, чем дата утверждения кадастровой"
        " стоимости!");
    // The lease's cost is a coefficient row of kind 15, like row 9603 of the fixture. Key_ID is
    // the plot, while the lease is told by Arenda_ID and by its object row 9701.
    EXPECT_EQ(V("select Arenda_ID || '|' || Key_ID || '|' || SpKoef_ID || '|' || Val || '|' || OnDat::date from LKoef"
                " where ArObj_ID = 9701"),
        "700009001|9501|15|5000.00000000|2026-01-15");
    // The operation is recorded under the contract's key, not the plot's.
    EXPECT_EQ(V("select Tables from UserOper where Key_ID = 700009001 and Oper_ID = 2"), "Кадастровая стоимость!");
}

// The steps have codes of their own: an import that ends with remarks (2) still gives step code 1,
// and one that did nothing (3) gives 2. The protocol row's SpOperStatus_ID has the same value in
// both cases checked.
TEST_F(LandDataImport, TheStepsGiveTheImportsResultAStatusAndAProtocolRow)
{
    // In the first call the area is refused, as 9502 has one from 2026-03-01, but the permitted
    // use goes in, hence status 1 and one operation with Oper_ID 400. The contract step is given
    // object row 9701 and finds plot 9501 through it, as its message shows; a blank permitted use
    // leaves nothing to write, hence status 2. An unknown object row is answered with a message
    // naming the code.
    RunCalls({
        {"massoperimportrrldintoobj(1, 2, 9000, 2, 9502, ';S;Descript;', '2026-03-01', 70, null, null, 'ИЖС-2', null, null,"
         " 5, '')",
            "1|Операция выполнена c замечаниями!\r\n\r\nИмеется площадь с датой начала действия равной или более поздней, чем"
            " дата обновления сведений!",
            "select SpMassOperProtocol_ID || '|' || SpOperStatus_ID || '|' || (select count(*) from UserOper u where u.Key_ID ="
            " 9502 and u.Oper_ID = 400) from MassOperProtocol where Key_ID = 9502",
            "2|1|1"},
        {"massoperimportrrldintodog(1, 2, 9000, 2, 700009001, 9701, ';Descript;', null, null, ' ', 5, '')",
            "2|Операция не выполнена (объект 9501)!\r\n\r\nРазрешенное использование не указано!",
            "select SpMassOperProtocol_ID || '|' || SpOperStatus_ID from MassOperProtocol where Key_ID = 700009001", "1|2"},
        {"massoperimportrrldintodog(1, 2, 9000, 2, 700009001, 99999999, ';Descript;', null, null, 'x', 5, '')",
            "2|Объект договора с кодом \"99999999\" не найден!", "", ""},
    });
}
