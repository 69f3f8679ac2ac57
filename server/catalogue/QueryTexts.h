#pragma once
// The texts of the data module's queries, one file each: server/queries/<area>/<QueryName>.sql holds
// the Microsoft SQL Server text as the system writes it, and <QueryName>.pg.sql beside it the
// PostgreSQL text where one is written by hand (the others are converted when the query runs). The
// statements the server's members and handlers run themselves lie in server/queries/<area>/statements/:
// <Name>.pg.sql a PostgreSQL text, <Name>.sql one of the other dialect for a path that converts it, each
// taken as it is. The files are compiled into the program as a resource and found by name.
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
    // A statement of the server by name, letter case ignored; null for a name without one.
    const QString* Statement(const QString& AName) const;
    QStringList StatementNames() const; // sorted
    // What is wrong with the tree: a name in two areas, a PostgreSQL text without its own, a statement
    // written twice.
    const QStringList& Problems() const { return FProblems; }

private:
    QHash<QString, TQueryText> FTexts; // by lower-case name
    QHash<QString, std::pair<QString, QString>> FStatements; // by lower-case name: the name and the text
    QStringList FProblems;
};

// The texts compiled into the server, read once.
const TQueryTexts& ServerQueryTexts();
// The server's statement of the name as it is written; raises for a name without one.
const QString& ServerStatement(const char* AName);

} // namespace ormel::server
