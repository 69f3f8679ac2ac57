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
    T.Run({"1300", QStringLiteral("1302 \"%1\"").arg(Conn(E)), "1303 \"\" \"\" \"DBType=pg;\"", "1304",
        "1321 \"ormel_inst_db\" \"\" \"IfFalse=7;\"", "-4 \"exists already\"",
        QStringLiteral("1309 \"%1\"").arg(T.Path("create_db.sql")), "1307", "1306 \"select 1 union select 2\"", "1308"});
    EXPECT_TRUE(Exists(E, "ormel_inst_db"));
    EXPECT_EQ(T.S->DbRecordsCnt, "2");
    EXPECT_EQ(T.S->VarDb, "2");
    EXPECT_TRUE(T.Ui.Log.contains("DB: Загрузка SQL запроса из файла \"create_db.sql\"..."));
    EXPECT_TRUE(T.Ui.Log.contains("UNI DB: Запрос выполнен. Возвращено 2 записей."));
    T.Run({"1321 \"ormel_inst_db\" \"\" \"IfTrue=3;\"", "-4 \"not found\"", "-11 \"found\""});
    EXPECT_EQ(T.Ui.Log.last(), "found");

    // a script of several statements goes to the server as one text; its affected rows add up
    T.Run({"1306 \"create temp table t(x int); insert into t values (1), (2); update t set x = x + 1\"", "1307"});
    EXPECT_EQ(T.S->DbChangesCnt, "4");
    EXPECT_TRUE(T.Ui.Log.contains("DB: Запрос выполнен. Обработано 4 записей."));
    T.Run({"1306 \"delete from t where x > 100\"", "1307"});
    EXPECT_EQ(T.S->VarDb, "0");
    EXPECT_EQ(T.Ui.Log.last(), "DB: Запрос выполнен. Обработано 0 записей.");

    // transactions
    T.Run({"1317", "1320 \"\" \"\" \"IfTrue=4;\"", "-4 \"no transaction\"", "1306 \"delete from t\"", "1307", "1319"});
    T.Run({"1306 \"select * from t\"", "1308"});
    EXPECT_EQ(T.S->DbRecordsCnt, "2") << "the rollback kept the rows";

    // failures: the base text with the server's message, or the OnError label with [DBLASTERROR]
    try {
        T.Run({"1306 \"select nonsense from nowhere\"", "1307"});
        ADD_FAILURE();
    } catch (const EInstallError& Err) {
        EXPECT_TRUE(Err.Text().startsWith("Ошибка при выполнении запроса. Доп. информация: ")) << Err.Text().toStdString();
        EXPECT_TRUE(Err.Text().contains("nowhere"));
    }
    T.Run({"1306 \"select nonsense\"", "1307 \"\" \"\" \"OnError=4;\"", "-4 \"no jump\"", "-11 \"went on\""});
    EXPECT_EQ(T.Ui.Log.last(), "went on");
    EXPECT_TRUE(T.S->Prepare("[DBLASTERROR]").contains("nonsense"));
    EXPECT_TRUE(T.Ui.Errors.isEmpty()) << "the dispatcher logged no error";
    // the Microsoft SQL Server entry points on this connection
    try {
        T.Run({"1310 \"ormel_inst_db\" \"/tmp/x.bak\""});
        ADD_FAILURE();
    } catch (const EInstallError& Err) {
        EXPECT_EQ(Err.Text(),
            "Не удалось создать резервную копию базы данных. Доп. информация: UNIDM: Неверно указан тип базы данных (PG).");
    }
    T.Run({"1300", "1305", "1301", "1301"});
    EXPECT_TRUE(T.Ui.Log.contains("Инициализация уже была проведена"));
    EXPECT_EQ(T.Ui.Log.last(), "Выгрузка UNI DB уже была проведена");
    try {
        T.Run({"1304"});
        ADD_FAILURE();
    } catch (const EInstallError& Err) {
        EXPECT_EQ(Err.Text(), "Необходимо выполнить инициализацию UNI DB.");
    }
    Drop(E, "ormel_inst_db");
}

