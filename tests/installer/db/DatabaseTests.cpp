// The database instructions against the test cluster, and this system's package installed into a
// temporary prefix with the demo database and removed again.
#include "../InstallerTestKit.h"

#include "PgTestDatabase.h"
#include "QtTestApp.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
QString Conn(const ormel::test::PgTestEnv& E)
{
    return QStringLiteral("DriverID=PG;Server=%1;Port=%2;User_Name=%3;Database=postgres").arg(E.Host, E.Port, E.User);
}

void Drop(const ormel::test::PgTestEnv& E, const QString& AName)
{
    auto C = ormel::test::PgConnect(E.ConnInfo());
    ormel::test::PgExec(C.get(), ("drop database if exists " + AName + " with (force)").toStdString());
}

bool Exists(const ormel::test::PgTestEnv& E, const QString& AName)
{
    auto C = ormel::test::PgConnect(E.ConnInfo());
    return ormel::test::PgValue(C.get(), ("select count(*) from pg_database where datname = '" + AName + "'").toStdString())
        == "1";
}
} // namespace

TEST(InstallerDatabase, CreateTestAndFail)
{
    ormel::test::EnsureCoreApp();
    auto E = ormel::test::PgTestEnv::FromEnvironment();
    ASSERT_TRUE(E.Valid());
    Drop(E, "ormel_inst_db");
    TTestSession T;
    WriteFile(T.Path("create_db.sql"), "create database ormel_inst_db template template0");
    T.Run({"1300", QStringLiteral("1302 \"%1\"").arg(Conn(E)), "1303", "1304", "1321 \"ormel_inst_db\" \"\" \"IfFalse=7;\"",
        "-4 \"exists already\"", QStringLiteral("1309 \"%1\"").arg(T.Path("create_db.sql")), "1307",
        "1308 \"select 1 union select 2\""});
    EXPECT_TRUE(Exists(E, "ormel_inst_db"));
    EXPECT_EQ(T.S->DbRecordsCnt, "2");
    T.Run({"1316 \"ormel_inst_db\" \"\" \"IfTrue=3;\"", "-4 \"not found\"", "-11 \"found\""});
    EXPECT_EQ(T.Ui.Log.last(), "found");
    try {
        T.Run({"1307 \"select nonsense from nowhere\""});
        ADD_FAILURE();
    } catch (const EInstallError& Err) {
        EXPECT_TRUE(Err.Text().startsWith("Ошибка при выполнении запроса. Доп. информация: ")) << Err.Text().toStdString();
    }
    T.Run({"1307 \"select nonsense\" \"\" \"OnError=3;\"", "-4 \"no jump\"", "-11 \"went on\""});
    EXPECT_EQ(T.Ui.Log.last(), "went on");
    EXPECT_FALSE(T.S->DbLastError.isEmpty());
    T.Run({"1305", "1301"});
    EXPECT_THROW(T.Run({"1304"}), EInstallError) << "the plug-in is unloaded";
    TTestSession U;
    EXPECT_THROW(U.Run({"1300", "1302 \"DriverID=MSSQL;\"", "1303"}), EInstallError);
    EXPECT_THROW(U.Run({"1200"}), EInstallError);
    Drop(E, "ormel_inst_db");
}

TEST(InstallerSystemPackage, InstallsIntoAPrefixAndLeavesNothing)
{
    ormel::test::EnsureCoreApp();
    auto E = ormel::test::PgTestEnv::FromEnvironment();
    ASSERT_TRUE(E.Valid());
    Drop(E, "ormel_inst_pkg");
    QTemporaryDir T;
    QString Prefix = T.filePath("prefix");
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("HOME", T.filePath("home"));
    Env.insert("ORMEL_INSTALLER_REGISTRY", T.filePath("registry.ini"));
    Env.insert("ORMEL_INSTALLER_UNITDIR", T.filePath("units"));
    Env.insert("TMPDIR", T.filePath("tmp"));
    QDir().mkpath(T.filePath("tmp"));
    QProcess P;
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(ORMEL_SETUP_PATH,
        {"/VERYSILENT", "/NOSTART", "/InstDir:" + Prefix, "/DBSN:" + E.Host, "/DBPORT:" + E.Port, "/DBSL:" + E.User,
            "/DBName:ormel_inst_pkg"});
    ASSERT_TRUE(P.waitForFinished(300000));
    QString Out = QString::fromUtf8(P.readAll());
    ASSERT_EQ(P.exitCode(), 0) << Out.toStdString();
    EXPECT_TRUE(QFileInfo(Prefix + "/Server/ormhost").isExecutable());
    EXPECT_TRUE(QFileInfo(Prefix + "/Klient/ormdesk").isExecutable());
    QString Login = QString::fromUtf8(ReadFile(Prefix + "/Klient/OLVLogin.ini"));
    EXPECT_TRUE(Login.contains("UserNameComboBox_Text=Administrator")) << Login.toStdString();
    QString Server = QString::fromUtf8(ReadFile(Prefix + "/Server/Ormel_Server.ini"));
    EXPECT_TRUE(Server.contains("DBType=1")) << Server.toStdString();
    EXPECT_TRUE(Server.contains("ormel_inst_pkg"));
    EXPECT_TRUE(QFile::exists(T.filePath("units/ormhost.service")));
    EXPECT_TRUE(Exists(E, "ormel_inst_pkg"));
    {
        auto C = ormel::test::PgConnect(E.ConnInfo("ormel_inst_pkg"));
        EXPECT_NE(ormel::test::PgValue(C.get(), "select count(*) from pg_tables where schemaname = 'fias'"), "0");
    }
    // a second installation is refused while the first is there
    P.start(ORMEL_SETUP_PATH, {"/VERYSILENT", "/NODB", "/InstDir:" + T.filePath("again")});
    ASSERT_TRUE(P.waitForFinished(60000));
    EXPECT_EQ(P.exitCode(), rsNeedUnInstall);
    P.start(Prefix + "/uninst000", {"/VERYSILENT"});
    ASSERT_TRUE(P.waitForFinished(120000));
    Out = QString::fromUtf8(P.readAll());
    EXPECT_EQ(P.exitCode(), 0) << Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Prefix)) << Out.toStdString();
    EXPECT_TRUE(Snapshot(T.filePath("home")).keys().filter(".desktop").isEmpty());
    EXPECT_FALSE(QFile::exists(T.filePath("units/ormhost.service")));
    EXPECT_TRUE(Snapshot(T.filePath("tmp")).isEmpty()) << Snapshot(T.filePath("tmp")).keys().join(' ').toStdString();
    EXPECT_FALSE(QString::fromUtf8(ReadFile(T.filePath("registry.ini"))).contains("ORMEL-DEMO"));
    EXPECT_TRUE(Exists(E, "ormel_inst_pkg")) << "the database is data: a removal keeps it";
    Drop(E, "ormel_inst_pkg");
}
