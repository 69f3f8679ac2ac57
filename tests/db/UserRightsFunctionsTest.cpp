// The rights question of the database: AdmUserCanMain (inside query texts) and AdmUserCanMainProc
// (for the server's member), over a small set of users, groups, grants and denials of their own.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// Users 901 and 902 belong to group 900, which holds right 15301 (register 2, view of actual records,
// "Appart") for base 1; 902 has a personal denial of it. 903 has right 15305 ("Docs"/"SpDocNapr") for
// record 7 of base 2 and a grant with an unusual IsDeny mark; 904 is a grand administrator without
// any grant; 905 has nothing. Right 15400 is about flats (register 1), which rooms (21) take their rights from.
constexpr const char* kFixture = R"(
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values
      (900, 'group', 'N', 'N'), (901, 'u901', 'Y', 'N'), (902, 'u902', 'Y', 'N'), (903, 'u903', 'Y', 'N'),
      (904, 'u904', 'Y', 'Y'), (905, 'u905', 'Y', 'N'), (906, 'u906', 'Y', 'N'), (907, 'u907', 'Y', 'N');
    insert into AdmUserGroups (ID, AdmUser_ID, AdmGroup_ID) values (900, 901, 900), (901, 902, 900);
    insert into AdmSpUserRights (ID, Main_ID, Name, SpReestr_ID, AdmSpMainOper_ID, TableName)
      values (15400, 15400, 'flats', 1, 1, 'Appart');
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel) values
      (900, 900, 15301, 1, 0, 'N', 'N'),
      (901, 902, 15301, 1, 0, 'Y', 'N'),
      (902, 903, 15305, 2, 7, 'N', 'N'),
      (903, 903, 15400, 1, 0, 'X', 'N'),
      (904, 906, 15400, 1, 0, 'N', 'Y'),
      (905, 907, 15400, 1, 0, 'N', 'N');
)";

struct Case {
    const char* What;
    const char* Args; // the nine arguments
    const char* Function; // the answer of AdmUserCanMain
    const char* Proc; // the answer of AdmUserCanMainProc
};

class UserRightsFunctions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Db = std::make_unique<PgTestDatabase>();
        Conn = std::make_unique<PgConn>(Db->Connect());
        PgExec(Conn->get(), kFixture);
    }
    static void TearDownTestSuite()
    {
        Conn.reset();
        Db.reset();
    }
    static void Check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            try {
                EXPECT_EQ(PgValue(Conn->get(), std::string("select AdmUserCanMain(") + c.Args + ")"), c.Function)
                    << "function: " << c.What;
                // called the way the server calls stored procedures: named arguments, the result back as a column
                const std::string names
                    = std::string("select v_result from AdmUserCanMainProc(") + NamedArgs(c.Args) + ", v_result => 0)";
                EXPECT_EQ(PgValue(Conn->get(), names), c.Proc) << "procedure: " << c.What;
            } catch (const std::exception& e) {
                ADD_FAILURE() << c.What << ": " << e.what();
            }
        }
    }
    static std::string NamedArgs(const std::string& AArgs)
    {
        static const char* names[] = {"v_admuser_id", "v_spbase_id", "v_spreestr_id", "v_spmainoper_id", "v_spstate_id",
            "v_spoper_id", "v_tablename", "v_sptablename", "v_sp_id"};
        std::string out, rest = AArgs;
        for (int i = 0; i < 9; ++i) {
            const size_t comma = rest.find(',');
            out += (i ? ", " : "") + std::string(names[i]) + " => " + rest.substr(0, comma);
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
        return out;
    }
    static inline std::unique_ptr<PgTestDatabase> Db;
    static inline std::unique_ptr<PgConn> Conn;
};

} // namespace

