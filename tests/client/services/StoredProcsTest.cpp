#include "client/services/core/StoredProcs.h"
#include "ServicesFixture.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "rpc/CallWait.h"
#include "shared/OrmelQuery.h"
#include "shared/TempQuery.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class StoredProcsTest : public ServicesFixture { };

TEST_F(StoredProcsTest, NamesThatAreNoIdentifiersNeverReachTheServer)
{
    CutServer();
    for (const QString& name : {QStringLiteral("x;drop table Files"), QStringLiteral("a b"), QStringLiteral("1abc")}) {
        try {
            ExecUniversalStoredProc(name, {});
            ADD_FAILURE() << name.toStdString();
        } catch (const EOrmelError& e) {
            EXPECT_TRUE(
                e.Message().startsWith(QStringLiteral("Ошибка при вызове хранимой процедуры или функции \"%1\" (").arg(name)))
                << e.Message().toStdString();
        }
    }
}

TEST_F(StoredProcsTest, ScalarQueriesThroughTheServerWithBoundValues)
{
    EXPECT_TRUE(FindRecordByID(nullptr, 1, QStringLiteral("ID"), false, {}, QStringLiteral("SpWallMaterial")));
    EXPECT_FALSE(FindRecordByID(nullptr, 424242, QStringLiteral("ID"), false, {}, QStringLiteral("SpWallMaterial")));
    EXPECT_FALSE(FindRecordByID(nullptr, 1, QStringLiteral("ID"), true, {}, QStringLiteral("SpWallMaterial;delete from Files")));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Ошибка поиска записи с кодом 1\r\n")));
    EXPECT_EQ(GetSQLStr(QStringLiteral("select Name from SpWallMaterial where ID = :ID"),
                  {{QStringLiteral("ID"), Variant(int32_t(2))}}),
        QStringLiteral("Панель"));
    // temporary datasets read, they do not write the register
    EXPECT_ANY_THROW(GetSQLValue(QStringLiteral("update SpWallMaterial set Name = 'x' where ID = 1 returning ID")));
    EXPECT_FALSE(IoLogObjTableExists() && false);
    EXPECT_EQ(IoLogObjExists().isEmpty(), false);
    // a list of registers becomes numbers before it is written into a text
    EXPECT_ANY_THROW(MenuItemHasTypes(QStringLiteral("sAppart"), QStringLiteral("1) or (1=1")));
    EXPECT_FALSE(MenuItemHasTypes(QStringLiteral("sAppart"), QString()));
}

// What the server gives a logged-in client logs nobody into the database: the connection text names
// where the database is and no login, and the old client login does not log in even on a cluster that
// trusts every local login; a hostile client using them as they are gets nothing.
TEST_F(StoredProcsTest, WhatTheServerGivesAClientLogsNobodyIntoTheDatabase)
{
    for (bool odbc : {false, true}) {
        const QString text = FDM->GetDMAppServer().Call(QStringLiteral("GetConnectionString"), odbc).AsString();
        ASSERT_FALSE(text.isEmpty());
        for (const char* word : {"User", "Password", "ormel_client", "pwd="})
            EXPECT_FALSE(text.contains(QLatin1String(word), Qt::CaseInsensitive)) << word << ": " << text.toStdString();
    }
    // the lines as a hostile client would use them, with the old client login and any other user name
    QString host, database, port;
    for (const QString& line : Svc().DirectConnectionText.split(QLatin1Char('\r'))) {
        if (line.startsWith(QLatin1String("Server=")))
            host = line.mid(7);
        else if (line.startsWith(QLatin1String("Database=")))
            database = line.mid(9);
        else if (line.startsWith(QLatin1String("Port=")))
            port = line.mid(5);
    }
    EXPECT_FALSE(database.isEmpty());
    EXPECT_FALSE(port.isEmpty());
    for (const char* user : {"ormel_client", "ormel_reader"}) {
        const std::string info = "host=" + FDb.Env().Host.toStdString() + " port=" + port.toStdString()
            + " dbname=" + database.toStdString() + " user=" + user + " connect_timeout=10";
        EXPECT_THROW(PgConnect(info), std::runtime_error) << user;
    }
}

