// The database instructions against the test cluster, and this system's package installed into a
// temporary prefix with the demo database and removed again.
#include "../InstallerTestKit.h"

#include "BuildPaths.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
// The four-argument arg() fills its places in one pass, so a percent sign inside a host or user
// name is not taken for another place. The string carries no password item.
QString Conn(const ormel::test::PgTestEnv& E)
{
    return QStringLiteral("DriverID=PG;Server=%1;Port=%2;User_Name=%3;Database=postgres").arg(E.Host, E.Port, E.User);
}

// Used both before a test, for what an aborted run left, and after it. "if exists" makes the first
// use harmless, and "with (force)" ends sessions still open on the database, which would otherwise
// make the drop fail. The name goes in unquoted, so it must be a plain lower-case identifier.
void Drop(const ormel::test::PgTestEnv& E, const QString& AName)
{
    auto C = ormel::test::PgConnect(E.ConnInfo());
    ormel::test::PgExec(C.get(), ("drop database if exists " + AName + " with (force)").toStdString());
}

// PostgreSQL refuses to drop a role that still owns a database, so callers drop the role's
// database first and the role after it.
void DropRole(const ormel::test::PgTestEnv& E, const QString& AName)
{
    auto C = ormel::test::PgConnect(E.ConnInfo());
    ormel::test::PgExec(C.get(), ("drop role if exists " + AName).toStdString());
}

// The name is compared as a string literal, so case counts here, while the unquoted name in
// DropRole is folded to lower case. Lower-case names keep the two in agreement.
bool RoleExists(const ormel::test::PgTestEnv& E, const QString& AName)
{
    auto C = ormel::test::PgConnect(E.ConnInfo());
    return ormel::test::PgValue(C.get(), ("select count(*) from pg_roles where rolname = '" + AName + "'").toStdString()) == "1";
}

bool Exists(const ormel::test::PgTestEnv& E, const QString& AName)
{
    auto C = ormel::test::PgConnect(E.ConnInfo());
    return ormel::test::PgValue(C.get(), ("select count(*) from pg_database where datname = '" + AName + "'").toStdString())
        == "1";
}
} // namespace

