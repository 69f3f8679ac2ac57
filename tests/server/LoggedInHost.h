#pragma once
// A running ormhost with the administrator (user 1) and an ordinary user (ivanova, 3) able to log in
// over the socket transport with one password.
#include "BuildPaths.h"
#include "OrmhostProcess.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "rpc/RpcClientTransport.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace ormel::test {

// The password hashed by the server program itself, set for users 1 and 3.
inline void SetHostPasswords(TOrmhostProcess& AHost, PgTestDatabase& ADb, const QString& APassword)
{
    QProcess hash;
    hash.setProcessEnvironment(AHost.Environment());
    hash.start(ormel::test::OrmhostPath(), {QStringLiteral("--hash-password"), QStringLiteral("--ini"), AHost.IniFileName()});
    ASSERT_TRUE(hash.waitForStarted(10000));
    hash.write((APassword + QLatin1Char('\n')).toUtf8());
    hash.closeWriteChannel();
    ASSERT_TRUE(hash.waitForFinished(20000));
    const std::string stored = QString::fromLatin1(hash.readAllStandardOutput()).trimmed().toStdString();
    PgConn c = ADb.Connect();
    PgExec(c.get(), "update AdmUsers set Password = '" + stored + "' where ID in (1, 3)");
    PgExec(c.get(), "update AdmUsers set IsGrandAdmin = 'N', IsLocked = 'N' where ID = 3");
}

// The host started over its database with the test's rows and that password for users 1 and 3.
inline void StartHostWith(TOrmhostProcess& AHost, PgTestDatabase& ADb, const char* AFixture, const QString& APassword)
{
    EnsureCoreApp();
    ASSERT_TRUE(AHost.SettingsWritten());
    PgConn c = ADb.Connect();
    PgExec(c.get(), AFixture);
    SetHostPasswords(AHost, ADb, APassword);
    std::string why;
    ASSERT_TRUE(AHost.Start(&why)) << why;
}

// A client of the host with a session logged in as AName.
inline std::unique_ptr<rpc::TRpcSocketClient> LoggedInClient(
    TOrmhostProcess& AHost, const QString& AName, const QString& APassword)
{
    auto client = std::make_unique<rpc::TRpcSocketClient>(QStringLiteral("127.0.0.1"), AHost.SocketPort());
    client->Open();
    EXPECT_TRUE(RpcCall(*client, "CreateSession").Ok);
    const rpc::TRpcAnswer ok = RpcCall(*client, "Login",
        {Variant(AName), Variant(APassword), Variant("127.0.0.1"), Variant("DOMAIN"), Variant("pc-1"), Variant("clerk"),
            Variant(""), Variant(""), Variant("")});
    EXPECT_EQ(ok.Result.AsInteger(), 0) << AName.toStdString() << ok.Error.toStdString();
    return client;
}

} // namespace ormel::test
