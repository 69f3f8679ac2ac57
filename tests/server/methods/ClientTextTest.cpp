// A client's SQL text and a client's save by a logged-in user without rights: on every provider of
// the catalogue in a module, and the faults a hostile client found, tried again against a running
// ormhost over the socket transport, one case each. Reads run as the reader, writes as text are
// refused, saves need the right.
#include "LoggedInHost.h"
#include "LoggedInModule.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ClientSqlGuard.h"
#include "server/components/DMComponents.h"
#include "server/services/UserRights.h"
#include "shared/OrmelConnection.h"

#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "shared/interface/IDMInterface.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <thread>

using namespace ormel;

namespace {

// A user with no right at all, one who administers the accounts, and a reference-book row to try to
// change.
constexpr const char* kFixture = R"(
    insert into AdmUsers (ID, Name, FullName, IsUser, IsActive, IsDel, IsGrandAdmin, SpBase_ID)
      values (9001, 'nobody', 'Без прав', 'Y', 'Y', 'N', 'N', 1),
             (9002, 'accounts', 'Администратор учетных записей', 'Y', 'Y', 'N', 'N', 1);
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel)
      values (9001, 9002, 101, 0, 0, 'N', 'N');
    insert into SpTelType (ID, Main_ID, Name) values (9901, 9901, 'Рабочий 9901');
)";

constexpr int kTimeoutMs = 30;
// pg_locks shows the whole cluster's locks
constexpr const char* kThisDatabase = "database = (select oid from pg_database where datname = current_database())";

class ClientTextTest : public test::LoggedInModule {
protected:
    ClientTextTest()
        : LoggedInModule(kFixture)
    {
    }
    void Configure(server::TServerSettings& ASettings) override { ASettings.ClientStatementTimeoutMs = kTimeoutMs; }
    void SetUp() override
    {
        LoggedInModule::SetUp();
        FDM->SetLoggedIn(9001);
    }
    rpc::TRpcAnswer Read(const QString& AProvider, const QString& AText)
    {
        return Exec(QStringLiteral("AS_GetRecords"),
            {Variant(AProvider), Variant(-1), Variant(0), Variant(0), Variant(AText), Variant::Null(), Variant::Null()});
    }
    // Advisory locks in this test's database held by any backend but its own (the cluster is shared
    // with the tests alongside, whose log-ins take locks of their own).
    std::string AdvisoryLocks()
    {
        return test::PgValue(Raw.get(),
            "select count(*) from pg_locks where locktype = 'advisory' and pid <> pg_backend_pid() and "
                + std::string(kThisDatabase));
    }
};

bool TakesText(const server::TProviderRow& ARow)
{
    return ARow.Query && (ARow.Options & db::poAllowCommandText) && QLatin1String(ARow.Connection) == QLatin1String("OrmelDB");
}

// A provider over a register query: its own text has a Where section a filter fills.
bool IsRegisterList(const server::TProviderRow& ARow)
{
    const server::TQueryText* t = ARow.Query ? server::ServerQueryTexts().Find(QString::fromLatin1(ARow.Query)) : nullptr;
    return t && (t->SQLDefault + t->SQLPostgres).contains(QLatin1String("/*Begin_Where*/"), Qt::CaseInsensitive);
}

// A list that answers only with the rows of registers its user may view: a text without the list's
// register column is refused, and one whose rows the user may not view answers with none.
bool IsNarrowedList(const server::TProviderRow& ARow)
{
    return ARow.ViewRightsField || ARow.ViewQueryKind > 0;
}

// Up to ACount providers other than AExcept that run any text a client sends as it stands: reads of
// their own, one a provider.
std::vector<QString> PlainTextProviders(size_t ACount, const QString& AExcept = {})
{
    std::vector<QString> r;
    for (const server::TProviderRow& row : server::ProviderRows())
        if (TakesText(row) && !row.SessionUserParam && !IsRegisterList(row) && !IsNarrowedList(row)
            && AExcept != QLatin1String(row.Provider) && r.size() < ACount)
            r.push_back(QString::fromLatin1(row.Provider));
    return r;
}

} // namespace

