// The rights map: every table a provider or a member writes has its rule, and each rule is asked on the
// server for the session's user. Through a running ormhost a user with one unrelated right is refused
// each write the map gives to others, with nothing written and a work-log line naming him; the
// administrator, or the holder of the right, does the same.
#include "server/catalogue/TableRights.h"
#include "LoggedInHost.h"
#include "LoggedInModule.h"
#include "server/catalogue/ClientStatements.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/components/DMComponents.h"
#include "server/services/UserRights.h"

#include "db/Delta.h"

#include <QSet>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace ormel;

namespace {

// A clerk with one right unrelated to any of the tables tried (viewing premises), a holder of the
// constants' operation 104, a holder of the lock operation 175 in the register of property leases, a
// holder of the reference-book right of one book only, ivanova's right to change the property leases in their state 2,
// and a contract card of that register with a lock.
constexpr const char* kFixture = R"(
    insert into AdmUsers (ID, Name, FullName, IsUser, IsActive, IsDel, IsGrandAdmin, SpBase_ID)
      values (9101, 'clerk', 'Одно право', 'Y', 'Y', 'N', 'N', 1),
             (9102, 'constants', 'Константы', 'Y', 'Y', 'N', 'N', 1),
             (9103, 'locker', 'Блокировки', 'Y', 'Y', 'N', 'N', 1),
             (9104, 'banks', 'Справочник банков', 'Y', 'Y', 'N', 'N', 1);
    insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID,
                                 AdmSpOper_ID, TableName, SpTableName, WithBase)
      values (9104, 100, 100, 'Константы', 'ConstOper', 253, null, null, 104, null, null, 0),
             (9175, 9175, null, 'Блокировка карточки', 'Reestr113Lock', 113, null, 2, 175, null, null, 1),
             (9251, 9251, null, 'Справочник банков', 'SpBank', 251, null, null, null, null, 'SpBank', 0),
             (9113, 9113, null, 'Аренда имущества: изменение', 'Reestr113Edit', 113, 2, 2, null, 'Arenda', null, 1);
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel)
      values (9101, 9101, 15301, 1, 0, 'N', 'N'),
             (9102, 9102, 9104, 0, 0, 'N', 'N'),
             (9103, 9103, 9175, 1, 0, 'N', 'N'),
             (9104, 9104, 9251, 0, 0, 'N', 'N'),
             (9113, 3, 9113, 1, 0, 'N', 'N');
    insert into Arenda (ID, Main_ID, IsDopSogl, DogNum, SpState_ID, SpArDogType_ID, SpBase_ID)
      values (9650, 9650, 0, 'Б-9650', 2, 113, 1);
    insert into CardLock (ID, Key_ID, BegDat) values (9660, 9650, date '2020-01-01');
)";

class TableRightsModuleTest : public test::LoggedInModule {
protected:
    TableRightsModuleTest()
        : LoggedInModule(kFixture)
    {
    }
};

} // namespace

// A table a save or a member writes without a row in the map is written by nobody: the map must name
// every one, and a forgotten one fails here rather than in a user's hands.
TEST_F(TableRightsModuleTest, EveryTableAProviderOrAMemberWritesHasARule)
{
    QSet<QString> missing;
    int providers = 0;
    for (const server::TProviderRow& row : server::ProviderRows()) {
        // the handlers over the session user's own rows write that user's rows; the universal one runs routines
        if (!row.Query || (row.Options & db::poReadOnly) || (row.SessionUserParam && row.Handler)
            || QLatin1String(row.Provider) == QLatin1String(server::kUniversalProvider)
            || QLatin1String(row.Connection) != QLatin1String("OrmelDB"))
            continue;
        ++providers;
        std::vector<QString> tables;
        try {
            tables = FDM->Components().WrittenTables(row);
        } catch (const std::exception& e) {
            ADD_FAILURE() << row.Provider << ": " << e.what();
            continue;
        }
        // a provider whose table is not found (its text is the client's) is refused every change
        for (const QString& t : tables)
            if (!t.isEmpty() && !server::FindTableRight(t))
                missing.insert(QString::fromLatin1(row.Provider) + QLatin1Char(':') + t);
    }
    EXPECT_GT(providers, 300);
    // the members that write a table they name: file bodies, contract chains, a client's statements
    for (const char* t : {"Files", "Pict", "Arenda", "LArenda", "Appart", "Land"})
        if (!server::FindTableRight(QLatin1String(t)))
            missing.insert(QLatin1String(t));
    for (const server::TClientStatementRow& s : server::ClientStatementRows())
        if (!server::FindTableRight(QLatin1String(s.Table)))
            missing.insert(QLatin1String(s.Table));
    QStringList list = missing.values();
    list.sort();
    EXPECT_TRUE(list.isEmpty()) << list.join(QLatin1Char(' ')).toStdString();
}

