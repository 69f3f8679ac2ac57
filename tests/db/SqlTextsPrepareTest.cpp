// Every query text the programs keep as a file (server/queries, shared/sql) prepares against the demo
// database once rewritten for PostgreSQL (a hand-written PostgreSQL text, .pg.sql, as it is): tables,
// columns and functions it names exist.
#include "PgPrepare.h"
#include "PgTestDatabase.h"

#include "shared/ShareKlientServerFunc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace ormel::test;

namespace {

const char* const kTextFolders[] = {"server/queries", "shared/sql"};

// The .sql files below the folders, paths relative to root, in name order.
QStringList TextFiles(const QString& root)
{
    QStringList files;
    for (const char* folder : kTextFolders) {
        const QString base = root + u'/' + QLatin1String(folder);
        if (!QDir(base).exists())
            continue;
        QDirIterator it(base, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QStringList PrepareAll(PGconn* c, const QString& root)
{
    QStringList failures;
    for (const QString& rel : TextFiles(root)) {
        QFile f(root + u'/' + rel);
        if (!f.open(QIODevice::ReadOnly)) {
            failures << rel + QStringLiteral(": cannot be read");
            continue;
        }
        const QString text = QString::fromUtf8(f.readAll());
        const QString error = PgPrepareError(
            c, rel.endsWith(QStringLiteral(".pg.sql")) ? text : ormel::shared::ConvertDefaultSQLToPostgreSQL(text));
        if (!error.isEmpty())
            failures << rel + QStringLiteral(": ") + error;
    }
    return failures;
}

void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

} // namespace

TEST(SqlTexts, EveryTextOfTheTreePreparesAgainstTheDemoDatabase)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // the outside document system's table, read by the server from that system's own database
    PgExec(c.get(), "create temporary table Org_Type_CL (ISN_LClassif integer, Classif_Name varchar(255))");
    const QStringList failures = PrepareAll(c.get(), SourceDir());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// The mechanism on a tree of its own: texts in the dialect of the original server with named
// parameters prepare, a hand-written PostgreSQL text prepares as written, a text naming a missing
// column fails with its file named, other files and folders are not read.
TEST(SqlTexts, WalkConvertsPreparesAndNamesTheFailingFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    Write(root.filePath("server/queries/objects/ObjByID.sql"),
        "select top 1 a.ID, a.Name, IsNull(a.Prim, '') as Prim\n"
        "  from dbo.Appart a with (nolock)\n where a.ID = :ID and a.EndDat >= GetDate()\n");
    Write(root.filePath("shared/sql/UntypedParam.sql"), "select :Anything as Val");
    // a hand-written PostgreSQL text
    Write(root.filePath("server/queries/objects/ObjByID.pg.sql"),
        "select a.ID::text || $$ [$$ || a.Name || $$]$$ as Caption from Appart a where a.ID = :ID\n");
    Write(root.filePath("server/queries/refbooks/Broken.sql"), "select NoSuchColumn from Appart where ID = :ID");
    Write(root.filePath("server/queries/readme.txt"), "select * from nowhere");
    Write(root.filePath("client/sql/Other.sql"), "select * from nowhere");
    EXPECT_EQ(TextFiles(root.path()),
        (QStringList {"server/queries/objects/ObjByID.pg.sql", "server/queries/objects/ObjByID.sql",
            "server/queries/refbooks/Broken.sql", "shared/sql/UntypedParam.sql"}));
    PgTestDatabase db;
    PgConn c = db.Connect();
    const QStringList failures = PrepareAll(c.get(), root.path());
    ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("server/queries/refbooks/Broken.sql: ")));
    EXPECT_TRUE(failures[0].contains(QStringLiteral("nosuchcolumn"))) << failures[0].toStdString();
}
