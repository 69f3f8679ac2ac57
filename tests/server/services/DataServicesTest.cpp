// The provider members and data services of the data module on the demo database: reading and
// writing a reference book through its provider, the session's provider copies, row counts of a
// marked list text, generators, constants, and ormel-call reading a reference book from a running server.
#include "BuildPaths.h"
#include "HostThread.h"
#include "ModuleAppServer.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Drives data modules directly through TDM::Execute, without a socket, and checks their effects
// over a separate raw connection to the same database. Env hands each module the fixture's store,
// manager, main object and dispatcher, so modules made in one test share these but hold sessions
// of their own. A test normally builds a module, calls LogIn, and then goes through Exec, with
// Records and ErrorOfCall as its shortcuts for reading a provider. The last test starts a host on
// a thread and reaches it with the ormel-call program instead.
class DataServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        SetWorkLogFolder(FDir.path());
        qputenv("PGPORT", FDb.Env().Port.toUtf8()); // the test cluster listens on a socket folder
        FMain.SetSettings(test::ServerSettingsFor(FDb));
        Raw = FDb.Connect();
    }
    static const rpc::TDispatcher& Dispatcher()
    {
        // Built on first use and kept until the process ends, so the pointer that Env hands out
        // stays valid across tests.
        static const std::unique_ptr<rpc::TDispatcher> d = BuildServerDispatcher();
        return *d;
    }
    // The result points into the fixture. The modules are locals of the test bodies, so they are
    // gone before the members they point to.
    TDMEnvironment Env()
    {
        TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        e.Main = &FMain;
        e.Dispatcher = &Dispatcher();
        return e;
    }
    // The arguments are positional and go to the member as they stand. A failure comes back in the
    // answer's Ok and Error, which the caller has to check.
    static TRpcAnswer Exec(TDM& AModule, const QString& AMember, VariantArray AArgs = {})
    {
        TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        return AModule.Execute(r);
    }
    // A module with a logged-in session connected to the database.
    void LogIn(TDM& AModule)
    {
        // The order matters: the session must exist before it can be marked as logged in, and
        // InitConnection comes last. SetLoggedIn(1) stands in for a password check, making the
        // session that of user 1.
        ASSERT_TRUE(Exec(AModule, "CreateSession").Ok);
        AModule.SetLoggedIn(1);
        ASSERT_EQ(Exec(AModule, "InitConnection", {Variant("pc")}).Result.AsInteger(), 1);
    }
    // Reads with a record count of -1, for which the tests get the whole set. AText is the command
    // text a client may send in place of the provider's own. A refusal is thrown with the server's
    // text, so a test that expects rows fails with the reason.
    static db::TDataPacket Records(TDM& AModule, const char* AProvider, const QString& AText = {})
    {
        const TRpcAnswer a = Exec(AModule, "AS_GetRecords",
            {Variant(AProvider), Variant(-1), Variant(0), Variant(0), Variant(AText), Variant::Null(), Variant::Null()});
        if (!a.Ok)
            throw EOrmelError(a.Error);
        return db::TDataPacket::Decode(a.Result.AsBytes());
    }
    // The counterpart of Records for expected refusals: it hands back the error text instead of
    // throwing.
    static QString ErrorOfCall(TDM& AModule, const char* AProvider)
    {
        return Exec(AModule, "AS_GetRecords",
            {Variant(AProvider), Variant(-1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()})
            .Error;
    }
    std::string Value(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }

    QTemporaryDir FDir;
    test::PgTestDatabase FDb;
    // Empty until SetUp connects. It is declared after FDb so that the connection closes before
    // the test database object is destroyed.
    test::PgConn Raw {nullptr, &PQfinish};
    TServerMain FMain;
    TQDMManager FStore;
    TDMManager FManager;
};

