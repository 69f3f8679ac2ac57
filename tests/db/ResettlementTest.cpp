// The resettlement rows of a house: the flats and rooms grouped by residents, the resident kinds, the
// areas, the housing norm and the money shares, and the kind of the premises' latest transfer.
#include "FixtureSuite.h"

using namespace ormel::test;

namespace {

// House 9900 (one square metre 50000, 10 % for the fund), its flats:
//   9901 one room, 30 m², owner 9951 (with a family), no contract;
//   9902 with rooms 9903 and 9904 (20 and 25 m²), both of owner 9952;
//   9905 two rooms, 60 m², tenant 9953, the premises in use (state 2), approved transfers of kind 2
//        (decided 2020) and 1 (decided 2022), one of kind 3 not approved (decided 2023);
//   9906 three rooms, 50 m², owner 9954, given away by exchange contract 9960 for 9970 (70 m²);
//   9907 a flat under another house's tenant, not of this house (MainObj_ID elsewhere).
// House 9800 (one square metre 1, no fund): flat 9801 of 0.05 m².
constexpr const char* kFixture = R"(
    insert into SpKoef (ID, Name, WorkName) values (901, 'Стоимость кв. м', 'OneSMHCost'), (902, 'Процент фонда', 'RB_PercentOfCost');
    insert into SpDocNapr (ID, Name, WorkName) values (990, 'Решение о переводе', 'TransferGNG_Entitlement');
    insert into UrFiz (ID, Main_ID, Name, SurName, FirstName, Patronymic, DatR) values
      (9951, 9951, 'Иванов И. И.', 'Иванов', 'Иван', 'Иванович', '1970-01-01'),
      (9952, 9952, 'Петров П. П.', 'Петров', 'Петр', 'Петрович', '1980-01-01'),
      (9953, 9953, 'Сидоров С. С.', 'Сидоров', 'Сидор', 'Сидорович', '1990-01-01'),
      (9954, 9954, 'Алексеев А. А.', 'Алексеев', 'Алексей', 'Алексеевич', '1960-01-01'),
      (9959, 9959, 'Иванова М. И.', 'Иванова', 'Мария', 'Ивановна', '1972-02-02');
    insert into Family (ID, Key_ID, UrFiz_ID, Fm, Im, Ot, DatR) values
      (9981, 9951, 9959, 'x', 'x', 'x', null),
      (9982, 9951, null, 'Иванов', 'Иван ', 'Иванович', '1970-01-01'),
      (9983, 9951, null, 'Иванов', 'Петр', 'Иванович', '2000-01-01');
    insert into Appart (ID, Main_ID, Parent_ID, MainObj_ID, SpState_ID, SpReestr_ID, SpBase_ID, Name) values
      (9900, 9900, null, 9900, 2, 61, 1, 'дом'), (9901, 9901, 9900, 9900, 1, 1, 1, 'кв. 1'),
      (9902, 9902, 9900, 9900, 1, 1, 1, 'кв. 5'), (9903, 9903, 9902, 9900, 1, 1, 1, 'ком. 1'),
      (9904, 9904, 9902, 9900, 1, 1, 1, 'ком. 2'), (9905, 9905, 9900, 9900, 2, 1, 1, 'кв. 7'),
      (9906, 9906, 9900, 9900, 1, 1, 1, 'кв. 3'), (9907, 9907, 9900, 9800, 1, 1, 1, 'чужая'),
      (9970, 9970, null, 9970, 1, 1, 1, 'новая'),
      (9800, 9800, null, 9800, 2, 61, 1, 'дом 2'), (9801, 9801, 9800, 9800, 1, 1, 1, 'кв. 1');
    insert into Adr (ID, Key_ID, SpAdrType_ID, Kv, Room) values
      (9911, 9901, 0, '1', null), (9912, 9902, 0, '5', null), (9913, 9903, 0, '5', '1'), (9914, 9904, 0, '5', '2'),
      (9915, 9905, 0, '7', null), (9916, 9906, 0, '3', null), (9917, 9906, 1, '99', null);
    insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat) values
      (9921, 9900, 901, 50000, '2000-01-01'), (9922, 9900, 902, 10, '2000-01-01'),
      (9923, 9901, 1, 30, '2000-01-01'), (9924, 9903, 1, 20, '2000-01-01'), (9925, 9904, 1, 25, '2000-01-01'),
      (9926, 9905, 1, 60, '2000-01-01'), (9927, 9906, 1, 50, '2000-01-01'), (9928, 9906, 12, 3, '2000-01-01'),
      (9929, 9970, 1, 70, '2000-01-01'), (9930, 9901, 7, 18, '2000-01-01'), (9931, 9906, 1, 99, '1990-01-01'),
      (9932, 9800, 901, 1, '2000-01-01'), (9933, 9801, 1, 0.05, '2000-01-01');
    update Koef set EndDat = '1999-12-31' where ID = 9931;
    insert into Code (ID, Key_ID, SpCode_ID, Val) values (9941, 9901, 8, '1'), (9942, 9905, 8, ' 2 '), (9943, 9902, 8, 'две');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values
      (9961, 9901, 9951, 3, '2000-01-01', null), (9962, 9903, 9952, 3, '2000-01-01', null),
      (9963, 9904, 9952, 3, '2000-01-01', null), (9964, 9905, 9953, 5, '2000-01-01', null),
      (9965, 9906, 9954, 3, '2000-01-01', null), (9966, 9905, 9951, 3, '2000-01-01', null),
      (9967, 9901, 9953, 3, '2000-01-01', '2001-01-01');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, DogDat, BegDat, SpBase_ID)
      values (9960, 9960, 9960, 0, 2, 183, 'М-1', '2024-01-01', '2024-01-01', 1);
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, FromTo) values (9971, 9960, 9960, 9906, true), (9972, 9960, 9960, 9970, false);
    insert into TransferGNG (ID, TransferType, SpTransferGNGState_ID) values (9991, 2, 2), (9992, 1, 2), (9993, 3, 1);
    insert into ObjTransferGNG (ID, Key_ID, Obj_ID) values (9994, 9991, 9905), (9995, 9992, 9905), (9996, 9993, 9905);
    insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID) values
      (9997, 9991, '1', '2020-01-01', 990), (9998, 9992, '2', '2022-01-01', 990), (9999, 9993, '3', '2023-01-01', 990);
)";

