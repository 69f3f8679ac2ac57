// A register list read through a running ormhost answers with the rows of registers and bases its
// user may view, whatever condition the client's text carries: the server keeps the rows, not the
// client's rights condition.
#include "LoggedInHost.h"
#include "ServerTestDb.h"
#include "server/catalogue/QueryTexts.h"
#include "server/services/UserRights.h"

#include "db/ClientDataSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    -- she may also view the property-lease contracts (113) in base 1, the claims (30), the
    -- payment journal of register 200 (table "ppJournal") and the documents for the property
    -- accounting (249): nothing else
    insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, TableName, WithBase) values
      (19301, 19301, null, 'Просмотр', 'Reestr113View', 113, 1, 'Arenda', 1),
      (19302, 19302, null, 'Просмотр', 'Reestr30View', 30, 1, 'Isk', 0),
      (19303, 19303, null, 'Журнал поступлений', 'ppJournal200View', 200, 1, 'ppJournal', 0),
      (19304, 19304, null, 'Просмотр', 'Reestr249View', 249, 1, null, 0);
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
      (19301, 3, 19301, 0, 'N', 1, 1, now()), (19302, 3, 19302, 0, 'N', 0, 1, now()), (19303, 3, 19303, 0, 'N', 0, 1, now()),
      (19304, 3, 19304, 0, 'N', 0, 1, now());
    -- contracts: of her type (9301) and its agreement without a type of its own (9303); of a type she
    -- may not view (9302) and its agreement (9304); of her type in the other base (9305)
    insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpBase_ID, DogNum, IsClosed) values
      (9301, 9301, 9301, null, 0, 2, 113, 1, '9301', 'N'),
      (9302, 9302, 9302, null, 0, 2, 131, 1, '9302', 'N'),
      (9303, 9301, 9301, null, 1, 2, null, 1, '9303', 'N'),
      (9304, 9302, 9302, null, 1, 2, null, 1, '9304', 'N'),
      (9305, 9305, 9305, null, 0, 2, 113, 2, '9305', 'N');
    -- the contract of the other base leases her premises of base 1
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, FromTo) values (9305, 9305, 9305, 9201, 'Y', false);
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, PlatNum, Dat, Summa, SpBase_ID) values
      (9401, 200, 1, '9401', '2024-04-02', 10.00, 1),
      (9402, 210, 1, '9402', '2024-04-02', 20.00, 1);
    -- a view that reads the land control's register, which she may not view
    create view public.zkMainRightsView as select z.ID from zkMain z;
    grant select on public.zkMainRightsView to ormel_reader;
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
        // the premises of base 1 and, the list taking in every register, her contracts of base 1
        EXPECT_TRUE(clerk.RegisterAndBase.contains(QStringLiteral("2/1")));
        EXPECT_TRUE((QSet<QString> {QStringLiteral("2/1"), QStringLiteral("113/1")}).contains(clerk.RegisterAndBase))
            << QStringList(clerk.RegisterAndBase.values()).join(QLatin1Char(' ')).toStdString();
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

