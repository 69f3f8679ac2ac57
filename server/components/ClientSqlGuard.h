#pragma once
// How the server runs SQL text that comes from a client. A read runs as the reader role
// (ormel_reader: what a clerk may see, no password column, no server settings, no connection
// protocol) in a READ ONLY transaction of its own with a statement time-out; the transaction is
// rolled back afterwards, so nothing the text set survives it, and every advisory lock it took is
// released. Only one read statement is run (SELECT, WITH, VALUES, TABLE); any other text is refused
// before it reaches the database. A write never arrives as text: a client's statement runs only
// when its skeleton is one of the statements the client itself sends (ClientStatementRows).
#include "server/catalogue/ClientStatements.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace ormel::server {

class TQueryTexts;

inline constexpr const char* kReaderRole = "ormel_reader";

// "Текст запроса не является запросом на чтение ..." for a text that is not one read statement.
bool IsClientReadText(const QString& AText);
QString ClientReadRefusedText();

// Whether a client's text of a register query (its own text AOwnText has a Where section) is of the
// client's own making: it differs from the own text outside the sections a list changes (Top, Limit,
// the select list, Where, Order By). Such a text runs only for a user with the right to free SQL.
bool IsFreeRegisterText(const QString& AOwnText, const QString& AClientText);
// "Текст запроса изменен вне условий фильтрации ...": the answer to such a text without the right.
QString FreeRegisterTextRefusedText();

// The relations (tables and views, by oid) the text names anywhere, its subqueries included, as the
// database reads it: the text is made a temporary view (its parameters null) in a transaction, or a
// savepoint, that is rolled back; nothing of it runs. Raises what the database answered.
std::vector<qint64> TextRelations(sql::ISqlConnection& ADB, const QString& AText, int ATimeoutMs);

// Runs ARead (which runs the client's text AText on ADB) as described above; raises what the
// database answered, the time-out included, and the refusal for a text that is not a read. Without
// AAsReader the role stays the connection's (the address register's own database has no reader and
// nothing secret). What ALeft answers after ARead decides how the read's own transaction ends: a
// read left in a held cursor commits it, which keeps the cursor; a read that waits in the
// transaction itself (on a backend of its own) leaves it open, still as the reader, read-only and
// under the time-out, for its opener to end.
enum class TClientReadLeft { Nothing, HeldCursor, OpenTransaction };
// Without AReadOnly (the totals' penalty estimate, which fills scratch tables) the transaction may write
// what the reader may: temporary tables, all of it rolled back.
void RunClientRead(sql::ISqlConnection& ADB, const QString& AText, int ATimeoutMs, const std::function<void()>& ARead,
    bool AAsReader = true, const std::function<TClientReadLeft()>& ALeft = {}, bool AReadOnly = true);

// The row whose text has the skeleton of AText (literals taken out), with the text to run (the
// row's text, its literals as parameters :p1, :p2 ...) and the client's literals as their values.
struct TClientStatement {
    const TClientStatementRow* Row = nullptr;
    QString SQL;
    std::vector<Variant> Values;
};
TClientStatement FindClientStatement(std::span<const TClientStatementRow> ARows, const TQueryTexts& ATexts, const QString& AText);

// "Выполнение SQL-команды клиента запрещено ...": the answer to a statement that is not among them.
QString ClientStatementRefusedText();

} // namespace ormel::server