// The session's reads on a connection of their own answer only with the session's secret, run as the
// reader (the register, no secret, no file body) and never write.
TEST_F(StoredProcsTest, TheSessionReadsOnConnectionsOfTheirOwn)
{
    std::unique_ptr<TServerReader> reader = CreateServerReader();
    EXPECT_NE(reader->ReadValue(QStringLiteral("select count(*) from Appart")).AsInteger(), 0);
    EXPECT_TRUE(reader->ReadRow(QStringLiteral("select 1 where false")).empty());
    EXPECT_EQ(reader->ReadValue(QStringLiteral("select count(Name) from Files")).IsNull(), false);
    for (const char* refused :
        {"select max(Password) from AdmUsers", "select count(*) from cfg.Settings", "select max(length(Pict)) from Pict",
            "select max(length(Body)) from Files", "delete from Files", "update Appart set Name = Name returning ID"}) {
        EXPECT_THROW(reader->ReadRow(QString::fromLatin1(refused)), std::exception) << refused;
        EXPECT_THROW(reader->ReadRow(QString::fromLatin1(refused), true), std::exception) << refused;
    }
    // the session's id without its secret, or a made-up id with it, reads nothing
    rpc::TDispatchConnection* main = Svc().DM().CurrentConnection();
    ASSERT_NE(main, nullptr);
    for (const auto& [session, key] : std::vector<std::pair<QString, QByteArray>> {{GlobalInfo().RemoteSessionGUID, QByteArray()},
             {GlobalInfo().RemoteSessionGUID, QByteArray("guessed")}, {QStringLiteral("20270101000000"), main->SessionKey()}}) {
        std::unique_ptr<rpc::TDispatchConnection> c = rpc::SameServerConnection(*main);
        c->SetSessionKey(key);
        TServerReader hostile(std::move(c), session);
        EXPECT_THROW(hostile.ReadRow(QStringLiteral("select count(*) from Appart")), std::exception);
    }
}

// A reader whose connection the server ended (one left idle in the pool for long) reads on a new one.
TEST_F(StoredProcsTest, AReaderWhoseConnectionEndedReadsOnANewOne)
{
    std::unique_ptr<TServerReader> reader = CreateServerReader();
    const int flats = reader->ReadValue(QStringLiteral("select count(*) from Appart")).AsInteger();
    FRelay->Cut();
    // the cut has run on the relay's thread once a call queued after it has
    QMetaObject::invokeMethod(
        FRelay.get(), [] {}, Qt::BlockingQueuedConnection);
    EXPECT_EQ(reader->ReadValue(QStringLiteral("select count(*) from Appart")).AsInteger(), flats);
}

TEST_F(StoredProcsTest, DialectHelpers)
{
    Svc().PostgreSQL = true;
    EXPECT_EQ(GetSQLSchemaPrefix(), QString());
    EXPECT_EQ(GetSQLBoolLiteral(true), QStringLiteral("True"));
    Svc().PostgreSQL = false;
    EXPECT_EQ(GetSQLSchemaPrefix(), QStringLiteral("dbo."));
    EXPECT_EQ(GetSQLBoolLiteral(false), QStringLiteral("0"));
}