TEST_F(DataServicesTest, AReferenceBookIsReadAndUnknownOrReadOnlyProvidersRefuse)
{
    TDM dm(Env(), {});
    LogIn(dm);
    const db::TDataPacket p = Records(dm, "SpWallMaterialProv");
    ASSERT_EQ(p.Rows.size(), 3u);
    // The name is matched in lower case, since PostgreSQL folds unquoted identifiers to it.
    const auto name = std::find_if(p.FieldDefs.begin(), p.FieldDefs.end(), [](auto& d) { return d.Name == "name"; });
    ASSERT_NE(name, p.FieldDefs.end());
    // A row's values lie in the order of the field definitions, so the distance from the first
    // definition is the column's index.
    EXPECT_EQ(p.Rows[1][static_cast<size_t>(name - p.FieldDefs.begin())].AsString(), "Панель");

    const TRpcAnswer unknown = Exec(dm, "AS_GetRecords",
        {Variant("NoSuchProv"), Variant(-1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()});
    EXPECT_FALSE(unknown.Ok);
    EXPECT_EQ(unknown.Error, "Provider not exported: NoSuchProv");

    db::TDelta d;
    // The fields come from the provider's own packet, so the delta has the right shape and the
    // refusal concerns writing, not a mismatch. One all-null insert is enough to ask for a write.
    d.FieldDefs = Records(dm, "SpDataTypeProv").FieldDefs;
    d.Records.push_back({db::ukInsert, 0, {}, db::TPacketRow(d.FieldDefs.size(), Variant::Null())});
    const TRpcAnswer refused
        = Exec(dm, "AS_ApplyUpdates", {Variant("SpDataTypeProv"), Variant(d.Encode()), Variant(0), Variant(0), Variant::Null()});
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.startsWith("Cannot apply updates to a ReadOnly provider")) << refused.Error.toStdString();

    const TRpcAnswer names = Exec(dm, "AS_GetProviderNames");
    ASSERT_TRUE(names.Ok);
    EXPECT_GE(names.Result.AsArray().size(), 2u);
}

TEST_F(DataServicesTest, AClientDatasetWritesItsChangesThroughTheModule)
{
    TDM dm(Env(), {});
    LogIn(dm);
    // Passes the dataset's requests straight to the module, so reading and writing take the real
    // client path without a server process.
    test::TModuleAppServer server(dm);
    db::TClientDataSet cds;
    cds.SetRemoteServer(&server);
    cds.SetProviderName("SpWallMaterialProv");
    cds.Open();
    // Stands on an existing row, so that Edit produces an update; the Append below adds an insert
    // to the same batch.
    ASSERT_TRUE(cds.Locate("id", Variant(int32_t(1))));
    cds.Edit();
    cds.FieldByName("name").SetValue(Variant(QStringLiteral("Кирпич силикатный")));
    cds.Post();
    cds.Append();
    cds.FieldByName("id").SetValue(Variant(int32_t(40)));
    cds.FieldByName("name").SetValue(Variant(QStringLiteral("Саман")));
    cds.Post();
    // Post only records changes in the dataset; this call sends them. The argument allows no
    // errors, and the result is the number of errors met.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(Value("select name from SpWallMaterial where id = 1"), "Кирпич силикатный");
    EXPECT_EQ(Value("select name from SpWallMaterial where id = 40"), "Саман");
}

// The rows nested in field AField of the row whose ID is AID; -1 when the packet has no such field.
int NestedRows(const db::TDataPacket& APacket, const QString& AField, int32_t AID)
{
    // Compared without regard to case, because callers give names as designed, such as _FKoefQry,
    // while the packet may carry them folded.
    const auto field = std::find_if(APacket.FieldDefs.begin(), APacket.FieldDefs.end(),
        [&](auto& d) { return d.Name.compare(AField, Qt::CaseInsensitive) == 0; });
    const auto id = std::find_if(APacket.FieldDefs.begin(), APacket.FieldDefs.end(), [](auto& d) { return d.Name == "id"; });
    if (field == APacket.FieldDefs.end() || id == APacket.FieldDefs.end())
        return -1;
    // The nested field holds a whole encoded packet as bytes, which is decoded only to count its
    // rows. The first row with the ID decides.
    for (const db::TPacketRow& row : APacket.Rows)
        if (row[static_cast<size_t>(id - APacket.FieldDefs.begin())].AsInteger() == AID)
            return static_cast<int>(
                db::TDataPacket::Decode(row[static_cast<size_t>(field - APacket.FieldDefs.begin())].AsBytes()).Rows.size());
    // A missing row gives -1 too, so it cannot be mistaken for a row that has no details, which
    // gives 0.
    return -1;
}

