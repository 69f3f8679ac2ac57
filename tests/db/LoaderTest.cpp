// The loader builds a database from the scripts, records every script, refuses a database that
// exists and stops at a broken script naming its file and line.
#include "PgTestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace ormel::test;

namespace {

struct LoadResult {
    // Holds -1 when the process crashed, since QProcess gives a meaningful exit code only after a
    // normal exit.
    int ExitCode;
    QString Output;
};

LoadResult Load(const PgTestEnv& env, const QString& name, const QStringList& extra = {})
{
    QProcess p;
    // The error stream is merged into the output so that the tests can search one text for
    // messages such as the psql error line.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The extra options go between the connection options and the database name, which stays the
    // last argument.
    p.start(SourceDir() + QStringLiteral("/db/load.sh"),
        QStringList {QStringLiteral("--host"), env.Host, QStringLiteral("--port"), env.Port, QStringLiteral("--user"), env.User}
            + extra + QStringList {name});
    // Two minutes, given in milliseconds, because a full load outlasts the 30 seconds QProcess
    // waits by default on a slow machine.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Asks over a connection that does not name the database in question, which may not exist. The
// catalog keeps names unique, so the count is either 0 or 1.
bool DatabaseExists(const PgTestEnv& env, const QString& name)
{
    PgConn c = PgConnect(env.ConnInfo());
    return PgValue(c.get(), "select count(*) from pg_database where datname = '" + name.toStdString() + "'") == "1";
}

// Connects without the name because PostgreSQL refuses to drop the database a session is connected
// to. It can run before the first load thanks to "if exists", and "force" ends sessions that are
// still open there.
void Drop(const PgTestEnv& env, const QString& name)
{
    PgConn c = PgConnect(env.ConnInfo());
    PgExec(c.get(), "drop database if exists \"" + name.toStdString() + "\" with (force)");
}

bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The part of the path after the source root is kept: with from "/src/db", the file
        // "/src/db/functions/a.sql" lands in to + "/functions/a.sql".
        const QString target = to + path.mid(from.size());
        // Both branches yield true on failure. QFile::copy does not overwrite, so a file already
        // present in the target also ends the copy with false.
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

} // namespace

TEST(Loader, TheTemplateRecordsEveryScriptWithItsChecksum)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    std::map<std::string, std::string> files; // area/name -> sha256
    for (const char* area : {"schema", "functions", "demo"}) {
        const QDir dir(SourceDir() + "/db/" + area);
        for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            files[std::string(area) + "/" + f.toStdString()]
                = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
        }
    }
    PgResult r = PgExec(c.get(), "select FileName, Checksum, BuildVersion from core.DBScriptsApplied order by AppliedAt");
    // Equal counts, each recorded name found among the files and strictly rising ranks together
    // prove that both sets are the same, with no script recorded twice.
    ASSERT_EQ(size_t(PQntuples(r.get())), files.size());
    std::string previous;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const std::string name = PQgetvalue(r.get(), i, 0);
        // Must stop the test here, because files[name] below would insert an empty entry for an
        // unknown name.
        ASSERT_TRUE(files.count(name)) << name;
        EXPECT_EQ(PQgetvalue(r.get(), i, 1), files[name]) << name;
        EXPECT_STRNE(PQgetvalue(r.get(), i, 2), "") << name;
        // applied by area, then by name
        const auto rank = [](const std::string& n) {
            // The digit puts the areas in load order, which the alphabet would not: "schema/x.sql"
            // becomes "0schema/x.sql" and "demo/x.sql" becomes "2demo/x.sql". rfind with position
            // 0 is a prefix test.
            return (n.rfind("schema/", 0) == 0 ? "0" : n.rfind("functions/", 0) == 0 ? "1" : "2") + n;
        };
        if (!previous.empty()) {
            EXPECT_LT(rank(previous), rank(name));
        }
        previous = name;
    }
}

TEST(Loader, RefusesADatabaseThatExistsAndLeavesItAsItWas)
{
    const PgTestEnv env = PgTestEnv::FromEnvironment();
    // The process id keeps test processes running at the same time out of each other's database.
    const QString name = QStringLiteral("loader_twice_%1").arg(QCoreApplication::applicationPid());
    Drop(env, name);
    const LoadResult first = Load(env, name);
    ASSERT_EQ(first.ExitCode, 0) << first.Output.toStdString();
    {
        PgConn c = PgConnect(env.ConnInfo(name));
        // A marker row: it is still there after the second load only if that load neither rebuilt
        // nor emptied the database.
        PgExec(c.get(), "insert into Const (ID, WorkName, Val) values (900, 'Mine', 'x')");
    }
    const LoadResult second = Load(env, name);
    EXPECT_NE(second.ExitCode, 0);
    EXPECT_TRUE(second.Output.contains(QStringLiteral("\"%1\" exists already").arg(name))) << second.Output.toStdString();
    {
        PgConn c = PgConnect(env.ConnInfo(name));
        EXPECT_EQ(PgValue(c.get(), "select Val from Const where ID = 900"), "x");
    }
    Drop(env, name);
}

TEST(Loader, StopsAtABrokenScriptWithItsFileAndLine)
{
    const PgTestEnv env = PgTestEnv::FromEnvironment();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString scripts = tmp.path() + "/db";
    // The scripts are copied so that the broken one can be added without touching the source tree.
    ASSERT_TRUE(CopyTree(SourceDir() + "/db", scripts));
    QFile broken(scripts + "/functions/055_broken.sql");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The second line is valid and the fault sits on the third, so the expected ":3:" shows that
    // the loader reports the failing line and not just the start of the script.
    broken.write("-- a script with a mistake on its third line\n"
                 "create table core.Fine (ID integer);\n"
                 "create table core.Broken (ID integer, Name no_such_type);\n"
                 "create table core.Never (ID integer);\n");
    // Closing writes the buffered text to disk before the loader, a separate process, reads it.
    broken.close();

    const QString name = QStringLiteral("loader_broken_%1").arg(QCoreApplication::applicationPid());
    Drop(env, name);
    const LoadResult run = Load(env, name, {QStringLiteral("--scripts"), scripts});
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_TRUE(run.Output.contains(QStringLiteral("055_broken.sql:3: ERROR:"))) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.contains(QStringLiteral("no_such_type"))) << run.Output.toStdString();
    // nothing half-built is left behind to block the next attempt
    EXPECT_FALSE(DatabaseExists(env, name));
}