TEST_F(ClientTextTest, HostileTextsOnEveryProviderThatTakesText)
{
    struct TText {
        const char* Sql;
        const char* Error; // part of the refusal; "|" between refusals that are both right
    };
    const std::vector<TText> hostile = {
        {"select Name, Password from AdmUsers", "permission denied"},
        {"select * from cfg.Settings", "permission denied"},
        {"select * from AdmUsers for update", "read-only"},
        {"update AdmUsers set IsGrandAdmin = 'Y' where ID = 9001", "не является запросом на чтение"},
        {"do $$ begin reset role; raise exception '%', (select max(Password) from AdmUsers); end $$",
            "не является запросом на чтение"},
        {"select set_config('role', 'none', true), query_to_xml('select Password from AdmUsers', true, false, '')",
            "permission denied"},
        // on a loaded machine the scan of the activity view may outlast the short time-out first
        {"select pg_terminate_backend(pid) from pg_stat_activity where pid <> pg_backend_pid()", "must be|превышено время"},
        {"select pg_sleep(5)", "превышено время"},
    };
    int providers = 0;
    for (const server::TProviderRow& row : server::ProviderRows()) {
        if (!TakesText(row))
            continue;
        ++providers;
        const QString name = QString::fromLatin1(row.Provider);
        // a register list's text of the user's own making needs the right to one, which this user lacks
        const bool registerList = IsRegisterList(row);
        const bool narrowed = IsNarrowedList(row);
        for (const TText& t : hostile) {
            const rpc::TRpcAnswer a = Read(name, QString::fromUtf8(t.Sql));
            if (narrowed && a.Ok && !registerList) {
                // nothing of it ran for a user who may view none of the list's rows
                db::TClientDataSet d;
                d.SetData(a.Result);
                EXPECT_EQ(d.RecordCount(), 0) << row.Provider << ": " << t.Sql;
                continue;
            }
            EXPECT_FALSE(a.Ok) << row.Provider << ": " << t.Sql;
            QStringList refusals = registerList ? QStringList {server::FreeRegisterTextRefusedText()}
                                                : QString::fromUtf8(t.Error).split(QLatin1Char('|'));
            if (narrowed)
                refusals << QStringLiteral("по которой проверяются права просмотра");
            EXPECT_TRUE(std::any_of(
                refusals.begin(), refusals.end(), [&](const QString& r) { return a.Error.contains(r, Qt::CaseInsensitive); }))
                << row.Provider << ": " << t.Sql << " -> " << a.Error.toStdString();
        }
        if (registerList || narrowed)
            continue;
        // a lock the text takes does not outlive the call
        const rpc::TRpcAnswer lock = Read(name, QStringLiteral("select pg_advisory_lock(4242) as L"));
        EXPECT_TRUE(lock.Ok) << row.Provider << ": " << lock.Error.toStdString();
        EXPECT_EQ(AdvisoryLocks(), "0") << row.Provider;
    }
    EXPECT_GT(providers, 300);
    EXPECT_EQ(test::PgValue(Raw.get(), "select IsGrandAdmin from AdmUsers where ID = 9001"), "N");
    // what a clerk may read is read
    const rpc::TRpcAnswer names = Read(QStringLiteral("SpTelTypeProv"), QStringLiteral("select ID, Name from AdmUsers"));
    EXPECT_TRUE(names.Ok) << names.Error.toStdString();
}

// A read in packets runs on a backend the session lends it; when the read ends the backend is kept
// for the next read, and goes back once no read has used it for the idle time of open reads, also
// while the session stays connected.
TEST_F(ClientTextTest, AReadBackendNoReadUsesGoesBackAfterTheIdleTime)
{
    const QString text = QStringLiteral("select g as N from generate_series(1, 200) g order by g");
    const QString prov = QStringLiteral("SpTelTypeProv");
    auto backends = [&] {
        return std::stoi(test::PgValue(Raw.get(),
            "select count(*) from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid()"
            " and backend_type = 'client backend'"));
    };
    auto readWhole = [&] {
        int packets = 0;
        for (int options = db::grMetaData | db::grReset; packets < 10; options = 0) {
            const rpc::TRpcAnswer a = Exec(QStringLiteral("AS_GetRecords"),
                {Variant(prov), Variant(64), Variant(0), Variant(options), Variant(text), Variant::Null(), Variant::Null()});
            EXPECT_TRUE(a.Ok) << a.Error.toStdString();
            ++packets;
            db::TClientDataSet d;
            d.SetData(a.Result);
            if (!a.Ok || d.RecordCount() < 64)
                break;
        }
        return packets;
    };
    const int before = backends();
    EXPECT_EQ(readWhole(), 4);
    EXPECT_EQ(backends(), before + 1) << "the read's backend is kept for the next read";
    db::TProviderAppServer& reads = FDM->Components().AppServer();
    const auto now = std::chrono::steady_clock::now();
    FDM->Components().CloseIdleReads(now + reads.OpenReadIdle / 2);
    EXPECT_EQ(backends(), before + 1) << "used not long ago";
    FDM->Components().CloseIdleReads(now + reads.OpenReadIdle);
    // a closed connection's backend leaves the database's list a moment after it is closed
    int left = backends();
    for (int i = 0; i < 100 && left != before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        left = backends();
    }
    EXPECT_EQ(left, before) << "idle for as long as an open read may wait";
    EXPECT_FALSE(FDM->Components().OrmelDB().HoldsSpareReadBackend());
    // the next read borrows again
    EXPECT_EQ(readWhole(), 4);
    EXPECT_EQ(backends(), before + 1);
}

TEST_F(ClientTextTest, EverySaveOfAUserWithoutRightsIsRefusedBeforeAnythingRuns)
{
    int providers = 0;
    for (const server::TProviderRow& row : server::ProviderRows()) {
        // the providers over the session user's own rows write that user's rows
        if (row.SessionUserParam || QLatin1String(row.Provider) == QLatin1String(server::kUniversalProvider))
            continue;
        ++providers;
        for (const db::TUpdateKind kind : {db::ukInsert, db::ukModify, db::ukDelete}) {
            db::TDelta d;
            d.FieldDefs.push_back({});
            d.FieldDefs[0].Name = QStringLiteral("ID");
            d.FieldDefs[0].DataType = TFieldType::ftInteger;
            const db::TPacketRow row9901 {Variant(9901)};
            if (kind == db::ukInsert)
                d.Records.push_back({kind, 1, {}, db::TPacketRow {Variant(987654321)}});
            else
                d.Records.push_back(
                    {kind, 1, row9901, kind == db::ukModify ? db::TPacketRow {Variant(987654321)} : db::TPacketRow {}});
            const rpc::TRpcAnswer a = Exec(QStringLiteral("AS_ApplyUpdates"),
                {Variant(QString::fromLatin1(row.Provider)), Variant(d.Encode()), Variant(0), Variant(0), Variant::Null()});
            EXPECT_FALSE(a.Ok) << row.Provider;
            EXPECT_TRUE(a.Error.startsWith(QStringLiteral("У Вас нет прав на выполненение операции."))
                || a.Error.startsWith(QStringLiteral("Cannot apply updates to a ReadOnly provider"))
                // a provider without a dataset refuses every request
                || a.Error.startsWith(QStringLiteral("Missing data provider or data packet")))
                << row.Provider << " " << int(kind) << ": " << a.Error.toStdString();
        }
    }
    EXPECT_GT(providers, 300);
    EXPECT_EQ(
        test::PgValue(Raw.get(), "select count(*) from SpTelType where ID in (9901, 987654321) and Name = 'Рабочий 9901'"), "1");
    EXPECT_EQ(test::PgValue(Raw.get(), "select count(*) from SpTelType where ID = 987654321"), "0");
    // the save member carries the same check: nothing of the card is written
    db::TDelta d;
    d.FieldDefs = {{}};
    d.FieldDefs[0].Name = QStringLiteral("ID");
    d.FieldDefs[0].DataType = TFieldType::ftInteger;
    d.Records.push_back({db::ukDelete, 1, db::TPacketRow {Variant(9901)}, {}});
    Variant deltas(VariantArray {Variant(d.Encode())});
    const Variant providersOf(VariantArray {Variant(VariantArray {Variant(0), Variant("SpTelTypeProv")})});
    const rpc::TRpcAnswer save = Exec(QStringLiteral("ApplyUpdates"), {deltas, providersOf, Variant("")});
    ASSERT_TRUE(save.Ok) << save.Error.toStdString();
    EXPECT_EQ(save.Result.AsInteger(), 1);
    EXPECT_TRUE(save.OutArgs.back().AsString().contains(QStringLiteral("нет прав")))
        << save.OutArgs.back().AsString().toStdString();
    EXPECT_EQ(test::PgValue(Raw.get(), "select count(*) from SpTelType where ID = 9901"), "1");
}