TEST_F(DataServicesTest, NestedCopiesOfAProviderCarryItsDetailRows)
{
    TDM dm(Env(), {});
    LogIn(dm);
    // the demo's first formula has three coefficients and two documents
    EXPECT_EQ(NestedRows(Records(dm, "FormulaProv"), "_FKoefQry", 1), 3);
    EXPECT_EQ(NestedRows(Records(dm, "FormulaProv"), "_FDocsQry", 1), 2);
    // The last argument, 1, asks for the nested datasets to be copied as well; a result of 0 means
    // success.
    ASSERT_EQ(Exec(dm, "CopyProv", {Variant("FormulaProv"), Variant("_FormulaCDS_P1"), Variant(int32_t(1))}).Result,
        Variant(int32_t(0)));
    // A copy renames its nested fields: the copy's name, then "Q", then the source's name, so
    // "_FormulaCDS_P1" and "_FKoefQry" give "_FormulaCDS_P1Q_FKoefQry".
    EXPECT_EQ(NestedRows(Records(dm, "_FormulaCDS_P1"), "_FormulaCDS_P1Q_FKoefQry", 1), 3);
    EXPECT_EQ(NestedRows(Records(dm, "_FormulaCDS_P1"), "_FormulaCDS_P1Q_FKoefQry", 2), 2); // the land formula's rate and area
    // without FoundNest the copy sends the formula rows only
    ASSERT_EQ(Exec(dm, "CopyProv", {Variant("FormulaProv"), Variant("_FormulaCDS_P2"), Variant(int32_t(0))}).Result,
        Variant(int32_t(0)));
    const db::TDataPacket flat = Records(dm, "_FormulaCDS_P2");
    EXPECT_EQ(flat.Rows.size(), Records(dm, "FormulaProv").Rows.size());
    // Both the renamed and the original field name are tried, so a nested field left under either
    // would be noticed.
    EXPECT_EQ(NestedRows(flat, "_FormulaCDS_P2Q_FKoefQry", 1), -1);
    EXPECT_EQ(NestedRows(flat, "_FKoefQry", 1), -1);
    // the coefficients also open on their own, for the formula the client names
    db::TParams params;
    // The parameters travel packed in the sixth argument, which the other reads leave null. Key_ID
    // = 1 should give the same three rows as those nested in formula 1.
    params.CreateParam(TFieldType::ftInteger, "Key_ID").SetValue(Variant(int32_t(1)));
    const TRpcAnswer own = Exec(dm, "AS_GetRecords",
        {Variant("_FKoefProv"), Variant(-1), Variant(0), Variant(0), Variant(""), db::PackParams(params), Variant::Null()});
    ASSERT_TRUE(own.Ok) << own.Error.toStdString();
    EXPECT_EQ(db::TDataPacket::Decode(own.Result.AsBytes()).Rows.size(), 3u);
}

TEST_F(DataServicesTest, ProviderCopiesLiveInTheirSessionUntilFreed)
{
    TDM dm(Env(), {});
    LogIn(dm);
    EXPECT_EQ(
        Exec(dm, "CopyProv", {Variant("SpWallMaterialProv"), Variant("_SpWallMaterialCDS_01234P1"), Variant(int32_t(0))}).Result,
        Variant(int32_t(0)));
    EXPECT_EQ(Records(dm, "_SpWallMaterialCDS_01234P1").Rows.size(), 3u);
    // a client's text on the copy leaves the design text for GetSQL
    EXPECT_EQ(Records(dm, "_SpWallMaterialCDS_01234P1", "select * from SpWallMaterial where ID = 1").Rows.size(), 1u);
    // Still the design text, although the read just before ran the copy with a where clause.
    // Trimming makes the check indifferent to white space around it.
    EXPECT_EQ(
        Exec(dm, "GetSQL", {Variant("_SpWallMaterialCDS_01234P1")}).Result.AsString().trimmed(), "Select * From SpWallMaterial");
    EXPECT_FALSE(Exec(dm, "CopyProv", {Variant("NoSuchProv"), Variant("X"), Variant(int32_t(0))}).Ok);

    // The second module shares the store and manager with the first, so the refusal below shows
    // that copies are kept per session and not in the shared objects.
    TDM other(Env(), {});
    LogIn(other);
    EXPECT_EQ(ErrorOfCall(other, "_SpWallMaterialCDS_01234P1"), "Provider not exported: _SpWallMaterialCDS_01234P1");

    EXPECT_EQ(Exec(dm, "FreeProv", {Variant("_SpWallMaterialCDS_01234P1"), Variant("")}).Result, Variant(int32_t(0)));
    EXPECT_EQ(ErrorOfCall(dm, "_SpWallMaterialCDS_01234P1"), "Provider not exported: _SpWallMaterialCDS_01234P1");
    // Freeing is not repeatable: a second call for the same copy is an error and not a silent
    // success.
    EXPECT_EQ(Exec(dm, "FreeProv", {Variant("_SpWallMaterialCDS_01234P1"), Variant("")}).Error,
        "Provider not exported: _SpWallMaterialCDS_01234P1");
    // a reference book's dataset is unregistered as it goes, and that succeeds
    ASSERT_EQ(
        Exec(dm, "CopyProv", {Variant("SpWallMaterialProv"), Variant("_SpWallMaterialCDS_01234P2"), Variant(int32_t(0))}).Result,
        Variant(int32_t(0)));
    const TRpcAnswer spdm = Exec(dm, "FreeProv", {Variant("_SpWallMaterialCDS_01234P2"), Variant("SPDMSpWallMaterialCDS")});
    EXPECT_TRUE(spdm.Ok) << spdm.Error.toStdString();
    // The dataset was already unregistered by the FreeProv above, and unregistering it once more
    // still answers 0.
    EXPECT_EQ(Exec(dm, "updUnRegCDS", {Variant("SPDMSpWallMaterialCDS")}).Result, Variant(int32_t(0)));
}

