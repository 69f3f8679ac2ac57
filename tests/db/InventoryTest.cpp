// The demo database against the lists of tables and columns the register names (tests/db/inventory).
#include "PgTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// The catalogue spells some types two ways; the lists use either.
QString NormalType(QString t)
{
    // Lower-casing comes first because the prefixes below are in lower case and startsWith is
    // case-sensitive by default.
    t = t.trimmed().toLower();
    static const std::pair<const char*, const char*> longNames[] = {
        {"character varying", "varchar"},
        {"timestamp without time zone", "timestamp"},
        {"time without time zone", "time"},
        {"double precision", "float8"},
        {"character", "char"},
    };
    // The first matching prefix wins, so "character varying" has to stand before "character": the
    // other way round, "character varying(256)" would become "char varying(256)" and no longer
    // equal "varchar(256)".
    for (const auto& [from, to] : longNames)
        if (t.startsWith(QLatin1String(from))) {
            // What follows the name is kept and compared too: "character(1)" becomes "char(1)",
            // and varchar(256) against varchar(100) is still a miss.
            t = QLatin1String(to) + t.mid(qsizetype(strlen(from)));
            break;
        }
    // A type outside the table is just trimmed and lower-cased, so "int4" in a list would not
    // match the catalogue's "integer".
    return t;
}

// One well-formed list line. File and Line serve the messages; the names are held in lower case
// and Type has been through NormalType, so Misses can compare with plain equality.
struct InventoryColumn {
    QString File;
    int Line;
    QString Schema, Table, Column, Type;
};

// Every line of every list of the folder; malformed lines come back as errors.
std::vector<InventoryColumn> ReadInventory(const QString& folder, QStringList& errors)
{
    std::vector<InventoryColumn> cols;
    const QDir dir(folder);
    // Sorting by file name keeps the misses in the same order from run to run.
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            errors << name + QStringLiteral(": cannot be read");
            continue;
        }
        int line = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            // Counted before blank and # lines are skipped, so a message gives the line's real
            // position in the file.
            ++line;
            const QString text = QString::fromUtf8(raw).trimmed();
            if (text.isEmpty() || text.startsWith(u'#'))
                continue;
            // The untrimmed line is split, because trimming first would swallow an empty first or
            // last cell together with its tab and change the count. A carriage return at the end
            // goes when NormalType trims the type.
            const QStringList parts = QString::fromUtf8(raw).split(u'\t');
            if (parts.size() != 4) {
                errors << QStringLiteral("%1:%2: not schema<TAB>table<TAB>column<TAB>type").arg(name).arg(line);
                continue;
            }
            cols.push_back({name, line, parts[0].trimmed().toLower(), parts[1].trimmed().toLower(), parts[2].trimmed().toLower(),
                NormalType(parts[3])});
        }
    }
    return cols;
}

// schema.table -> column -> type, for tables and views of the database.
using Catalogue = std::map<QString, std::map<QString, QString>>;

Catalogue ReadCatalogue(PGconn* c)
{
    // attnum > 0 leaves out system columns, and format_type with the modifier adds the length to
    // the type. Names are taken as stored: PostgreSQL folds unquoted names to lower case, which
    // suits the lower-cased lists, but a name created in quotes with capitals would not be found.
    PgResult r = PgExec(c, R"(
        select n.nspname, cl.relname, a.attname, format_type(a.atttypid, a.atttypmod)
          from pg_attribute a
          join pg_class cl on cl.oid = a.attrelid
          join pg_namespace n on n.oid = cl.relnamespace
         where cl.relkind in ('r', 'v', 'm', 'p', 'f') and a.attnum > 0 and not a.attisdropped
           and n.nspname not in ('pg_catalog', 'information_schema'))");
    Catalogue cat;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        cat[QString::fromUtf8(PQgetvalue(r.get(), i, 0)) + u'.' + QString::fromUtf8(PQgetvalue(r.get(), i, 1))]
           [QString::fromUtf8(PQgetvalue(r.get(), i, 2))]
            = NormalType(QString::fromUtf8(PQgetvalue(r.get(), i, 3)));
    return cat;
}

// One line per miss: a table, a column or a type that differs.
QStringList Misses(const std::vector<InventoryColumn>& inventory, const Catalogue& cat)
{
    QStringList misses;
    QStringList tablesMissing;
    for (const InventoryColumn& col : inventory) {
        const QString table = col.Schema + u'.' + col.Table;
        const QString at = QStringLiteral("%1:%2: ").arg(col.File).arg(col.Line);
        const auto t = cat.find(table);
        if (t == cat.end()) {
            // A missing table is reported once, at the first line that names it, instead of once
            // for every column listed under it.
            if (!tablesMissing.contains(table)) {
                tablesMissing << table;
                misses << at + QStringLiteral("no table ") + table;
            }
            continue;
        }
        const auto c = t->second.find(col.Column);
        if (c == t->second.end())
            misses << at + QStringLiteral("no column %1.%2").arg(table, col.Column);
        else if (c->second != col.Type)
            misses << at + QStringLiteral("%1.%2 is %3, not %4").arg(table, col.Column, c->second, col.Type);
    }
    return misses;
}

QString InventoryFolder()
{
    return SourceDir() + QStringLiteral("/tests/db/inventory");
}

} // namespace

TEST(Inventory, EveryListedTableAndColumnExistsWithItsType)
{
    QStringList errors;
    const auto inventory = ReadInventory(InventoryFolder(), errors);
    // An unreadable or malformed list leaves the inventory incomplete, so the comparison is not
    // started.
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // A folder that does not exist gives neither files nor errors, and an empty inventory has no
    // misses; without this lower bound the test would then pass having compared nothing.
    ASSERT_GT(inventory.size(), 1000u) << "the inventory lists were not found in " << InventoryFolder().toStdString();
    PgTestDatabase db;
    PgConn c = db.Connect();
    const QStringList misses = Misses(inventory, ReadCatalogue(c.get()));
    EXPECT_TRUE(misses.isEmpty()) << misses.size() << " misses:\n" << misses.join(u'\n').toStdString();
}

// The walk itself: a list naming a table, a column and a type the database lacks reports all three
// at once, and the two spellings of a type match.
TEST(Inventory, WalkReportsEveryMissAtOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("010_probe.tsv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("public\tappart\tid\tinteger\n"
            "public\tappart\tlastaccess\ttimestamp without time zone\n"
            "public\tappart\tisdel\tcharacter(1)\n"
            "public\tappart\tnosuchcolumn\tinteger\n"
            "public\tappart\tid\tbigint\n"
            "public\tnosuchtable\tid\tinteger\n"
            "public\tnosuchtable\tname\tvarchar(256)\n"
            "\n"
            "public\tbroken line\n");
    // Closing flushes the buffered text; ReadInventory opens the file through a QFile of its own.
    f.close();
    QStringList errors;
    const auto inventory = ReadInventory(dir.path(), errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("010_probe.tsv:9:"))) << errors[0].toStdString();
    PgTestDatabase db;
    PgConn c = db.Connect();
    const QStringList misses = Misses(inventory, ReadCatalogue(c.get()));
    ASSERT_EQ(misses.size(), 3) << misses.join(u'\n').toStdString();
    EXPECT_EQ(misses[0], QStringLiteral("010_probe.tsv:4: no column public.appart.nosuchcolumn"));
    EXPECT_EQ(misses[1], QStringLiteral("010_probe.tsv:5: public.appart.id is integer, not bigint"));
    EXPECT_EQ(misses[2], QStringLiteral("010_probe.tsv:6: no table public.nosuchtable"));
}
