// A register-tree configuration read back: effective links, query kinds, the full and the register
// conditions, and the rows the main window builds its tree from, over a small configuration of its own.
#include "FixtureSuite.h"

using namespace ormel::test;

namespace {

// Group 900: root 900 ("A = 1") with the leaf 901 ("B = 2", flats and non-residential premises),
// the link-less branch 902 over the plots node 903, and the deleted 904; roots of their own: 905
// (property and land leases), 906 (leases and tax potential), 907 (a type without a query kind).
constexpr const char* kFixture = R"(
    insert into cfg.SpMenuGroup (ID, Name) values (900, 'test');
    insert into cfg.SpType (ID, Name, CanModify) values (9907, 'Без вида запроса', 'N');
    insert into cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, FilterSQL, IsDel) values
      (900, 900, 900, null, 1, true, 'Root', ' A = 1 ', 'N'),
      (901, 900, 900, 900, 1, false, 'Leaf', 'B = 2', 'N'),
      (902, 900, 900, 900, 2, false, 'Sub', '  ', 'N'),
      (903, 900, 900, 902, 1, false, 'Land', null, 'N'),
      (904, 900, 900, 900, 3, false, 'Gone', null, 'Y'),
      (905, 900, 905, null, 2, false, 'Leases', null, 'N'),
      (906, 900, 906, null, 3, false, 'Tax', null, 'N'),
      (907, 900, 907, null, 4, false, 'Repair', null, 'N');
    insert into cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) values
      (900, 901, 2, 1), (901, 901, 1, 2), (902, 903, 20, 1), (903, 904, 17, 1),
      (904, 905, 113, 1), (905, 905, 157, 2), (906, 906, 113, 1), (907, 906, 154, 2), (908, 907, 9907, 1);
)";

class RegisterTreeFunctions : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Value(const std::string& ASql) { return V(ASql); }
};

TEST_F(RegisterTreeFunctions, EffectiveLinksStopAtNodesWithLinksOfTheirOwn)
{
    struct Case {
        const char* Node;
        const char* Types;
    } cases[] = {
        {"900", "1,2,20"}, // the leaf's own, and through the link-less branch the plots' (the deleted node's not)
        {"901", "1,2"},
        {"902", "20"},
        {"904", ""}, // a deleted node has none
        {"905", "113,157"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(std::string("select coalesce(string_agg(cfgSpType_ID::text, ',' order by cfgSpType_ID), '') "
                                    "from cfg.SpMenuReestrTableFunc(")
                      + c.Node + ")"),
            c.Types)
            << c.Node;
    EXPECT_GT(std::stoi(Value("select count(*) from cfg.SpMenuReestrTableFunc(0)")), 9);
}

TEST_F(RegisterTreeFunctions, QueryKindOfANode)
{
    struct Case {
        const char* Node;
        const char* Kind;
    } cases[] = {
        {"901", "2"},
        {"903", "3"},
        {"900", "1"}, // premises and plots together: all objects
        {"905", ""}, // property and land leases have no kind in common
        {"906", "6"},
        {"907", ""},
        {"904", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(std::string("select coalesce(cfg.GetQueryNameIDForMenu(") + c.Node + ")::text, '')"), c.Kind) << c.Node;
}

TEST_F(RegisterTreeFunctions, ConditionsOfANode)
{
    struct Case {
        const char* Node;
        const char* Mode;
        const char* Text;
    } cases[] = {
        {"901", "1", "(SpReestr_ID in (2,1))"},
        {"901", "0", "(A = 1) and \r\n(B = 2) and \r\n(\r\n(SpReestr_ID in (2,1))\r\n)"},
        {"903", "0", "(A = 1) and \r\n(\r\n(SpReestr_ID in (20))\r\n)"},
        {"900", "1", "((B = 2) and \r\n(SpReestr_ID in (2,1))) or \r\n((SpReestr_ID in (20)))"},
        {"907", "1", ""}, // no register field for a type without kind
        {"901", "5", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(std::string("select cfg.GetSpMenuFilterSQL(") + c.Node + ", " + c.Mode + ")"), c.Text)
            << c.Node << " mode " << c.Mode;
}

TEST_F(RegisterTreeFunctions, RowsOfAConfigurationAsTheTreeReadsThem)
{
    EXPECT_EQ(Value("select string_agg(ID::text, ',' order by OrderBy, ID) from cfg.SpMenuTableFunc(900, false)"),
        "900,901,903,902,905,906,907");
    EXPECT_EQ(Value("select concat_ws('|', SpQueryName_ID, SpTableName_ID, admSQL, MenuName) "
                    "from cfg.SpMenuTableFunc(900, false) where ID = 901"),
        "2|1|Leaf");
    // the administrator's demo tree: every register node has its kind
    EXPECT_EQ(Value("select count(*) from cfg.SpMenuTableFunc(1, false) where not IsFolder and SpQueryName_ID is null"), "0");
    EXPECT_EQ(Value("select count(*) from cfg.SpMenuTableFunc(101, false)"), "8");
}

} // namespace