TEST_F(DataServicesTest, ACopyIsMadeWithItsFirstReadAndCopiesAreFreedTogether)
{
    TDM dm(Env(), {});
    // The arguments are those of CopyProv (source, copy, nesting flag) followed by those of
    // AS_GetRecords without the provider name.
    const auto copyAndRead = [&](const char* ASource, const char* ACopy) {
        return Exec(dm, "CopyProvGetRecords",
            {Variant(ASource), Variant(ACopy), Variant(int32_t(0)), Variant(-1), Variant(0), Variant(0), Variant(""),
                Variant::Null(), Variant::Null()});
    };
    // The two lists run in parallel: the provider copies, and for each the name of the client
    // dataset to unregister.
    const auto freeAll = [&](VariantArray AProvs, VariantArray ANames) {
        return Exec(dm, "FreeProvs", {Variant(std::move(AProvs)), Variant(std::move(ANames))});
    };
    // neither is answered before log-in, the user list's provider included
    EXPECT_EQ(copyAndRead("rUsersProv", "_rUsersCDS_P1").Error, NotLoggedInText());
    EXPECT_EQ(freeAll({Variant("rUsersProv")}, {Variant("")}).Error, NotLoggedInText());
    LogIn(dm);

    const TRpcAnswer read = copyAndRead("SpWallMaterialProv", "_SpWallMaterialCDS_P1");
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    EXPECT_EQ(db::TDataPacket::Decode(read.Result.AsBytes()).Rows.size(), 3u);
    EXPECT_EQ(read.OutArgs.at(0).AsInteger(), 3); // RecsOut
    EXPECT_EQ(Records(dm, "_SpWallMaterialCDS_P1").Rows.size(), 3u); // the copy stays for the next reads
    ASSERT_TRUE(copyAndRead("SpWallMaterialProv", "_SpWallMaterialCDS_P2").Ok);
    // The failure is reported as one of creating the copy, and the next line shows that no
    // provider is left behind under the new name.
    EXPECT_EQ(copyAndRead("NoSuchProv", "_NoSuchCDS_P1").Error, "Ошибка создания провайдера на сервере!");
    EXPECT_EQ(ErrorOfCall(dm, "_NoSuchCDS_P1"), "Provider not exported: _NoSuchCDS_P1");

    // an unknown copy among them is counted, the others are freed all the same
    const TRpcAnswer freed = freeAll({Variant("_SpWallMaterialCDS_P1"), Variant("_GoneCDS_P9"), Variant("_SpWallMaterialCDS_P2")},
        {Variant("DM._SpWallMaterialCDS_P1_C"), Variant("DM._GoneCDS_P9_C"), Variant("DM._SpWallMaterialCDS_P2_C")});
    ASSERT_TRUE(freed.Ok) << freed.Error.toStdString();
    // The result is the number of copies that could not be freed: one of the three, _GoneCDS_P9.
    // The call itself still succeeds.
    EXPECT_EQ(freed.Result, Variant(int32_t(1)));
    EXPECT_EQ(ErrorOfCall(dm, "_SpWallMaterialCDS_P1"), "Provider not exported: _SpWallMaterialCDS_P1");
    EXPECT_EQ(ErrorOfCall(dm, "_SpWallMaterialCDS_P2"), "Provider not exported: _SpWallMaterialCDS_P2");
    // An unknown copy alone would be counted in a successful answer, as above, so the failure here
    // comes from one provider being paired with no name.
    EXPECT_FALSE(freeAll({Variant("_SpWallMaterialCDS_P1")}, {}).Ok); // the lists must pair up
}

