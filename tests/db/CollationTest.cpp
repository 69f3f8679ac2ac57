// The server's ORDER BY and a client dataset's own sort put texts in one order: the database is
// built with the same Russian collation the datasets use.
#include "PgTestDatabase.h"
#include "db/MemDataSet.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;

namespace {

// Sorts one list of names twice, by PostgreSQL's ORDER BY and by an indexed in-memory dataset, and
// requires the same sequence from both. ClientOrder does the dataset half; the test loads the same
// list into a temporary table for the server half. Further checks pin the places of a few names,
// so that two sides agreeing on a wrong alphabet would still fail.
const QStringList kNames = {
    QStringLiteral("Жуков"),
    QStringLiteral("Ёлкин"),
    QStringLiteral("Егоров"),
    QStringLiteral("ёжиков"),
    QStringLiteral("иванова"),
    QStringLiteral("Иванова"),
    QStringLiteral("Иванов"),
    QStringLiteral("Яковлев"),
    QStringLiteral("Абрамов"),
    QStringLiteral("абрамов"),
    QStringLiteral("Щукин"),
    QStringLiteral("Эйхе"),
    QStringLiteral("Ежов"),
    QStringLiteral("Ерёмин"),
    QStringLiteral("Еремин"),
    QStringLiteral("Smith"),
    QStringLiteral("smith"),
    QStringLiteral("Иванов-Петров"),
    QStringLiteral("Иванов Петр"),
    QStringLiteral("Ivanov"),
    QStringLiteral("123"),
    QStringLiteral(""),
};

QStringList ClientOrder(bool caseInsensitive)
{
    db::TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 50);
    ds.Open();
    for (const QString& n : kNames)
        ds.AppendRecord({Variant(n)});
    // Rows are appended unsorted and read back through this index, so the order returned comes
    // from the dataset's own comparison. With the flag 0 case takes part in it.
    ds.AddIndex(QStringLiteral("ByName"), QStringLiteral("NAME"), caseInsensitive ? db::ixCaseInsensitive : 0);
    ds.SetIndexName(QStringLiteral("ByName"));
    QStringList r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName(QStringLiteral("NAME")).AsString();
    return r;
}

TEST(Collation, ServerAndClientSortTextsAlike)
{
    // Declared before the connection, so it is destroyed after it.
    PgTestDatabase db;
    PgConn c = db.Connect();
    // The column names no collation and so takes the database's default, the one under test.
    PgExec(c.get(), "create temporary table names (name text)");
    for (const QString& n : kNames) {
        const QByteArray utf8 = n.toUtf8();
        const char* values[] = {utf8.constData()};
        // values holds only a pointer into utf8, which must therefore live until the call returns.
        PgResult r(PQexecParams(c.get(), "insert into names values ($1)", 1, nullptr, values, nullptr, nullptr, 0), &PQclear);
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_COMMAND_OK) << PQerrorMessage(c.get());
    }
    PgResult r = PgExec(c.get(), "select name from names order by name");
    QStringList server;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        server << QString::fromUtf8(PQgetvalue(r.get(), i, 0));
    EXPECT_EQ(ClientOrder(false), server);
    // the Russian alphabet, with case second
    const QStringList client = ClientOrder(false);
    // indexOf matches case exactly and gives -1 for an absent text, so names must be spelled as in
    // kNames.
    auto at = [&](const char* name) { return client.indexOf(QString::fromUtf8(name)); };
    EXPECT_LT(at("Егоров"), at("Ёлкин"));
    EXPECT_LT(at("Ёлкин"), at("Жуков"));
    EXPECT_EQ(at("Ерёмин") - at("Еремин"), 1); // Ё right after Е
    EXPECT_LT(at("Щукин"), at("Яковлев"));
    // Only adjacency is required here, not which case comes first.
    EXPECT_EQ(std::abs(at("иванова") - at("Иванова")), 1);
    EXPECT_LT(at("Абрамов"), at("Егоров"));
    // a case-insensitive index keeps the same alphabet
    const QStringList ci = ClientOrder(true);
    EXPECT_EQ(ci.indexOf(QStringLiteral("Ерёмин")) - ci.indexOf(QStringLiteral("Еремин")), 1);
    EXPECT_LT(ci.indexOf(QStringLiteral("ёжиков")), ci.indexOf(QStringLiteral("Жуков")));
    EXPECT_LT(ci.indexOf(QStringLiteral("Щукин")), ci.indexOf(QStringLiteral("Эйхе")));
}

} // namespace