// One session serves the whole test: the connection, the counters and the temporary table made by
// one Run are used by the later ones, so the order of the scripts matters.
TEST(InstallerDatabase, CreateTestAndFail)
{
    ormel::test::EnsureCoreApp();
    auto E = ormel::test::PgTestEnv::FromEnvironment();
    ASSERT_TRUE(E.Valid());
    // The first script expects the database to be missing, so one left by an earlier run has to go
    // before it starts.
    Drop(E, "ormel_inst_db");
    TTestSession T;
    // template0 accepts no connections. Copying the default template1 would fail while another
    // session is connected to it.
    WriteFile(T.Path("create_db.sql"), "create database ormel_inst_db template template0");
    // Jump labels count the script's instructions from 1. The database is missing, so 1321 goes to
    // 7, the 1309 line, past the -4 at 6. Then 1307 runs the loaded file and 1308 reads the two
    // rows of the union.
    T.Run({"1300", QStringLiteral("1302 \"%1\"").arg(Conn(E)), "1303 \"\" \"\" \"DBType=pg;\"", "1304",
        "1321 \"ormel_inst_db\" \"\" \"IfFalse=7;\"", "-4 \"exists already\"",
        QStringLiteral("1309 \"%1\"").arg(T.Path("create_db.sql")), "1307", "1306 \"select 1 union select 2\"", "1308"});
    EXPECT_TRUE(Exists(E, "ormel_inst_db"));
    // The row count shows up twice: in its own counter and in VarDb, which holds the result of the
    // latest statement, whether rows were read or changed.
    EXPECT_EQ(T.S->DbRecordsCnt, "2");
    EXPECT_EQ(T.S->VarDb, "2");
    EXPECT_TRUE(T.Ui.Log.contains("DB: Загрузка SQL запроса из файла \"create_db.sql\"..."));
    EXPECT_TRUE(T.Ui.Log.contains("UNI DB: Запрос выполнен. Возвращено 2 записей."));
    // The same test with the answer turned round: the database exists now, so IfTrue=3 jumps over
    // the -4 at 2 to the -11 at 3, which writes "found" to the log.
    T.Run({"1321 \"ormel_inst_db\" \"\" \"IfTrue=3;\"", "-4 \"not found\"", "-11 \"found\""});
    EXPECT_EQ(T.Ui.Log.last(), "found");

    // a script of several statements goes to the server as one text; its affected rows add up
    T.Run({"1306 \"create temp table t(x int); insert into t values (1), (2); update t set x = x + 1\"", "1307"});
    // Two rows inserted and two updated make 4; the create table adds nothing. The rows now hold 2
    // and 3.
    EXPECT_EQ(T.S->DbChangesCnt, "4");
    EXPECT_TRUE(T.Ui.Log.contains("DB: Запрос выполнен. Обработано 4 записей."));
    T.Run({"1306 \"delete from t where x > 100\"", "1307"});
    // No row is above 100, so the delete changes none. A count of 0 is a normal result and
    // replaces the 4 from before.
    EXPECT_EQ(T.S->VarDb, "0");
    EXPECT_EQ(T.Ui.Log.last(), "DB: Запрос выполнен. Обработано 0 записей.");

    // transactions
    T.Run({"1317", "1320 \"\" \"\" \"IfTrue=4;\"", "-4 \"no transaction\"", "1306 \"delete from t\"", "1307", "1319"});
    // The script before this one deleted both rows inside the transaction opened by 1317, and 1319
    // took that back. The table is temporary, so only this same connection can show that they are
    // still there.
    T.Run({"1306 \"select * from t\"", "1308"});
    EXPECT_EQ(T.S->DbRecordsCnt, "2") << "the rollback kept the rows";

    // failures: the base text with the server's message, or the OnError label with [DBLASTERROR]
    try {
        T.Run({"1306 \"select nonsense from nowhere\"", "1307"});
        // Reached only if the script ends without an exception; without this line a missing error
        // would pass unnoticed.
        ADD_FAILURE();
    } catch (const EInstallError& Err) {
        EXPECT_TRUE(Err.Text().startsWith("Ошибка при выполнении запроса. Доп. информация: ")) << Err.Text().toStdString();
        EXPECT_TRUE(Err.Text().contains("nowhere"));
    }
    // With OnError the same kind of failure raises nothing: control goes to instruction 4, past
    // the -4 at 3, and the message stays readable through [DBLASTERROR].
    T.Run({"1306 \"select nonsense\"", "1307 \"\" \"\" \"OnError=4;\"", "-4 \"no jump\"", "-11 \"went on\""});
    EXPECT_EQ(T.Ui.Log.last(), "went on");
    EXPECT_TRUE(T.S->Prepare("[DBLASTERROR]").contains("nonsense"));
    EXPECT_TRUE(T.Ui.Errors.isEmpty()) << "the dispatcher logged no error";
    // the Microsoft SQL Server entry points on this connection
    try {
        // The connection is a working PostgreSQL one, so the refusal comes from the check of the
        // database type, whose text is wrapped in the backup instruction's own message.
        T.Run({"1310 \"ormel_inst_db\" \"/tmp/x.bak\""});
        ADD_FAILURE();
    } catch (const EInstallError& Err) {
        EXPECT_EQ(Err.Text(),
            "Не удалось создать резервную копию базы данных. Доп. информация: UNIDM: Неверно указан тип базы данных (PG).");
    }
    // Doing 1300 or 1301 twice is no error, just a line in the log. The library is still loaded
    // from the first script, so this 1300 is already the second one.
    T.Run({"1300", "1305", "1301", "1301"});
    EXPECT_TRUE(T.Ui.Log.contains("Инициализация уже была проведена"));
    EXPECT_EQ(T.Ui.Log.last(), "Выгрузка UNI DB уже была проведена");
    try {
        // After 1301 there is nothing loaded to connect with, so 1304 is refused before a server
        // is contacted.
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
    // Gives the text of the error, or an empty string if the script went through. Comparing with
    // the expected text therefore also fails when nothing was thrown.
    auto Fails = [&](const QStringList& AScript) {
        try {
            T.Run(AScript);
        } catch (const EInstallError& E) {
            return E.Text();
        }
        // Both returns must have the type QString, since the lambda's return type is deduced from
        // them.
        return QString();
    };
    EXPECT_EQ(Fails({"1303 \"\" \"\" \"DBType=ORA;\""}), "Не удалось произвести настройку драйвера.");
    // The driver's name is checked when the string is set by 1302, without waiting for 1304 to
    // connect.
    EXPECT_EQ(Fails({"1302 \"DriverID=ORA;Server=x\""}), "Не удалось инициализировать строку подключения.");
    // nothing listens on port 1 of this machine
    T.Run({"1302 \"DriverID=PG;Server=127.0.0.1;Port=1;User_Name=nobody;Database=postgres\""});
    QString Connect = Fails({"1304"});
    EXPECT_TRUE(Connect.startsWith("Не удалось выполнить подключение. Доп. информация: ")) << Connect.toStdString();
    // The connection string set before is still in force, so this fails like the 1304 above, but
    // the label takes control to instruction 3.
    T.Run({"1304 \"\" \"\" \"OnError=3;\"", "-4 \"no jump\"", "-11 \"went on\""});
    EXPECT_EQ(T.Ui.Log.last(), "went on");
    EXPECT_FALSE(T.S->DbLastError.isEmpty()) << "the plug-in stays loaded, disconnected";
    // a MSSQL connection string is taken, but no such server can be reached here
    T.Run({"1302 \"DriverID=MSSQL;Server=srv;Database=master\""});
    // No 1304 ran for this string, so the answer can only come from checking the arguments: MoveDB
    // is given without a folder.
    EXPECT_EQ(Fails({"1311 \"ormel\" \"/tmp/x.bak\" \"MoveDB=ormel;\""}),
        "Не удалось восстановить базу данных из резервной копии. Доп. информация: Необходимо указать путь для "
        "перемещения файлов базы данных")
        << "the target folder is checked before anything is restored";
    EXPECT_EQ(Fails({"1312 \"ormel\" \"\" \"FileMDF=a.mdf;\""}), "Необходимо указать пути к файлам базы данных")
        << "attach does not wrap its failure";
    EXPECT_TRUE(Fails({"1304"}).contains("MSSQL"));
    // the ADO library does not exist on this system, and one put in the support folder cannot load
    EXPECT_EQ(Fails({"1200"}), "Библиотека \"adodm_pgn.dll\" не найдена.");
    // Two bytes are enough for the file to be found but not to be loaded as a library, which
    // separates the two messages. The "not found" check has to run before the file is written.
    WriteFile(T.S->OSInfo.Path.Inst.TempISupport + "adodm_pgn.dll", "MZ");
    EXPECT_EQ(Fails({"1200"}), "Не удалось загрузить \"adodm_pgn.dll\".");
    EXPECT_EQ(Fails({"1206"}), "Необходимо выполнить инициализацию ADO DB.");
    // The log line is written before the instruction finds that ADO is not initialized, so it is
    // there although the instruction failed.
    EXPECT_EQ(T.Ui.Log.last(), "DB: Выполнение запроса...");
    EXPECT_EQ(Fails({"1208 \"/srv/create_db.sql\""}), "Необходимо выполнить инициализацию ADO DB.");
    // The log names the file without its folder. The missing initialization is reported although
    // the file itself was never made by this test.
    EXPECT_EQ(T.Ui.Log.last(), "DB: Загрузка SQL запроса из файла \"create_db.sql\"...");
    T.Run({"1201"});
    EXPECT_EQ(T.Ui.Log.last(), "Выгрузка ADO DB уже была проведена");
}

TEST(InstallerDatabase, AConnectionStringKeepsAPasswordWithItsSeparator)
{
    // A piece without an equals sign belongs to the value before it: "b c" has none, so it is
    // joined back to "Password=a" with its semicolon. The semicolon at the end adds no item.
    EXPECT_EQ(SplitConnectionString("DriverID=PG;Server=/run/pg;Password=a;b c;Database=postgres;"),
        QStringList({"DriverID=PG", "Server=/run/pg", "Password=a;b c", "Database=postgres"}));
    // An empty value is kept as such. "x=" has an equals sign and so starts a new item, even right
    // after an empty password.
    EXPECT_EQ(SplitConnectionString("Password=;x=;"), QStringList({"Password=", "x="}));
    // An empty string gives an empty list, not a list with one empty item.
    EXPECT_EQ(SplitConnectionString(""), QStringList());
}

TEST(InstallerDatabase, ScriptsForTheOtherServerAndItsStatements)
{
    EXPECT_EQ(ScriptForDriver("a\ngo\n-- go\n/* \ngo\n*/\nb\n  GO  \n", "MSSQL"), "a\n<GO>\n-- go\n/* \ngo\n*/\nb")
        << "GO lines become markers outside comments; the last one is dropped";
    EXPECT_EQ(ScriptForDriver("a;\ngo\nb;", "PG"), "a;\ngo\nb;") << "PostgreSQL has no batch separator";
    // Each kind of quoting doubles its own closing character: ] becomes ]] inside the brackets,
    // and ' becomes '' inside N'...'. Arguments given as empty strings leave no clause behind.
    EXPECT_EQ(MssqlBackupSql("my]db", "c:\\b's.bak", "", "media", "", "", true),
        "BACKUP DATABASE [my]]db] TO DISK = N'c:\\b''s.bak' WITH FORMAT, MEDIADESCRIPTION = N'media', COMPRESSION");
    // "old" names the logical files inside the backup, _Data and _Log, while the new files in the
    // target folder take the name of the restored database.
    EXPECT_EQ(MssqlRestoreSql("ormel", "f.bak", "old", "D:\\data"),
        "RESTORE DATABASE [ormel] FROM DISK = N'f.bak' WITH MOVE N'old_Data' TO N'D:\\data\\ormel.mdf', MOVE N'old_Log' TO "
        "N'D:\\data\\ormel.ldf'");
    // MOVE needs a folder to move to, so an empty one throws instead of producing a statement.
    EXPECT_THROW(MssqlRestoreSql("ormel", "f.bak", "old", ""), EInstallError);
    EXPECT_EQ(MssqlShrinkSql("ormel", 10, 1), "DBCC SHRINKDATABASE ([ormel], 10, NOTRUNCATE)");
    EXPECT_EQ(MssqlShrinkSql("ormel", 10, 2), "DBCC SHRINKDATABASE ([ormel], 10, TRUNCATEONLY)");
    // A mode other than 1 and 2, here 7, adds no option, and a target of 0 is still written out.
    EXPECT_EQ(MssqlShrinkSql("ormel", 0, 7), "DBCC SHRINKDATABASE ([ormel], 0)");
}

namespace {
// the package's own GUIDs, as its manifest gives them: the old predictable temporary folders were named so
const QString kSetupGuid = QStringLiteral("{6F1C2A8E-3B4D-4E5F-9A0B-1C2D3E4F5A6B}");
const QString kDemoDbGuid = QStringLiteral("8A3E5B10-0003-4C8E-9D3A-DEMODB000001");
const QString kServerGuid = QStringLiteral("8A3E5B10-0001-4C8E-9D3A-ORMHOST00001");
// Stands for "another user" in these tests, as user and as group. It is passed as a number, so no
// account has to be looked up for it.
constexpr uid_t kNobody = 65534;

// The defaults are the answer for a path that cannot be read: the user and group are -1, which
// equals no real account, so a comparison with an expected owner fails.
struct TOwner {
    uid_t Uid = uid_t(-1);
    gid_t Gid = gid_t(-1);
    unsigned Mode = 0;
};
TOwner OwnerOf(const QString& APath)
{
    // The word struct is needed: the function stat() hides the type of the same name.
    struct stat St { };
    // lstat describes a symbolic link itself, not what it points to, so a link put in place of a
    // folder would show its own owner.
    if (lstat(QFile::encodeName(APath).constData(), &St) != 0)
        return {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type:
    // 040700 for a folder becomes 0700, which the tests compare with directly.
    return {St.st_uid, St.st_gid, unsigned(St.st_mode & 07777)};
}

// Changes the whole tree and needs root. ASSERT in a helper leaves only the helper: the calling
// test is marked as failed but goes on.
void Chown(const QString& APath, uid_t AUid, gid_t AGid)
{
    QProcess P;
    P.start("chown", {"-R", QStringLiteral("%1:%2").arg(AUid).arg(AGid), APath});
    ASSERT_TRUE(P.waitForFinished(30000));
    ASSERT_EQ(P.exitCode(), 0);
}

// the values of one key of a unit or desktop entry, in order
QStringList KeyValues(const QString& AText, const QString& AKey)
{
    // The key must stand at the start of the line and be followed at once by "=", so "Exec" does
    // not match "ExecStart=". For "Environment=A=1" the result is "A=1". A missing key gives an
    // empty list, which is why callers take value(0) and not first().
    QStringList L;
    for (const QString& Line : AText.split('\n'))
        if (Line.startsWith(AKey + '='))
            L << Line.mid(AKey.size() + 1);
    return L;
}

// a program run under another account, with only the environment given
void StartAs(QProcess& P, uid_t AUid, gid_t AGid, const QStringList& ACommand, const QProcessEnvironment& AEnv,
    const QString& AWorkDir = QString())
{
    P.setProcessEnvironment(AEnv);
    if (!AWorkDir.isEmpty())
        P.setWorkingDirectory(AWorkDir);
    // setpriv replaces itself with the command, so terminate() and kill() on P reach the command
    // directly. --clear-groups drops root's supplementary groups, and "--" keeps the command's own
    // options from being read by setpriv.
    P.start("setpriv",
        QStringList {QStringLiteral("--reuid=%1").arg(AUid), QStringLiteral("--regid=%1").arg(AGid), "--clear-groups", "--"}
            + ACommand);
}

// the client's log-in window is up: Qt's accessibility cache names it when the window is shown
// (the environment of the client switches that category's lines on)
bool WaitForLoginWindow(QProcess& AClient)
{
    // The output is collected, not looked at piece by piece, because the searched text may be
    // split between two reads.
    QByteArray Seen;
    while (!Seen.contains("name = \"LoginForm\"")) {
        // The minute is allowed for each new piece of output, not for the whole wait. False also
        // comes back when the client ends before its window is up.
        if (!AClient.waitForReadyRead(60000))
            return false;
        Seen += AClient.readAll();
    }
    return true;
}

QProcessEnvironment BareEnvironment()
{
    // Starts out empty instead of as a copy of this process's environment, so root's HOME and
    // session variables do not reach a program run as another user.
    QProcessEnvironment Env;
    Env.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    Env.insert("LANG", "C.UTF-8");
    return Env;
}

// Runs the program to its end and gives its output, both streams in one, for the checks and the
// failure messages. The exit code comes back through ACode.
QString RunSetup(const QProcessEnvironment& AEnv, const QString& AProgram, const QStringList& AArgs, int& ACode)
{
    QProcess P;
    P.setProcessEnvironment(AEnv);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(AProgram, AArgs);
    // After five minutes the program is killed. The wait that follows collects the killed process,
    // and returns at once if it had already finished.
    if (!P.waitForFinished(300000))
        P.kill();
    P.waitForFinished();
    // A killed or crashed program has no meaningful exit code; -1 keeps it apart from 0 and from
    // the setup's own codes.
    ACode = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    return QString::fromUtf8(P.readAll());
}

// The setting of a package test run by root: a temporary folder every user may enter, the system's
// folders and units inside it, a temporary folder like /tmp, and the cluster's socket reachable by the
// service's account.
struct TRootPackageRun {
    QTemporaryDir T;
    ormel::test::PgTestEnv E = ormel::test::PgTestEnv::FromEnvironment();
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    TRootPackageRun()
    {
        // QTemporaryDir makes its folder for the owner alone (0700). This sets 0755, without which
        // the service's account and the other user could not reach anything below it.
        QFile::setPermissions(T.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        Env.insert("HOME", T.filePath("home"));
        Env.insert("ORMEL_INSTALLER_REGISTRY", T.filePath("registry.ini"));
        Env.insert("ORMEL_INSTALLER_UNITDIR", T.filePath("units"));
        Env.insert("ORMEL_INSTALLER_ROOT", T.filePath("root"));
        Env.insert("TMPDIR", T.filePath("tmp"));
        // A value inherited from the shell that runs the tests would otherwise be passed on to the
        // setup and the programs it starts.
        Env.remove("ORMEL_STATE_DIR");
        Env.remove("ORMEL_SETTINGS_KEY");
        // The mode is set by a chmod of its own because mkpath is subject to the umask. 01777 lets
        // everyone write, and the sticky bit keeps users from removing each other's files, as in
        // /tmp.
        QDir().mkpath(T.filePath("tmp"));
        ::chmod(QFile::encodeName(T.filePath("tmp")).constData(), 01777);
        QDir().mkpath(T.filePath("home"));
        QDir().mkpath(T.filePath("root/usr/share/applications"));
        // the cluster's folder is its owner's alone; the socket folder inside is open to all
        const QString Cluster = QFileInfo(E.Host).absolutePath();
        // The mode is saved before it is widened, so that the destructor can put it back. For 0700
        // the result is 0711: others may pass through the folder but not list it.
        ClusterMode = OwnerOf(Cluster).Mode;
        ::chmod(QFile::encodeName(Cluster).constData(), ClusterMode | 0011);
    }
    // Restoring is right only if no second run began in between: that one would have saved the
    // widened mode as the original. SystemPackageTurn rules this out.
    ~TRootPackageRun() { ::chmod(QFile::encodeName(QFileInfo(E.Host).absolutePath()).constData(), ClusterMode); }
    QString Path(const QString& A) const { return T.filePath(A); }
    // Each option is one argument of the process and goes through no shell, so a prefix with a
    // space needs no quotes here.
    QStringList Args(const QString& APrefix, const QString& ADb, const QString& AAccount) const
    {
        return {"/VERYSILENT", "/NOSTART", "/InstDir:" + APrefix, "/DBSN:" + E.Host, "/DBPORT:" + E.Port, "/DBSL:" + E.User,
            "/DBName:" + ADb, "/SVCUSER:" + AAccount};
    }
    unsigned ClusterMode = 0700;
};

// The system package's tests share the system's folders, the service account and the cluster's mode:
// one runs at a time, whatever the test runner runs beside it.
class SystemPackageTurn {
public:
    // The lock belongs to the open file and ends when that is closed, also when the test process
    // dies. O_CLOEXEC keeps the descriptor out of started programs, which could otherwise hold the
    // lock after the test has ended.
    SystemPackageTurn()
        : FFile(::open("/tmp/ormel-installer-system-package.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        // Blocks until the other holder is done, so a test may wait here for as long as another
        // one takes.
        if (FFile >= 0)
            ::flock(FFile, LOCK_EX);
    }
    ~SystemPackageTurn()
    {
        if (FFile >= 0)
            ::close(FFile);
    }
    // A copy would close the same descriptor a second time.
    SystemPackageTurn(const SystemPackageTurn&) = delete;
    SystemPackageTurn& operator=(const SystemPackageTurn&) = delete;

private:
    int FFile;
};
} // namespace

// Run by root: the system's unit under an account the package makes, its folders that account's alone,
// the server started as the unit says and reached with the administrator the installation set, the
// client started by another user from its menu entry; the old predictable temporary folders, made
// first by another user, neither used nor in the way; and a removal that leaves the database alone.
TEST(InstallerSystemPackage, AsRootARunningServiceUnderItsOwnAccount)
{
    // Declared before R on purpose of order: locals are destroyed in reverse, so R restores the
    // cluster's mode while the lock is still held.
    const SystemPackageTurn turn;
    if (geteuid() != 0)
        GTEST_SKIP() << "only root makes the system's service, its account and the ownership of its folders";
    if (QStandardPaths::findExecutable("setpriv").isEmpty() || QStandardPaths::findExecutable("useradd").isEmpty())
        GTEST_SKIP() << "setpriv and useradd are needed to run programs as the service's account";
    ormel::test::EnsureCoreApp();
    TRootPackageRun R;
    ASSERT_TRUE(R.E.Valid());
    const QString Db = "ormel_inst_sys", Role = Db + "_server";
    // Accounts belong to the whole machine, not to the temporary folder. The process number makes
    // a clash unlikely, and the check below stops the test if the name is taken, since the removal
    // later deletes the account.
    const QString Account = QStringLiteral("ormel-t%1").arg(QCoreApplication::applicationPid());
    ASSERT_EQ(getpwnam(Account.toLatin1().constData()), nullptr);
    Drop(R.E, Db);
    DropRole(R.E, Role);
    // The space makes the paths in the unit and the menu entry depend on correct quoting, which
    // splitCommand has to undo further down.
    const QString Prefix = R.Path("opt dir/ormel");

    // another user's folders under the old names, with scripts of its own where the installer once ran them
    const QString Marker = R.Path("taken-over");
    const QStringList Old = {kSetupGuid, kSetupGuid + "-1", kSetupGuid + "-2"};
    for (const QString& Name : Old) {
        // The script's only effect is to make the Marker file, so that file's existence tells
        // whether one of these scripts was run.
        const QString Evil = QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(Marker);
        WriteFile(R.Path("tmp/" + Name + "/" + kDemoDbGuid + "/APPPKGTMP/db/load.sh"), Evil.toUtf8());
        WriteFile(R.Path("tmp/" + Name + "/" + kServerGuid + "/APPPKGTMP/server-login.sh"), Evil.toUtf8());
        Chown(R.Path("tmp/" + Name), kNobody, kNobody);
    }

    int Code = -1;
    QString Out = RunSetup(R.Env, ORMEL_SETUP_PATH, R.Args(Prefix, Db, Account), Code);
    ASSERT_EQ(Code, 0) << Out.toStdString();
    EXPECT_FALSE(QFile::exists(Marker)) << "a script of another user's folder ran";
    for (const QString& Name : Old)
        EXPECT_EQ(OwnerOf(R.Path("tmp/" + Name)).Uid, kNobody) << "the folder of another user is left as it was";

    // the account: a system account without a log-in, the unit runs under it
    const passwd* Pw = getpwnam(Account.toLatin1().constData());
    ASSERT_NE(Pw, nullptr) << Out.toStdString();
    // getpwnam returns storage that a later lookup may overwrite. Uid and Gid are copied, but
    // pw_dir is still read through Pw when the server is started, so no new lookup may come in
    // between.
    const uid_t Uid = Pw->pw_uid;
    const gid_t Gid = Pw->pw_gid;
    // Linux distributions by convention give numbers below 1000 to system accounts and start
    // ordinary users at 1000.
    EXPECT_LT(Uid, 1000u) << "a system account";
    EXPECT_TRUE(QString::fromLocal8Bit(Pw->pw_shell).endsWith("nologin") || QString::fromLocal8Bit(Pw->pw_shell) == "/bin/false");
    const QString UnitFile = R.Path("units/ormhost.service");
    ExpectValidUnit(UnitFile);
    const QString Unit = QString::fromUtf8(ReadFile(UnitFile));
    EXPECT_EQ(KeyValues(Unit, "User"), QStringList {Account}) << Unit.toStdString();
    EXPECT_EQ(KeyValues(Unit, "WantedBy"), QStringList {"multi-user.target"});

    // programs every user may run, owned by root; the service's settings and state its own alone
    for (const QString& F : {Prefix + "/Server", Prefix + "/Klient"}) {
        EXPECT_EQ(OwnerOf(F).Mode, 0755u) << F.toStdString();
        EXPECT_EQ(OwnerOf(F).Uid, 0u) << F.toStdString();
    }
    for (const QString& F : {Prefix + "/Server/Settings", Prefix + "/Server/State"}) {
        EXPECT_EQ(OwnerOf(F).Mode, 0700u) << F.toStdString();
        EXPECT_EQ(OwnerOf(F).Uid, Uid) << F.toStdString();
    }
    EXPECT_EQ(OwnerOf(Prefix + "/Server/Settings/Ormel_Server.ini").Uid, Uid);
    EXPECT_EQ(OwnerOf(Prefix + "/Server/admin-password").Uid, 0u);
    // 077 selects the rights of group and others; none of them may be set, whatever the owner's
    // own rights are.
    EXPECT_EQ(OwnerOf(Prefix + "/Server/admin-password").Mode & 077, 0u) << "the administrator's password is root's alone";
    const QString AdminPassword = QString::fromUtf8(ReadFile(Prefix + "/Server/admin-password")).trimmed();
    // Fatal, because both the search of the log and the log-in below are meaningless without a
    // real password.
    ASSERT_GE(AdminPassword.size(), 16);
    EXPECT_FALSE(Out.contains(AdminPassword)) << "the password is in its file, not in the log";
    {
        auto C = ormel::test::PgConnect(R.E.ConnInfo(Db));
        // datdba holds the owner's number, which the join turns into the role's name. The
        // connection goes to the installed database itself, so current_database() picks its row.
        EXPECT_EQ(
            ormel::test::PgValue(C.get(),
                "select r.rolname from pg_database d join pg_roles r on r.oid = d.datdba where d.datname = current_database()"),
            Role.toStdString());
    }
    // the client for every user, in the system's menu; the server's window only where one user installs it
    const QString Menu = R.Path("root/usr/share/applications/Ормель (демо)/");
    const QString Entry = Menu + "Ормель (демо).desktop";
    ExpectValidDesktopEntry(Entry);
    EXPECT_FALSE(QFile::exists(Menu + "Сервер приложений Ормель.desktop"));
    EXPECT_TRUE(Snapshot(R.Path("home")).keys().filter(".desktop").isEmpty());

    // the unit's command as its account, with its environment and folder; ports of its own beside a
    // server that may run on this machine
    {
        QStringList Exec = QProcess::splitCommand(KeyValues(Unit, "ExecStart").value(0));
        ASSERT_FALSE(Exec.isEmpty()) << Unit.toStdString();
        // Port 0 lets the system choose a free port; the number is then read from the server's
        // output. The options are added behind those of the unit's own command.
        Exec << "--socket-port"
             << "0"
             << "--http-port"
             << "-1";
        QProcessEnvironment Env = BareEnvironment();
        Env.insert("HOME", Pw->pw_dir);
        for (QString V : KeyValues(Unit, "Environment")) {
            // Takes off the first and the last character, the quotes around the assignment.
            // "NAME=a=b" in quotes then gives the name NAME and the value a=b, since section from
            // 1 on keeps the later equals signs.
            V = V.mid(1, V.size() - 2);
            Env.insert(V.section('=', 0, 0), V.section('=', 1));
        }
        QProcess Server;
        Server.setProcessChannelMode(QProcess::MergedChannels);
        StartAs(Server, Uid, Gid, Exec, Env, KeyValues(Unit, "WorkingDirectory").value(0));
        ASSERT_TRUE(Server.waitForStarted());
        QString Started;
        static const QRegularExpression kPort(QStringLiteral("socket port (\\d+)"));
        // Reads until the port has been announced. The loop also ends after a minute without
        // output or when the server exits, and the assertion below then shows what it had written.
        while (!kPort.match(Started).hasMatch() && Server.waitForReadyRead(60000))
            Started += QString::fromUtf8(Server.readAll());
        const auto M = kPort.match(Started);
        ASSERT_TRUE(M.hasMatch()) << Started.toStdString();
        QFile Script(R.Path("login.calls"));
        ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
        // The password the installation wrote to its file is tried against the running server,
        // which shows that the file and the database agree.
        Script.write(
            QStringLiteral("CreateSession\nLogin Administrator \"%1\" 127.0.0.1 DOMAIN pc-1 clerk \"\" \"\" \"\"\nUserName\n")
                .arg(AdminPassword)
                .toUtf8());
        Script.close();
        QProcess Call;
        Call.start(ormel::test::OrmelCallPath(), {"--socket", "127.0.0.1:" + M.captured(1), "--script", Script.fileName()});
        ASSERT_TRUE(Call.waitForFinished(60000));
        const QString Answer = QString::fromUtf8(Call.readAllStandardOutput());
        EXPECT_EQ(Call.exitCode(), 0) << Answer.toStdString() << Call.readAllStandardError().toStdString();
        EXPECT_TRUE(Answer.contains("clerk \"\" \"\" \"\"\nresult = 0\n")) << Answer.toStdString();
        EXPECT_TRUE(Answer.contains("> UserName\nresult = \"Administrator\"")) << Answer.toStdString();
        // Asks the server to end by itself, in contrast to the client's kill() below, and the wait
        // makes sure it is gone before its folders are looked at and removed.
        Server.terminate();
        ASSERT_TRUE(Server.waitForFinished(30000));
        EXPECT_TRUE(QFileInfo(Prefix + "/Server/State/Ormhost").isDir()) << "the server keeps its work log in its state folder";
        EXPECT_EQ(OwnerOf(Prefix + "/Server/State/Ormhost").Uid, Uid);
    }

    // the client as another user, from its menu entry, until its log-in window is up
    {
        const QString Text = QString::fromUtf8(ReadFile(Entry));
        const QStringList Exec = QProcess::splitCommand(KeyValues(Text, "Exec").value(0));
        ASSERT_FALSE(Exec.isEmpty()) << Text.toStdString();
        QDir().mkpath(R.Path("user/run"));
        // The folders are made by root and given away afterwards. The run folder is closed to
        // others because XDG_RUNTIME_DIR must belong to its user with mode 0700.
        Chown(R.Path("user"), kNobody, kNobody);
        ::chmod(QFile::encodeName(R.Path("user/run")).constData(), 0700);
        QProcessEnvironment Env = BareEnvironment();
        Env.insert("HOME", R.Path("user"));
        Env.insert("XDG_RUNTIME_DIR", R.Path("user/run"));
        // No display is needed: the offscreen platform still creates and shows windows. The
        // logging rule in the next line produces the text WaitForLoginWindow searches for.
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert("QT_LOGGING_RULES", "qt.accessibility.cache.debug=true");
        QProcess Client;
        Client.setProcessChannelMode(QProcess::MergedChannels);
        StartAs(Client, kNobody, kNobody, Exec, Env, KeyValues(Text, "Path").value(0));
        ASSERT_TRUE(Client.waitForStarted());
        EXPECT_TRUE(WaitForLoginWindow(Client)) << Client.readAll().toStdString();
        // The client would sit at its log-in window until someone answers it, so it is ended by
        // force.
        Client.kill();
        Client.waitForFinished();
    }

    // a second installation is refused while this one is there
    RunSetup(R.Env, ORMEL_SETUP_PATH, {"/VERYSILENT", "/NODB", "/InstDir:" + R.Path("again")}, Code);
    EXPECT_EQ(Code, rsNeedUnInstall);

    Out = RunSetup(R.Env, Prefix + "/uninst000", {"/VERYSILENT"}, Code);
    EXPECT_EQ(Code, 0) << Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Prefix)) << Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(UnitFile));
    EXPECT_TRUE(Snapshot(R.Path("root")).keys().filter(".desktop").isEmpty());
    EXPECT_TRUE(Snapshot(R.Path("home")).keys().filter(".desktop").isEmpty());
    EXPECT_EQ(getpwnam(Account.toLatin1().constData()), nullptr) << "the account the installation made is gone";
    EXPECT_EQ(getgrnam(Account.toLatin1().constData()), nullptr);
    // Hidden is included so that a leftover whose name begins with a dot counts too. The folders
    // of the other user are then taken off the list, as they are meant to stay.
    QStringList LeftInTmp = QDir(R.Path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& Name : Old)
        LeftInTmp.removeAll(Name);
    EXPECT_TRUE(LeftInTmp.isEmpty()) << LeftInTmp.join(' ').toStdString();
    EXPECT_FALSE(QString::fromUtf8(ReadFile(R.Path("registry.ini"))).contains("ORMEL-DEMO"));
    // the database is data: a removal keeps it, and the role that owns it
    EXPECT_TRUE(Exists(R.E, Db));
    EXPECT_TRUE(RoleExists(R.E, Role));

    // installed again onto the database that is there: neither built again nor its administrator reset
    Out = RunSetup(R.Env, ORMEL_SETUP_PATH, R.Args(Prefix, Db, Account), Code);
    EXPECT_EQ(Code, 0) << Out.toStdString();
    EXPECT_TRUE(Out.contains("База данных существует")) << Out.toStdString();
    // The file is written when the administrator's password is set. With the existing database
    // taken over, that password stays as it was and there is nothing to write.
    EXPECT_FALSE(QFile::exists(Prefix + "/Server/admin-password"));
    Out = RunSetup(R.Env, Prefix + "/uninst000", {"/VERYSILENT"}, Code);
    EXPECT_EQ(Code, 0) << Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Prefix));
    EXPECT_EQ(getpwnam(Account.toLatin1().constData()), nullptr);
    // The database goes before the role that owns it.
    Drop(R.E, Db);
    DropRole(R.E, Role);
}

