#pragma once
// The skeleton of an SQL text, for telling whether a text is one the system knows: upper-cased, with
// every blank, carriage return, line feed and backspace removed. The filters' guard compares a text
// with its register's system query this way (the sections a filter may change emptied first); the
// server compares a client's statement with the statements the client sends, its literals taken out
// (string literals and numbers become "?"), so that only the values may differ.
#include "core/Variant.h"

#include <QString>
#include <vector>

namespace ormel::shared {

QString SqlSkeleton(const QString& AText);

// The skeleton with the literals taken out; ALiterals receives their values in order (a string
// literal as text, a number as an integer or a double).
QString SqlSkeletonWithoutLiterals(const QString& AText, std::vector<Variant>* ALiterals = nullptr);

// The text with its literals replaced by the parameters ":<APrefix>1", ":<APrefix>2", ... in order.
QString SqlLiteralsAsParams(const QString& AText, const QString& APrefix = QStringLiteral("p"));

// The statement's first word, upper-cased, comments, blanks and opening parentheses skipped: what
// kind of statement the text is ("SELECT", "WITH", "UPDATE", "DO" ...); empty for an empty text.
QString SqlStatementKeyword(const QString& AText);

// The text up to the end of its last word: the blanks, semicolons and comments after it dropped, so
// that it can be wrapped (a cursor, a subquery) and its closing bracket cannot fall into a comment.
// Literals, quoted names and dollar-quoted bodies are kept whole, whatever they hold.
QString SqlWithoutTrailing(const QString& AText);

// The same, but the end markers of the text's last sections after its last word kept ("... Order By M.ID/*End_Order
// By*/"): a list wrapped as a narrowed read keeps its sections whole for the rewrites below.
QString SqlWithoutTrailingKeepingEnds(const QString& AText);

// A restricted user's read of a list: "select * from (<the list>) ormel_rows where <ACondition>", the condition
// naming the list's columns by the rows' alias kNarrowedRows. The list keeps its end markers.
inline constexpr char kNarrowedRows[] = "ormel_rows";
QString NarrowedRead(const QString& AList, const QString& ACondition);

// A list's text ordered by columns of its main table alone ("From /*Begin_From*/Appart M/*End_From*/ ...
// /*Begin_Order By*/Order By M.Kadastr Desc/*End_Order By*/") with that table read in the same order
// first ("From (Select * From Appart M Order By M.Kadastr Desc) M"): the rows come out in the table's
// order through the joins, so that a cursor over the text joins only the rows it is asked for, where
// the text as written joins every row before it sorts. Ordered by what its joins give or by a column
// computed of the row, a list whose joins and condition are in their sections reads its rows' keys and
// order values first, by the main table with only the joins they need ("From (Select M.ID As ormel_key,
// A.Street As ormel_s1 From Appart M Left Join ... A Where ... Order By ormel_s1) ormel_o Inner Join
// Appart M On M.ID = ormel_o.ormel_key ... Order By ormel_o.ormel_s1"), where each of those joins gives
// one row a row at most: a lateral read of "Limit 1", a table by its ID, a view of one row a card by the
// card's key. The same rows in the same order; any other text comes back as it is.
QString MainTableSortedFirst(const QString& AText);

// The count of a list's rows ("select count(*) from (...) ormel_count"). Where the list's joins and condition are
// in their sections and every join the condition does not read gives one row a row at most (as above), the rows
// counted are those of the main table with the condition and only the joins it reads: the same number, without
// the joins and columns each row would compute. Any other text is counted as it is written.
QString ListCountText(const QString& AText);

} // namespace ormel::shared