TEST_F(TableRightsModuleTest, EachRuleAsksItsOwnRight)
{
    struct TCase {
        int32_t User;
        const char* Table;
        db::TUpdateKind Kind;
        bool May;
    };
    // ivanova (3) adds and edits premises through her group; clerk (9101) only views them; the
    // administrator (1) holds the grand administrator's flag
    const std::vector<TCase> cases = {
        // a table the map does not name: nobody, the administrator neither
        {1, "NoSuchTable", db::ukInsert, false},
        {1, "other.SpTelType", db::ukInsert, false},
        // a card's part: a change right in some register, not a view right
        {3, "Adr", db::ukInsert, true},
        {9101, "Adr", db::ukInsert, false},
        {9101, "Arenda", db::ukModify, false},
        // the catalogue's table right as it was
        {3, "Appart", db::ukDelete, false},
        {3, "Appart", db::ukModify, true},
        // a reference book by its own right, as the client's book window asks it
        {9104, "SpBank", db::ukModify, true},
        {9104, "public.SpBank", db::ukInsert, true},
        {9104, "SpTelType", db::ukModify, false},
        {3, "SpBank", db::ukModify, false},
        {1, "SpBank", db::ukDelete, true},
        // administration
        {3, "AdmSpUserOtdel", db::ukInsert, false},
        {3, "design.PageLayouts", db::ukModify, false},
        {3, "cfgSpAttributeGroups", db::ukInsert, false},
        {1, "design.PageLayouts", db::ukModify, true},
        {1, "cfg.Settings", db::ukModify, true},
        // the reports' settings and the query library by the operations their menu items ask
        {3, "SpReports", db::ukModify, false},
        {3, "qlMain", db::ukInsert, false},
        {1, "RepObj", db::ukInsert, true},
        // the constants' operation 104, the lock operation 175
        {9102, "Const", db::ukModify, true},
        {3, "Const", db::ukModify, false},
        {9103, "CardLock", db::ukInsert, true},
        {3, "CardLock", db::ukInsert, false},
        // the user's own rows
        {9101, "cfg.SavedFilter", db::ukInsert, true},
        {0, "cfg.SavedFilter", db::ukInsert, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(server::UserMayChangeTable(FDM->OrmelDB().SqlConnection(), c.User, QString::fromLatin1(c.Table), c.Kind), c.May)
            << c.User << " " << c.Table << " " << int(c.Kind);
    // the lock's right is the card's register's: a card of another register, or no card at all, is refused;
    // a changed lock's card is the one it is stored with, whatever old card the change claims
    test::PgExec(Raw.get(),
        "insert into Arenda (ID, Main_ID, IsDopSogl, DogNum, SpState_ID, SpArDogType_ID, SpBase_ID) "
        "values (9651, 9651, 0, 'Б-9651', 2, 114, 1); insert into CardLock (ID, Key_ID) values (9662, 9651)");
    auto record = [&](int32_t AUser, db::TUpdateKind AKind, int32_t AID, int32_t ANewKey) {
        return server::UserMayChangeRecord(
            FDM->OrmelDB().SqlConnection(), AUser, QStringLiteral("CardLock"), AKind, [&](const QString& AField, bool AOld) {
                if (AField == QLatin1String("ID"))
                    return Variant(AID);
                return AField == QLatin1String("Key_ID") ? Variant(AOld ? 9650 : ANewKey) : Variant();
            });
    };
    EXPECT_TRUE(record(9103, db::ukInsert, 9663, 9650));
    EXPECT_TRUE(record(9103, db::ukModify, 9660, 9650));
    EXPECT_TRUE(record(9103, db::ukDelete, 9660, 0));
    EXPECT_FALSE(record(9103, db::ukInsert, 9663, 9651));
    EXPECT_FALSE(record(9103, db::ukInsert, 9663, 424242));
    EXPECT_FALSE(record(9103, db::ukModify, 9660, 9651)); // moved to a card of another register
    EXPECT_FALSE(record(9103, db::ukModify, 9662, 9650)); // stored with a card of another register
    EXPECT_FALSE(record(9103, db::ukDelete, 9662, 0));
    EXPECT_FALSE(record(9103, db::ukDelete, 424242, 0)); // no such lock
    EXPECT_TRUE(record(1, db::ukModify, 9662, 9651));
    // the registers of a book's entry are the book's: its own right, for the book stored and the book written
    test::PgExec(Raw.get(), "insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) values (9680, 'SpBank', 1, 2)");
    auto typeList = [&](int32_t AUser, db::TUpdateKind AKind, const char* ABook) {
        return server::UserMayChangeRecord(
            FDM->OrmelDB().SqlConnection(), AUser, QStringLiteral("sysSpTypeIDList"), AKind, [&](const QString& AField, bool) {
                return AField == QLatin1String("ID")         ? Variant(AKind == db::ukInsert ? 9681 : 9680)
                    : AField == QLatin1String("SpTableName") ? Variant(ABook)
                                                             : Variant();
            });
    };
    EXPECT_TRUE(typeList(9104, db::ukInsert, "SpBank"));
    EXPECT_TRUE(typeList(9104, db::ukDelete, "SpBank"));
    EXPECT_FALSE(typeList(9104, db::ukInsert, "SpTelType"));
    EXPECT_FALSE(typeList(9104, db::ukModify, "SpTelType")); // moved to another book
    EXPECT_FALSE(typeList(9104, db::ukInsert, "AdmUsers"));
    EXPECT_FALSE(typeList(3, db::ukDelete, "SpBank"));
    // a reminder's read mark is the user's own, as written and as stored, whatever the change says it was
    test::PgExec(Raw.get(), "insert into zkUserEtapReminderRead (ID, AdmUsers_ID) values (9670, 3), (9671, 9101)");
    auto mark = [&](int32_t AUser, db::TUpdateKind AKind, int32_t AID, const Variant& AOwner) {
        return server::UserMayChangeRecord(FDM->OrmelDB().SqlConnection(), AUser, QStringLiteral("zkUserEtapReminderRead"), AKind,
            [&](const QString& AField, bool) {
                return AField == QLatin1String("ID") ? Variant(AID) : AField == QLatin1String("AdmUsers_ID") ? AOwner : Variant();
            });
    };
    EXPECT_TRUE(mark(3, db::ukInsert, 0, Variant(3)));
    EXPECT_FALSE(mark(3, db::ukInsert, 0, Variant(9101)));
    EXPECT_FALSE(mark(3, db::ukInsert, 0, Variant()));
    EXPECT_TRUE(mark(3, db::ukModify, 9670, Variant(3)));
    EXPECT_FALSE(mark(3, db::ukModify, 9671, Variant(3))); // another user's row, claimed as one's own
    EXPECT_FALSE(mark(3, db::ukDelete, 9671, Variant(3)));
    EXPECT_TRUE(mark(9101, db::ukDelete, 9671, Variant(9101)));
}

namespace {

using rpc::TRpcAnswer;
using test::RpcCall;

using TValues = std::vector<std::pair<const char*, Variant>>;

// One record of a change: its fields typed by the values given.
db::TDelta Change(db::TUpdateKind AKind, const TValues& AOld, const TValues& ANew)
{
    db::TDelta d;
    const TValues& names = AKind == db::ukInsert ? ANew : AOld;
    auto typed = [&](const char* AName, const Variant& AValue) {
        for (const auto& [name, value] : ANew)
            if (QLatin1String(name) == QLatin1String(AName) && !value.IsEmptyOrNull())
                return value;
        return AValue;
    };
    for (const auto& [name, given] : names) {
        const Variant value = typed(name, given);
        db::TPacketFieldDef f;
        f.Name = QLatin1String(name);
        f.DataType = value.Type() == VarType::DateTime ? TFieldType::ftDateTime
            : value.IsString()                         ? TFieldType::ftString
                                                       : TFieldType::ftInteger;
        if (f.DataType == TFieldType::ftString)
            f.Size = 2048;
        d.FieldDefs.push_back(f);
    }
    db::TPacketRow oldRow, newRow;
    for (const auto& [name, value] : AOld)
        oldRow.push_back(value);
    if (AKind == db::ukModify) {
        newRow.resize(d.FieldDefs.size());
        for (const auto& [name, value] : ANew)
            for (size_t i = 0; i < d.FieldDefs.size(); ++i)
                if (d.FieldDefs[i].Name == QLatin1String(name))
                    newRow[i] = value;
    } else if (AKind == db::ukInsert)
        for (const auto& [name, value] : ANew)
            newRow.push_back(value);
    d.Records.push_back({AKind, 1, oldRow, newRow});
    return d;
}

class TableRightsHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        test::PgExec(FRaw.get(),
            "update AdmUsers set Password = (select Password from AdmUsers where ID = 3) where ID between 9101 and 9104");
        FClerk = test::LoggedInClient(FHost, QStringLiteral("clerk"), kPassword);
        FAdmin = test::LoggedInClient(FHost, QStringLiteral("admin"), kPassword);
    }
    static TRpcAnswer Save(rpc::TRpcSocketClient& AClient, const char* AProvider, const db::TDelta& ADelta)
    {
        return RpcCall(AClient, QStringLiteral("AS_ApplyUpdates"),
            {Variant(AProvider), Variant(ADelta.Encode()), Variant(0), Variant(0), Variant::Null()});
    }
    std::string Value(const std::string& ASql) { return test::PgValue(FRaw.get(), ASql); }
    void ExpectRefused(const TRpcAnswer& A)
    {
        EXPECT_FALSE(A.Ok);
        EXPECT_TRUE(A.Error.startsWith(QStringLiteral("У Вас нет прав на выполненение операции."))) << A.Error.toStdString();
    }

    const QString kPassword = QStringLiteral("Пароль 1");
    const QString kClerkInLog = QStringLiteral("пользователь \"clerk\" (ID 9101)");
    test::PgTestDatabase FDb;
    test::PgConn FRaw = FDb.Connect();
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    std::unique_ptr<rpc::TRpcSocketClient> FClerk;
    std::unique_ptr<rpc::TRpcSocketClient> FAdmin;
};

} // namespace