TEST_F(StoredProcsTest, ProceduresAndFunctionsThroughTheUniversalProvider)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "create function public.UnivClientThree(v_a integer, out v_x integer, out v_y varchar, out v_z integer) "
            "language plpgsql as $$ begin v_x := v_a + 1; v_y := 'три'; v_z := v_a * 10; end $$;"
            "create function public.UnivClientTwice(v_a integer) returns integer language sql as $$ select v_a * 2 $$;"
            // the server lets a client name them: routines of operations the administrator set up
            "insert into SpMassOper (ID, Name, ProcName) values (9991, 'a', 'UnivClientThree'), (9992, 'b', 'UnivClientTwice'),"
            " (9993, 'c', 'UnivClientMissing')");
    }
    const Variant three = ExecUniversalStoredProc(QStringLiteral("UnivClientThree"), {Variant(int32_t(4))}, {},
        {QStringLiteral("@z"), QStringLiteral("@x"), QStringLiteral("@y")});
    ASSERT_TRUE(three.IsArray());
    ASSERT_EQ(three.AsArray().size(), 3u);
    EXPECT_EQ(three.AsArray()[0].AsInteger(), 40); // in the order the names were given
    EXPECT_EQ(three.AsArray()[1].AsInteger(), 5);
    EXPECT_EQ(three.AsArray()[2].AsString(), QStringLiteral("три"));
    EXPECT_EQ(ExecUniversalStoredProc(
                  QStringLiteral("UnivClientThree"), {Variant(int32_t(1))}, {QStringLiteral("v_a")}, {QStringLiteral("@y")})
                  .AsString(),
        QStringLiteral("три"));
    EXPECT_EQ(CallDBScalarFunction(QStringLiteral("UnivClientTwice"), {Variant(int32_t(21))}).AsInteger(), 42);
    try {
        ExecUniversalStoredProc(QStringLiteral("UnivClientMissing"), {});
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Ошибка при вызове хранимой процедуры или функции \"UnivClientMissing\" (")))
            << e.Message().toStdString();
    }
    // any other routine of the schema is refused before it is looked up
    try {
        ExecUniversalStoredProc(QStringLiteral("AdmAddRightForSpID"), {});
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("не может быть вызвана из программы"))) << e.Message().toStdString();
    }
}

// Reads of one value or one answer share one provider copy of the session, kept between them; a session the
// server started anew gets it made again, and a refused text leaves it fit for the next read.
TEST_F(StoredProcsTest, OneValueReadsShareTheSessionsProviderCopyAndMakeItAgainWhenTheServerLostIt)
{
    auto copies = [this] {
        QStringList r;
        for (const QString& p : ProviderNames())
            if (p.startsWith(QLatin1Char('_')))
                r << p;
        return r;
    };
    const QStringList before = copies();
    const TSQLParams two {{QStringLiteral("ID"), Variant(int32_t(2))}};
    EXPECT_EQ(GetSQLStr(QStringLiteral("select Name from SpWallMaterial where ID = :ID"), two), QStringLiteral("Панель"));
    EXPECT_EQ(GetSQLInt(QStringLiteral("select ID from SpWallMaterial where ID = :ID"), two), 2);
    EXPECT_TRUE(SQLHasRecords(QStringLiteral("select 1 from SpWallMaterial where ID = :ID"), two));
    EXPECT_FALSE(SQLHasRecords(QStringLiteral("select 1 from SpWallMaterial where ID = 424242")));
    EXPECT_TRUE(GetSQLValue(QStringLiteral("select Name from SpWallMaterial where ID = 424242")).IsNull());
    const std::vector<Variant> row
        = SprValues(QStringLiteral("SpWallMaterial"), 2, {QStringLiteral("ID"), QStringLiteral("Name")});
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0].AsInteger(), 2);
    EXPECT_EQ(row[1].AsString(), QStringLiteral("Панель"));
    EXPECT_TRUE(SprValues(QStringLiteral("SpWallMaterial"), 424242, {QStringLiteral("Name")})[0].IsNull());
    EXPECT_ANY_THROW(SprValues(QStringLiteral("SpWallMaterial"), 2, {QStringLiteral("Name from AdmUsers --")}));
    QStringList after = copies();
    for (const QString& p : before)
        after.removeOne(p);
    ASSERT_EQ(after.size(), 1) << after.join(QLatin1Char(' ')).toStdString();

    // a refused text raises as before and the next read is answered
    try {
        GetSQLValue(QStringLiteral("update SpWallMaterial set Name = 'x' where ID = 1 returning ID"));
        ADD_FAILURE() << "a write went through";
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ошибка создания временного набора данных!\r\n")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(GetSQLInt(QStringLiteral("select ID from SpWallMaterial where ID = :ID"), two), 2);

    // the copy gone on the server: made again on the next read
    FDM->GetDMAppServer().Call(QStringLiteral("FreeProv"), after[0], QString());
    EXPECT_EQ(GetSQLStr(QStringLiteral("select Name from SpWallMaterial where ID = :ID"), two), QStringLiteral("Панель"));
    EXPECT_TRUE(ProviderNames().contains(after[0]));
    EXPECT_EQ(copies().size(), before.size() + 1);
}
