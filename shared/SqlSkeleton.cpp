#include "shared/SqlSkeleton.h"

#include "shared/ShareKlientServerFunc.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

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

namespace {

// Past the block comment at AFrom ("/*"): block comments nest in PostgreSQL.
qsizetype BlockCommentEnd(const QString& AText, qsizetype AFrom)
{
    const qsizetype n = AText.size();
    int depth = 1;
    qsizetype i = AFrom + 2;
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
    return i;
}

// Past the literal or quoted name at AFrom: a doubled quote stays inside; an escape string's backslash
// keeps the next character.
qsizetype QuotedEnd(const QString& AText, qsizetype AFrom)
{
    const qsizetype n = AText.size();
    const QChar c = AText[AFrom];
    const bool escapes
        = c == QLatin1Char('\'') && AFrom > 0 && (AText[AFrom - 1] == QLatin1Char('E') || AText[AFrom - 1] == QLatin1Char('e'));
    qsizetype j = AFrom + 1;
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
    return std::min(j + 1, n);
}

} // namespace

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
            i = BlockCommentEnd(AText, i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = QuotedEnd(AText, i);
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

QString SqlWithoutTrailingKeepingEnds(const QString& AText)
{
    const QString body = SqlWithoutTrailing(AText);
    // only closed markers of the sections' ends may stay: the wrapper's bracket cannot fall into one of them
    static const QRegularExpression ends(QStringLiteral("^(?:\\s|;|/\\*End_[A-Za-z ]+\\*/)*$"));
    QString tail = AText.mid(body.size());
    if (!ends.match(tail).hasMatch())
        return body;
    return body + tail.remove(QLatin1Char(';')).trimmed();
}

QString NarrowedRead(const QString& AList, const QString& ACondition)
{
    return QStringLiteral("select * from (\n") + SqlWithoutTrailingKeepingEnds(AList) + QStringLiteral("\n) ")
        + QLatin1String(kNarrowedRows) + QStringLiteral(" where ") + ACondition;
}

namespace {

// A section of a text: where its begin marker opens, its content's bounds, and past its end marker.
struct TSection {
    qsizetype Open = 0, From = 0, To = 0, Close = 0;
};

// The only section of the name in the text, or none.
std::optional<TSection> OnlySection(const QString& AText, const QString& AName)
{
    const QString begin = QStringLiteral("/*Begin_") + AName + QStringLiteral("*/");
    const QString end = QStringLiteral("/*End_") + AName + QStringLiteral("*/");
    TSection r;
    r.Open = AText.indexOf(begin, 0, Qt::CaseInsensitive);
    if (r.Open < 0 || AText.indexOf(begin, r.Open + 1, Qt::CaseInsensitive) >= 0)
        return std::nullopt;
    r.From = r.Open + begin.size();
    r.To = AText.indexOf(end, r.From, Qt::CaseInsensitive);
    if (r.To < 0 || AText.indexOf(end, r.To + 1, Qt::CaseInsensitive) >= 0)
        return std::nullopt;
    r.Close = r.To + end.size();
    return r;
}

// The text between one section's end and the next one's beginning; a null text when they are not in that order.
QString Between(const QString& AText, const TSection& AFirst, const TSection& ANext)
{
    return ANext.Open < AFirst.Close ? QString() : AText.mid(AFirst.Close, ANext.Open - AFirst.Close);
}

} // namespace

namespace {

constexpr int kInLiteral = -1; // a literal or a quoted name
constexpr int kInComment = -2;

// Each character's bracket depth (a bracket at the depth around it), or where it is in a literal, a
// quoted name or a comment.
std::vector<int> BracketDepths(const QString& s)
{
    const qsizetype n = s.size();
    std::vector<int> d(size_t(n), 0);
    int depth = 0;
    qsizetype i = 0;
    auto mark = [&](qsizetype from, qsizetype to, int v) {
        for (qsizetype k = from; k < std::min(to, n); ++k)
            d[size_t(k)] = v;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype eol = s.indexOf(QLatin1Char('\n'), i);
            const qsizetype to = eol < 0 ? n : eol;
            mark(i, to, kInComment);
            i = to;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype j = BlockCommentEnd(s, i);
            mark(i, j, kInComment);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype j = QuotedEnd(s, i);
            mark(i, j, kInLiteral);
            i = j;
        } else {
            if (c == QLatin1Char(')'))
                --depth;
            d[size_t(i)] = depth;
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return d;
}

// A piece of SQL with its depths, comments blanked out so that patterns see only the statement.
struct TSqlPiece {
    QString Text;
    std::vector<int> Depth;
    explicit TSqlPiece(const QString& AText)
        : Text(AText)
        , Depth(BracketDepths(AText))
    {
        for (qsizetype i = 0; i < Text.size(); ++i)
            if (Depth[size_t(i)] == kInComment)
                Text[i] = QLatin1Char(' ');
    }
    bool Top(qsizetype i) const { return i >= 0 && i < Text.size() && Depth[size_t(i)] == 0; }
    // the starts of the pattern's matches outside brackets, literals and comments
    std::vector<QRegularExpressionMatch> TopMatches(const QRegularExpression& AWhat) const
    {
        std::vector<QRegularExpressionMatch> r;
        for (auto it = AWhat.globalMatch(Text); it.hasNext();) {
            QRegularExpressionMatch m = it.next();
            if (Top(m.capturedStart()))
                r.push_back(m);
        }
        return r;
    }
    QStringList TopSplit(QChar ASeparator) const
    {
        QStringList r;
        qsizetype from = 0;
        for (qsizetype i = 0; i < Text.size(); ++i)
            if (Text[i] == ASeparator && Top(i)) {
                r << Text.mid(from, i - from);
                from = i + 1;
            }
        r << Text.mid(from);
        return r;
    }
    // the names a text qualifies columns by ("A" of "A.Street"), outside literals, lower-cased
    QSet<QString> Qualifiers() const
    {
        static const QRegularExpression qualified(
            QStringLiteral("(?<![\\w.$@:#\"])([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*[A-Za-z_\"*]"));
        QSet<QString> r;
        for (auto it = qualified.globalMatch(Text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (Depth[size_t(m.capturedStart(1))] >= 0)
                r.insert(m.captured(1).toLower());
        }
        return r;
    }
};

// One join of a list's joins: its alias, its text, whether it gives at most one row for a row of the
// list and the aliases it reads.
struct TListJoin {
    QString Alias;
    QString Text;
    bool OneRow = false;
    QSet<QString> Reads;
};

// The views that give one row a card by their definition, joined by the card's key
bool OneRowAKey(const QString& AView, const QString& AColumn)
{
    static const QStringList views = {QStringLiteral("sysmainadrview"), QStringLiteral("sysownersbalanstekview")};
    return views.contains(AView.toLower()) && AColumn.compare(QLatin1String("Key_ID"), Qt::CaseInsensitive) == 0;
}

// The list's joins one by one; none when one of them is not of a form told apart here.
std::optional<std::vector<TListJoin>> ListJoins(const QString& AJoins)
{
    const TSqlPiece joins(AJoins);
    static const QRegularExpression start(
        QStringLiteral("\\b(?:(?:left|right|full)(?:\\s+outer)?\\s+|inner\\s+|cross\\s+)?join\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const std::vector<QRegularExpressionMatch> starts = joins.TopMatches(start);
    std::vector<TListJoin> r;
    if (starts.empty())
        return joins.Text.trimmed().isEmpty() ? std::optional(r) : std::nullopt;
    if (!joins.Text.left(starts.front().capturedStart()).trimmed().isEmpty())
        return std::nullopt;
    static const QRegularExpression lateral(
        QStringLiteral(
            "^\\s*left\\s+(?:outer\\s+)?join\\s+lateral\\s*\\((.*)\\)\\s*(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s+on\\s+true\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression table(
        QStringLiteral("^\\s*(left\\s+(?:outer\\s+)?)?(?:inner\\s+)?join\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s+(?:as\\s+)?"
                       "([A-Za-z_][A-Za-z0-9_]*)\\s+on\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression limitOne(QStringLiteral("\\blimit\\s+1\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression andOr(QStringLiteral("\\b(?:and|or)\\b"), QRegularExpression::CaseInsensitiveOption);
    for (size_t k = 0; k < starts.size(); ++k) {
        const qsizetype from = starts[k].capturedStart();
        const qsizetype to = k + 1 < starts.size() ? starts[k + 1].capturedStart() : joins.Text.size();
        TListJoin j;
        j.Text = joins.Text.mid(from, to - from);
        const TSqlPiece piece(j.Text);
        if (const QRegularExpressionMatch m = lateral.match(j.Text);
            m.hasMatch() && piece.Top(m.capturedStart(1) - 1) && piece.Top(m.capturedEnd(1))) {
            // a lateral read of one row at most
            j.Alias = m.captured(2);
            const TSqlPiece body(m.captured(1));
            j.OneRow = !body.TopMatches(limitOne).empty();
        } else if (const QRegularExpressionMatch t = table.match(j.Text); t.hasMatch()) {
            // a table by its key, or a view of one row a card by the card's key
            j.Alias = t.captured(3);
            const TSqlPiece on(t.captured(4));
            static const QRegularExpression keyed(
                QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*="),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch key = keyed.match(on.Text);
            j.OneRow = !t.captured(1).isEmpty() && key.hasMatch() && key.captured(1).compare(j.Alias, Qt::CaseInsensitive) == 0
                && (key.captured(2).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                    || OneRowAKey(t.captured(2), key.captured(2)))
                && on.TopMatches(andOr).empty();
        } else
            return std::nullopt;
        j.Reads = piece.Qualifiers();
        j.Reads.remove(j.Alias.toLower());
        r.push_back(std::move(j));
    }
    return r;
}

struct TOrderItem {
    QString Expression;
    QString Direction; // " Asc", " Desc" or empty
};

// The items of an order; none when one places its nulls or is not an item at all.
std::optional<std::vector<TOrderItem>> OrderItems(const QString& AOrder)
{
    static const QRegularExpression direction(QStringLiteral("\\s+(asc|desc)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nulls(QStringLiteral("\\bnulls\\b"), QRegularExpression::CaseInsensitiveOption);
    std::vector<TOrderItem> r;
    for (const QString& i : TSqlPiece(AOrder).TopSplit(QLatin1Char(','))) {
        TOrderItem item {i.trimmed(), {}};
        const TSqlPiece piece(item.Expression);
        if (item.Expression.isEmpty() || !piece.TopMatches(nulls).empty())
            return std::nullopt;
        if (const QRegularExpressionMatch m = direction.match(item.Expression); m.hasMatch() && piece.Top(m.capturedStart(1))) {
            item.Direction = QLatin1Char(' ') + m.captured(1);
            item.Expression = item.Expression.left(m.capturedStart()).trimmed();
        }
        r.push_back(std::move(item));
    }
    return r;
}

// Whether the select list before a text's end would not stand a sort by the keys' values: it takes every
// column of its tables ("*" but not "M.*"), so the keys' own too, or it is distinct, so it may be ordered
// only by what it selects. A text that wraps the list (a narrowed read) may select all of the list's.
bool SelectListForbidsKeys(const QString& AHead)
{
    const TSqlPiece head(AHead);
    // the list's own level: where the brackets still open at its end begin
    std::vector<qsizetype> open {0};
    for (qsizetype i = 0; i < head.Text.size(); ++i)
        if (head.Depth[size_t(i)] >= 0 && head.Text[i] == QLatin1Char('('))
            open.push_back(i + 1);
        else if (head.Depth[size_t(i)] >= 0 && head.Text[i] == QLatin1Char(')') && open.size() > 1)
            open.pop_back();
    static const QRegularExpression distinct(
        QStringLiteral("^\\s*select\\s+distinct\\b"), QRegularExpression::CaseInsensitiveOption);
    if (distinct.match(head.Text.mid(open.back())).hasMatch())
        return true;
    const int depth = int(open.size()) - 1;
    for (qsizetype i = open.back(); i < head.Text.size(); ++i)
        if (head.Text[i] == QLatin1Char('*') && head.Depth[size_t(i)] == depth) {
            qsizetype p = i - 1;
            while (p >= 0 && head.Text[p].isSpace())
                --p;
            if (p < 0 || head.Text[p] != QLatin1Char('.'))
                return true;
        }
    return false;
}

// A list's joins and condition as its sections hold them: the joins right after the main table, the
// condition right after them.
struct TListBody {
    TSection Joins, Where;
    QString Condition;
    std::vector<TListJoin> JoinList;
};

std::optional<TListBody> ListBody(const QString& AText, const TSection& AFrom)
{
    const std::optional<TSection> joinsAt = OnlySection(AText, QStringLiteral("Joins"));
    const std::optional<TSection> whereAt = OnlySection(AText, QStringLiteral("Where"));
    if (!joinsAt || !whereAt)
        return std::nullopt;
    static const QRegularExpression where(QStringLiteral("^\\s*where\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString afterJoins = Between(AText, *joinsAt, *whereAt);
    const QRegularExpressionMatch w = where.match(afterJoins);
    const QString beforeJoins = Between(AText, AFrom, *joinsAt);
    if (beforeJoins.isNull() || !beforeJoins.trimmed().isEmpty() || !w.hasMatch())
        return std::nullopt;
    std::optional<std::vector<TListJoin>> joins = ListJoins(AText.mid(joinsAt->From, joinsAt->To - joinsAt->From));
    if (!joins)
        return std::nullopt;
    return TListBody {*joinsAt, *whereAt,
        TSqlPiece(afterJoins.mid(w.capturedEnd()) + AText.mid(whereAt->From, whereAt->To - whereAt->From)).Text,
        std::move(*joins)};
}

// Which of the joins the aliases read, with those they read in turn; none when one taken may give more
// than one row a row and AOnlyOneRow asks for such joins only.
std::optional<std::vector<bool>> JoinsRead(const std::vector<TListJoin>& AJoins, QSet<QString> AWanted, bool AOnlyOneRow)
{
    std::vector<bool> taken(AJoins.size(), false);
    for (bool more = true; more;) {
        more = false;
        for (size_t k = AJoins.size(); k-- > 0;)
            if (!taken[k] && AWanted.contains(AJoins[k].Alias.toLower())) {
                if (AOnlyOneRow && !AJoins[k].OneRow)
                    return std::nullopt;
                taken[k] = true;
                AWanted.unite(AJoins[k].Reads);
                more = true;
            }
    }
    return taken;
}

// The list ordered by what its joins give: its rows' keys and order values read first by the main
// table with only the joins the order and the condition need, then the list for those rows in that
// order. Only joins of one row a row may be taken, so that the keys read are the list's rows once each.
QString KeysSortedFirst(const QString& AText, const TSection& AFrom, const TSection& AOrder, const QString& ATable,
    const QString& AAlias, const std::vector<TOrderItem>& AItems)
{
    const std::optional<TListBody> body = ListBody(AText, AFrom);
    if (!body)
        return AText;
    // the order right after the condition
    const QString beforeOrder = Between(AText, body->Where, AOrder);
    if (beforeOrder.isNull() || !beforeOrder.trimmed().isEmpty() || SelectListForbidsKeys(AText.left(AFrom.From)))
        return AText;
    const QString& condition = body->Condition;
    const std::vector<TListJoin>& joins = body->JoinList;
    // the joins the order and the condition read, and those they read in turn
    QSet<QString> wanted = TSqlPiece(condition).Qualifiers();
    for (const TOrderItem& i : AItems)
        wanted.unite(TSqlPiece(i.Expression).Qualifiers());
    const std::optional<std::vector<bool>> read = JoinsRead(joins, wanted, true);
    if (!read)
        return AText;
    const std::vector<bool>& taken = *read;
    QString keys = QStringLiteral("(Select ") + AAlias + QStringLiteral(".ID As ormel_key");
    QStringList inner, outer;
    static const QRegularExpression keyColumn(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*ID$"), QRegularExpression::CaseInsensitiveOption);
    for (size_t k = 0; k < AItems.size(); ++k) {
        // the key itself, not a copy of it: the planner would not see the copy's order kept through the key's join
        const QRegularExpressionMatch key = keyColumn.match(AItems[k].Expression);
        const bool isKey = key.hasMatch() && key.captured(1).compare(AAlias, Qt::CaseInsensitive) == 0;
        const QString value = isKey ? QStringLiteral("ormel_key") : QStringLiteral("ormel_s") + QString::number(k + 1);
        if (!isKey)
            keys += QStringLiteral(", ") + AItems[k].Expression + QStringLiteral(" As ") + value;
        inner << value + AItems[k].Direction;
        outer << QStringLiteral("ormel_o.") + value + AItems[k].Direction;
    }
    keys += QStringLiteral(" From ") + ATable + QLatin1Char(' ') + AAlias;
    for (size_t k = 0; k < joins.size(); ++k)
        if (taken[k])
            keys += QLatin1Char(' ') + joins[k].Text.trimmed();
    keys += QStringLiteral(" Where ") + condition.trimmed() + QStringLiteral(" Order By ") + inner.join(QStringLiteral(", "))
        + QStringLiteral(") ormel_o Inner Join ") + ATable + QLatin1Char(' ') + AAlias + QStringLiteral(" On ") + AAlias
        + QStringLiteral(".ID = ormel_o.ormel_key");
    return AText.left(AFrom.From) + keys + AText.mid(AFrom.To, AOrder.From - AFrom.To) + QStringLiteral("Order By ")
        + outer.join(QStringLiteral(", ")) + AText.mid(AOrder.To);
}

// The main table a list's From section holds and its alias.
std::optional<std::pair<QString, QString>> MainTableOf(const QString& AText, const TSection& AFrom)
{
    static const QRegularExpression table(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_.]*)\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch main = table.match(AText.mid(AFrom.From, AFrom.To - AFrom.From));
    if (!main.hasMatch())
        return std::nullopt;
    return std::pair {main.captured(1), main.captured(2)};
}

// Whether a text's head is a plain select of a list's rows: at the text's own level, not distinct, and
// with no aggregate or set-returning call at that level that would change how many rows there are.
bool PlainListSelect(const QString& AHead)
{
    const TSqlPiece head(AHead);
    int depth = 0;
    for (qsizetype i = 0; i < head.Text.size(); ++i)
        if (head.Depth[size_t(i)] >= 0)
            depth += head.Text[i] == QLatin1Char('(') ? 1 : head.Text[i] == QLatin1Char(')') ? -1 : 0;
    static const QRegularExpression plain(
        QStringLiteral("^\\s*select\\s+(?!distinct\\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rowsCall(
        QStringLiteral("\\b(?:count|sum|avg|min|max|array_agg|string_agg|bool_and|bool_or|every|unnest|generate_series|"
                       "jsonb?_array_elements(?:_text)?|jsonb?_each(?:_text)?|regexp_matches|regexp_split_to_table)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    return depth == 0 && plain.match(head.Text).hasMatch() && head.TopMatches(rowsCall).empty();
}

} // namespace

QString MainTableSortedFirst(const QString& AText)
{
    const std::optional<TSection> from = OnlySection(AText, QStringLiteral("From"));
    const std::optional<TSection> orderAt = OnlySection(AText, QStringLiteral("Order By"));
    if (!from || !orderAt || orderAt->Open < from->Close)
        return AText;
    const std::optional<std::pair<QString, QString>> main = MainTableOf(AText, *from);
    if (!main)
        return AText;
    const QString& alias = main->second;
    const QString order = GetSQLSection(QStringLiteral("Order By"), AText);
    const std::optional<std::vector<TOrderItem>> items = OrderItems(order);
    if (order.isEmpty() || !items)
        return AText;
    // a column of the main table by its alias: the table read in that order, no join needed
    static const QRegularExpression column(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.[A-Za-z_][A-Za-z0-9_]*$"));
    const bool ownColumns = std::all_of(items->begin(), items->end(), [&](const TOrderItem& i) {
        const QRegularExpressionMatch m = column.match(i.Expression);
        return m.hasMatch() && m.captured(1).compare(alias, Qt::CaseInsensitive) == 0;
    });
    if (!ownColumns)
        return KeysSortedFirst(AText, *from, *orderAt, main->first, alias, *items);
    return AText.left(from->From) + QStringLiteral("(Select * From ") + main->first + QLatin1Char(' ') + alias
        + QStringLiteral(" Order By ") + order + QStringLiteral(") ") + alias + AText.mid(from->To);
}

namespace {

// The items of a list's select list that give the columns of the names (lower-cased), a column of the main table
// also by the table's "M.*"; none when one of the names is not told apart among them.
std::optional<QStringList> ItemsOfColumns(const QString& AHead, const QString& AAlias, const QSet<QString>& ANames)
{
    static const QRegularExpression list(QStringLiteral("^\\s*select\\s+(.*)\\s+from\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = list.match(TSqlPiece(AHead).Text);
    if (!m.hasMatch())
        return std::nullopt;
    static const QRegularExpression named(QStringLiteral("(?:^|[\\s.])\"?([A-Za-z_][A-Za-z0-9_]*)\"?\\s*$"));
    static const QRegularExpression star(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*\\*$"));
    QStringList r;
    bool allOfMain = false;
    QSet<QString> found;
    for (const QString& item : TSqlPiece(m.captured(1)).TopSplit(QLatin1Char(','))) {
        const QString i = item.trimmed();
        if (const QRegularExpressionMatch s = star.match(i); s.hasMatch())
            allOfMain = allOfMain || s.captured(1).compare(AAlias, Qt::CaseInsensitive) == 0;
        else if (const QRegularExpressionMatch n = named.match(i);
                 n.hasMatch() && ANames.contains(n.captured(1).toLower()) && !found.contains(n.captured(1).toLower())) {
            found.insert(n.captured(1).toLower());
            r << i;
        }
    }
    if (found.size() < ANames.size()) {
        // the main table's own, through its every column
        if (!allOfMain)
            return std::nullopt;
        r << AAlias + QStringLiteral(".*");
    }
    return r;
}

// The rows of a list as its main table with its condition and only the joins the condition and the columns asked
// for read ("Select 1 From ..." when none is asked for); none when a join left out might give a row more than
// once, or none, or the text is not such a list.
std::optional<QString> ListRowsByTable(const QString& AText, const QSet<QString>& AColumns)
{
    const std::optional<TSection> from = OnlySection(AText, QStringLiteral("From"));
    if (!from || !PlainListSelect(AText.left(from->Open)))
        return std::nullopt;
    const std::optional<std::pair<QString, QString>> main = MainTableOf(AText, *from);
    const std::optional<TListBody> body = main ? ListBody(AText, *from) : std::nullopt;
    if (!body)
        return std::nullopt;
    // nothing after the condition but the order
    qsizetype end = body->Where.Close;
    if (const std::optional<TSection> order = OnlySection(AText, QStringLiteral("Order By")); order) {
        const QString beforeOrder = Between(AText, body->Where, *order);
        if (beforeOrder.isNull() || !beforeOrder.trimmed().isEmpty())
            return std::nullopt;
        end = order->Close;
    }
    if (!TSqlPiece(AText.mid(end)).Text.remove(QLatin1Char(';')).trimmed().isEmpty())
        return std::nullopt;
    QStringList items;
    if (!AColumns.isEmpty()) {
        const std::optional<QStringList> asked = ItemsOfColumns(AText.left(from->Open), main->second, AColumns);
        if (!asked)
            return std::nullopt;
        items = *asked;
    }
    // the joins the condition and those columns read; every other one must give at most one row a row, so that
    // leaving it out keeps the rows
    QSet<QString> wanted = TSqlPiece(body->Condition).Qualifiers();
    for (const QString& i : items)
        wanted.unite(TSqlPiece(i).Qualifiers());
    const std::optional<std::vector<bool>> taken = JoinsRead(body->JoinList, wanted, false);
    QString rows = QStringLiteral("Select ") + (items.isEmpty() ? QStringLiteral("1") : items.join(QStringLiteral(", ")))
        + QStringLiteral(" From ") + main->first + QLatin1Char(' ') + main->second;
    for (size_t k = 0; k < body->JoinList.size(); ++k) {
        if ((*taken)[k])
            rows += QLatin1Char(' ') + body->JoinList[k].Text.trimmed();
        else if (!body->JoinList[k].OneRow)
            return std::nullopt;
    }
    if (!body->Condition.trimmed().isEmpty())
        rows += QStringLiteral(" Where ") + body->Condition.trimmed();
    return rows;
}

} // namespace

QString ListCountText(const QString& AText)
{
    const auto counted = [](const QString& ARows) {
        return QStringLiteral("select count(*) from (\n") + ARows + QStringLiteral("\n) ormel_count");
    };
    // a restricted user's read, narrowed by the list's own columns (NarrowedRead): the list with those columns
    const QString rowsAlias = QLatin1String(kNarrowedRows);
    static const QRegularExpression narrowed(
        QStringLiteral("^select \\* from \\(\\n(.*)\\n\\) ") + rowsAlias + QStringLiteral(" where (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch n = narrowed.match(AText); n.hasMatch()) {
        static const QRegularExpression column(QStringLiteral("\\b") + rowsAlias + QStringLiteral("\\s*\\.\\s*\"([^\"]+)\""));
        QSet<QString> names;
        for (auto it = column.globalMatch(n.captured(2)); it.hasNext();)
            names.insert(it.next().captured(1).toLower());
        // the condition reads the rows by those columns alone
        QString rest = n.captured(2);
        rest.remove(column);
        if (!names.isEmpty() && !rest.contains(rowsAlias, Qt::CaseInsensitive))
            if (const std::optional<QString> rows = ListRowsByTable(n.captured(1), names))
                return counted(NarrowedRead(*rows, n.captured(2)));
    } else if (const std::optional<QString> rows = ListRowsByTable(AText, {}))
        return counted(*rows);
    return counted(SqlWithoutTrailing(AText));
}

} // namespace ormel::shared
