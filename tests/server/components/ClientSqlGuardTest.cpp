// A client's statement found among the statements the client sends by its skeleton, and a client's
// read inside a transaction that the connection holds open.
#include "server/components/ClientSqlGuard.h"
#include "PgTestDatabase.h"
#include "server/catalogue/QueryTexts.h"
#include "sql/PgConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;

// The text stored under the row's name serves as a pattern: its literals turn into parameters p1,
// p2 and so on, and the client's literals in the same places become the values. Here 'имя' and 0
// only hold the places that 'план.pdf' and 12 fill.
TEST(ClientSqlGuard, AStatementRunsAsTheRowsTextWithTheClientsValues)
{
    QTemporaryDir root;
    QDir().mkpath(root.filePath("client"));
    QFile f(root.filePath("client/FileNameCmd.sql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("update Files set Name = 'имя' where ID = 0");
    // Closing flushes the buffered text to disk before TQueryTexts is given the directory.
    f.close();
    const TQueryTexts texts(root.path());
    const TClientStatementRow rows[] = {{"FileNameCmd", "Files", db::ukModify}};

    // The client's text differs from the stored one in letter case, line break and spacing around
    // the equals sign, and still has to match.
    const TClientStatement found
        = FindClientStatement(rows, texts, QStringLiteral("UPDATE Files\r\nSET Name='план.pdf' WHERE ID=12"));
    // Compared by address: the result points into the array passed in, so that array must outlive
    // it.
    ASSERT_EQ(found.Row, &rows[0]);
    EXPECT_EQ(found.SQL, QStringLiteral("update Files set Name = :p1 where ID = :p2"));
    // The values keep their types: the quoted literal arrives as a string without its quotes, 12
    // as an integer.
    EXPECT_EQ(found.Values, (std::vector<Variant> {Variant("план.pdf"), Variant(12)}));
    // anything but the values differs in the skeleton
    for (const char* other : {"update Files set Name = 'x' where ID = 0 or 1 = 1", "update Files set Name = 'x'",
             "update Files set Name = 'x' where ID = 0; drop table Files", "update Pict set Name = 'x' where ID = 0",
             "update Files set Name = Name || 'x' where ID = 0"})
        EXPECT_EQ(FindClientStatement(rows, texts, QString::fromUtf8(other)).Row, nullptr) << other;
    // the program's own list names only texts it has
    for (const TClientStatementRow& row : ClientStatementRows())
        EXPECT_NE(ServerQueryTexts().Find(QString::fromLatin1(row.Name)), nullptr) << row.Name;
}

TEST(ClientSqlGuard, AReadInsideAnOpenTransactionLeavesItAsItWas)
{
    // Declared before the connection, so it is destroyed after it.
    test::PgTestDatabase db;
    const test::PgTestEnv env = db.Env();
    sql::TPgConnectParams p;
    p.Set("host", env.Host);
    p.Set("port", env.Port);
    p.Set("user", env.User);
    p.Set("dbname", db.Name());
    sql::TPgConnection c(p);
    c.Open();
    c.StartTransaction();
    c.Execute(QStringLiteral("set local statement_timeout = 0"));
    const QString before = c.Execute(QStringLiteral("select current_user"))->Value(0, 0).AsString();
    QString inside;
    // The callback runs on the same connection, so it sees the role in force during the read,
    // which must be kReaderRole.
    RunClientRead(c, QStringLiteral("select current_user"), 1000,
        [&] { inside = c.Execute(QStringLiteral("select current_user"))->Value(0, 0).AsString(); });
    EXPECT_EQ(inside, QLatin1String(kReaderRole));
    EXPECT_TRUE(c.InTransaction());
    EXPECT_EQ(c.Execute(QStringLiteral("select current_user"))->Value(0, 0).AsString(), before);
    // The value set above for this transaction has to come back once the read is over.
    EXPECT_EQ(c.Execute(QStringLiteral("select current_setting('statement_timeout')"))->Value(0, 0).AsString(), "0");
    EXPECT_EQ(c.Execute(QStringLiteral("select current_setting('transaction_read_only')"))->Value(0, 0).AsString(), "off");
    // a failed read leaves the transaction usable
    EXPECT_THROW(RunClientRead(c, QStringLiteral("select Password from AdmUsers"), 1000,
                     [&] { c.Execute(QStringLiteral("select Password from AdmUsers")); }),
        EOrmelError);
    // PostgreSQL refuses further statements in a failed transaction until a rollback, so this one
    // succeeds only if the failed read was undone without ending the transaction.
    EXPECT_EQ(c.Execute(QStringLiteral("select 1"))->Value(0, 0).AsInteger(), 1);
    // The callback is empty, so the error has to come from RunClientRead itself and not from a
    // statement run by the callback.
    EXPECT_THROW(RunClientRead(c, QStringLiteral("reset role"), 1000, [] {}), EOrmelError);
    c.Rollback();
}
