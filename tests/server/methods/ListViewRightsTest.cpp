// A register list read through a running ormhost answers with the rows of registers and bases its
// user may view, whatever condition the client's text carries: the server keeps the rows, not the
// client's rights condition.
#include "LoggedInHost.h"
#include "server/catalogue/QueryTexts.h"

#include "db/ClientDataSet.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace ormel;
using rpc::TRpcAnswer;

namespace {

// ivanova (3) views the premises register (2) in base 1 through her group; base 2 is in use as
// well. 9201 is hers to see; 9202 is of the other base, 9203 of the flats' register (1).
constexpr const char* kFixture = R"(
    insert into SpBase (ID, Name, FullName, IsShow, UseBase, StartSpID) values (2, 'Вторая', 'Вторая база', 'Y', 'Y', 0);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, Name) values
      (9201, 9201, 2, 2, 1, 'Помещение 9201'),
      (9202, 9202, 2, 2, 2, 'Помещение другой базы 9202'),
      (9203, 9203, 2, 1, 1, 'Квартира 9203');
)";

struct TRows {
    bool Ok = false;
    QString Error;
    QSet<int> IDs;
    QSet<QString> RegisterAndBase; // "register/base" of every row
};

class ListViewRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        FAdmin = test::LoggedInClient(FHost, QStringLiteral("admin"), kPassword);
        FClerk = test::LoggedInClient(FHost, QStringLiteral("ivanova"), kPassword);
    }
    static TRows Read(rpc::TRpcSocketClient& AClient, const QString& AText, const char* AProvider = "AllReestrProv",
        const char* AReestrField = "JointSpReestr_ID")
    {
        const TRpcAnswer a = test::GetRecordsCall(AClient, QLatin1String(AProvider), AText, db::grMetaData | db::grReset);
        TRows r {a.Ok, a.Error};
        if (!a.Ok)
            return r;
        db::TClientDataSet d;
        d.SetData(a.Result);
        for (d.First(); !d.Eof(); d.Next()) {
            r.IDs << d.FieldByName(QStringLiteral("ID")).AsInteger();
            r.RegisterAndBase << d.FieldByName(QLatin1String(AReestrField)).AsString() + QLatin1Char('/')
                    + d.FieldByName(QStringLiteral("SpBase_ID")).AsString();
        }
        return r;
    }
    // The list's own text with a condition in its Where section, as a filter puts it there.
    static QString ListText(const QString& ACondition)
    {
        QString text = server::ServerQueryTexts().Find(QStringLiteral("AllReestrQry"))->SQLDefault;
        text.remove(QRegularExpression(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*/\\*End_FetchOptimize\\*/")));
        return text.replace(QStringLiteral("/*Begin_Where*/ /*End_Where*/"),
            QStringLiteral("/*Begin_Where*/ And ") + ACondition + QStringLiteral(" /*End_Where*/"));
    }

    const QString kPassword = QStringLiteral("Пароль 1");
    test::PgTestDatabase FDb;
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    std::unique_ptr<rpc::TRpcSocketClient> FAdmin, FClerk;
};

} // namespace

TEST_F(ListViewRightsTest, AListAnswersOnlyWithRowsOfRegistersAndBasesItsUserMayView)
{
    const QString ours = ListText(QStringLiteral("M.ID in (9201, 9202, 9203)"));
    // a condition that would undo any the client put beside it
    const QString widened = ListText(QStringLiteral("(M.ID in (9201, 9202, 9203) Or 1=1)"));
    for (const QString& text : {ours, widened}) {
        const TRows admin = Read(*FAdmin, text);
        ASSERT_TRUE(admin.Ok) << admin.Error.toStdString();
        EXPECT_TRUE(admin.IDs.contains(QSet<int> {9201, 9202, 9203}));
        const TRows clerk = Read(*FClerk, text);
        ASSERT_TRUE(clerk.Ok) << clerk.Error.toStdString();
        EXPECT_TRUE(clerk.IDs.contains(9201));
        EXPECT_FALSE(clerk.IDs.contains(9202)) << "a base the right does not hold";
        EXPECT_FALSE(clerk.IDs.contains(9203)) << "a register she may not view";
        EXPECT_EQ(clerk.RegisterAndBase, QSet<QString> {QStringLiteral("2/1")});
    }
    EXPECT_GT(Read(*FAdmin, widened).IDs.size(), Read(*FClerk, widened).IDs.size());
}

TEST_F(ListViewRightsTest, ATextThatMakesUpTheRegisterColumnIsRefusedToARestrictedUser)
{
    const QString text = ListText(QStringLiteral("M.ID in (9201, 9202, 9203)"));
    for (const char* claimed : {"2 as JointSpReestr_ID", "M.SpReestr_ID as JointSpReestr_ID"}) {
        // the select list's column only; the join on it stays
        const QString madeUp = QString(text).replace(
            QStringLiteral("M.JointSpReestr_ID, Cast"), QLatin1String(claimed) + QStringLiteral(", Cast"));
        ASSERT_NE(madeUp, text);
        const TRows clerk = Read(*FClerk, madeUp);
        EXPECT_FALSE(clerk.Ok) << claimed;
        EXPECT_TRUE(clerk.Error.contains(QStringLiteral("по которой проверяются права просмотра"))) << clerk.Error.toStdString();
        // the administrator sees every register and is not asked
        const TRows admin = Read(*FAdmin, madeUp);
        ASSERT_TRUE(admin.Ok) << admin.Error.toStdString();
        EXPECT_EQ(admin.IDs, (QSet<int> {9201, 9202, 9203}));
    }
}

// The list's own text, read without a text of the client's, lists every object once the session is
// prepared: it keeps to what the user may view as well.
TEST_F(ListViewRightsTest, AListsOwnTextKeepsToTheRegistersItsUserMayView)
{
    const TRows admin = Read(*FAdmin, QString(), "AppartProv", "SpReestr_ID");
    ASSERT_TRUE(admin.Ok) << admin.Error.toStdString();
    EXPECT_TRUE(admin.IDs.contains(QSet<int> {9201, 9202, 9203}));
    const TRows clerk = Read(*FClerk, QString(), "AppartProv", "SpReestr_ID");
    ASSERT_TRUE(clerk.Ok) << clerk.Error.toStdString();
    EXPECT_TRUE(clerk.IDs.contains(9201));
    EXPECT_FALSE(clerk.IDs.contains(9202));
    EXPECT_FALSE(clerk.IDs.contains(9203));
    EXPECT_EQ(clerk.RegisterAndBase, QSet<QString> {QStringLiteral("2/1")});
    // read again, after a text of the client's between
    ASSERT_TRUE(Read(*FClerk, ListText(QStringLiteral("M.ID = 9201"))).Ok);
    EXPECT_EQ(Read(*FClerk, QString(), "AppartProv", "SpReestr_ID").IDs, clerk.IDs);
}