TEST_F(TableRightsHostTest, OneUnrelatedRightWritesNoneOfTheTablesTheMapGivesToOthers)
{
    struct TCase {
        const char* Provider;
        TValues Row;
        const char* Count; // the rows the save would add
    };
    const std::vector<TCase> cases = {
        {"zkSpEtapProv", {{"ID", Variant(9801)}, {"Name", Variant("Этап 9801")}},
            "select count(*) from zkSpEtap where ID = 9801"},
        {"krSpSubjProv", {{"ID", Variant(9802)}, {"Name", Variant("Плательщик 9802")}},
            "select count(*) from krSpSubj where ID = 9802"},
        {"BuhSpAccountProv", {{"ID", Variant(9803)}, {"Name", Variant("Счет 9803")}},
            "select count(*) from buhSpAccount where ID = 9803"},
        {"UINSpStateProv", {{"ID", Variant(9804)}, {"Name", Variant("Статус 9804")}},
            "select count(*) from UINSpState where ID = 9804"},
        {"SpUserOtdelProv", {{"ID", Variant(9805)}, {"Name", Variant("Отдел 9805")}},
            "select count(*) from AdmSpUserOtdel where ID = 9805"},
        {"cfgSpAttributeGroupsProv", {{"ID", Variant(9806)}, {"Name", Variant("Группа 9806")}},
            "select count(*) from cfgSpAttributeGroups where ID = 9806"},
        {"PageLayoutsProv", {{"ID", Variant(9807)}, {"Reestr_ID", Variant(2)}, {"PageControlName", Variant("PageControl")}},
            "select count(*) from design.PageLayouts where ID = 9807"},
        {"CardLockProv", {{"ID", Variant(9808)}, {"Key_ID", Variant(9650)}}, "select count(*) from CardLock where ID = 9808"},
        // lists of the session user's rows over tables every user shares: the report settings, the query library
        {"SpReportsProv", {{"ID", Variant(9809)}, {"Name", Variant("Отчет 9809")}, {"SpReportTheme_ID", Variant(1)}},
            "select count(*) from SpReports where ID = 9809"},
        {"SpQueryProv", {{"ID", Variant(9810)}, {"Name", Variant("Запрос 9810")}, {"qlSpTheme_ID", Variant(1)}},
            "select count(*) from qlMain where ID = 9810"},
        {"cfgDefFilterProv", {{"ID", Variant(9811)}, {"AdmUsers_ID", Variant(9101)}, {"cfgSpDefFilter_ID", Variant(1)}},
            "select count(*) from cfg.DefFilter where ID = 9811"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Provider);
        const db::TDelta insert = Change(db::ukInsert, {}, c.Row);
        ExpectRefused(Save(*FClerk, c.Provider, insert));
        EXPECT_EQ(Value(c.Count), "0");
        EXPECT_TRUE(FHost.LogText().contains(
            QStringLiteral("через провайдер %1 отклонено: нет прав, %2").arg(QLatin1String(c.Provider), kClerkInLog)))
            << FHost.LogText().right(2000).toStdString();
        const TRpcAnswer admin = Save(*FAdmin, c.Provider, insert);
        EXPECT_TRUE(admin.Ok) << admin.Error.toStdString();
        EXPECT_EQ(Value(c.Count), "1");
    }
}