namespace {

// The rows' IDs of a provider's read, with the read's error.
TRows ReadIDs(rpc::TRpcSocketClient& AClient, const char* AProvider, const QString& AText = QString())
{
    const TRpcAnswer a = test::GetRecordsCall(AClient, QLatin1String(AProvider), AText, db::grMetaData | db::grReset);
    TRows r {a.Ok, a.Error};
    if (!a.Ok)
        return r;
    db::TClientDataSet d;
    d.SetData(a.Result);
    for (d.First(); !d.Eof(); d.Next())
        r.IDs << d.FieldByName(QStringLiteral("ID")).AsInteger();
    return r;
}

QString OwnText(const char* AQuery, const QString& ACondition)
{
    QString text = server::ServerQueryTexts().Find(QLatin1String(AQuery))->SQLDefault;
    text.remove(QRegularExpression(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*/\\*End_FetchOptimize\\*/")));
    const int where = text.indexOf(QStringLiteral("/*End_Where*/"));
    return text.insert(where, QStringLiteral(" And ") + ACondition + QLatin1Char(' '));
}

} // namespace

// The contracts keep to the types and bases she may view: an agreement without a type of its own
// goes with its main contract's, whatever condition her text carries.
TEST_F(ListViewRightsTest, ContractListsKeepToTheContractTypesAndBasesItsUserMayView)
{
    const QSet<int> fixture {9301, 9302, 9303, 9304, 9305};
    for (const QString& condition :
        {QStringLiteral("M.ID between 9301 and 9305"), QStringLiteral("(M.ID between 9301 and 9305 Or 1=1)")}) {
        const QString text = OwnText("ArendaQry", condition);
        const TRows admin = ReadIDs(*FAdmin, "ArendaProv", text);
        ASSERT_TRUE(admin.Ok) << admin.Error.toStdString();
        EXPECT_TRUE(admin.IDs.contains(fixture));
        const TRows clerk = ReadIDs(*FClerk, "ArendaProv", text);
        ASSERT_TRUE(clerk.Ok) << clerk.Error.toStdString();
        EXPECT_EQ(clerk.IDs & fixture, (QSet<int> {9301, 9303}));
    }
    // the list's own text; the demo's contracts of type 113 are of base 1
    const TRows own = ReadIDs(*FClerk, "ArendaProv");
    ASSERT_TRUE(own.Ok) << own.Error.toStdString();
    EXPECT_TRUE(own.IDs.contains(QSet<int> {1, 2, 9301, 9303}));
    EXPECT_FALSE(own.IDs.contains(9302) || own.IDs.contains(9304) || own.IDs.contains(9305));
    // land contracts: no type of them is hers
    const TRows land = ReadIDs(*FClerk, "LArendaProv");
    ASSERT_TRUE(land.Ok) << land.Error.toStdString();
    EXPECT_TRUE(land.IDs.isEmpty());
    EXPECT_FALSE(ReadIDs(*FAdmin, "LArendaProv").IDs.isEmpty());
}

// The register column of a contract list is the table's own: a made-up type is refused, a main
// type left out only hides the agreements that would need it.
TEST_F(ListViewRightsTest, AContractTextThatMakesUpTheTypeIsRefusedAndOneWithoutTheMainTypeHidesAgreements)
{
    const QString text = OwnText("ArendaQry", QStringLiteral("M.ID between 9301 and 9305"));
    const QString ownType = QStringLiteral("MD.SpArDogType_ID as MainSpArDogType_ID");
    ASSERT_TRUE(text.contains(ownType));
    const QString madeUp = QString(text).replace(ownType, QStringLiteral("113 as MainSpArDogType_ID"));
    const TRows clerk = ReadIDs(*FClerk, "ArendaProv", madeUp);
    ASSERT_TRUE(clerk.Ok) << clerk.Error.toStdString();
    EXPECT_EQ(clerk.IDs, (QSet<int> {9301})) << "the agreement needs its main contract's type";
    QString ownTypeMadeUp = text;
    ownTypeMadeUp.replace(QStringLiteral("/*Begin_Fields*/M.*,"),
        QStringLiteral("/*Begin_Fields*/M.ID, M.Main_ID, M.SpBase_ID, "
                       "113 as SpArDogType_ID,"));
    ASSERT_NE(ownTypeMadeUp, text);
    const TRows refused = ReadIDs(*FClerk, "ArendaProv", ownTypeMadeUp);
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains(QStringLiteral("по которой проверяются права просмотра"))) << refused.Error.toStdString();
    // the base of a joined table (the leased premises') is not the contract's
    QString otherBase = text;
    otherBase.replace(QStringLiteral("/*Begin_Fields*/M.*,"),
        QStringLiteral("/*Begin_Fields*/M.ID, M.Main_ID, M.SpArDogType_ID, AP.SpBase_ID as SpBase_ID,"));
    ASSERT_NE(otherBase, text);
    EXPECT_TRUE(ReadIDs(*FAdmin, "ArendaProv", otherBase).IDs.contains(9305));
    const TRows joined = ReadIDs(*FClerk, "ArendaProv", otherBase);
    ASSERT_TRUE(joined.Ok) << joined.Error.toStdString();
    EXPECT_FALSE(joined.IDs.contains(9305));
}

// Cards, payment journals, claims, the queue, land control, buildings, registration requests,
// transfers, meetings and the property-accounting documents: each list answers a user without the
// right to its registers with none of their rows, and one with it with them.
TEST_F(ListViewRightsTest, CardsJournalsClaimsQueueAndLandControlAnswerOnlyWhatItsUserMayView)
{
    struct TCase {
        const char* Provider;
        bool Sees; // she sees the admin's rows but Hidden, else none
        QSet<int> Hidden = {};
    };
    const TCase cases[] = {
        {"CardsProv", false},
        {"UppJournalProv", true, {9402}},
        {"UINProv", false},
        {"UIPProv", false},
        {"IskProv_", true},
        {"CitizensManyChildrenProv", false},
        {"zkMainProv", false},
        // the buildings, the registration requests, the transfers, the meetings: none of their registers
        {"BuildProv", false},
        {"RegRosreestrProv", false},
        {"TransferGNGProv", false},
        {"IskMeetingProv", false},
        {"DocsAccountingPropertyProv", true},
    };
    for (const TCase& c : cases) {
        const TRows admin = ReadIDs(*FAdmin, c.Provider);
        ASSERT_TRUE(admin.Ok) << c.Provider << admin.Error.toStdString();
        ASSERT_FALSE(admin.IDs.isEmpty()) << c.Provider << ": the demo has rows";
        const TRows clerk = ReadIDs(*FClerk, c.Provider);
        ASSERT_TRUE(clerk.Ok) << c.Provider << clerk.Error.toStdString();
        EXPECT_EQ(clerk.IDs, c.Sees ? admin.IDs - c.Hidden : QSet<int> {}) << c.Provider;
    }
    EXPECT_TRUE(ReadIDs(*FAdmin, "UppJournalProv").IDs.contains(9402));
    // a condition of her own widens nothing
    const TRows widened = ReadIDs(*FClerk, "UppJournalProv", OwnText("UppJournalQry", QStringLiteral("(M.ID = 9402 Or 1=1)")));
    ASSERT_TRUE(widened.Ok) << widened.Error.toStdString();
    EXPECT_FALSE(widened.IDs.contains(9402));
    EXPECT_TRUE(widened.IDs.contains(9401));
}

// A filter's condition of a user without the right to free SQL reads only what its user may view: a
// subquery, or a view, that reads the table of a register she may not view in every base is refused,
// with a work-log line naming her; conditions over the list's own tables and over registers she views
// in full run. The administrator runs every one, and so does she with the right to free SQL (a report
// theme of her own).
TEST_F(ListViewRightsTest, AConditionReadsNoRegisterItsUserMayNotView)
{
    test::PgConn raw = FDb.Connect();
    test::PgExec(raw.get(), "delete from AdmUserRights where AdmUser_ID = 3 and AdmSpUserRight_ID = 112");
    struct TCase {
        const char* Condition;
        bool Runs; // for her
        const char* Table = nullptr; // the register's table a refusal names
    };
    const TCase cases[] = {
        {"M.ID in (9201, 9203)", true},
        // the list's own tables, those of every register among them
        {"M.ID in (select o.Obj_ID from ArObj o where o.Arenda_ID = 9305)", true},
        {"M.ID in (select a.ID from Appart a where a.Name like 'Помещение%')", true},
        {"exists (select 1 from Arenda a where a.ID = 9301)", true},
        // the claims, whose one register she views
        {"exists (select 1 from Isk i where i.ID > 0)", true},
        // the land control's register, named or behind a view, and the buildings' register
        {"exists (select 1 from zkMain z where z.ID > 0)", false, "zkmain"},
        {"M.ID > (select count(*) from zkMainRightsView)", false, "zkmain"},
        {"exists (select 1 from Build b where b.ID > 0 and exists (select 1 from zkMain z))", false, "build"},
        // the payment journal keeps registers she views and one she does not
        {"exists (select 1 from UppJournal j where j.ID = 9402)", false, "uppjournal"},
    };
    // the list's text as the server hands it to the client, a condition put into its Where section
    const TRpcAnswer own = test::RpcCall(*FClerk, QStringLiteral("GetSQL"), {Variant("AppartProv")});
    ASSERT_TRUE(own.Ok) << own.Error.toStdString();
    const auto filtered = [&](const QString& ACondition) {
        QString text = own.Result.AsString();
        return text.insert(
            text.indexOf(QStringLiteral("/*End_Where*/")), QStringLiteral(" And ") + ACondition + QLatin1Char(' '));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Condition);
        const QString text = filtered(QString::fromUtf8(c.Condition));
        const TRows admin = ReadIDs(*FAdmin, "AppartProv", text);
        EXPECT_TRUE(admin.Ok) << admin.Error.toStdString();
        const TRows clerk = ReadIDs(*FClerk, "AppartProv", text);
        EXPECT_EQ(clerk.Ok, c.Runs) << clerk.Error.toStdString();
        if (c.Runs)
            continue;
        EXPECT_TRUE(clerk.IDs.isEmpty());
        EXPECT_TRUE(clerk.Error.contains(QStringLiteral("просмотр которых Вам не разрешен"))) << clerk.Error.toStdString();
        const QString log = FHost.LogText();
        const qsizetype line = log.lastIndexOf(QStringLiteral("условие читает реестры без права просмотра: "));
        ASSERT_GE(line, 0) << log.right(2000).toStdString();
        const QString rest = log.mid(line, log.indexOf(QLatin1Char('\n'), line) - line);
        EXPECT_TRUE(rest.contains(QLatin1String(c.Table))) << rest.toStdString();
        EXPECT_TRUE(rest.contains(QStringLiteral("пользователь \"ivanova\" (ID 3)"))) << rest.toStdString();
    }
    // asked again with other values: the same answers, a refusal as well
    for (const auto& [condition, runs] : {std::pair {"M.ID in (9202, 9201)", true}, std::pair {"M.ID in (9203)", true},
             std::pair {"exists (select 1 from zkMain z where z.ID > 7)", false},
             std::pair {"M.ID > (select count(*) + 1 from zkMainRightsView)", false}}) {
        SCOPED_TRACE(condition);
        const TRows clerk = ReadIDs(*FClerk, "AppartProv", filtered(QString::fromUtf8(condition)));
        EXPECT_EQ(clerk.Ok, runs) << clerk.Error.toStdString();
    }
    test::PgExec(raw.get(),
        "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat)"
        " values (5, 3, 112, 1, 'N', 0, 1, now())");
    const TRows free = ReadIDs(*FClerk, "AppartProv", filtered(QStringLiteral("exists (select 1 from zkMain z)")));
    EXPECT_TRUE(free.Ok) << free.Error.toStdString();
    EXPECT_TRUE(free.IDs.contains(9201));
}