TEST(InstallerDatabase, DriverSetupConnectionFailuresAndTheOtherServer)
{
    ormel::test::EnsureCoreApp();
    TTestSession T;
    T.Run({"1300", "1303"});
    EXPECT_TRUE(T.Ui.Log.contains("UNI DB: Настройка драйвера")) << "no DBType: MSSQL, which is a type";
    auto Fails = [&](const QStringList& AScript) {
        try {
            T.Run(AScript);
        } catch (const EInstallError& E) {
            return E.Text();
        }
        return QString();
    };
    EXPECT_EQ(Fails({"1303 \"\" \"\" \"DBType=ORA;\""}), "Не удалось произвести настройку драйвера.");
    EXPECT_EQ(Fails({"1302 \"DriverID=ORA;Server=x\""}), "Не удалось инициализировать строку подключения.");
    // nothing listens on port 1 of this machine
    T.Run({"1302 \"DriverID=PG;Server=127.0.0.1;Port=1;User_Name=nobody;Database=postgres\""});
    QString Connect = Fails({"1304"});
    EXPECT_TRUE(Connect.startsWith("Не удалось выполнить подключение. Доп. информация: ")) << Connect.toStdString();
    T.Run({"1304 \"\" \"\" \"OnError=3;\"", "-4 \"no jump\"", "-11 \"went on\""});
    EXPECT_EQ(T.Ui.Log.last(), "went on");
    EXPECT_FALSE(T.S->DbLastError.isEmpty()) << "the plug-in stays loaded, disconnected";
    // a MSSQL connection string is taken, but no such server can be reached here
    T.Run({"1302 \"DriverID=MSSQL;Server=srv;Database=master\""});
    EXPECT_EQ(Fails({"1311 \"ormel\" \"/tmp/x.bak\" \"MoveDB=ormel;\""}),
        "Не удалось восстановить базу данных из резервной копии. Доп. информация: Необходимо указать путь для "
        "перемещения файлов базы данных")
        << "the target folder is checked before anything is restored";
    EXPECT_EQ(Fails({"1312 \"ormel\" \"\" \"FileMDF=a.mdf;\""}), "Необходимо указать пути к файлам базы данных")
        << "attach does not wrap its failure";
    EXPECT_TRUE(Fails({"1304"}).contains("MSSQL"));
    // the ADO library does not exist on this system, and one put in the support folder cannot load
    EXPECT_EQ(Fails({"1200"}), "Библиотека \"adodm_pgn.dll\" не найдена.");
    WriteFile(T.S->OSInfo.Path.Inst.TempISupport + "adodm_pgn.dll", "MZ");
    EXPECT_EQ(Fails({"1200"}), "Не удалось загрузить \"adodm_pgn.dll\".");
    EXPECT_EQ(Fails({"1206"}), "Необходимо выполнить инициализацию ADO DB.");
    EXPECT_EQ(T.Ui.Log.last(), "DB: Выполнение запроса...");
    EXPECT_EQ(Fails({"1208 \"/srv/create_db.sql\""}), "Необходимо выполнить инициализацию ADO DB.");
    EXPECT_EQ(T.Ui.Log.last(), "DB: Загрузка SQL запроса из файла \"create_db.sql\"...");
    T.Run({"1201"});
    EXPECT_EQ(T.Ui.Log.last(), "Выгрузка ADO DB уже была проведена");
}

TEST(InstallerDatabase, AConnectionStringKeepsAPasswordWithItsSeparator)
{
    EXPECT_EQ(SplitConnectionString("DriverID=PG;Server=/run/pg;Password=a;b c;Database=postgres;"),
        QStringList({"DriverID=PG", "Server=/run/pg", "Password=a;b c", "Database=postgres"}));
    EXPECT_EQ(SplitConnectionString("Password=;x=;"), QStringList({"Password=", "x="}));
    EXPECT_EQ(SplitConnectionString(""), QStringList());
}