TEST_F(TableRightsHostTest, ALockIsAddedAndLiftedOnlyWithTheLockRightOfTheCardsRegister)
{
    auto locker = test::LoggedInClient(FHost, QStringLiteral("locker"), kPassword);
    const std::string lock = "select coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-') from CardLock where ID = 9660";
    const TValues old {{"ID", Variant(9660)}, {"Key_ID", Variant(9650)}, {"EndDat", Variant::Null()}};
    const db::TDelta lift = Change(db::ukModify, old, {{"EndDat", Variant(TDateTime::FromQDate(QDate(2021, 1, 1)))}});
    // the clerk neither lifts nor removes the lock, nor adds one
    ExpectRefused(Save(*FClerk, "CardLockProv", lift));
    ExpectRefused(Save(*FClerk, "CardLockProv", Change(db::ukDelete, old, {})));
    EXPECT_EQ(Value(lock), "-");
    // lifting in the same save as the contract's change is the same lifting: ivanova, who may change the
    // contract, changes it alone, but not together with the lock's lifting
    auto ivanova = test::LoggedInClient(FHost, QStringLiteral("ivanova"), kPassword);
    auto contract = [](const char* APrim) {
        return Change(db::ukModify, {{"ID", Variant(9650)}, {"Prim", Variant::Null()}}, {{"Prim", Variant(APrim)}});
    };
    auto save = [&](const std::vector<std::pair<const char*, db::TDelta>>& AParts) {
        VariantArray deltas, providers;
        for (const auto& [provider, delta] : AParts) {
            deltas.push_back(Variant(delta.Encode()));
            providers.push_back(Variant(VariantArray {Variant(0), Variant(provider)}));
        }
        return RpcCall(*ivanova, QStringLiteral("ApplyUpdates"), {Variant(deltas), Variant(providers), Variant("")});
    };
    const TRpcAnswer together = save({{"ArendaProv", contract("с блокировкой")}, {"CardLockProv", lift}});
    ASSERT_TRUE(together.Ok) << together.Error.toStdString();
    EXPECT_EQ(together.Result.AsInteger(), 1);
    EXPECT_TRUE(together.OutArgs.back().AsString().contains(QStringLiteral("нет прав")))
        << together.OutArgs.back().AsString().toStdString();
    EXPECT_EQ(Value(lock), "-");
    EXPECT_EQ(Value("select coalesce(Prim, '-') from Arenda where ID = 9650"), "-");
    EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("CardLockProv отклонено: нет прав, пользователь \"ivanova\" (ID 3)")));
    const TRpcAnswer alone = save({{"ArendaProv", contract("без блокировки")}});
    ASSERT_TRUE(alone.Ok) << alone.Error.toStdString();
    EXPECT_EQ(alone.Result.AsInteger(), 0) << alone.OutArgs.back().AsString().toStdString();
    EXPECT_EQ(Value("select coalesce(Prim, '-') from Arenda where ID = 9650"), "без блокировки");
    // the holder of the lock right of the card's register adds and lifts one
    const TRpcAnswer added
        = Save(*locker, "CardLockProv", Change(db::ukInsert, {}, {{"ID", Variant(9661)}, {"Key_ID", Variant(9650)}}));
    EXPECT_TRUE(added.Ok) << added.Error.toStdString();
    EXPECT_EQ(Value("select count(*) from CardLock where ID = 9661"), "1");
    const TRpcAnswer lifted = Save(*locker, "CardLockProv", lift);
    EXPECT_TRUE(lifted.Ok) << lifted.Error.toStdString();
    EXPECT_EQ(Value(lock), "2021-01-01");
}

