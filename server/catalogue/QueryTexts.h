#pragma once
// The texts of the data module's queries, one file each: server/queries/<area>/<QueryName>.sql holds
// the Microsoft SQL Server text as the system writes it, and <QueryName>.pg.sql beside it the
// PostgreSQL text where one is written by hand (the others are converted when the query runs). The
// files are compiled into the program as a resource and found by query name.
#include <QHash>
#include <QString>
#include <QStringList>

namespace ormel::server {

struct TQueryText {
    QString Name;
    QString Area; // the folder it lies in
    QString SQLDefault;
    QString SQLPostgres; // empty unless written by hand
};

class TQueryTexts {
public:
    // Reads every text below ARoot (a folder, or ":/queries" for the compiled-in ones).
    explicit TQueryTexts(const QString& ARoot);

    // Letter case ignored; null for a name without a text.
    const TQueryText* Find(const QString& AName) const;
    QStringList Names() const; // sorted
    // What is wrong with the tree: a name in two areas, a PostgreSQL text without its own.
    const QStringList& Problems() const { return FProblems; }

private:
    QHash<QString, TQueryText> FTexts; // by lower-case name
    QStringList FProblems;
};

// The texts compiled into the server, read once.
const TQueryTexts& ServerQueryTexts();

} // namespace ormel::server
