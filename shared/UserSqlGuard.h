#pragma once
// The check of a register query text that came out of a filter window against the register's own
// query: outside the sections a filter may change (Top, Limit, Where, Order By) the two must be the
// same, and the text may not name words that run procedures or change data. Both programs ask it: the
// client before it opens a list, the server before it runs a client's text of a register query.
#include <QString>

namespace ormel::shared {

// 0 when the text may be used, else the first refusal that applies: 1 the text differs from the
// reference outside the four sections, 11 EXEC (not EXECUTOR/EXECUTIONDAT/EXECUTIONTEXT), 12 SP_
// before SP_ID, 21 TRUNCATE, 22 DELETE, 23 UPDATE, 24 INSERT, 25 INTO, 26 DROP. Both texts are
// compared upper-cased, the words anywhere in the text.
int UserSqlRefusalCode(const QString& ASQL, const QString& AReference);
// Only the first check: whether the text keeps the reference's skeleton; AFieldsFree: its select list
// may differ too (the lists make the columns a grid hides empty).
bool KeepsQuerySkeleton(const QString& ASQL, const QString& AReference, bool AFieldsFree = false);
// "Текст запроса некорректен. ... (Код N) ..." as the refusal is shown.
QString UserSqlRefusalText(int ACode);

} // namespace ormel::shared