TEST_F(UserRightsFunctions, GroupGrantsPersonalDenialsAndCoordinates)
{
    Check({
        {"group grant reaches a member", "901, 1, 2, 1, -1, -1, 'Appart', '', -1", "1", "1"},
        {"personal denial refuses that member only", "902, 1, 2, 1, -1, -1, 'Appart', '', -1", "0", "0"},
        {"base -1 finds a grant of any base", "901, -1, 2, -1, -1, -1, '', '', -1", "1", "1"},
        {"another base is refused", "901, 2, 2, -1, -1, -1, '', '', -1", "0", "0"},
        {"another main operation is refused", "901, 1, 2, 2, -1, -1, '', '', -1", "0", "0"},
        {"the state the right is about", "901, 1, 2, 1, 2, -1, '', '', -1", "1", "1"},
        {"a state the right is not about", "901, 1, 2, 1, 3, -1, '', '', -1", "0", "0"},
        {"record and reference table", "903, 2, 2, 2, -1, -1, 'Docs', 'SpDocNapr', 7", "1", "1"},
        {"another record", "903, 2, 2, 2, -1, -1, 'Docs', 'SpDocNapr', 8", "0", "0"},
        {"table names: the function ignores case, the procedure does not", "903, -1, -1, -1, -1, -1, 'docs', 'spdocnapr', -1",
            "1", "0"},
        {"every coordinate any, with a live grant", "901, -1, -1, -1, -1, -1, '', '', -1", "1", "1"},
        {"every coordinate any, without a grant", "905, -1, -1, -1, -1, -1, '', '', -1", "0", "0"},
        {"a null coordinate matches nothing", "901, null, 2, 1, -1, -1, 'Appart', '', -1", "0", "0"},
        {"rooms are checked as flats", "907, 1, 21, 1, -1, -1, 'Appart', '', -1", "1", "1"},
        {"a deleted grant counts for nothing", "906, -1, 1, -1, -1, -1, '', '', -1", "0", "0"},
        {"a mark other than Y and N: the function takes it for a grant, the procedure does not",
            "903, 1, 1, -1, -1, -1, '', '', -1", "1", "0"},
        {"grand administrator without a grant", "904, 5, 777, 9, 9, 9, 'Nothing', 'Nowhere', 12345", "1", "1"},
    });
}

TEST_F(UserRightsFunctions, MembershipGroupAndTheFirstAccount)
{
    // No account is allowed by its number: the first one goes by its flag, in the function and the procedure alike.
    PgExec(Conn->get(), "update AdmUsers set IsGrandAdmin = 'N' where ID = 1");
    Check({{"the first account without the flag", "1, 5, 777, 9, 9, 9, 'Nothing', '', -1", "0", "0"}});
    EXPECT_EQ(PgValue(Conn->get(), "select core.AdmSeesAllReestrs(1)"), "f");
    PgExec(Conn->get(), "update AdmUsers set IsGrandAdmin = 'Y' where ID = 1");
    Check({{"the first account with the flag", "1, 5, 777, 9, 9, 9, 'Nothing', '', -1", "1", "1"}});

    // A deleted membership or a deleted group takes the group's grants away.
    PgExec(Conn->get(), "update AdmUserGroups set IsDel = 'Y' where ID = 900");
    Check({{"deleted membership", "901, 1, 2, 1, -1, -1, 'Appart', '', -1", "0", "0"}});
    PgExec(Conn->get(), "update AdmUserGroups set IsDel = 'N' where ID = 900; update AdmUsers set IsDel = 'Y' where ID = 900");
    Check({{"deleted group", "901, 1, 2, 1, -1, -1, 'Appart', '', -1", "0", "0"}});
    PgExec(Conn->get(), "update AdmUsers set IsDel = 'N' where ID = 900");

    // Lifting the personal denial gives the member the group's right again.
    PgExec(Conn->get(), "update AdmUserRights set IsDel = 'Y' where ID = 901");
    Check({{"denial lifted", "902, 1, 2, 1, -1, -1, 'Appart', '', -1", "1", "1"}});
    PgExec(Conn->get(), "update AdmUserRights set IsDel = 'N' where ID = 901");
}
