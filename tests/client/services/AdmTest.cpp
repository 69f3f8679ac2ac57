#include "client/services/rights/Adm.h"
#include "ServicesFixture.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/MemDataSet.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class AdmTest : public ServicesFixture { };

TEST_F(AdmTest, AdministratorsAndOpenRegistersNeedNoQuestion)
{
    CutServer(); // a question would fail
    Svc().UserID = 7;
    Svc().UserGrandAdmin = true;
    EXPECT_TRUE(AdmUserCan({20, 20, 2, 2}));
    // no account is an administrator by its number: the first one without the flag is no administrator
    Svc().UserID = 1;
    Svc().UserGrandAdmin = false;
    EXPECT_FALSE(client::services::IsUserGrandAdmin(Svc().UserID, true, Svc().UserGrandAdmin));
    for (int r : {241, 91, 92})
        EXPECT_TRUE(AdmUserCan({-1, r, 2}));
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(AdmTest, AnswersAreKeptForTheRunAndErrorsRefuseWithoutTheNoRightsBox)
{
    Svc().UserID = 7; // the client's view; the server answers for the session's user
    TRightAsk kind12;
    kind12.QueryKind = 12;
    EXPECT_TRUE(AdmUserCan({1, 5, 2, 2}, kind12));
    EXPECT_TRUE(RightsSettings().Cache.contains(QStringLiteral("1;41;2;2;-1;;;-1"))); // asked as register 41
    CutServer();
    EXPECT_TRUE(AdmUserCan({1, 41, 2, 2})); // from the cache
    TRightAsk quiet;
    EXPECT_FALSE(AdmUserCan({1, 41, 3, 2}, quiet));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(
        Errors[0].startsWith(QStringLiteral("Ошибка проверки прав пользователя.\r\nОбратитесь к администратору\r\n\r\n")));
    EXPECT_TRUE(Warnings.isEmpty());
    quiet.ReRaise = true;
    EXPECT_ANY_THROW(AdmUserCan({1, 41, 6, 2}, quiet));
    // beyond the cached ranges nothing is kept
    RightsSettings().Cache.clear();
    InitRightsCache();
    EXPECT_TRUE(RightsSettings().Cache.isEmpty());
}

TEST_F(AdmTest, ARegisterWithAMainTypeIsAskedAsIt)
{
    Svc().UserID = 7;
    EXPECT_TRUE(AdmUserCan({1, 21, 2, -1}));
    EXPECT_TRUE(RightsSettings().Cache.contains(QStringLiteral("1;1;2;-1;-1;;;-1"))); // rooms share the flats' rights
    EXPECT_FALSE(RightsSettings().Cache.contains(QStringLiteral("1;21;2;-1;-1;;;-1")));
}

// An ordinary user's session (the demo's ivanova, user 3, in the group of the accounting staff).
class UserAdmTest : public AsOrdinaryUser<AdmTest> {
protected:
    void Grant(int ARight, int AReestr, const char* AMainOper, const char* AState, const char* AOper, const char* ATable,
        const char* ASpTable, int ASp = 0, int ABase = 1)
    {
        PgConn c = Db();
        PgExec(c.get(),
            QStringLiteral(
                "insert into AdmSpUserRights (ID, Main_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID, "
                "AdmSpOper_ID, TableName, SpTableName, WithBase) values (%1, %1, 'т', 'T%1', %2, %3, %4, %5, %6, %7, 1);"
                "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) "
                "values (%1, 3, %1, %8, 'N', %9)")
                .arg(ARight)
                .arg(AReestr)
                .arg(QLatin1String(AMainOper), QLatin1String(AState), QLatin1String(AOper), QLatin1String(ATable),
                    QLatin1String(ASpTable))
                .arg(ASp)
                .arg(ABase)
                .toStdString());
    }
    int AskedOnServer(int AReestr, int AMainOper)
    {
        return FDM->GetDMAppServer()
            .Call(QStringLiteral("AdmUserCanMain"), int32_t(1), int32_t(AReestr), int32_t(AMainOper), int32_t(-1), int32_t(-1),
                QString(), QString(), int32_t(-1))
            .AsInteger();
    }
};

TEST_F(UserAdmTest, ACachedAnswerOutlivesAWithdrawnGrantWhileTheServerRefuses)
{
    TRightAsk quiet;
    quiet.ShowMessage = false;
    EXPECT_TRUE(AdmUserCan({1, 2, 1, -1}, quiet)); // the group's view right
    EXPECT_FALSE(AdmUserCan({1, 2, 4, -1}, quiet)); // no delete right
    {
        PgConn c = Db();
        PgExec(c.get(), "update AdmUserRights set IsDel = 'Y' where ID = 1");
    }
    EXPECT_TRUE(AdmUserCan({1, 2, 1, -1}, quiet));
    EXPECT_EQ(AskedOnServer(2, 1), 0);
    RightsSettings().WithAdmArr = false;
    EXPECT_FALSE(AdmUserCan({1, 2, 1, -1}, quiet));
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(UserAdmTest, TheDemoPremisesRightsAnswerForTheRecordsStateAsEditingDoes)
{
    // the demo's premises 125 is actual, 128 archived, 130 new; viewing and editing are given to the
    // group for actual premises, deleting to nobody
    struct TCase {
        int Object;
        int Mode;
        bool Allowed;
    };
    // the premises' row as the card holds it: its register, base and state from the demo
    const auto row = [this](int AObject) {
        PgConn c = Db();
        auto ds = std::make_unique<db::TMemDataSet>();
        for (const char* name : {"ID", "SpReestr_ID", "SpBase_ID", "SpState_ID"})
            ds->AddField(QString::fromLatin1(name), TFieldType::ftInteger);
        ds->CreateDataSet();
        ds->Append();
        for (const char* name : {"ID", "SpReestr_ID", "SpBase_ID", "SpState_ID"})
            ds->FieldByName(QString::fromLatin1(name))
                .SetAsInteger(std::stoi(
                    PgValue(c.get(), std::string("select ") + name + " from Appart where ID = " + std::to_string(AObject))));
        ds->Post();
        return ds;
    };
    const auto check = [&row](std::initializer_list<TCase> ACases) {
        RightsSettings().Cache.clear();
        for (const TCase& c : ACases)
            EXPECT_EQ(CheckReestrOperRight(row(c.Object).get(), 2, c.Mode, -1, false, false), c.Allowed)
                << "object " << c.Object << ", mode " << c.Mode;
    };
    check({{125, 1, true}, {125, 2, true}, {125, 5, false}, {128, 1, false}, {128, 2, false}, {130, 1, false}});
    // given the demo's delete right, the group deletes actual premises only, as it edits them
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID)"
            " values (13940, 2, 15304, 0, 'N', 1)");
    }
    check({{125, 5, true}, {128, 5, false}, {130, 5, false}});
    // petrov, of the same group, is personally denied editing only
    LogInAs(4, QStringLiteral("petrov"));
    check({{125, 1, true}, {125, 2, false}, {125, 5, true}, {128, 1, false}});
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(UserAdmTest, DefaultStateIsTheFirstAllowedOfTheOrderTheConstantsLeave)
{
    EXPECT_EQ(GetDefaultObjectState(2), 1); // nothing granted on the table "Main": the first state
    Grant(99001, 2, "2", "2", "NULL", "'Main'", "NULL");
    Grant(99002, 2, "2", "0", "NULL", "'Main'", "NULL");
    Grant(99003, 2, "2", "21", "NULL", "'Main'", "NULL");
    RightsSettings().Cache.clear(); // the refusals of the first question are kept for the run
    EXPECT_EQ(GetDefaultObjectState(2), 0);
    {
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = 'N' where WorkName = 'UseState0ForObj'");
    }
    ClearConstCache();
    RightsSettings().Cache.clear();
    EXPECT_EQ(GetDefaultObjectState(2), 2);
    EXPECT_EQ(GetDefaultObjectState(9999), 1); // not a register
}