TEST_F(TableRightsHostTest, TheConstantsAreTheRightOfTheirMenuItem)
{
    auto constants = test::LoggedInClient(FHost, QStringLiteral("constants"), kPassword);
    const db::TDelta insert = Change(db::ukInsert, {},
        {{"ID", Variant(990)}, {"Name", Variant("Проверка")}, {"WorkName", Variant("RightsCheck")}, {"Val", Variant("Y")}});
    ExpectRefused(Save(*FClerk, "ConstProv", insert));
    EXPECT_EQ(Value("select count(*) from Const where ID = 990"), "0");
    const TRpcAnswer saved = Save(*constants, "ConstProv", insert);
    EXPECT_TRUE(saved.Ok) << saved.Error.toStdString();
    EXPECT_EQ(Value("select Val from Const where ID = 990"), "Y");
}

TEST_F(TableRightsHostTest, LayoutsAreRestoredByAnAdministratorOnly)
{
    test::PgExec(FRaw.get(),
        "insert into design.PageLayouts (ID, Reestr_ID, PageControlName, PageAlias) values (9809, 2, 'PageControl', 'own')");
    const TRpcAnswer clerk = RpcCall(*FClerk, QStringLiteral("RestoreDefaultSettingsForReestr"), {Variant(2), Variant(1)});
    EXPECT_FALSE(clerk.Ok);
    EXPECT_TRUE(clerk.Error.startsWith(QStringLiteral("У Вас нет прав"))) << clerk.Error.toStdString();
    EXPECT_EQ(Value("select count(*) from design.PageLayouts where ID = 9809"), "1");
    EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("Восстановление макета реестра 2 отклонено: нет прав, ") + kClerkInLog))
        << FHost.LogText().right(2000).toStdString();
    const TRpcAnswer admin = RpcCall(*FAdmin, QStringLiteral("RestoreDefaultSettingsForReestr"), {Variant(2), Variant(1)});
    EXPECT_TRUE(admin.Ok) << admin.Error.toStdString();
    EXPECT_EQ(Value("select count(*) from design.PageLayouts where ID = 9809"), "0");
}

