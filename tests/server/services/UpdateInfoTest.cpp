// The description of a save and the user-operation row written from it; the rights questions the
// server asks the database for the session's user.
#include "server/services/UpdateInfo.h"
#include "PgTestDatabase.h"
#include "ServerTestDb.h"
#include "server/services/UserRights.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using ormel::test::PgExec;
using ormel::test::PgValue;

namespace {

// Two connections reach the same test database: FDB serves the code under test and FConn reads the
// rows back, so a check sees what was committed and not what one session still holds open.
class UpdateInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FConn = std::make_unique<test::PgConn>(FDb.Connect());
        test::OpenServerDB(FDB, FDb);
        FSession.UserID = 3;
    }
    std::string Value(const char* ASQL) { return PgValue(FConn->get(), ASQL); }

    // Members are destroyed in reverse order, so FDb, declared first, outlives the two connections
    // opened on it.
    test::PgTestDatabase FDb;
    std::unique_ptr<test::PgConn> FConn;
    shared::TOrmelConnection FDB;
    TQDMItem FSession {QStringLiteral("s1"), QByteArray("key")};
};

} // namespace

TEST(UpdateInfo, SetUpdateInfoAndAddUpdateTable)
{
    TUpdateInfoRec rec;
    rec.Tables = QStringLiteral("old,");
    // Each value after the zero ID is positive, so the sum below can be 0 only if none of them was
    // taken over. The stale table list is emptied as well.
    SetUpdateInfo(rec, 0, Variant(5), Variant(6), Variant(7), Variant(8), Variant(9), Variant(10));
    EXPECT_EQ(rec.ID, 0); // no object: the other values are not read
    EXPECT_EQ(rec.State + rec.Docs_ID + rec.Oper + rec.SpReports_ID + rec.qlMain_ID + rec.cfgSpMenu_ID, 0);
    EXPECT_TRUE(rec.Tables.isEmpty());

    // Null and an unassigned Variant both become 0, and numeric text is converted: "12" arrives as
    // Docs_ID 12.
    SetUpdateInfo(rec, 5, Variant::Null(), Variant(QStringLiteral("12")), Variant(3), Variant(), Variant(4), Variant(2));
    EXPECT_EQ(rec.ID, 5);
    EXPECT_EQ(rec.State, 0);
    EXPECT_EQ(rec.Docs_ID, 12);
    EXPECT_EQ(rec.Oper, 3);
    EXPECT_EQ(rec.SpReports_ID, 0);
    EXPECT_EQ(rec.qlMain_ID, 4);
    EXPECT_EQ(rec.cfgSpMenu_ID, 2);
    // Text that is no number throws here, whereas WriteUserOper answers the same input with 0.
    EXPECT_ANY_THROW(SetUpdateInfo(rec, 5, Variant(QStringLiteral("x")), Variant(), Variant(), Variant(), Variant(), Variant()));

    // The list is empty at this point. A repeated name is dropped and each name kept is followed
    // by a comma, so three calls leave two names.
    AddUpdateTable(rec, QStringLiteral("Документы"));
    AddUpdateTable(rec, QStringLiteral("Документы"));
    AddUpdateTable(rec, QStringLiteral("Банк"));
    EXPECT_EQ(rec.Tables, QStringLiteral("Документы,Банк,"));
}

TEST_F(UpdateInfoTest, OneUserOperRowFromTheDescription)
{
    FSession.UpdateInfoRec.ID = 121;
    FSession.UpdateInfoRec.Oper = 2;
    FSession.UpdateInfoRec.State = 3;
    AddUpdateTable(FSession.UpdateInfoRec, QStringLiteral("Документы"));
    SaveUpdateInfo(FDB.SqlConnection(), FSession);
    // A null operand would make the whole || string null, so Docs_ID, not set above, has to be
    // stored as 0. The list's last comma is gone, and the time is kept to the whole minute.
    EXPECT_EQ(Value("select Key_ID || '|' || User_ID || '|' || Oper_ID || '|' || SpState_ID || '|' || Docs_ID || '|' || Tables "
                    "|| '|' || (extract(second from Dat) = 0)::text from UserOper where ID = (select max(ID) from UserOper)"),
        "121|3|2|3|0|Документы|true");
}

