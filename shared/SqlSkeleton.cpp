#include "shared/SqlSkeleton.h"

#include "shared/ShareKlientServerFunc.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace ormel::shared {

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char(':')
        || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Walks the text: everything outside literals goes to AOther as it stands (quoted names and comments
// whole), every literal to ALiteral with its value.
void WalkLiterals(
    const QString& s, const std::function<void(QStringView)>& AOther, const std::function<void(const Variant&)>& ALiteral)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype from, qsizetype to) { AOther(QStringView(s).mid(from, to - from)); };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            QString value;
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += s[j++];
            }
            ALiteral(Variant(value));
            i = j + 1;
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype to = end < 0 ? n : end + 1;
            copyUntil(i, to);
            i = to;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            const qsizetype to = end < 0 ? n : end;
            copyUntil(i, to);
            i = to;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype to = end < 0 ? n : end + 2;
            copyUntil(i, to);
            i = to;
        } else if (c.isDigit() && (i == 0 || (!IsNameChar(s[i - 1]) && s[i - 1] != QLatin1Char('.')))) {
            qsizetype j = i;
            while (j < n && s[j].isDigit())
                ++j;
            bool real = false;
            if (j + 1 < n && s[j] == QLatin1Char('.') && s[j + 1].isDigit()) {
                real = true;
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    real = true;
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            if (j < n && IsNameChar(s[j])) { // part of a name after all ("1abc")
                while (j < n && IsNameChar(s[j]))
                    ++j;
                copyUntil(i, j);
            } else {
                const QString text = s.mid(i, j - i);
                bool ok = false;
                const qlonglong v = real ? 0 : text.toLongLong(&ok);
                if (!real && ok)
                    ALiteral(
                        v >= INT32_MIN && v <= INT32_MAX ? Variant(static_cast<int32_t>(v)) : Variant(static_cast<int64_t>(v)));
                else
                    ALiteral(Variant(text.toDouble()));
            }
            i = j;
        } else if (IsNameChar(c)) {
            qsizetype j = i;
            while (j < n && IsNameChar(s[j]))
                ++j;
            copyUntil(i, j);
            i = j;
        } else {
            copyUntil(i, i + 1);
            ++i;
        }
    }
}

} // namespace

QString SqlSkeleton(const QString& AText)
{
    QString r = AText.toUpper();
    r.removeIf(
        [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(8); });
    return r.trimmed();
}

QString SqlSkeletonWithoutLiterals(const QString& AText, std::vector<Variant>* ALiterals)
{
    QString r;
    WalkLiterals(
        AText, [&](QStringView AOther) { r += AOther; },
        [&](const Variant& AValue) {
            r += QLatin1Char('?');
            if (ALiterals)
                ALiterals->push_back(AValue);
        });
    // tabs count as blanks here: a statement is the same whatever its layout
    r.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return SqlSkeleton(r);
}

QString SqlLiteralsAsParams(const QString& AText, const QString& APrefix)
{
    QString r;
    int n = 0;
    WalkLiterals(
        AText, [&](QStringView AOther) { r += AOther; },
        [&](const Variant&) { r += QLatin1Char(':') + APrefix + QString::number(++n); });
    return r;
}

QString SqlStatementKeyword(const QString& AText)
{
    const qsizetype n = AText.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = AText[i];
        if (c.isSpace() || c == QLatin1Char('(')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && AText[i + 1] == QLatin1Char('-')) {
            const qsizetype end = AText.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && AText[i + 1] == QLatin1Char('*')) {
            const qsizetype end = AText.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && (AText[j].isLetter() || AText[j] == QLatin1Char('_')))
        ++j;
    return j == i && i < n ? AText.mid(i, 1) : AText.mid(i, j - i).toUpper();
}