TEST_F(TableRightsHostTest, OnlyTheSessionThatDrewANumberGivesItBack)
{
    const char* meeting = "IskMeeting_MNum";
    const int32_t drawn = RpcCall(*FClerk, QStringLiteral("GetGenValue"), {Variant(meeting)}).Result.AsInteger();
    ASSERT_GT(drawn, 0);
    // a key generator never steps back, for the administrator neither; another session's number stays
    const int32_t key = RpcCall(*FClerk, QStringLiteral("GetGenValue"), {Variant("AdmUsers")}).Result.AsInteger();
    for (rpc::TRpcSocketClient* c : {FClerk.get(), FAdmin.get()})
        EXPECT_EQ(RpcCall(*c, QStringLiteral("DecrementGenValue"), {Variant("AdmUsers"), Variant(key)}).Result.AsInteger(), -1);
    EXPECT_EQ(RpcCall(*FAdmin, QStringLiteral("DecrementGenValue"), {Variant(meeting), Variant(drawn)}).Result.AsInteger(), -1);
    EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("DB.DecrementGenValue отклонен: генератор \"AdmUsers\"")))
        << FHost.LogText().right(2000).toStdString();
    EXPECT_TRUE(FHost.LogText().contains(kClerkInLog));
    EXPECT_EQ(RpcCall(*FClerk, QStringLiteral("GetGenValue"), {Variant("AdmUsers")}).Result.AsInteger(), key + 1);
    // the session that drew it gives it back once
    EXPECT_EQ(RpcCall(*FClerk, QStringLiteral("DecrementGenValue"), {Variant(meeting), Variant(drawn)}).Result.AsInteger(), 0);
    EXPECT_EQ(RpcCall(*FClerk, QStringLiteral("DecrementGenValue"), {Variant(meeting), Variant(drawn)}).Result.AsInteger(), -1);
    EXPECT_EQ(RpcCall(*FAdmin, QStringLiteral("GetGenValue"), {Variant(meeting)}).Result.AsInteger(), drawn);

    // a contract kind's number counter likewise: the number another session drew, or one never drawn, stays
    const std::string counter = "select Val from SpArDogType where ID = 113";
    const TRpcAnswer number = RpcCall(*FClerk, QStringLiteral("GetGenArendaValueFunc"), {Variant(113)});
    ASSERT_TRUE(number.Ok) << number.Error.toStdString();
    const int32_t contract = number.Result.AsInteger();
    EXPECT_EQ(Value(counter), std::to_string(contract));
    EXPECT_FALSE(RpcCall(*FAdmin, QStringLiteral("DecrementArendaValueFunc"), {Variant(113), Variant(contract)}).Ok);
    EXPECT_FALSE(RpcCall(*FClerk, QStringLiteral("DecrementArendaValueFunc"), {Variant(127), Variant(contract)}).Ok);
    EXPECT_EQ(Value(counter), std::to_string(contract));
    EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("DB.DecrementArendaValueFunc отклонен")));
    EXPECT_TRUE(RpcCall(*FClerk, QStringLiteral("DecrementArendaValueFunc"), {Variant(113), Variant(contract)}).Ok);
    EXPECT_EQ(Value(counter), std::to_string(contract - 1));
}

