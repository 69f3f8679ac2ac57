// Contract chains in the database: previous and follow-up contracts with their loops, the renewal of
// a municipal land lease taking over its agreements once, and the codes of a contract's main object.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// 9303 -> 9302 -> 9301; 9311 and 9312 name each other; 9320 is followed by 9330 (then 9331) and
// 9332; 9341 -> 9343 -> 9342 -> 9341 in a circle of three. Land lease 700009001 (type 168) has two
// agreements with documents, a commission and planned sums; 700009010 (type 167) renews it. Contract
// 9301's main object 9401 lies in area 9001 of city 9001 (whose area is 9002).
constexpr const char* kFixture = R"(
    insert into Arenda (ID, Main_ID, PredArenda_ID) values
      (9301, 9301, null), (9302, 9302, 9301), (9303, 9303, 9302), (9311, 9311, 9312), (9312, 9312, 9311),
      (9320, 9320, null), (9330, 9330, 9320), (9331, 9331, 9330), (9332, 9332, 9320),
      (9341, 9341, 9343), (9342, 9342, 9341), (9343, 9343, 9342);
    insert into SpLArDogType (ID, Name) values (157, 'm157'), (167, 'm167'), (168, 'm168') on conflict do nothing;
    insert into LArenda (ID, Main_ID, Parent_ID, IsDopSogl, Group_ID, SpLArDogType_ID, PredArenda_ID, DogNum) values
      (700009001, 700009001, null, 0, 700009001, 168, null, 'P'),
      (700009002, 700009001, 700009001, 1, 700009001, 168, null, '1'),
      (700009003, 700009001, 700009001, 1, 700009001, 168, null, '2'),
      (700009010, 700009010, null, 0, 700009010, 167, 700009001, 'N'),
      (700009020, 700009020, null, 0, 700009020, 168, 700009001, 'X');
    insert into Docs (ID, Key_ID, NDoc) values (9001, 700009002, 'd1'), (9002, 700009002, 'd2');
    insert into Com (ID, Key_ID, Num) values (9001, 700009003, 'c1');
    insert into LArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat) values
      (9001, 700009001, 700009002, 100, '2020-01-01'), (9002, 700009001, 700009003, 200, '2021-01-01');
    insert into SpArea (ID, Name, OKATO, OKTMO) values (9001, 'a1', ' 4511 ', null), (9002, 'a2', '4500', '4537');
    insert into SpGorod (ID, Name, SpArea_ID) values (9001, 'g1', 9002);
    insert into ArObj (ID, Key_ID, Obj_ID, IsOsn) values (9001, 9301, 9401, 'N'), (9002, 9301, 9401, 'Y');
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID, SpGorod_ID) values (9001, 9401, 0, 9001, 9001);
)";

class ContractChains : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

} // namespace

TEST_F(ContractChains, PreviousAndFollowUpListsStopAtLoops)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GetPredArendaIDList(9303)", "9302, 9301"},
        {"GetPredArendaIDList(9301)", ""},
        {"GetPredArendaIDList(9311)", "9312"}, // two contracts naming each other: one id
        {"GetPredArendaIDList(9341)", "9343, 9342"},
        {"GetNextArendaIDList(9320)", "9330, 9331, 9332"},
        {"GetNextArendaIDList(9301)", "9302, 9303"},
        {"GetNextArendaIDList(9311)", "9312"},
        {"GetNextArendaIDList(9341)", "9342, 9343"},
        {"GetNextArendaIDList(9303)", ""},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(V("select " + call), expected) << call;
}

TEST_F(ContractChains, ARenewedMunicipalLandLeaseTakesOverTheAgreementsOnce)
{
    const std::string agreements = "select coalesce(string_agg(a.DogNum || ':' || a.Main_ID || ':' || a.Group_ID"
                                   " || ':' || (select count(*) from Docs d where d.Key_ID = a.ID)"
                                   " || ':' || (select count(*) from Com c where c.Key_ID = a.ID)"
                                   " || ':' || (select string_agg(s.ArLgotSum::text, ',') from LArSum s"
                                   "            where s.Arenda_ID = a.ID and s.Key_ID = 700009010), ' ' order by a.DogNum), '')"
                                   " from LArenda a where a.Parent_ID = ";
    PgExec(Conn->get(), "select LCopyDSForMDog(700009001, 700009010)");
    EXPECT_EQ(V(agreements + "700009010"), "1:700009010:700009010:2:0:100.00 2:700009010:700009010:0:1:200.00");
    EXPECT_EQ(V("select count(*) from LArenda where Parent_ID = 700009010 and ID >= 700000000 and IsDopSogl = 1"), "2");
    // a second run copies nothing more; the previous contract keeps its own
    PgExec(Conn->get(), "select LCopyDSForMDog(700009001, 700009010)");
    EXPECT_EQ(V("select count(*) from LArenda where Parent_ID = 700009010"), "2");
    EXPECT_EQ(V("select count(*) from Docs where NDoc in ('d1', 'd2')"), "4");
    EXPECT_EQ(V("select count(*) from LArenda where Parent_ID = 700009001"), "2");
    // a contract of another type, or one naming another predecessor, takes nothing
    PgExec(Conn->get(), "select LCopyDSForMDog(700009001, 700009020), LCopyDSForMDog(700009002, 700009010)");
    EXPECT_EQ(V("select count(*) from LArenda where Parent_ID = 700009020"), "0");
}

TEST_F(ContractChains, CodesOfTheMainObject)
{
    EXPECT_EQ(V("select GetOKATOForDog(9301) || '|' || GetOKTMOForDog(9301)"), "4511|4537");
    EXPECT_EQ(V("select GetOKATOForDog(9302) || '|' || GetOKTMOForDog(9302)"), "|"); // no main object: object 0
}