TEST_F(DataServicesTest, CountsGeneratorsConstantsAndStatements)
{
    TDM dm(Env(), {});
    LogIn(dm);
    // A list text with marked sections, as GetCountSQL receives it. The join matches each row with
    // itself by ID and so multiplies nothing.
    const char* list = "Select /*Begin_Top*//*End_Top*/ /*Begin_Fields*/ ID, Name /*End_Fields*/ From SpTelType "
                       "/*Begin_Joins*/ left join SpTelType T2 on T2.ID = SpTelType.ID /*End_Joins*/ Where ID > :PARENT "
                       "/*Begin_Order By*/ order by Name /*End_Order By*/";
    const TRpcAnswer count = Exec(dm, "GetCountSQL", {Variant(list)});
    // With :PARENT taken as 0 the condition is ID > 0, which all three rows meet.
    EXPECT_EQ(count.Result, Variant(int32_t(3))) << count.Error.toStdString();
    // only the whole name :PARENT stands for 0: a longer one (:ParentCDSID) is a name of its own and stays whole
    const TRpcAnswer own = Exec(dm, "GetCountSQL",
        {Variant("select ID from SpTelType where ID > :parent and ' :ParentCDSID :PARENT_ID' = ' :ParentCDSID :PARENT_ID'"
                 " and ' :ParentCDSID' like ' :P%'")});
    // The lower-case :parent is replaced as well. The equality would hold even if both sides were
    // altered alike, so the "like" decides: were :ParentCDSID turned into 0CDSID, the text would
    // no longer begin with " :P" and the count would be 0.
    EXPECT_EQ(own.Result.AsInteger(), 3) << own.Error.toStdString();
    const TRpcAnswer writes = Exec(dm, "GetCountSQL", {Variant("delete from SpTelType")});
    EXPECT_FALSE(writes.Ok);
    // Asked over the raw connection: the refused delete removed nothing.
    EXPECT_EQ(Value("select count(*) from SpTelType"), "3");

    EXPECT_EQ(Exec(dm, "GetMaxID", {Variant("SpTelType")}).Result, Variant(int32_t(3)));
    // A table name cannot be passed as an SQL parameter, so a name that carries a second statement
    // has to be refused.
    EXPECT_FALSE(Exec(dm, "GetMaxID", {Variant("SpTelType; drop table SpTelType")}).Ok);
    // Only the step between two calls is checked, so the test does not depend on where the
    // generator starts.
    const int32_t a = Exec(dm, "GetGenValue", {Variant("UserOper")}).Result.AsInteger();
    EXPECT_EQ(Exec(dm, "GetGenValue", {Variant("UserOper")}).Result.AsInteger(), a + 1);
    // The second argument comes back when no constant has that name.
    EXPECT_EQ(Exec(dm, "GetConst", {Variant("NoSuchConst"), Variant("по умолчанию")}).Result.AsString(), "по умолчанию");
    // a statement the client does not send is refused, as the member answers a failure: its text
    const TRpcAnswer failing = Exec(dm, "ExecuteSQLRaiseMethod", {Variant("update SpTelType set Name = 'x' where ID = 1")});
    // Ok stays true although the statement was refused, so a caller of this member must look at
    // the result text.
    EXPECT_TRUE(failing.Ok);
    EXPECT_TRUE(failing.Result.AsString().startsWith("Выполнение SQL-команды клиента запрещено"))
        << failing.Result.AsString().toStdString();
    EXPECT_TRUE(failing.Result.AsString().endsWith("\r\n"));
    EXPECT_EQ(Value("select count(*) from SpTelType where Name = 'x'"), "0");
    EXPECT_EQ(Exec(dm, "updRegCDSProv", {Variant("a"), Variant("b")}).Result, Variant(int32_t(1)));
    EXPECT_EQ(Exec(dm, "updSendNeedUpdates", {Variant("a")}).Result, Variant(int32_t(0)));
}