// A failure after the database was made takes everything back: the database, its role, the account,
// the unit, the entries and the files.
TEST(InstallerSystemPackage, AsRootAFailureAfterTheDatabaseLeavesNothing)
{
    const SystemPackageTurn turn;
    if (geteuid() != 0)
        GTEST_SKIP() << "only root makes the system's service and its account";
    ormel::test::EnsureCoreApp();
    TRootPackageRun R;
    ASSERT_TRUE(R.E.Valid());
    const QString Db = "ormel_inst_fail", Role = Db + "_server";
    const QString Account = QStringLiteral("ormel-f%1").arg(QCoreApplication::applicationPid());
    Drop(R.E, Db);
    DropRole(R.E, Role);
    // a file where the client's folder goes: the client, the last package, cannot be placed
    const QString Prefix = R.Path("opt/ormel");
    // Makes the prefix as well. A folder cannot be created where a plain file of the same name
    // stands, so the failure comes at a known point.
    WriteFile(Prefix + "/Klient", "in the way");
    int Code = -1;
    const QString Out = RunSetup(R.Env, ORMEL_SETUP_PATH, R.Args(Prefix, Db, Account), Code);
    ASSERT_NE(Code, 0) << Out.toStdString();
    // Fatal, because after an earlier failure the checks below would hold simply because nothing
    // had been made yet.
    ASSERT_TRUE(Out.contains("Установка... Клиентское место"))
        << "it failed after the database and the server: " << Out.toStdString();
    EXPECT_FALSE(Exists(R.E, Db)) << Out.toStdString();
    EXPECT_FALSE(RoleExists(R.E, Role)) << Out.toStdString();
    EXPECT_EQ(getpwnam(Account.toLatin1().constData()), nullptr) << Out.toStdString();
    // The undo removes what the installation placed and leaves what was there before: the
    // obstructing file, and with it the prefix.
    EXPECT_EQ(Snapshot(Prefix).keys(), QStringList {"Klient"}) << Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(R.Path("units/ormhost.service")));
    EXPECT_TRUE(Snapshot(R.Path("root")).keys().filter(".desktop").isEmpty());
    EXPECT_TRUE(Snapshot(R.Path("tmp")).isEmpty()) << Snapshot(R.Path("tmp")).keys().join(' ').toStdString();
    // After a successful undo these find nothing to drop; they matter when one of the checks above
    // has failed.
    Drop(R.E, Db);
    DropRole(R.E, Role);
}