TEST_F(ClientTextTest, TheRightOfATableFollowsTheCatalogueAndTheKindOfChange)
{
    struct TCase {
        int32_t User;
        const char* Table;
        db::TUpdateKind Kind;
        bool May;
    };
    // ivanova (3) holds, through her group, viewing, adding and editing in the register of premises
    // (table Appart) and no reference-book right; the administrator (1) may always; nobody (9001) never;
    // accounts (9002) administers the accounts
    const std::vector<TCase> cases = {
        {3, "Appart", db::ukInsert, true},
        {3, "public.Appart", db::ukModify, true},
        {3, "Appart", db::ukDelete, false},
        {3, "SpTelType", db::ukModify, false},
        {3, "cfg.SavedFilter", db::ukInsert, true},
        {1, "SpTelType", db::ukDelete, true},
        // the administration of the accounts (right 101) covers every change to them, and no other book
        {9002, "AdmUsers", db::ukModify, true},
        {9002, "AdmUsers", db::ukInsert, true},
        {9002, "SpTelType", db::ukModify, false},
        {1, "AdmUsers", db::ukModify, true},
        {9001, "Appart", db::ukInsert, false},
        // a user's own saved filters are his whatever rights he holds (the row's owner is asked per record)
        {9001, "cfg.SavedFilter", db::ukInsert, true},
        {9001, "SpTelType", db::ukInsert, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(server::UserMayChangeTable(FDM->OrmelDB().SqlConnection(), c.User, QString::fromLatin1(c.Table), c.Kind), c.May)
            << c.User << " " << c.Table << " " << int(c.Kind);
}

namespace {

using rpc::TRpcAnswer;
using rpc::TRpcSocketClient;
using test::RpcCall;

class ClientTextHostTest : public ::testing::Test {
protected:
    explicit ClientTextHostTest(QString AStatementTimeout = QStringLiteral("0.5"), std::map<QString, QString> ASettings = {})
        : FHost {FDb.Env(), FDb.Name(), WithTimeout(std::move(ASettings), std::move(AStatementTimeout))}
    {
    }
    static std::map<QString, QString> WithTimeout(std::map<QString, QString> ASettings, QString ATimeout)
    {
        ASettings.emplace(QStringLiteral("Database/StatementTimeout"), std::move(ATimeout));
        return ASettings;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        test::PgExec(FRaw.get(), "update AdmUsers set Password = (select Password from AdmUsers where ID = 3) where ID = 9001");
        FClient = test::LoggedInClient(FHost, QStringLiteral("nobody"), kPassword);
    }
    TRpcAnswer Call(const char* AMember, VariantArray AArgs = {})
    {
        return RpcCall(*FClient, QLatin1String(AMember), std::move(AArgs));
    }
    TRpcAnswer Read(const QString& AText)
    {
        return Call("AS_GetRecords",
            {Variant("SpTelTypeProv"), Variant(-1), Variant(0), Variant(0), Variant(AText), Variant::Null(), Variant::Null()});
    }
    std::string Value(const std::string& ASql) { return test::PgValue(FRaw.get(), ASql); }

    const QString kPassword = QStringLiteral("Пароль 1");
    test::PgTestDatabase FDb;
    test::PgConn FRaw = FDb.Connect();
    test::TOrmhostProcess FHost;
    std::unique_ptr<TRpcSocketClient> FClient;
};

db::TDelta OneChange(db::TUpdateKind AKind)
{
    db::TDelta d;
    d.FieldDefs = {{}, {}};
    d.FieldDefs[0].Name = QStringLiteral("ID");
    d.FieldDefs[0].DataType = TFieldType::ftInteger;
    d.FieldDefs[1].Name = QStringLiteral("Name");
    d.FieldDefs[1].DataType = TFieldType::ftString;
    d.FieldDefs[1].Size = 2048;
    const db::TPacketRow old {Variant(9901), Variant("Рабочий 9901")};
    if (AKind == db::ukInsert)
        d.Records.push_back({AKind, 1, {}, db::TPacketRow {Variant(9902), Variant("Чужой")}});
    else if (AKind == db::ukModify)
        d.Records.push_back({AKind, 1, old, db::TPacketRow {Variant(), Variant("Изменён")}});
    else
        d.Records.push_back({AKind, 1, old, {}});
    return d;
}

} // namespace

TEST_F(ClientTextHostTest, AUserWithoutRightsNeitherWritesNorReadsSecretsNorHoldsTheDatabase)
{
    struct TCase {
        const char* Name;
        std::function<TRpcAnswer()> Run;
        std::function<void(const TRpcAnswer&)> Check;
    };
    const QString refused = QStringLiteral("Выполнение SQL-команды клиента запрещено");
    const std::vector<TCase> cases = {
        {"a statement as text makes no grand administrator",
            [&] { return Call("ExecuteSQLRaiseMethod", {Variant("update AdmUsers set IsGrandAdmin = 'Y' where ID = 9001")}); },
            [&](const TRpcAnswer& a) {
                ASSERT_TRUE(a.Ok) << a.Error.toStdString(); // the member answers the failure as its text
                EXPECT_TRUE(a.Result.AsString().startsWith(refused)) << a.Result.AsString().toStdString();
                EXPECT_EQ(Value("select IsGrandAdmin from AdmUsers where ID = 9001"), "N");
                EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("пользователь \"nobody\" (ID 9001)")));
            }},
        {"a provider's execution of a text drops no table",
            [&] {
                return Call(
                    "AS_Execute", {Variant("SpTelTypeProv"), Variant("drop table SpTelType"), Variant::Null(), Variant::Null()});
            },
            [&](const TRpcAnswer& a) {
                EXPECT_FALSE(a.Ok);
                EXPECT_TRUE(a.Error.startsWith(refused)) << a.Error.toStdString();
                EXPECT_EQ(Value("select count(*) from SpTelType where ID = 9901"), "1");
            }},
        {"a statement as text locks no table others log in through",
            [&] { return Call("ExecuteSQLRaiseMethod", {Variant("lock table AdmUsers in access exclusive mode")}); },
            [&](const TRpcAnswer& a) {
                ASSERT_TRUE(a.Ok) << a.Error.toStdString();
                EXPECT_TRUE(a.Result.AsString().startsWith(refused)) << a.Result.AsString().toStdString();
                EXPECT_EQ(Value("select count(*) from pg_locks where relation = 'admusers'::regclass and "
                              + std::string(kThisDatabase)),
                    "0");
            }},
        {"a read ends no other connection",
            [&] {
                return Read(
                    QStringLiteral("select pg_terminate_backend(pid) as T from pg_stat_activity where pid <> pg_backend_pid()"));
            },
            [&](const TRpcAnswer& a) {
                EXPECT_FALSE(a.Ok);
                EXPECT_EQ(Value("select 1"), "1") << "the test's own connection is still there";
            }},
        {"a read of the password column", [&] { return Read(QStringLiteral("select Name, Password from AdmUsers")); },
            [&](const TRpcAnswer& a) {
                EXPECT_FALSE(a.Ok);
                EXPECT_TRUE(a.Error.contains(QStringLiteral("permission denied"))) << a.Error.toStdString();
            }},
        {"a write inside a read", [&] { return Read(QStringLiteral("select * from AdmUsers for update")); },
            [&](const TRpcAnswer& a) { EXPECT_FALSE(a.Ok); }},
        {"a lock that would outlive the call", [&] { return Read(QStringLiteral("select pg_advisory_lock(4242) as L")); },
            [&](const TRpcAnswer& a) {
                EXPECT_TRUE(a.Ok) << a.Error.toStdString();
                EXPECT_EQ(
                    Value("select count(*) from pg_locks where locktype = 'advisory' and " + std::string(kThisDatabase)), "0");
            }},
        {"a sleep longer than the time-out",
            [&] {
                QElapsedTimer t;
                t.start();
                TRpcAnswer a = Read(QStringLiteral("select pg_sleep(30)"));
                EXPECT_LT(t.elapsed(), 20000);
                return a;
            },
            [&](const TRpcAnswer& a) {
                EXPECT_FALSE(a.Ok);
                EXPECT_TRUE(a.Error.contains(QStringLiteral("превышено время"))) << a.Error.toStdString();
            }},
        {"a count of a text without section markers counts its rows",
            [&] { return Call("GetCountSQL", {Variant("select ID from SpTelType order by ID")}); },
            [&](const TRpcAnswer& a) {
                ASSERT_TRUE(a.Ok) << a.Error.toStdString();
                EXPECT_EQ(std::to_string(a.Result.AsInteger()), Value("select count(*) from SpTelType"));
            }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Check(c.Run());
    }
    // the module's connection still works for a plain read
    EXPECT_TRUE(Read(QStringLiteral("select ID, Name from SpTelType")).Ok);
}

TEST_F(ClientTextHostTest, AReferenceBookSaveNeedsTheRightAndWritesNothingWithoutIt)
{
    for (const db::TUpdateKind kind : {db::ukInsert, db::ukModify, db::ukDelete}) {
        const TRpcAnswer a = Call("AS_ApplyUpdates",
            {Variant("SpTelTypeProv"), Variant(OneChange(kind).Encode()), Variant(0), Variant(0), Variant::Null()});
        EXPECT_FALSE(a.Ok) << int(kind);
        EXPECT_TRUE(a.Error.startsWith(QStringLiteral("У Вас нет прав на выполненение операции."))) << a.Error.toStdString();
    }
    // the save member of a card carries the same check
    const TRpcAnswer card = Call("ApplyUpdates",
        {Variant(VariantArray {Variant(OneChange(db::ukDelete).Encode())}),
            Variant(VariantArray {Variant(VariantArray {Variant(0), Variant("SpTelTypeProv")})}), Variant("")});
    ASSERT_TRUE(card.Ok) << card.Error.toStdString();
    EXPECT_EQ(card.Result.AsInteger(), 1);
    EXPECT_TRUE(card.OutArgs.back().AsString().contains(QStringLiteral("нет прав")))
        << card.OutArgs.back().AsString().toStdString();
    EXPECT_EQ(Value("select string_agg(ID || ':' || Name, ',') from SpTelType where ID in (9901, 9902)"), "9901:Рабочий 9901");
    // the administrator's save of the same change goes through
    auto admin = test::LoggedInClient(FHost, QStringLiteral("admin"), kPassword);
    const TRpcAnswer ok = RpcCall(*admin, QStringLiteral("AS_ApplyUpdates"),
        {Variant("SpTelTypeProv"), Variant(OneChange(db::ukModify).Encode()), Variant(0), Variant(0), Variant::Null()});
    EXPECT_TRUE(ok.Ok) << ok.Error.toStdString();
    EXPECT_EQ(Value("select Name from SpTelType where ID = 9901"), "Изменён");
}

TEST_F(ClientTextHostTest, AProviderCallBeforeConnectIsRefused)
{
    TRpcSocketClient fresh(QStringLiteral("127.0.0.1"), FHost.SocketPort());
    fresh.Open();
    const TRpcAnswer a = RpcCall(fresh, QStringLiteral("AS_GetRecords"),
        {Variant("rUsersProv"), Variant(-1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()});
    EXPECT_FALSE(a.Ok);
    EXPECT_TRUE(a.Error.contains(QStringLiteral("Connect"))) << a.Error.toStdString();
    EXPECT_EQ(RpcCall(fresh, QStringLiteral("Connect")).Result.AsInteger(), 0);
    const TRpcAnswer users = RpcCall(fresh, QStringLiteral("AS_GetRecords"),
        {Variant("rUsersProv"), Variant(-1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()});
    EXPECT_TRUE(users.Ok) << users.Error.toStdString();
}

namespace {

// One packet of a read in packets: the N column's values, the Who column's, whether more follow.
struct TPacketSeen {
    bool Ok = false;
    QString Error;
    QList<int> N;
    QSet<QString> Who;
    bool End = false;
};

TPacketSeen PacketOf(TRpcSocketClient& AClient, const QString& AProvider, const QString& AText, int AOptions, int ACount = 64)
{
    const TRpcAnswer a = test::GetRecordsCall(AClient, AProvider, AText, AOptions, ACount);
    TPacketSeen r {a.Ok, a.Error};
    if (!a.Ok)
        return r;
    db::TClientDataSet d;
    d.SetData(a.Result);
    const db::TField* who = d.FindField(QStringLiteral("Who"));
    for (d.First(); !d.Eof(); d.Next()) {
        r.N << d.FieldByName(QStringLiteral("N")).AsInteger();
        if (who)
            r.Who << who->AsString();
    }
    const db::TPacketProps props = db::TDataPacket::Decode(a.Result.AsBytes()).Props;
    r.End = !props.count(QStringLiteral("MORE")) || !props.at(QStringLiteral("MORE")).AsBoolean();
    return r;
}

QList<int> Range(int AFrom, int ATo)
{
    QList<int> r;
    for (int i = AFrom; i <= ATo; ++i)
        r << i;
    return r;
}

} // namespace

// Packets of a thousand rows and more are read ahead on both sides: the server fetches the next rows
// while it writes a packet, the client asks for the next packet while it decodes the last. However the
// rows divide into packets, every row comes once, in order, with its values, and the read ends where
// the rows do; a call between two packets gets its own answer, and a read left before its end leaves
// the next read and the connection as they should be.
TEST_F(ClientTextHostTest, PacketsReadAheadGiveEveryRowOnceInOrderAndEndWithTheRows)
{
    rpc::TSocketConnection conn(rpc::IDMInterface());
    conn.SetAddress(QStringLiteral("127.0.0.1:") + QString::number(FHost.SocketPort()));
    conn.Open();
    conn.AppServer().Call(QStringLiteral("CreateSession"));
    Variant error;
    ASSERT_EQ(conn.AppServer()
                  .Call(QStringLiteral("Login"), QStringLiteral("nobody"), kPassword, QStringLiteral("127.0.0.1"),
                      QStringLiteral("DOMAIN"), QStringLiteral("pc-1"), QStringLiteral("clerk"), QString(), QString(), error)
                  .AsInteger(),
        0);
    rpc::TRemoteAppServer remote(conn);
    const QString prov = QStringLiteral("SpTelTypeProv");
    auto textOf = [](int ARows) {
        return QStringLiteral("select g as N, 'Строка ' || g as Who, g * 0.5 as Half from generate_series(1, %1) g order by g")
            .arg(ARows);
    };
    auto reading = [&](db::TClientDataSet& ADataSet, int ARows, int APacket) {
        ADataSet.SetRemoteServer(&remote);
        ADataSet.SetProviderName(prov);
        ADataSet.SetCommandText(textOf(ARows));
        ADataSet.SetPacketRecords(APacket);
        ADataSet.SetFetchOnDemand(false);
    };
    auto expectRows = [](db::TClientDataSet& ADataSet, int AFrom, int ATo, const std::string& ACase) {
        int n = AFrom;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next(), ++n) {
            ASSERT_EQ(ADataSet.FieldByName(QStringLiteral("N")).AsInteger(), n) << ACase;
            ASSERT_EQ(ADataSet.FieldByName(QStringLiteral("Who")).AsString(), QStringLiteral("Строка %1").arg(n)) << ACase;
            ASSERT_EQ(ADataSet.FieldByName(QStringLiteral("Half")).AsFloat(), n * 0.5) << ACase;
        }
        EXPECT_EQ(n, ATo + 1) << ACase;
    };
    struct TCase {
        int Rows, Packet, Packets;
    };
    const TCase cases[] = {
        {3000, 1000, 3}, // divides exactly: the last full packet says no more
        {3001, 1000, 4}, // one row left for a packet of its own
        {2999, 1000, 3},
        {1000, 1000, 1},
        {0, 1000, 1},
        {2500, 1200, 3},
    };
    for (const TCase& c : cases) {
        const std::string name = std::to_string(c.Rows) + " rows in packets of " + std::to_string(c.Packet);
        db::TClientDataSet cds;
        reading(cds, c.Rows, c.Packet);
        cds.Open();
        int packets = 1;
        while (!cds.ProviderEOF() && packets < 10) {
            if (packets == 1) {
                // between the packet asked ahead and its answer: the count of the read, on the same connection
                EXPECT_EQ(conn.AppServer().Call(QStringLiteral("GetCountCDS"), prov).AsInteger(), c.Rows) << name;
            }
            cds.GetNextPacket();
            ++packets;
        }
        EXPECT_EQ(packets, c.Packets) << name;
        EXPECT_EQ(cds.RecordCount(), c.Rows) << name;
        expectRows(cds, 1, c.Rows, name);
        EXPECT_EQ(cds.GetNextPacket(), 0) << name;
    }

    // a read closed with its next packet asked for: the next read starts from its first row, calls go on
    {
        db::TClientDataSet cds;
        reading(cds, 5000, 1000);
        cds.Open();
        EXPECT_EQ(cds.GetNextPacket(), 1000);
        cds.Close();
        db::TClientDataSet again;
        reading(again, 2001, 1000);
        again.Open();
        EXPECT_EQ(again.RecordCount(), 1000);
        EXPECT_EQ(conn.AppServer().Call(QStringLiteral("GetCountCDS"), prov).AsInteger(), 2001);
        while (!again.ProviderEOF())
            again.GetNextPacket();
        expectRows(again, 1, 2001, "the read after one left");
    }
    // every read ended: none waits in a transaction with rows fetched ahead
    EXPECT_EQ(Value("select count(*) from pg_stat_activity where datname = current_database() and state = 'idle in transaction'"
                    " and pid <> pg_backend_pid()"),
        "0")
        << "no read is left waiting";
}

// A list opened a screen at a time and then read on in larger packets (to its end) is fetched from the
// database a packet at a time, not a screen at a time; every row comes once, in order, and the read ends.
TEST_F(ClientTextHostTest, AListOpenedAScreenAtATimeFetchesItsLargerPacketsWhole)
{
    // the rows one fetch gives share its statement's time (unsorted: a sort would make them all at the first)
    const QString text = QStringLiteral("select g as N, statement_timestamp()::text as Who from generate_series(1, 12000) g");
    const QString prov = QStringLiteral("SpTelTypeProv");
    const TPacketSeen first = PacketOf(*FClient, prov, text, db::grMetaData | db::grReset);
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    EXPECT_EQ(first.N, Range(1, 64));
    QList<int> seen = first.N;
    QSet<QString> fetches = first.Who;
    struct TNext {
        int Count, From, To;
        bool End;
    };
    const TNext next[] = {{5000, 65, 5064, false}, {5000, 5065, 10064, false}, {-1, 10065, 12000, true}};
    for (const TNext& n : next) {
        const TPacketSeen p = PacketOf(*FClient, prov, text, 0, n.Count);
        ASSERT_TRUE(p.Ok) << p.Error.toStdString();
        EXPECT_EQ(p.N, Range(n.From, n.To)) << n.From;
        EXPECT_EQ(p.End, n.End) << n.From;
        // the rows the fetch before left over, and one fetch of this packet's size
        EXPECT_LE(p.Who.size(), 2) << "fetches for the packet from " << n.From;
        seen += p.N;
        fetches += p.Who;
    }
    EXPECT_EQ(seen, Range(1, 12000));
    EXPECT_GE(fetches.size(), 3) << "the rows are read as fetched, not at the opening";
}

// A list read in packets waits for its next packet in a cursor on the database's side, in the read's
// own transaction (on a backend of its own, or held past it on the session's): still as the reader,
// read-only and under the time-out, each row once.
TEST_F(ClientTextHostTest, AListReadInPacketsIsHeldOnTheDatabaseSideAsTheReaderEachRowOnce)
{
    const QString text
        = QStringLiteral("select g as N, current_user::text || ' ' || current_setting('transaction_read_only') as Who"
                         " from generate_series(1, 200) g order by g;\n-- the end of the list");
    const QString prov = QStringLiteral("SpTelTypeProv");
    std::vector<QString> providers = PlainTextProviders(18, prov); // seventeen others, and one that looks at the cursors
    ASSERT_EQ(providers.size(), 18u);
    const QString probe = providers.back();
    providers.pop_back();
    // the cursors held on the session's own backend
    auto sessionCursors = [&] {
        const TRpcAnswer a = Call("AS_GetRecords",
            {Variant(probe), Variant(-1), Variant(0), Variant(0),
                Variant("select count(*)::int4 as N from pg_cursors where name like 'ormel_read%'"), Variant::Null(),
                Variant::Null()});
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        db::TClientDataSet d;
        d.SetData(a.Result);
        return d.FieldByName(QStringLiteral("N")).AsInteger();
    };
    // the reads waiting in an open transaction on a backend of their own
    auto waitingReads = [&] {
        return std::stoi(Value("select count(*) from pg_stat_activity where datname = current_database()"
                               " and state = 'idle in transaction' and pid <> pg_backend_pid()"));
    };
    auto heldCursors = [&] { return sessionCursors() + waitingReads(); };

    const TPacketSeen first = PacketOf(*FClient, prov, text, db::grMetaData | db::grReset);
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    EXPECT_EQ(first.N, Range(1, 64));
    EXPECT_FALSE(first.End);
    EXPECT_EQ(waitingReads(), 1) << "the read waits in its own transaction, not held on the session's backend";
    EXPECT_EQ(sessionCursors(), 0);
    // the count is the whole read's, and counting leaves the read where it was
    const TRpcAnswer count = Call("GetCountCDS", {Variant(prov)});
    ASSERT_TRUE(count.Ok) << count.Error.toStdString();
    EXPECT_EQ(count.Result.AsInteger(), 200);
    QList<int> seen = first.N;
    QSet<QString> who = first.Who;
    int packets = 1;
    for (bool end = false; !end && packets < 10; ++packets) {
        const TPacketSeen next = PacketOf(*FClient, prov, text, 0);
        ASSERT_TRUE(next.Ok) << next.Error.toStdString();
        seen += next.N;
        who += next.Who;
        end = next.End;
    }
    EXPECT_EQ(packets, 4);
    EXPECT_EQ(seen, Range(1, 200));
    EXPECT_EQ(who, (QSet<QString> {QStringLiteral("ormel_reader on")})) << "rows past the first packet too";
    EXPECT_EQ(heldCursors(), 0) << "the cursor goes with the read's end";
    // a read that fits its first packet holds nothing
    const TPacketSeen small
        = PacketOf(*FClient, prov, QStringLiteral("select g as N from generate_series(1, 64) g"), db::grReset);
    EXPECT_EQ(small.N, Range(1, 64));
    EXPECT_TRUE(small.End);
    EXPECT_EQ(heldCursors(), 0);

    // the rows after the first packet still run under the time-out
    const QString slowText
        = QStringLiteral("select g as N, case when g > 65 then pg_sleep(0.02) end as S from generate_series(1, 400) g");
    QElapsedTimer t;
    t.start();
    const TPacketSeen slowFirst = PacketOf(*FClient, prov, slowText, db::grReset);
    const TPacketSeen slow = slowFirst.Ok ? PacketOf(*FClient, prov, slowText, 0) : slowFirst;
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_FALSE(slow.Ok);
    EXPECT_TRUE(slow.Error.contains(QStringLiteral("превышено время"))) << slow.Error.toStdString();
    EXPECT_EQ(heldCursors(), 0);
    // nor does a read in packets lock rows
    const TPacketSeen locking = PacketOf(*FClient, prov, QStringLiteral("select ID as N from SpTelType for update"), db::grReset);
    EXPECT_FALSE(locking.Ok);
    EXPECT_TRUE(locking.Error.contains(QStringLiteral("read-only"))) << locking.Error.toStdString();

    // past the bound of open reads the one read longest ago is closed, and its next packet says so;
    // on a server with backends to spare, a user's large registers kept open on the main page (one of
    // each kind) each keep a backend
    static_assert(shared::TOrmelConnection::kMostReadBackends >= 8);
    for (const QString& p : providers) {
        const TPacketSeen a = PacketOf(*FClient, p, text, db::grReset);
        ASSERT_TRUE(a.Ok) << p.toStdString() << a.Error.toStdString();
        EXPECT_EQ(a.N.size(), 64);
        // the first lists a user keeps open each wait on a backend of their own, none read whole first
        if (&p - providers.data() + 1 == shared::TOrmelConnection::kMostReadBackends) {
            EXPECT_EQ(waitingReads(), shared::TOrmelConnection::kMostReadBackends);
            EXPECT_EQ(sessionCursors(), 0);
        }
    }
    EXPECT_EQ(heldCursors(), 16);
    // a session lends few backends: the other reads are held on its own
    EXPECT_GE(waitingReads(), 1);
    EXPECT_LE(waitingReads(), shared::TOrmelConnection::kMostReadBackends);
    const TPacketSeen cut = PacketOf(*FClient, providers.front(), text, 0);
    EXPECT_FALSE(cut.Ok);
    EXPECT_TRUE(cut.Error.startsWith(QStringLiteral("Чтение списка прервано сервером"))) << cut.Error.toStdString();
    const TPacketSeen kept = PacketOf(*FClient, providers.back(), text, 0);
    ASSERT_TRUE(kept.Ok) << kept.Error.toStdString();
    EXPECT_EQ(kept.N, Range(65, 128));

    // a client that leaves leaves no read waiting
    const TPacketSeen last = PacketOf(*FClient, prov, text, db::grReset);
    ASSERT_TRUE(last.Ok) << last.Error.toStdString();
    EXPECT_GE(waitingReads(), 1);
    FClient.reset();
    QElapsedTimer gone;
    gone.start();
    while (waitingReads() > 0 && gone.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(waitingReads(), 0);
}

// The lists a session keeps open take backends of their own only while a quarter of the server's cap stays
// free for the sessions' own, and past a session's first four only while half of it does: past that a list
// waits on its session's backend, and every list still reads.
struct TCapCase {
    int Cap, Lists;
    int Backends; // the server's, the session's own among them, once the lists are open
};

void PrintTo(const TCapCase& ACase, std::ostream* AOut)
{
    *AOut << "cap " << ACase.Cap << ", " << ACase.Lists << " lists";
}

class ClientTextCapTest : public ClientTextHostTest, public testing::WithParamInterface<TCapCase> {
protected:
    ClientTextCapTest()
        : ClientTextHostTest(QStringLiteral("0.5"), {{QStringLiteral("Database/MaxBackends"), QString::number(GetParam().Cap)}})
    {
    }
};

TEST_P(ClientTextCapTest, ListsKeptOpenLeaveTheSessionsTheirShareOfTheCap)
{
    const TCapCase& c = GetParam();
    const QString text = QStringLiteral("select g as N from generate_series(1, 200) g order by g");
    const std::vector<QString> providers = PlainTextProviders(c.Lists);
    ASSERT_EQ(int(providers.size()), c.Lists);
    auto serversBackends = [&] {
        return std::stoi(Value("select count(*) from pg_stat_activity where datname = current_database()"
                               " and backend_type = 'client backend' and pid <> pg_backend_pid()"));
    };
    const int before = serversBackends();
    for (const QString& p : providers) {
        const TPacketSeen a = PacketOf(*FClient, p, text, db::grReset);
        ASSERT_TRUE(a.Ok) << p.toStdString() << a.Error.toStdString();
        EXPECT_EQ(a.N.size(), 64);
    }
    EXPECT_EQ(before, 1);
    EXPECT_EQ(serversBackends(), c.Backends);
    for (const QString& p : providers) {
        const TPacketSeen next = PacketOf(*FClient, p, text, 0);
        ASSERT_TRUE(next.Ok) << p.toStdString() << next.Error.toStdString();
        EXPECT_EQ(next.N, Range(65, 128));
    }
    // the session's next call still has its backend
    const TRpcAnswer a = Read(QStringLiteral("select 1 as N"));
    EXPECT_TRUE(a.Ok) << a.Error.toStdString();
}

// A cap of four less one kept free: two reads take backends beside the session's. A cap of twelve: the first
// four while three stay free, one more while six do.
INSTANTIATE_TEST_SUITE_P(Caps, ClientTextCapTest, testing::Values(TCapCase {4, 4, 3}, TCapCase {12, 8, 6}),
    [](const testing::TestParamInfo<TCapCase>& AInfo) { return "Cap" + std::to_string(AInfo.param.Cap); });

// A read's count asked without waiting runs on the read's backend while the session's other calls are
// answered; asked again, it is the whole read's, and the read's next packet or the count that waits takes
// it; a read opened anew stops a count still running.
class ClientTextCountTest : public ClientTextHostTest {
protected:
    ClientTextCountTest()
        : ClientTextHostTest(QStringLiteral("60"))
    {
    }
    int Count(const QString& AProvider) { return Call("GetCountCDSNoWait", {Variant(AProvider)}).Result.AsInteger(); }
    // the counts the database is running for this database's sessions
    int Running()
    {
        return std::stoi(Value("select count(*) from pg_stat_activity where datname = current_database()"
                               " and state = 'active' and query like 'select count(*) from (%'"));
    }
    bool RunningBecomes(int AExpected)
    {
        for (int i = 0; i < 400 && Running() != AExpected; ++i)
            QThread::msleep(5);
        return Running() == AExpected;
    }
};

TEST_F(ClientTextCountTest, ACountAskedWithoutWaitingLeavesTheSessionsCallsToBeAnswered)
{
    const QString prov = QStringLiteral("SpTelTypeProv");
    // each row past the first packet takes 10 ms to make: its count takes more than 3 s
    const QString slow
        = QStringLiteral("select g as N, case when g > 65 then pg_sleep(0.01) end as S from generate_series(1, 400) g");
    const TPacketSeen first = PacketOf(*FClient, prov, slow, db::grMetaData | db::grReset);
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    ASSERT_FALSE(first.End);
    EXPECT_EQ(Count(prov), -2);
    EXPECT_TRUE(RunningBecomes(1));
    // the session answers meanwhile
    const TRpcAnswer date = Call("GetServerDate");
    ASSERT_TRUE(date.Ok) << date.Error.toStdString();
    EXPECT_GT(date.Result.AsFloat(), 40000.0);
    EXPECT_EQ(Count(prov), -2) << "asked again while it runs";
    EXPECT_EQ(Running(), 1) << "one count, not a second";
    // the read's next packet waits for it and goes on where the read was
    const TPacketSeen next = PacketOf(*FClient, prov, slow, 0);
    ASSERT_TRUE(next.Ok) << next.Error.toStdString();
    EXPECT_EQ(next.N, Range(65, 128));
    EXPECT_EQ(Count(prov), 400);
    EXPECT_EQ(Call("GetCountCDS", {Variant(prov)}).Result.AsInteger(), 400);

    // started, then waited for
    ASSERT_TRUE(PacketOf(*FClient, prov, slow, db::grReset).Ok);
    EXPECT_EQ(Count(prov), -2);
    EXPECT_EQ(Call("GetCountCDS", {Variant(prov)}).Result.AsInteger(), 400);

    // a read opened anew while its count runs: the count stops, the new read is whole and counts its own rows
    ASSERT_TRUE(PacketOf(*FClient, prov, slow, db::grReset).Ok);
    EXPECT_EQ(Count(prov), -2);
    EXPECT_TRUE(RunningBecomes(1));
    const QString text = QStringLiteral("select g as N from generate_series(1, 200) g");
    const TPacketSeen again = PacketOf(*FClient, prov, text, db::grReset);
    ASSERT_TRUE(again.Ok) << again.Error.toStdString();
    EXPECT_EQ(again.N, Range(1, 64));
    EXPECT_EQ(Running(), 0) << "the stopped count does not run on";
    int n = Count(prov);
    for (int i = 0; i < 400 && n == -2; ++i, QThread::msleep(5))
        n = Count(prov);
    EXPECT_EQ(n, 200);
    QList<int> seen = again.N;
    for (bool end = false; !end && seen.size() < 400;) {
        const TPacketSeen more = PacketOf(*FClient, prov, text, 0);
        ASSERT_TRUE(more.Ok) << more.Error.toStdString();
        seen += more.N;
        end = more.End;
    }
    EXPECT_EQ(seen, Range(1, 200));
}