TEST_F(UserAdmTest, AdministrationBooksListsReportsAndTheQueryLibrary)
{
    Grant(99010, 253, "NULL", "NULL", "110", "NULL", "NULL");
    Grant(99011, 251, "NULL", "NULL", "NULL", "NULL", "'SpBank'", 0, 0);
    Grant(99012, 252, "NULL", "NULL", "61", "NULL", "NULL", -2, 0);
    EXPECT_TRUE(CheckAdmOperRight(110, true));
    EXPECT_FALSE(CheckAdmOperRight(111, false));
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_FALSE(CheckAdmOperRight(100, true)); // asked in register 254
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("У Вас нет прав на выполненение операции.")));
    EXPECT_TRUE(CheckSprEditRight(QStringLiteral("SpBank"), false));
    EXPECT_FALSE(CheckSprEditRight(QStringLiteral("SpDocsTemplate"), false));
    // reports by theme: the grant is theme 1 of the general reports; the themes are asked by their own
    // id only where the book marks them so
    {
        PgConn c = Db();
        PgExec(c.get(), "update SpReportTheme set WithAdm = 'Y'");
    }
    EXPECT_TRUE(CheckReportRight(0, nullptr, 1, 41, true, false));
    EXPECT_FALSE(CheckReportRight(0, nullptr, 2, 41, true, false));
    // the query library: a theme no row marks "WithAdm" is asked as -2; errors refuse quietly
    EXPECT_TRUE(CheckQueryLibRight(-2, 61, true, false));
    EXPECT_FALSE(CheckQueryLibRight(-1, 62, false, false));
    CutServer();
    Errors.clear();
    EXPECT_FALSE(CheckQueryLibRight(-1, 63, false, false));
    EXPECT_EQ(Errors.size(), 1);
}