TEST_F(UpdateInfoTest, WriteUserOperRefusesWhatIsNoIntegerAndWritesNothing)
{
    const std::string before = Value("select count(*) from UserOper");
    // 77 is a marker: a refused write must leave it alone, a successful one replaces it with -1.
    FSession.UpdateInfoRec.ID = 77;
    // Null is refused in this position, although SetUpdateInfo reads it as 0.
    EXPECT_EQ(WriteUserOper(FDB.SqlConnection(), FSession, 5, Variant(1), Variant(2), Variant::Null(), QStringLiteral("Отчеты,"),
                  Variant(0), Variant(0), Variant(0)),
        0);
    EXPECT_EQ(WriteUserOper(FDB.SqlConnection(), FSession, 5, Variant(QStringLiteral("x")), Variant(2), Variant(0),
                  QStringLiteral("Отчеты,"), Variant(0), Variant(0), Variant(0)),
        0);
    EXPECT_EQ(Value("select count(*) from UserOper"), before);
    EXPECT_EQ(FSession.UpdateInfoRec.ID, 77);

    // The text "0" passes as an integer and the unassigned Variant near the end is accepted, so
    // this row is written.
    EXPECT_EQ(WriteUserOper(FDB.SqlConnection(), FSession, 5, Variant(1), Variant(2), Variant(QStringLiteral("0")),
                  QStringLiteral("Отчеты,"), Variant(14), Variant(), Variant(0)),
        1);
    EXPECT_EQ(FSession.UpdateInfoRec.ID, -1);
    EXPECT_EQ(Value("select Key_ID || '|' || Oper_ID || '|' || SpReports_ID || '|' || Tables from UserOper "
                    "where ID = (select max(ID) from UserOper)"),
        "5|1|14|Отчеты");
}

TEST_F(UpdateInfoTest, RightsOfTheSessionsUserFromTheDatabase)
{
    // ivanova (3) and petrov (4) share group 2; the group holds right 15301 for base 1; petrov is denied it.
    PgExec(FConn->get(),
        "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny) values "
        "(990, 2, 15301, 1, 0, 'N'), (991, 4, 15301, 1, 0, 'Y')");
    // The view carries no right number. The answers below depend on its fields leading to right
    // 15301 in base 1.
    TRightQuery view;
    view.SpBase_ID = 1;
    view.SpReestr_ID = 2;
    view.SpMainOper_ID = 1;
    view.TableName = QStringLiteral("Appart");
    EXPECT_EQ(AdmUserCanMain(FDB.SqlConnection(), 3, view), 1);
    // The user's own denial outweighs the grant of the group.
    EXPECT_EQ(AdmUserCanMain(FDB.SqlConnection(), 4, view), 0);
    // Account 1 is allowed with ids that neither inserted row mentions.
    EXPECT_EQ(AdmUserCanMain(FDB.SqlConnection(), 1, TRightQuery {5, 777, 9, 9, 9, QStringLiteral("X"), QString(), 3}), 1);
    EXPECT_EQ(ISRightFromUserGroup(FDB.SqlConnection(), 4, 15301, 1, 0), 1); // the group still grants it
    // The group's row is for base 1, so base 2 gets nothing from it.
    EXPECT_EQ(ISRightFromUserGroup(FDB.SqlConnection(), 4, 15301, 2, 0), 0);
    // Account 1 has no special standing in the group question, unlike in AdmUserCanMain.
    EXPECT_EQ(ISRightFromUserGroup(FDB.SqlConnection(), 1, 15301, 1, 0), 0);
}