TEST(InstallerSystemPackage, InstallsIntoAPrefixAndLeavesNothing)
{
    const SystemPackageTurn turn;
    ormel::test::EnsureCoreApp();
    // run by root, the installation is made by another user, as a user installs it for himself
    const bool AsOther = geteuid() == 0;
    TRootPackageRun Run;
    auto& E = Run.E;
    ASSERT_TRUE(E.Valid());
    Drop(E, "ormel_inst_pkg");
    // Gives the paths the same filePath() as a temporary folder has, but based on a subfolder when
    // run by root, so that the subfolder can be handed to the other user while the rest stays
    // root's.
    struct {
        QString Base;
        QString filePath(const QString& A) const { return Base + "/" + A; }
    } T {AsOther ? Run.Path("u") : Run.T.path()};
    // Used for both setup and removal, so that the same user who installs also uninstalls. The
    // numbers are those of kNobody.
    auto Start = [&](QProcess& AP, const QString& AProgram, const QStringList& AArgs) {
        if (AsOther)
            AP.start("setpriv", QStringList {"--reuid=65534", "--regid=65534", "--clear-groups", "--", AProgram} + AArgs);
        else
            AP.start(AProgram, AArgs);
    };
    QString Prefix = T.filePath("prefix");
    // Built anew instead of taken from Run: the paths must lie below T, and ORMEL_INSTALLER_ROOT
    // is not set here, the menu entries being expected in the user's home.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("HOME", T.filePath("home"));
    Env.insert("ORMEL_INSTALLER_REGISTRY", T.filePath("registry.ini"));
    Env.insert("ORMEL_INSTALLER_UNITDIR", T.filePath("units"));
    Env.insert("TMPDIR", T.filePath("tmp"));
    QDir().mkpath(T.filePath("tmp"));
    QDir().mkpath(T.filePath("home/Desktop"));
    // Comes after the folders are made, so that the recursive change covers them too.
    if (AsOther)
        Chown(T.Base, kNobody, kNobody);
    QProcess P;
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::MergedChannels);
    Start(P, ORMEL_SETUP_PATH,
        {"/VERYSILENT", "/NOSTART", "/InstDir:" + Prefix, "/DBSN:" + E.Host, "/DBPORT:" + E.Port, "/DBSL:" + E.User,
            "/DBName:ormel_inst_pkg"});
    ASSERT_TRUE(P.waitForFinished(300000));
    QString Out = QString::fromUtf8(P.readAll());
    ASSERT_EQ(P.exitCode(), 0) << Out.toStdString();
    EXPECT_TRUE(QFileInfo(Prefix + "/Server/ormhost").isExecutable());
    EXPECT_TRUE(QFileInfo(Prefix + "/Klient/ormdesk").isExecutable());
    QString Login = QString::fromUtf8(ReadFile(Prefix + "/Klient/OLVLogin.ini"));
    EXPECT_TRUE(Login.contains("UserNameComboBox_Text=Administrator")) << Login.toStdString();
    QString Server = QString::fromUtf8(ReadFile(Prefix + "/Server/Settings/Ormel_Server.ini"));
    EXPECT_TRUE(Server.contains("DBType=1")) << Server.toStdString();
    EXPECT_TRUE(Server.contains("ormel_inst_pkg"));
    // the server's own login with a password of its own, never the installing superuser's
    EXPECT_TRUE(Server.contains("DBUserNameEdit_Text=ormel_inst_pkg_server")) << Server.toStdString();
    EXPECT_FALSE(Server.contains("DBUserNameEdit_Text=" + E.User)) << Server.toStdString();
    EXPECT_TRUE(Server.contains("ServerPasswordEdit_Text=")) << Server.toStdString();
    EXPECT_EQ(OwnerOf(Prefix + "/Server/Settings").Mode, 0700u);
    EXPECT_EQ(OwnerOf(Prefix + "/Server/State").Mode, 0700u);
    EXPECT_EQ(OwnerOf(Prefix + "/Server/admin-password").Mode & 077, 0u) << "the administrator's password is the user's alone";
    EXPECT_EQ(OwnerOf(Prefix + "/Server").Mode, 0755u);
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
        // Gives name and superuser flag in one value: the cast turns the flag into the text
        // "false".
        EXPECT_EQ(ormel::test::PgValue(C.get(),
                      "select r.rolname || ' ' || r.rolsuper::text from pg_database d join pg_roles r on r.oid = d.datdba "
                      "where d.datname = current_database()"),
            "ormel_inst_pkg_server false")
            << "the database belongs to the server's role, which is no superuser";
    }
    // a second installation is refused while the first is there
    Start(P, ORMEL_SETUP_PATH, {"/VERYSILENT", "/NODB", "/InstDir:" + T.filePath("again")});
    // P is started again once its earlier run has finished; its environment and merged channels
    // stay as they were set.
    ASSERT_TRUE(P.waitForFinished(60000));
    EXPECT_EQ(P.exitCode(), rsNeedUnInstall);
    Start(P, Prefix + "/uninst000", {"/VERYSILENT"});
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
        // A mark inside the database: building it again would lose this table. The connection
        // closes with the block, before the setup starts.
        ormel::test::PgExec(C.get(), "create table public.kept_by_reinstall (x int)");
    }
    Start(P, ORMEL_SETUP_PATH,
        {"/VERYSILENT", "/NOSTART", "/InstDir:" + Prefix, "/DBSN:" + E.Host, "/DBPORT:" + E.Port, "/DBSL:" + E.User,
            "/DBName:ormel_inst_pkg"});
    ASSERT_TRUE(P.waitForFinished(300000));
    Out = QString::fromUtf8(P.readAll());
    EXPECT_EQ(P.exitCode(), 0) << Out.toStdString();
    EXPECT_TRUE(Out.contains("База данных существует")) << Out.toStdString();
    {
        auto C = ormel::test::PgConnect(E.ConnInfo("ormel_inst_pkg"));
        // The count of 1 shows that the marked database itself was kept, which the log message
        // alone would not prove.
        EXPECT_EQ(ormel::test::PgValue(C.get(), "select count(*) from pg_tables where tablename = 'kept_by_reinstall'"), "1");
    }
    Start(P, Prefix + "/uninst000", {"/VERYSILENT"});
    ASSERT_TRUE(P.waitForFinished(120000));
    EXPECT_FALSE(QFileInfo::exists(Prefix));
    Drop(E, "ormel_inst_pkg");
    DropRole(E, "ormel_inst_pkg_server");
}
