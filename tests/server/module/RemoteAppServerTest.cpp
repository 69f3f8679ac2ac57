// The road from the wire into the dataset: a TClientDataSet opened over a running ormhost through the
// rpc layer's IAppServer receives the rows of a real query, and the server's errors reach it as errors.
// The server is the test build that serves the provider call (tests/server/support/TestRows.cpp).
#include "rpc/RemoteAppServer.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "server/module/RDM.h"
#include "server/utils/ServerSettings.h"
#include "shared/interface/IDMInterface.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

// Runs the test server as a child process, learns its port from its output, and compares what a
// client dataset receives with direct queries on the same database. The settings file must be
// written before the process starts, and CreateSession and InitConnection must precede the first
// dataset. Both datasets share one remote server object and one session: the first opens and
// yields rows, the second must fail with the server's own refusal.
TEST(RemoteAppServer, AClientDataSetOverARunningOrmhostReceivesItsRows)
{
    test::EnsureCoreApp();
    QTemporaryDir dir;
    test::PgTestDatabase db;
    const QString ini = dir.filePath(QStringLiteral("Ormel_Server.ini"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORMEL_LOG_DIR"), dir.filePath(QStringLiteral("log")));
    env.insert(QStringLiteral("ORMEL_STATE_DIR"), dir.filePath(QStringLiteral("state")));
    // The same key file is used by the protector that writes the settings below, so the child is
    // pointed at the key they were written with.
    env.insert(QStringLiteral("ORMEL_SETTINGS_KEY"), dir.filePath(QStringLiteral("settings.key")));
    env.insert(QStringLiteral("PGPORT"), db.Env().Port);
    ASSERT_TRUE(
        WriteServerSettings(test::ServerSettingsFor(db), ini, TSettingsProtector(dir.filePath(QStringLiteral("settings.key")))));
    QProcess server;
    server.setProcessEnvironment(env);
    // Socket port 0 leaves the choice of a free port to the system, so parallel runs do not
    // collide; the number is read back from the output.
    server.start(QStringLiteral(ORMHOST_TESTROWS_PATH),
        {QStringLiteral("--no-gui"), QStringLiteral("--ini"), ini, QStringLiteral("--socket-port"), QStringLiteral("0"),
            QStringLiteral("--http-port"), QStringLiteral("-1")});
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray out;
    // Output may arrive in pieces, so it is gathered up to the first line break, for about ten
    // seconds at most (100 waits of 100 ms).
    for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
    }
    const auto m = QRegularExpression(QStringLiteral("socket port (\\d+)")).match(QString::fromUtf8(out));
    ASSERT_TRUE(m.hasMatch()) << out.toStdString() << server.readAllStandardError().toStdString();

    TSocketConnection c(IDMInterface());
    c.SetAddress(QStringLiteral("127.0.0.1:") + m.captured(1));
    c.Open();
    ASSERT_FALSE(c.AppServer().Call(QStringLiteral("CreateSession")).AsString().isEmpty());
    ASSERT_EQ(c.AppServer().Call(QStringLiteral("InitConnection"), QStringLiteral("pc1")).AsInteger(), 1);

    TRemoteAppServer remote(c);
    db::TClientDataSet cds;
    cds.SetRemoteServer(&remote);
    cds.SetProviderName(QStringLiteral("rUsersProv"));
    cds.Open();
    test::PgConn pg = db.Connect();
    const int expected = std::stoi(test::PgValue(pg.get(), "select count(*) from SpState"));
    // Without this, an empty table and an empty dataset would agree and prove nothing.
    ASSERT_GT(expected, 0) << "the demo database has states";
    EXPECT_EQ(cds.RecordCount(), expected);
    cds.First();
    // The first row is compared with the lowest ID, so the order of the rows is checked too.
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).Value().AsString(),
        QString::fromStdString(test::PgValue(pg.get(), "select min(ID) from SpState")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Name")).Value().AsString(),
        QString::fromStdString(test::PgValue(pg.get(), "select Name from SpState order by ID limit 1")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Audit")).Value().AsString().size(), 1);

    // The server's error answer reaches the dataset as the error it is: here the refusal of another
    // provider before log-in.
    db::TClientDataSet other;
    other.SetRemoteServer(&remote);
    other.SetProviderName(QStringLiteral("NoSuchProv"));
    try {
        other.Open();
        // Reached only if Open did not throw, which would otherwise let the test pass.
        ADD_FAILURE() << "opened";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), NotLoggedInText());
    }
    EXPECT_FALSE(other.Active());
    c.Close();
    // Asks the host to end by itself, and the wait shows that it does. After an earlier fatal
    // failure, the QProcess destructor kills the child instead.
    server.terminate();
    EXPECT_TRUE(server.waitForFinished(10000));
}