TEST_F(TableRightsHostTest, CountersAndGeneratorsAreSetOnlyWhereTheirUsersSetThem)
{
    auto banks = test::LoggedInClient(FHost, QStringLiteral("banks"), kPassword);
    const std::string counter = "select Val from SpArDogType where ID = 113";
    const std::string sequence = "select last_value from gen.spbank";
    // a bank row the generator does not know of yet: bringing it up moves the sequence past the row
    test::PgExec(FRaw.get(), "insert into SpBank (ID, Name) values (29000, 'Банк вне генератора')");
    const std::string before = Value(counter);
    const std::string behind = Value(sequence);
    ASSERT_LT(std::stoll(behind), 29000);
    struct TCase {
        const char* Who; // clerk, admin, banks
        const char* Member;
        VariantArray Args;
        bool Done;
        const char* Log; // the work-log line of a refusal
        const std::string* Unchanged; // what a refusal leaves as it was
        std::string Was;
    };
    const std::vector<TCase> cases = {
        // a contract kind's counter raised by a session that drew no number of the kind: the administrator neither
        {"clerk", "SetMaxArendaValueFunc", {Variant(113), Variant(2000000000)}, false,
            "DB.SetMaxArendaValueFunc отклонен: номер 2000000000 не выдан этому сеансу", &counter, before},
        {"admin", "SetMaxArendaValueFunc", {Variant(113), Variant(2000000000)}, false, "DB.SetMaxArendaValueFunc отклонен",
            &counter, before},
        {"clerk", "SetMaxLArValueFunc", {Variant(908), Variant(1000)}, false, "DB.SetMaxLArValueFunc отклонен", nullptr, {}},
        // every generator, or a book's, without the administration's right or the book's
        {"clerk", "SetGenerators", {Variant("")}, false,
            "DB.SetGenerators отклонен: таблица \"все\", нет прав, пользователь \"clerk\" (ID 9101)", &sequence, behind},
        {"clerk", "SetGenerators", {Variant("SpBank")}, false, "DB.SetGenerators отклонен: таблица \"SpBank\"", &sequence,
            behind},
        {"banks", "SetGenerators", {Variant("")}, false, "пользователь \"banks\" (ID 9104)", &sequence, behind},
        // the book's right brings its own generator up, the administrator every one
        {"banks", "SetGenerators", {Variant("SpBank")}, true, nullptr, nullptr, {}},
        {"admin", "SetGenerators", {Variant("")}, true, nullptr, nullptr, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Who) + " " + c.Member);
        rpc::TRpcSocketClient& client = QLatin1String(c.Who) == QLatin1String("clerk") ? *FClerk
            : QLatin1String(c.Who) == QLatin1String("admin")                           ? *FAdmin
                                                                                       : *banks;
        const TRpcAnswer a = RpcCall(client, QLatin1String(c.Member), c.Args);
        EXPECT_EQ(a.Ok, c.Done) << a.Error.toStdString();
        if (c.Log) {
            EXPECT_TRUE(FHost.LogText().contains(QString::fromUtf8(c.Log))) << FHost.LogText().right(2000).toStdString();
        }
        if (c.Unchanged) {
            EXPECT_EQ(Value(*c.Unchanged), c.Was);
        }
    }
    EXPECT_GE(std::stoll(Value(sequence)), 29000);
    EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("DB.SetMaxArendaValueFunc отклонен")
        + QStringLiteral(": номер 2000000000 не выдан этому сеансу, ") + kClerkInLog));

    // the card's user who drew a number and typed a larger one raises the counter to it
    const int32_t drawn = RpcCall(*FClerk, QStringLiteral("GetGenArendaValueFunc"), {Variant(113)}).Result.AsInteger();
    EXPECT_FALSE(RpcCall(*FAdmin, QStringLiteral("SetMaxArendaValueFunc"), {Variant(113), Variant(drawn + 5)}).Ok);
    EXPECT_FALSE(RpcCall(*FClerk, QStringLiteral("SetMaxArendaValueFunc"), {Variant(113), Variant(drawn)}).Ok);
    EXPECT_EQ(Value(counter), std::to_string(drawn));
    const TRpcAnswer raised = RpcCall(*FClerk, QStringLiteral("SetMaxArendaValueFunc"), {Variant(113), Variant(drawn + 5)});
    EXPECT_TRUE(raised.Ok) << raised.Error.toStdString();
    EXPECT_EQ(Value(counter), std::to_string(drawn + 5));
}