TEST(InstallerDatabase, ScriptsForTheOtherServerAndItsStatements)
{
    EXPECT_EQ(ScriptForDriver("a\ngo\n-- go\n/* \ngo\n*/\nb\n  GO  \n", "MSSQL"), "a\n<GO>\n-- go\n/* \ngo\n*/\nb")
        << "GO lines become markers outside comments; the last one is dropped";
    EXPECT_EQ(ScriptForDriver("a;\ngo\nb;", "PG"), "a;\ngo\nb;") << "PostgreSQL has no batch separator";
    EXPECT_EQ(MssqlBackupSql("my]db", "c:\\b's.bak", "", "media", "", "", true),
        "BACKUP DATABASE [my]]db] TO DISK = N'c:\\b''s.bak' WITH FORMAT, MEDIADESCRIPTION = N'media', COMPRESSION");
    EXPECT_EQ(MssqlRestoreSql("ormel", "f.bak", "old", "D:\\data"),
        "RESTORE DATABASE [ormel] FROM DISK = N'f.bak' WITH MOVE N'old_Data' TO N'D:\\data\\ormel.mdf', MOVE N'old_Log' TO "
        "N'D:\\data\\ormel.ldf'");
    EXPECT_THROW(MssqlRestoreSql("ormel", "f.bak", "old", ""), EInstallError);
    EXPECT_EQ(MssqlShrinkSql("ormel", 10, 1), "DBCC SHRINKDATABASE ([ormel], 10, NOTRUNCATE)");
    EXPECT_EQ(MssqlShrinkSql("ormel", 10, 2), "DBCC SHRINKDATABASE ([ormel], 10, TRUNCATEONLY)");
    EXPECT_EQ(MssqlShrinkSql("ormel", 0, 7), "DBCC SHRINKDATABASE ([ormel], 0)");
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
    QDir().mkpath(T.filePath("home/Desktop"));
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
    // the server's own login with a password of its own, never the installing superuser's
    EXPECT_TRUE(Server.contains("DBUserNameEdit_Text=ormel_server")) << Server.toStdString();
    EXPECT_FALSE(Server.contains("DBUserNameEdit_Text=" + E.User)) << Server.toStdString();
    EXPECT_TRUE(Server.contains("ServerPasswordEdit_Text=")) << Server.toStdString();
    ExpectValidUnit(T.filePath("units/ormhost.service"));
    // the client in the menu and on the desktop, the server in the menu
    const QString Menu = T.filePath("home/.local/share/applications/Ормель (демо)/");
    for (const QString& Entry : {Menu + "Ормель (демо).desktop", Menu + "Сервер приложений Ормель.desktop",
             T.filePath("home/Desktop/Ормель (демо).desktop")})
        ExpectValidDesktopEntry(Entry);
    EXPECT_TRUE(Exists(E, "ormel_inst_pkg"));
    {
        auto C = ormel::test::PgConnect(E.ConnInfo("ormel_inst_pkg"));
        EXPECT_NE(ormel::test::PgValue(C.get(), "select count(*) from pg_tables where schemaname = 'fias'"), "0");
        EXPECT_EQ(ormel::test::PgValue(C.get(),
                      "select r.rolname || ' ' || r.rolsuper::text from pg_database d join pg_roles r on r.oid = d.datdba "
                      "where d.datname = current_database()"),
            "ormel_server false")
            << "the database belongs to the server's role, which is no superuser";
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
    // installed again onto the database that is there: it is not built a second time
    {
        auto C = ormel::test::PgConnect(E.ConnInfo("ormel_inst_pkg"));
        ormel::test::PgExec(C.get(), "create table public.kept_by_reinstall (x int)");
    }
    P.start(ORMEL_SETUP_PATH,
        {"/VERYSILENT", "/NOSTART", "/InstDir:" + Prefix, "/DBSN:" + E.Host, "/DBPORT:" + E.Port, "/DBSL:" + E.User,
            "/DBName:ormel_inst_pkg"});
    ASSERT_TRUE(P.waitForFinished(300000));
    Out = QString::fromUtf8(P.readAll());
    EXPECT_EQ(P.exitCode(), 0) << Out.toStdString();
    EXPECT_TRUE(Out.contains("База данных существует")) << Out.toStdString();
    {
        auto C = ormel::test::PgConnect(E.ConnInfo("ormel_inst_pkg"));
        EXPECT_EQ(ormel::test::PgValue(C.get(), "select count(*) from pg_tables where tablename = 'kept_by_reinstall'"), "1");
    }
    P.start(Prefix + "/uninst000", {"/VERYSILENT"});
    ASSERT_TRUE(P.waitForFinished(120000));
    EXPECT_FALSE(QFileInfo::exists(Prefix));
    Drop(E, "ormel_inst_pkg");
}
