#include "server/catalogue/QueryTexts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace ormel::server {

namespace {

constexpr QLatin1StringView kPgSuffix(".pg.sql");
constexpr QLatin1StringView kSuffix(".sql");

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

const TQueryTexts& ServerQueryTexts()
{
    static const TQueryTexts texts(QStringLiteral(":/queries"));
    return texts;
}

} // namespace ormel::server