TEST_F(UserAdmTest, RegisterListsAndPaymentRegisters)
{
    Grant(99020, 2, "NULL", "NULL", "51", "NULL", "NULL");
    Grant(99021, 200, "1", "NULL", "NULL", "'ppJournal'", "NULL", 0, 0);
    TReestrMenuItem one;
    one.ReestrIDList = {2};
    one.SpQueryName_ID = 2;
    EXPECT_TRUE(CheckReestrItemRight(&one, false));
    TReestrMenuItem flats = one;
    flats.ReestrIDList = {1};
    EXPECT_FALSE(CheckReestrItemRight(&flats, false));
    // a combined item: a member the user cannot view at all does not block it; one that may be
    // viewed but not listed does
    TReestrMenuItem combined = one;
    combined.ReestrIDList = {2, 16};
    EXPECT_TRUE(CheckReestrItemRight(&combined, false));
    {
        PgConn c = Db();
        PgExec(c.get(), "delete from AdmUserRights where ID = 99020");
    }
    RightsSettings().Cache.clear();
    EXPECT_FALSE(IsReestrListAllowed(2, 2));
    EXPECT_FALSE(CheckReestrItemRight(&combined, false));
    TReestrMenuItem tables = one;
    tables.SpTableName_ID = 19;
    EXPECT_TRUE(CheckReestrItemRight(&tables, false));
    // register 240 is asked for any register
    EXPECT_TRUE(CheckUNPReestrRight(nullptr, 240, -1, false, QStringLiteral("ppJournal"), 1));
    EXPECT_TRUE(RightsSettings().Cache.contains(QStringLiteral("-1;-1;1;-1;-1;PPJOURNAL;;-1")));
}

TEST_F(UserAdmTest, WithTheServerQuestionsOffTheUsersRightsAnswerFromTheirOwnRows)
{
    Grant(99030, 2, "2", "1", "NULL", "'Adr'", "NULL");
    Grant(99031, 30, "1", "NULL", "NULL", "NULL", "NULL", 0, 2);
    RightsSettings().AdmSQL = false;
    RightsSettings().AdmSimple = false;
    RightsSettings().WithAdmArr = false;
    TRightAsk quiet;
    quiet.ShowMessage = false;
    TRightAsk precheck = quiet;
    precheck.BaseReestrCheck = true;
    struct TCase {
        TRightQuestion Q;
        const TRightAsk& Ask;
        bool Allowed;
        const char* Why;
    };
    auto withTable = [](TRightQuestion Q, const char* ATable) {
        Q.TableName = QString::fromLatin1(ATable);
        return Q;
    };
    const TCase cases[] {
        {{1, 2, 1}, quiet, true, "the group's view right"},
        {{1, 2, 4}, quiet, false, "no delete right"},
        {withTable({1, 2, 2, 1}, "adr"), quiet, true, "a table named in another case"},
        {withTable({1, 2, 2, 2}, "Adr"), quiet, false, "the table's right is for state 1 only"},
        {{-1, 2, 2}, quiet, true, "a coordinate not given matches any"},
        {{2, 30, 1}, precheck, true, "a bare view answered by the database and register"},
        {{1, 30, 1}, precheck, false, "no right in the register in this database"},
        {{2, 30, 3}, precheck, false, "the pre-check passes, the adding right is missing"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AdmUserCan(c.Q, c.Ask), c.Allowed) << c.Why;
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    // both answers come from the rows read once for the user: no server is asked again
    CutServer();
    for (const TCase& c : cases)
        EXPECT_EQ(AdmUserCan(c.Q, c.Ask), c.Allowed) << c.Why << " (without the server)";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_FALSE(AdmUserCan({1, 2, 4})); // the no-rights box as ever
    EXPECT_EQ(Warnings.size(), 1);
}

TEST_F(UserAdmTest, TheRowsReadForAnotherUserOrWithTheDenialsAreReadAgainForTheUser)
{
    RightsSettings().AdmSQL = false;
    RightsSettings().WithAdmArr = false;
    TRightAsk quiet;
    quiet.ShowMessage = false;
    // as the administration's window leaves the rights: another user's, with the denials
    db::TClientDataSet& rights = Svc().DataSets().ClientDataSet(QStringLiteral("rUserRightsCDS"));
    rights.Params().ParamByName(QStringLiteral("User_ID")).SetValue(Variant(int32_t(4)));
    rights.Params().ParamByName(QStringLiteral("WithDeny")).SetValue(Variant(QStringLiteral("Y")));
    rights.Open();
    // petrov is personally denied editing the premises; ivanova is not
    EXPECT_TRUE(AdmUserCan({1, 2, 2}, quiet));
    EXPECT_EQ(rights.Params().ParamByName(QStringLiteral("User_ID")).Value().AsInteger(), 3);
    EXPECT_EQ(rights.Params().ParamByName(QStringLiteral("WithDeny")).Value().AsString(), QStringLiteral("N"));
    LogInAs(4, QStringLiteral("petrov"));
    RightsSettings().AdmSQL = false;
    RightsSettings().WithAdmArr = false;
    EXPECT_FALSE(AdmUserCan({1, 2, 2}, quiet));
    EXPECT_TRUE(AdmUserCan({1, 2, 1}, quiet));
}
