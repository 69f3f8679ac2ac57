// The tables a capital-repair fixing hands to the operator and the helpers behind them: the common
// columns filled from the fixed row, the register's department and premises type; the grounds of an
// exclusion written as one line.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9101 belongs to the department 9500 (KPP of the current code, the older one passed over).
// Fixing 9601 is a first one (begin = end) with two premises, one without areas; 9602 follows it
// with an inclusion, an exclusion, an area change and an address change of premises 9701.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Name, FullName, INN) values (9500, 'Департамент', 'Департамент имущества города', '6100000001');
    insert into Code (ID, Key_ID, SpCode_ID, Val, BegDat, EndDat) values
      (9501, 9500, 3, '610001000', '2000-01-01', '2009-12-31'), (9502, 9500, 3, '610001001', '2010-01-01', null);
    insert into krSpReestr (ID, Name, Velko_ID, PlaceName) values (9101, 'Жилой фонд (тест)', 9500, 'Квартира');
    insert into krFixOper (ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, IsDel, krFixOper_ID_Pred) values
      (9601, 9101, 1, '2019-06-01', '2019-06-01', 'N', null), (9602, 9101, 1, '2019-06-01', '2019-06-30', 'N', 9601);
    insert into krFix (ID, krFixOper_ID, Obj_ID, S, LivingS, GorodPrefix, Gorod, StreetPrefix, Street, Dom, Place_Num) values
      (9601, 9601, 9701, 54.30, 40.10, 'г.', 'Заречноводск', 'ул.', 'Лесная', '3', '12'),
      (9602, 9601, 9702, null, null, 'г.', 'Заречноводск', 'ул.', 'Лесная', '3', '13'),
      (9603, 9602, 9701, 54.30, 40.10, 'г.', 'Заречноводск', 'ул.', 'Лесная', '3', '12');
    insert into krChangeIn (ID, krFixOper_ID, Obj_ID, krBegDat) values (9601, 9602, 9701, '2019-06-10');
    insert into krChangeOut (ID, krFixOper_ID, Obj_ID, krEndDat, OutDocOsn) values
      (9601, 9602, 9701, '2019-06-20 00:00', 'Постановление №1');
    insert into krChangeS (ID, krFixOper_ID, Obj_ID, S, LivingS, S_BegDat) values (9601, 9602, 9701, 60.00, null, '2019-06-15');
    insert into krChangeAdr (ID, krFixOper_ID, Obj_ID, Street, Dom, Place_Num) values (9601, 9602, 9701, 'Садовая', '5', '12');
    insert into Docs (ID, Key_ID, SpDocNapr_ID, NDoc, DDoc, Name) values
      (9801, 9711, 2, '15', '2019-05-20', 'Договор мены от 20.05.2019'),
      (9802, 9712, 2, '16', '2019-05-21', 'Распоряжение об исключении');
)";

class CapitalRepairFixingTables : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

TEST_F(CapitalRepairFixingTables, TheFirstFixingsTableHasTheCommonColumnsFromTheFixedRows)
{
    Check({
        {"select count(*) from krFixTableFunc(9601)", "2"},
        {"select \"MU\" || '|' || \"Type_City\" || '|' || \"Street\" || '|' || \"House_Num\" || '|' || \"Flat_Place_Num\" || '|' "
         "|| \"Total_Area\" || '|' || \"Live_Area\" from krFixTableFunc(9601) where \"ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ\" = 9701",
            "Заречноводск|г.|Лесная|3|12|54.30|40.10"},
        // no areas: 0, as the operator's format wants a number
        {"select \"Total_Area\" || '|' || \"Live_Area\" from krFixTableFunc(9601) where \"ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ\" = 9702",
            "0|0"},
        {"select \"Flat_Place_Type\" || '|' || \"Property_Type\" || '|' || \"Bill_Type\" || '|' || \"INN\" || '|' || \"KPP\" || "
         "'|' || \"Renter_Name\" || '|' || \"Share\" || '|' || \"LS_Date\" from krFixTableFunc(9601) limit 1",
            "Квартира|Муниципальная|Счет юр.лица|6100000001|610001001|Департамент имущества города|1|01.06.2019"},
        {"select count(*) from krFixTableFunc(0) where \"ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ\" in (9701, 9702)", "3"},
    });
}

TEST_F(CapitalRepairFixingTables, TheChangeTablesLeadWithTheirOwnColumns)
{
    Check({
        {"select \"In_Dat\"::date || '|' || \"Street\" from krChangeInTableFunc(9602)", "2019-06-10|Лесная"},
        {"select \"Out_Dat\" || '|' || \"DocOsn\" from krChangeOutTableFunc(9602)", "2019-06-20|Постановление №1"},
        // the changed area, no city name and no account date
        {"select obj_id || '|' || \"S_ChangeDat\"::date || '|' || \"Total_Area\" || '|' || \"Live_Area\" || '|' || "
         "coalesce(\"MU\", '-') || '|' || coalesce(\"LS_Date\", '-') from krChangeSTableFunc(9602)",
            "9701|2019-06-15|60.00|0|-|-"},
        {"select \"Adr_ChangeDat\"::date || '|' || \"Street\" || '|' || \"House_Num\" || '|' || coalesce(\"LS_Date\", '-') "
         "from krChangeAdrTableFunc(9602)",
            "2019-06-01|Садовая|5|-"},
        {"select count(*) from krChangeSTableFunc(9601)", "0"},
    });
}

TEST_F(CapitalRepairFixingTables, HelpersOfTheFixedRows)
{
    Check({
        {"select krGetPlaceNum('12', null)", "12"},
        {"select krGetPlaceNum('12', '3')", "кв. 12, к. 3"},
        {"select krGetGorod('г.', 'Заречноводск', 'Центральный')", "г. Заречноводск, Центральный р-н"},
        {"select krGetGorod(null, 'Заречноводск', null)", "Заречноводск"},
        {"select krGetBegDat3('2019-01-01', null, '2019-03-01')::date", "2019-03-01"},
        {"select krGetEndDat2(null, '2019-03-01')::date", "2019-03-01"},
        {"select krGetEndDat3('2019-05-01', '2019-03-01', null)::date", "2019-03-01"},
    });
}

TEST_F(CapitalRepairFixingTables, GroundsOfAnExclusion)
{
    Check({
        // an exchange named with its own date carries no second date
        {"select krGetOutDocOsn(9711)", "№15 Договор мены от 20.05.2019"},
        {"select krGetOutDocOsn(9712)", "№16 от 21.05.2019 Распоряжение об исключении"},
        {"select coalesce(krGetOutDocOsn(9713), '-')", "-"},
    });
}

} // namespace