QString SqlWithoutTrailing(const QString& AText)
{
    const qsizetype n = AText.size();
    qsizetype end = 0; // past the last character that is neither a blank, a semicolon nor in a comment
    qsizetype i = 0;
    auto closing = [&](qsizetype from, QStringView what) {
        const qsizetype at = AText.indexOf(what, from);
        return at < 0 ? n : at + what.size();
    };
    while (i < n) {
        const QChar c = AText[i];
        const QChar next = i + 1 < n ? AText[i + 1] : QChar();
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype eol = AText.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // block comments nest in PostgreSQL
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (AText[i] == QLatin1Char('/') && i + 1 < n && AText[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (AText[i] == QLatin1Char('*') && i + 1 < n && AText[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else
                    ++i;
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // a doubled quote stays inside; an escape string's backslash keeps the next character
            const bool escapes
                = c == QLatin1Char('\'') && i > 0 && (AText[i - 1] == QLatin1Char('E') || AText[i - 1] == QLatin1Char('e'));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && AText[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (AText[j] == c) {
                    if (j + 1 < n && AText[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = std::min(j + 1, n);
            end = i;
        } else if (c == QLatin1Char('$') && (i == 0 || !IsNameChar(AText[i - 1]))) {
            // $tag$ ... $tag$; a $1 parameter is a word
            qsizetype j = i + 1;
            while (j < n && (AText[j].isLetterOrNumber() || AText[j] == QLatin1Char('_')))
                ++j;
            if (j < n && AText[j] == QLatin1Char('$') && !(j > i + 1 && AText[i + 1].isDigit())) {
                const QString tag = AText.mid(i, j - i + 1);
                i = closing(j + 1, tag);
            } else
                i = j;
            end = i;
        } else {
            ++i;
            end = i;
        }
    }
    return AText.left(end);
}

namespace {

// The text between a section's only pair of markers, or nothing.
bool OnlySection(const QString& AText, QLatin1String ABegin, QLatin1String AEnd, qsizetype& AFrom, qsizetype& ATo)
{
    const qsizetype b = AText.indexOf(ABegin, 0, Qt::CaseInsensitive);
    if (b < 0 || AText.indexOf(ABegin, b + 1, Qt::CaseInsensitive) >= 0)
        return false;
    AFrom = b + ABegin.size();
    ATo = AText.indexOf(AEnd, AFrom, Qt::CaseInsensitive);
    return ATo >= 0 && AText.indexOf(AEnd, ATo + 1, Qt::CaseInsensitive) < 0;
}

} // namespace

QString MainTableSortedFirst(const QString& AText)
{
    qsizetype fromBegin = 0, fromEnd = 0, orderBegin = 0, orderEnd = 0;
    if (!OnlySection(AText, QLatin1String("/*Begin_From*/"), QLatin1String("/*End_From*/"), fromBegin, fromEnd)
        || !OnlySection(AText, QLatin1String("/*Begin_Order By*/"), QLatin1String("/*End_Order By*/"), orderBegin, orderEnd)
        || orderBegin < fromEnd)
        return AText;
    static const QRegularExpression table(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch main = table.match(AText.mid(fromBegin, fromEnd - fromBegin));
    if (!main.hasMatch())
        return AText;
    const QString alias = main.captured(2);
    const QString order = GetSQLSection(QStringLiteral("Order By"), AText);
    // a column of the main table by its alias, ascending or descending: anything else may need the joins
    static const QRegularExpression item(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.[A-Za-z_][A-Za-z0-9_]*(?:\\s+(?:asc|desc))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList items = order.split(QLatin1Char(','));
    for (const QString& i : items) {
        const QRegularExpressionMatch m = item.match(i.trimmed());
        if (!m.hasMatch() || m.captured(1).compare(alias, Qt::CaseInsensitive) != 0)
            return AText;
    }
    if (order.isEmpty())
        return AText;
    return AText.left(fromBegin) + QStringLiteral("(Select * From ") + main.captured(1) + QLatin1Char(' ') + alias
        + QStringLiteral(" Order By ") + order + QStringLiteral(") ") + alias + AText.mid(fromEnd);
}

} // namespace ormel::shared
