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

} // namespace ormel::shared