namespace {

// The plan's nodes that filter rows above the list's text: a sub-select's scan keeping rows by a condition
void FiltersAboveTheText(const QJsonObject& ANode, QStringList& AOut)
{
    if (ANode.value(QStringLiteral("Node Type")).toString() == QLatin1String("Subquery Scan")
        && ANode.contains(QStringLiteral("Filter")))
        AOut << ANode.value(QStringLiteral("Filter")).toString();
    for (const QJsonValue& v : ANode.value(QStringLiteral("Plans")).toArray())
        FiltersAboveTheText(v.toObject(), AOut);
}

} // namespace

// A restricted user's condition goes down to the list's own table. Kept above the list's text, it let the
// database compute every joined column of every row of the registers she may not see before dropping them:
// the first page of a department's contracts took 0.75 s for a clerk and 26 ms for the administrator.
TEST_F(ListViewRightsTest, TheNarrowingKeepsTheListsRowsAtItsTableNotAboveItsText)
{
    shared::TOrmelConnection db;
    test::OpenServerDB(db, FDb);
    sql::ISqlConnection& c = db.SqlConnection();
    QString text = OwnText("ArendaQry", QStringLiteral("M.Parent_ID Is Null"));
    text.replace(QRegularExpression(QStringLiteral(":(Parent|ForObj_ID)\\b")), QStringLiteral("cast(null as int)"));
    const auto columns = [&] { return c.Describe(text); };
    const QString condition = server::ViewableRowsCondition(
        c, 3, QStringLiteral("SpArDogType_ID;MainSpArDogType_ID"), 0, columns, columns, QStringLiteral("ormel_rows"));
    ASSERT_FALSE(condition.isEmpty());
    const QString narrowed = QStringLiteral("select * from (\n") + text + QStringLiteral("\n) ormel_rows where ") + condition;
    const auto plan = c.Execute(QStringLiteral("explain (format json) ") + narrowed);
    ASSERT_EQ(plan->RowCount(), 1);
    QStringList above;
    FiltersAboveTheText(QJsonDocument::fromJson(plan->Value(0, 0).AsString().toUtf8())
                            .array()
                            .at(0)
                            .toObject()
                            .value(QStringLiteral("Plan"))
                            .toObject(),
        above);
    EXPECT_TRUE(above.isEmpty()) << above.join(QLatin1Char(' ')).toStdString();
    // the same rows as the read through the server
    QSet<int> rows;
    const auto read = c.Execute(QStringLiteral("select ID from (\n") + narrowed + QStringLiteral("\n) r"));
    for (int i = 0; i < read->RowCount(); ++i)
        rows << read->Value(i, 0).AsInteger();
    EXPECT_EQ(rows, ReadIDs(*FClerk, "ArendaProv").IDs);
    EXPECT_TRUE(rows.contains(QSet<int> {1, 2, 9301, 9303}));
    EXPECT_FALSE(rows.contains(9302) || rows.contains(9304) || rows.contains(9305));
}