class Resettlement : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // one column of the house's rows in their order, "|"-joined
    static std::string Column(const char* AColumn, int AHouse = 9900)
    {
        return V(std::string("select string_agg(coalesce(") + AColumn
            + "::text, '-'), '|' order by ID) from ResettlementBuilding(" + std::to_string(AHouse) + ", 0)");
    }
};

} // namespace

TEST_F(Resettlement, FlatsAndRoomsGroupedByResidents)
{
    // ordered by the residents' names: Алексеев, Иванов, Петров, Сидоров; the tenant's flat also
    // has an owner, who is not its resident
    EXPECT_EQ(Column("ID"), "1|2|3|4");
    EXPECT_EQ(Column("OwnerNameList"), "Алексеев А. А.|Иванов И. И.|Петров П. П.|Сидоров С. С.");
    EXPECT_EQ(Column("ObjIDList"), "9906;|9901;|9903;9904;|9905;");
    EXPECT_EQ(Column("OwnerIDList"), "9954;|9951;|9952;|9953;");
    EXPECT_EQ(Column("OwnerType"), "1|1|1|2");
    EXPECT_EQ(Column("IsRelocated"), "Y|N|N|N");
    EXPECT_EQ(Column("Arenda_ID"), "9960|-|-|-");
    EXPECT_EQ(Column("Kv"), "3|1|5 (ком. 1, 2)|7");
    // the exchanged flat's rooms by its coefficient, the others' by their code when it is a number
    EXPECT_EQ(Column("RoomsCount"), "3|1|2|2");
    EXPECT_EQ(Column("S::numeric(10,2)"), "50.00|30.00|45.00|60.00");
    EXPECT_EQ(Column("LS::numeric(10,2)"), "-|18.00|-|-");
    EXPECT_EQ(Column("TransferGNGType"), "-|-|-|1");
    EXPECT_EQ(Column("FamilyComposition"), "1|3|1|1");
}

TEST_F(Resettlement, NormAreasAndMoney)
{
    // a one-room flat of 30 m² without a contract: norm 28, granted 40; two rooms of 60 m²: 60, 60;
    // the exchanged flat is given 70 m² by its contract
    EXPECT_EQ(Column("SNIP::numeric(10,2)"), "56.00|28.00|44.00|60.00");
    EXPECT_EQ(Column("DifferenceSNIP::numeric(10,2)"), "6.00|0.00|0.00|0.00");
    EXPECT_EQ(Column("GrantedS::numeric(10,2)"), "70.00|40.00|55.00|60.00");
    EXPECT_EQ(Column("OneSMHCost::numeric(10,0)"), "50000|50000|50000|50000");
    EXPECT_EQ(Column("OccupiedSSum"), "2500000.00|1500000.00|2250000.00|3000000.00");
    EXPECT_EQ(Column("FondSum"), "250000.00|150000.00|225000.00|300000.00");
    EXPECT_EQ(Column("Obl"), "1125000.00|675000.00|1012500.00|1350000.00");
    EXPECT_EQ(Column("Gorod"), "1125000.00|675000.00|1012500.00|1350000.00");
    EXPECT_EQ(Column("OblSNIP"), "150000.00|0.00|0.00|0.00");
    EXPECT_EQ(Column("TotalToSNIP"), "2800000.00|1400000.00|2200000.00|3000000.00");
    EXPECT_EQ(Column("GrantedSSum"), "3500000.00|2000000.00|2750000.00|3000000.00");
    EXPECT_EQ(Column("GorodDop"), "700000.00|600000.00|550000.00|0.00");
    EXPECT_EQ(Column("AdditionalSum"), "1000000.00|500000.00|500000.00|0.00");
}

TEST_F(Resettlement, HalvesOfAnOddCentAndHousesWithoutFlats)
{
    // 0.05 left for the region and the city: the region's half rounded, the city's cut
    EXPECT_EQ(Column("Obl", 9800) + " " + Column("Gorod", 9800), "0.03 0.02");
    EXPECT_EQ(Column("OwnerIDList", 9800) + "/" + Column("OwnerNameList", 9800), "/");
    EXPECT_EQ(Column("FamilyComposition", 9800), "0");
    // no rooms known: no norm
    EXPECT_EQ(Column("SNIP", 9800) + Column("GrantedS", 9800), "--");
    EXPECT_EQ(V("select count(*) from ResettlementBuilding(9901, 0)"), "0");
    EXPECT_EQ(V("select count(*) from ResettlementBuilding(-1, 0)"), "0");
}

TEST_F(Resettlement, LatestApprovedTransferGivesTheKind)
{
    Check({{"select coalesce(GetTransferGNGType(9905)::text, '-')", "1"},
        {"select coalesce(GetTransferGNGType(9901)::text, '-')", "-"}});
}
