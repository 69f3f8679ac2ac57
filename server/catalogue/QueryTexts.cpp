/*
 * Loads a tree of SQL files into two hashes, one for query texts and one for statements, and
 * answers lookups by name from them. The constructor does all the reading in two passes: the walk
 * stores statements and plain texts and sets PostgreSQL texts aside, then a second loop attaches
 * those to their plain entries. Files that don't fit are skipped and noted in FProblems instead of
 * raising. ServerStatement goes through the shared ServerQueryTexts instance and does raise for an
 * unknown name.
 */
#include "server/catalogue/QueryTexts.h"

#include "core/OrmelError.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ormel::server {

namespace {

constexpr QLatin1StringView kPgSuffix(".pg.sql");
constexpr QLatin1StringView kSuffix(".sql");
constexpr QLatin1StringView kStatements("statements");

// A file that can't be opened gives the same empty string as an empty file, and no problem is
// recorded.
QString ReadText(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TQueryTexts::TQueryTexts(const QString& ARoot)
{
    QStringList pgFiles;
    QDirIterator it(ARoot, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = QFileInfo(path).fileName();
        if (QFileInfo(QFileInfo(path).path()).fileName() == kStatements) {
            const bool pg = file.endsWith(kPgSuffix, Qt::CaseInsensitive);
            // "Orders.pg.sql" loses 7 characters and becomes "Orders"; cutting only ".sql" would
            // leave "Orders.pg".
            const QString name = file.chopped(pg ? kPgSuffix.size() : kSuffix.size());
            // Both dialects share one key here, so X.sql beside X.pg.sql counts as a duplicate and
            // the first one met stays.
            if (FStatements.contains(name.toLower())) {
                FProblems << QStringLiteral("%1: a statement written twice").arg(name);
                continue;
            }
            FStatements.insert(name.toLower(), {name, ReadText(path)});
            continue;
        }
        // Tested before the plain case because ".pg.sql" also ends in ".sql". Attaching waits, as
        // the walk may meet this file before its plain text.
        if (file.endsWith(kPgSuffix, Qt::CaseInsensitive)) {
            pgFiles << path;
            continue;
        }
        TQueryText t;
        t.Name = file.chopped(kSuffix.size());
        t.Area = QFileInfo(QFileInfo(path).path()).fileName();
        t.SQLDefault = ReadText(path);
        const QString key = t.Name.toLower();
        if (const auto found = FTexts.constFind(key); found != FTexts.constEnd()) {
            FProblems << QStringLiteral("%1: in %2 and in %3").arg(t.Name, found->Area, t.Area);
            continue;
        }
        FTexts.insert(key, std::move(t));
    }
    for (const QString& path : pgFiles) {
        const QString name = QFileInfo(path).fileName().chopped(kPgSuffix.size());
        const auto found = FTexts.find(name.toLower());
        // The folder name must match Area exactly, letter case included.
        if (found == FTexts.end() || QFileInfo(QFileInfo(path).path()).fileName() != found->Area) {
            FProblems << QStringLiteral("%1: a PostgreSQL text without its own text beside it").arg(name);
            continue;
        }
        found->SQLPostgres = ReadText(path);
    }
    FProblems.sort();
}

const TQueryText* TQueryTexts::Find(const QString& AName) const
{
    const auto it = FTexts.constFind(AName.toLower());
    // The pointer refers into the hash, which doesn't change after construction, so it holds while
    // this object lives.
    return it == FTexts.constEnd() ? nullptr : &*it;
}

QStringList TQueryTexts::Names() const
{
    QStringList names;
    for (const TQueryText& t : FTexts)
        names << t.Name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

const QString* TQueryTexts::Statement(const QString& AName) const
{
    const auto it = FStatements.constFind(AName.toLower());
    return it == FStatements.constEnd() ? nullptr : &it->second;
}

QStringList TQueryTexts::StatementNames() const
{
    QStringList names;
    for (const auto& s : FStatements)
        names << s.first;
    names.sort(Qt::CaseInsensitive);
    return names;
}

const QString& ServerStatement(const char* AName)
{
    const QString* text = ServerQueryTexts().Statement(QLatin1String(AName));
    if (!text)
        throw EOrmelError(QStringLiteral("Нет текста запроса сервера %1").arg(QLatin1String(AName)));
    return *text;
}

const TQueryTexts& ServerQueryTexts()
{
    // Built on the first call; later calls share it, so references into it last until program
    // exit.
    static const TQueryTexts texts(QStringLiteral(":/queries"));
    return texts;
}

} // namespace ormel::server