// A constant of the user's base wins over the one of every base: the base the client set, else the
// user's own, else the default base.
TEST_F(DataServicesTest, GetConstReadsTheConstantOfTheUsersBase)
{
    // Three rows share one WorkName and differ by base: 0 for every base, 1 for the first base and
    // 9902 for the new one, so the value returned tells which row was picked.
    test::PgExec(Raw.get(),
        "insert into SpBase (ID, Name) values (9902, 'Вторая'); "
        "insert into Const (ID, WorkName, Name, Val, SpBase_ID) values "
        "(9901, 't_Base', 't', 'для всех', 0), (9902, 't_Base', 't', 'основная', 1), "
        "(9903, 't_Base', 't', 'вторая', 9902)");
    const auto constant = [](TDM& AModule) {
        return Exec(AModule, "GetConst", {Variant("t_Base"), Variant("")}).Result.AsString().toStdString();
    };
    TDM dm(Env(), {});
    LogIn(dm);
    EXPECT_EQ(constant(dm), "основная");
    EXPECT_EQ(dm.RequireSession().UserBaseID, 1);
    // Changes the live session in place; the next GetConst must follow it without a new log-in.
    dm.RequireSession().UserBaseID = 9902;
    EXPECT_EQ(constant(dm), "вторая");

    // A new module is created after this update, so its session begins with a user who has no
    // base. It must get base 1's value and not the one for every base.
    test::PgExec(Raw.get(), "update AdmUsers set SpBase_ID = null where ID = 1");
    TDM other(Env(), {});
    LogIn(other);
    EXPECT_EQ(constant(other), "основная");
}

// ormel-call against a running server, whose sessions are logged in as they are created.
TEST_F(DataServicesTest, OrmelCallReadsAReferenceBook)
{
    TQDMSettings sessions;
    // ormel-call sends no log-in here, so the hook marks each new session as user 1's, as
    // SetLoggedIn(1) does in LogIn.
    sessions.OnNewSession = [](TQDMItem& AItem) { AItem.UserID = 1; };
    // The host has a thread of its own, so this one can block in waitForFinished while the server
    // answers.
    test::THostThread host(FMain, {}, false, sessions);
    ASSERT_TRUE(host.Started()) << host.Error().toStdString();
    // Calls are separated by "--" and go to one process, so a session made by the first is there
    // for the next. Both output streams are joined, so a text is found whichever one it was
    // written to.
    auto run = [&](const QStringList& ACalls, QString& AOut) {
        QProcess p;
        p.start(ormel::test::OrmelCallPath(),
            QStringList {"--socket", QStringLiteral("127.0.0.1:%1").arg(host->SocketPort())} + ACalls);
        EXPECT_TRUE(p.waitForFinished(30000));
        AOut = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    EXPECT_EQ(run({"CreateSession", "--", "InitConnection", "pc", "--", "AS_GetRecords", "SpWallMaterialProv", "-1", "out", "0",
                      "str:", "null", "null"},
                  out),
        0)
        << out.toStdString();
    EXPECT_TRUE(out.contains("RecsOut = 3")) << out.toStdString();
    // The first two calls succeed as before; the failure of the last one alone must turn the exit
    // code to 1.
    EXPECT_EQ(run({"CreateSession", "--", "InitConnection", "pc", "--", "AS_GetRecords", "NoSuchProv", "-1", "out", "0",
                      "str:", "null", "null"},
                  out),
        1);
    EXPECT_TRUE(out.contains("Provider not exported: NoSuchProv")) << out.toStdString();

    ASSERT_EQ(run({"--list"}, out), 0) << out.toStdString();
    for (const char* member : {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames", "AS_GetParams",
             "AS_RowRequest", "AS_Execute", "GetGenValue", "DecrementGenValue", "SetGenerators", "GetMaxID", "GetConst", "GetSQL",
             "GetCountSQL", "GetCountCDS", "ExecuteSQLRaiseMethod", "CopyProv", "FreeProv", "updUnRegCDS", "updRegCDSProv",
             "updGetNeedUpdates", "updSetNeedUpdates", "updSendNeedUpdates", "updRegCDSQRY"}) {
        // The word boundary and the opening bracket make the match exact, so CopyProv does not
        // find the line of CopyProvGetRecords.
        const QStringList lines = out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("\\b%1\\(").arg(member)));
        ASSERT_FALSE(lines.isEmpty()) << member;
        EXPECT_TRUE(lines.front().contains("[built]")) << lines.front().toStdString();
    }
}

} // namespace
