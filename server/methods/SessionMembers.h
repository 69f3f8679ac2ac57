#pragma once
// A read for a logged-in session beside its own calls: the session's reads on connections of their
// own (SessionRead) and the database-protocol reads of its report templates run through it.
#include "sql/SqlDriver.h"

#include <QString>
#include <functional>

namespace ormel::server {

class TDM;
class TQDMItem;

// Runs AText for ASession on ADM's own database connection (opened on first use) as every client
// text runs: as the reader, in a transaction of its own rolled back afterwards, under the statement
// time-out (writable only for temporary tables). ARows sees the result inside that transaction. A
// cancel under ATag stops it ("Чтение прервано"); raises the refusal and what the database answered.
void RunSessionRead(TDM& ADM, const TQDMItem& ASession, const QString& ATag, const QString& AText, bool AWritable,
    const std::function<void(const sql::ISqlResult&)>& ARows);

// How long a read login of a session's report templates may be used to connect.
inline constexpr int kReadLoginMinutes = 10;

} // namespace ormel::server
