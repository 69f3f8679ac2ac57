// The register tree read back from its configuration: the registers behind a node, its query kind,
// its conditions and the nodes of a configuration.
#include "FixtureSuite.h"

using namespace ormel::test;

namespace {

// A folder 900 (filter a = 1) with a child 901 that has links of its own (registers 1 and 21, adding
// order 21 first) and a folder child 902 (filter b = 2) whose child 903 links register 2; a deleted
// child 904 links register 8. 905 mixes objects and land, 906 leases and their tax potential.
constexpr const char* kFixture = R"(
    insert into cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, FilterSQL, WorkName, IsDel) values
      (900, 1, 900, null, 90, true, 'f', 'a = 1', 'tFolder', 'N'),
      (901, 1, 900, 900, 1, false, 'r', null, 'tOwn', 'N'),
      (902, 1, 900, 900, 2, true, 'g', 'b = 2', 'tSub', 'N'),
      (903, 1, 900, 902, 1, false, 'h', null, 'tLeaf', 'N'),
      (904, 1, 900, 900, 3, false, 'd', null, 'tDel', 'Y'),
      (905, 1, 905, null, 91, false, 'm', null, 'tMixed', 'N'),
      (906, 1, 906, null, 92, false, 'n', null, 'tLease', 'N');
    insert into cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) values
      (900, 901, 1, 2), (901, 901, 21, 1), (902, 903, 2, 1), (903, 904, 8, 1),
      (904, 905, 1, 1), (905, 905, 20, 2), (906, 906, 130, 1), (907, 906, 154, 2);
)";

class MenuTreeFunctions : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Registers(int ANode)
    {
        return V("select coalesce(string_agg(cfgSpType_ID::text, ',' order by cfgSpType_ID), '-') from "
                 "cfg.SpMenuReestrTableFunc("
            + std::to_string(ANode) + ")");
    }
};

} // namespace

TEST_F(MenuTreeFunctions, RegistersKindsAndConditionsOfNodes)
{
    // a node with links stands for itself; one without for its children, deleted ones left out
    EXPECT_EQ(Registers(901), "1,21");
    EXPECT_EQ(Registers(900), "1,2,21");
    EXPECT_EQ(Registers(904), "-");
    EXPECT_EQ(V("select count(*) from cfg.SpMenuReestrTableFunc(0)"),
        V("select count(*) from cfg.SpMenuReestr r join"
          " cfg.SpMenu m on m.ID = r.cfgSpMenu_ID where m.IsDel <> 'Y'"));

    EXPECT_EQ(V("select cfg.GetQueryNameIDForMenu(901)"), "2");
    EXPECT_EQ(V("select cfg.GetQueryNameIDForMenu(905)"), "1") << "objects and land";
    EXPECT_EQ(V("select cfg.GetQueryNameIDForMenu(906)"), "6") << "leases and their tax potential";
    EXPECT_EQ(V("select coalesce(cfg.GetQueryNameIDForMenu(904)::text, 'null')"), "null");

    EXPECT_EQ(V("select cfg.GetSpMenuFilterSQL(901, 1)"), "(SpReestr_ID in (21,1))") << "in the order of adding";
    EXPECT_EQ(
        V("select cfg.GetSpMenuFilterSQL(900, 1)"), "(SpReestr_ID in (21,1)) or \r\n((b = 2) and \r\n((SpReestr_ID in (2))))");
    EXPECT_EQ(V("select cfg.GetSpMenuFilterSQL(903, 0)"), "(a = 1) and \r\n(b = 2) and \r\n(\r\n(SpReestr_ID in (2))\r\n)")
        << "the top-most condition first";
    EXPECT_EQ(V("select cfg.GetSpMenuFilterSQL(901, 7)"), "");
}

TEST_F(MenuTreeFunctions, NodesOfAConfiguration)
{
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by OrderBy, ID) from cfg.SpMenuTableFunc(1, false) where ID >= 900"),
        "901,903,902,900,905,906")
        << "the deleted node is left out";
    EXPECT_EQ(V("select SpQueryName_ID || ':' || SpTableName_ID || ':' || coalesce(admSQL, 'null') from cfg.SpMenuTableFunc(1,"
                " false) where ID = 901"),
        "2:1:null");
    EXPECT_EQ(V("select coalesce(SpTableName_ID::text, 'null') from cfg.SpMenuTableFunc(1, false) where ID = 905"), "null")
        << "a mixed kind has no table";
    EXPECT_EQ(
        V("select FullFilterSQL from cfg.SpMenuTableFunc(1, false) where ID = 901"), V("select cfg.GetSpMenuFilterSQL(901, 0)"));
    EXPECT_EQ(V("select count(*) from cfg.SpMenuTableFunc(101, false)"), "0");
    EXPECT_EQ(V("select count(*) from cfg.SpMenuTableFunc(1, 0)"), V("select count(*) from cfg.SpMenuTableFunc(1, false)"))
        << "the flag as a number too";
}
