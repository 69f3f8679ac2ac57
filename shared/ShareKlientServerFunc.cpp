/*
 * Turns SQL Server query text into the PostgreSQL dialect, and reads or replaces comment-marked
 * sections of a query. The rewrite is a chain of text passes behind a bounded cache that threads
 * share under a lock; its TOP step has a one-pass form and a stepwise fallback that must agree.
 * Section calls work on a copy, add missing markers, then cut or replace between them. The
 * process-wide dialect flag does not steer the rewrite; it picks the Top or Limit section and the
 * Boolean literals, so it must be set before those calls. The remaining functions handle
 * attribute-form aliases and reference-book field flags.
 */
#include "shared/ShareKlientServerFunc.h"

#include "db/DataPacket.h"

#include "core/OrmelError.h"
#include "db/DataSet.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace ormel::shared {

namespace {

// Starts as false, so section names and Boolean literals follow SQL Server until SetUsePostgreSQL
// is called. Relaxed access is enough because no other data is published through the flag.
std::atomic<bool> GUsePostgreSQL {false};

constexpr auto CI = Qt::CaseInsensitive;

// Folds A to Z and nothing else: a Cyrillic or accented letter comes back unchanged, so searches
// built on it ignore case for ASCII letters alone.
char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// indexOf for the fixed ASCII words of the rewrite, any case: a tight scan for the first letter
// instead of folding every character of the text.
qsizetype IndexOfCI(QStringView s, QStringView word, qsizetype from = 0)
{
    const qsizetype m = word.size();
    if (m == 0)
        return from <= s.size() ? from : -1;
    const char16_t first = AsciiLower(word[0].unicode());
    const char16_t firstUp = (first >= u'a' && first <= u'z') ? char16_t(first - (u'a' - u'A')) : first;
    const char16_t* d = reinterpret_cast<const char16_t*>(s.utf16());
    // A negative start counts as 0. A word longer than the text makes last negative, so the loop
    // is skipped and the result is -1.
    for (qsizetype i = std::max<qsizetype>(from, 0), last = s.size() - m; i <= last; ++i) {
        if (d[i] != first && d[i] != firstUp)
            continue;
        qsizetype k = 1;
        while (k < m && AsciiLower(d[i + k]) == AsciiLower(word[k].unicode()))
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Characters that continue an identifier: a name found next to one is part of a longer name.
bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Both edges of the text count as word boundaries. "TOP" is a word in "TOP(5)" but not in "STOP
// 5", where the S before it continues an identifier.
bool IsWordAt(QStringView s, qsizetype at, qsizetype len)
{
    return (at == 0 || !IsIdentChar(s[at - 1])) && (at + len >= s.size() || !IsIdentChar(s[at + len]));
}

// First occurrence of a word (any case) not inside a longer identifier, from `from` on.
qsizetype IndexOfWord(QStringView s, QStringView word, qsizetype from = 0)
{
    for (qsizetype i = IndexOfCI(s, word, from); i >= 0; i = IndexOfCI(s, word, i + 1)) {
        if (IsWordAt(s, i, word.size()))
            return i;
    }
    return -1;
}

bool StartsWithWord(QStringView s, QStringView word)
{
    return s.startsWith(word, CI) && IsWordAt(s, 0, word.size());
}

// One pass replacing every occurrence (any case); replaced text is not scanned again.
QString ReplaceAllCI(const QString& s, QStringView what, QStringView with)
{
    qsizetype at = IndexOfCI(s, what);
    if (at < 0)
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0;
    // The search resumes behind the match in the input, never in the output. The searched text
    // must not be empty: an empty one would match at the same position without end.
    for (; at >= 0; at = IndexOfCI(s, what, at + what.size())) {
        out.append(QStringView(s).mid(copied, at - copied));
        out.append(with);
        copied = at + what.size();
    }
    out.append(QStringView(s).mid(copied));
    return out;
}

// ---- TOP to LIMIT --------------------------------------------------------------------------

struct TopClause {
    // Offsets into the scanned text, the end being exclusive. They are filled in even when Counts
    // stays false, and the one-pass form relies on ArgEnd in that case too.
    qsizetype ArgStart = 0;
    qsizetype ArgEnd = 0; // the blank after the argument
    bool Counts = false;
};

// Looks at the "TOP" at p. moreAfterEnd: the text goes on past s (text still to be appended).
TopClause ScanTopClause(QStringView s, qsizetype p, bool moreAfterEnd)
{
    // In "Select TOP 10 Name" p is 7, ArgStart 11 and ArgEnd 13; a blank stands on both sides of
    // TOP and more text follows the argument, so the clause counts.
    const qsizetype n = s.size();
    TopClause c;
    qsizetype i = p + 3;
    while (i < n && IsBlank(s[i]))
        ++i;
    c.ArgStart = i;
    while (i < n && !IsBlank(s[i]))
        ++i;
    c.ArgEnd = i;
    // Reads the character before TOP, so p must be at least 1; both callers loop only while p > 0.
    // A blank is required on each side, which rejects names such as "STOP" and the form "TOP(5)".
    if (!IsBlank(s[p - 1]) || p + 3 >= n || !IsBlank(s[p + 3]) || c.ArgEnd == c.ArgStart)
        return c;
    // An argument that ends the text, or has just one last blank behind it, has no field list
    // after it and is not converted. With moreAfterEnd that last blank is followed by a waiting
    // LIMIT clause, so it passes.
    if (c.ArgEnd >= n || (c.ArgEnd == n - 1 && !moreAfterEnd))
        return c;
    // TOP n PERCENT has no LIMIT form: leave it for a hand-written text.
    qsizetype j = c.ArgEnd;
    while (j < n && IsBlank(s[j]))
        ++j;
    static constexpr QStringView kPercent = u"PERCENT";
    if (s.mid(j).startsWith(kPercent, CI) && IsWordAt(s, j, kPercent.size()))
        return c;
    c.Counts = true;
    return c;
}

// The ")" closing the group open at `from`, or -1.
qsizetype FindClosingParen(QStringView s, qsizetype from)
{
    int depth = 0;
    for (qsizetype j = from; j < s.size(); ++j) {
        // Groups opened after `from` raise the depth and their own ")" lowers it again; the first
        // ")" met at depth 0 is the one wanted. In "a (b) c) d" from 0 that is position 7, not 4.
        if (s[j] == u'(')
            ++depth;
        else if (s[j] == u')' && depth-- == 0)
            return j;
    }
    return -1;
}

// For every position x: the first ")" at or after x that closes the group open at x, or -1.
std::vector<qsizetype> ClosingParens(QStringView s)
{
    // depth[x] is the nesting before character x. The ")" that closes the group around x is the
    // nearest one to the right having the same depth before it, so one pass forward and one back
    // answer every position, where a search per clause would rescan the text.
    const qsizetype n = s.size();
    std::vector<int> depth(size_t(n) + 1);
    int d = 0, lo = 0, hi = 0;
    for (qsizetype i = 0; i < n; ++i) {
        depth[size_t(i)] = d;
        if (s[i] == u'(')
            ++d;
        else if (s[i] == u')')
            --d;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    depth[size_t(n)] = d;
    // Depth goes below zero where a ")" has no partner, so lo shifts the index to start at 0.
    std::vector<qsizetype> closeAtDepth(size_t(hi - lo) + 1, -1);
    std::vector<qsizetype> result(size_t(n) + 1, -1);
    // Going from right to left, each ")" overwrites the farther one of its depth, leaving the
    // nearest. For "(a)" the depths are 0, 1, 1, 0: position 1 gets 2, and position 0, outside the
    // group, gets -1.
    for (qsizetype x = n; x >= 0; --x) {
        if (x < n && s[x] == u')')
            closeAtDepth[size_t(depth[size_t(x)] - lo)] = x;
        result[size_t(x)] = closeAtDepth[size_t(depth[size_t(x)] - lo)];
    }
    return result;
}

// ---- sections --------------------------------------------------------------------------------

QString BeginMarker(const QString& name)
{
    return QStringLiteral("/*Begin_") + name + QStringLiteral("*/");
}
QString EndMarker(const QString& name)
{
    return QStringLiteral("/*End_") + name + QStringLiteral("*/");
}

// Lets callers ask for Top or Limit without knowing the dialect. Other names come back trimmed and
// in their own spelling.
QString MapSectionName(const QString& section)
{
    const QString name = section.trimmed();
    const QString upper = name.toUpper();
    if (upper == u"TOP" && UsePostgreSQL())
        return QStringLiteral("Limit");
    if (upper == u"LIMIT" && !UsePostgreSQL())
        return QStringLiteral("Top");
    return name;
}

bool LineStartsWith(const QString& line, QStringView x)
{
    return line.trimmed().startsWith(x, CI);
}

// The line starts with x and x stands within its first four characters.
bool LineStartsNear(const QString& line, QStringView x)
{
    if (!LineStartsWith(line, x))
        return false;
    const qsizetype at = line.indexOf(x, 0, CI);
    // The offset is counted in the untrimmed line: "  Where" gives 2 and is accepted, "    Where"
    // gives 4 and is not. Deeper indented keywords, as in nested queries, are thus passed over.
    return at >= 0 && at < 4;
}

bool LineHolds(const QString& line, QStringView x)
{
    return line.contains(x, CI);
}

void ReplaceFirst(QString& line, QStringView what, QStringView with)
{
    const qsizetype at = line.indexOf(what, 0, CI);
    if (at >= 0)
        line.replace(at, what.size(), with.toString());
}

// The first "Select" word of the line with one blank after it becomes `with`.
void ReplaceSelectWord(QString& line, QStringView with)
{
    const qsizetype at = IndexOfWord(line, u"SELECT");
    if (at < 0)
        return;
    qsizetype len = 6;
    if (at + len < line.size() && (line[at + len] == u' ' || line[at + len] == u'\t'))
        ++len;
    line.replace(at, len, with.toString());
}

bool AnyLineHolds(const QStringList& lines, QStringView x)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return LineHolds(l, x); });
}

// Needs at least one line, which AddSQLSectionMarkers ensures by leaving early on empty text. A
// last line starting with LIMIT is enclosed; otherwise an empty section is put at the end.
void AddLimitMarkers(QStringList& lines)
{
    if (LineStartsWith(lines.last(), u"LIMIT")) {
        lines.insert(lines.size() - 1, QStringLiteral("/*BEGIN_LIMIT*/"));
        lines.append(QStringLiteral("/*END_LIMIT*/"));
    } else {
        lines.append(QStringLiteral("/*BEGIN_LIMIT*/"));
        lines.append(QStringLiteral("/*END_LIMIT*/"));
    }
}

void AddOrderByMarkers(QStringList& lines)
{
    const QString begin = QStringLiteral("/*BEGIN_ORDER BY*/"), end = QStringLiteral("/*END_ORDER BY*/");
    qsizetype endPoint = -1;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& l = lines[i];
        if (LineHolds(l, u"/*BEGIN_LIMIT*/")) {
            endPoint = i;
            continue;
        }
        if (endPoint < 0)
            continue;
        if (LineStartsNear(l, u"ORDER BY")) {
            // The lower marker goes in first, so that index i still points at the same line for
            // the upper one. The function returns straight after inserting because l refers into
            // the list being changed.
            lines.insert(endPoint, end);
            lines.insert(i, begin);
            return;
        }
        if (LineStartsWith(l, u"/*END_WHERE*/") || LineStartsWith(l, u"/*END_JOINS*/") || LineStartsWith(l, u"/*END_FROM*/")) {
            lines.insert(endPoint, end);
            // No ORDER BY line was met below the previous section, so the new section begins right
            // after that section's end marker.
            lines.insert(i + 1, begin);
            return;
        }
        if (LineStartsNear(l, u"WHERE") || LineStartsNear(l, u"FROM")) {
            // Both inserts use the same index, so the begin marker pushes the end marker down: an
            // empty section appears just above the Limit section.
            lines.insert(endPoint, end);
            lines.insert(endPoint, begin);
            return;
        }
    }
}

// The same upward walk, bordered below by the Order By section or by a bare ORDER BY line. With
// neither present no marker is added.
void AddWhereMarkers(QStringList& lines)
{
    const QString begin = QStringLiteral("/*BEGIN_WHERE*/"), end = QStringLiteral("/*END_WHERE*/");
    qsizetype endPoint = -1;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& l = lines[i];
        // The begin marker stands above its ORDER BY line, so the upward walk meets it later and
        // endPoint moves up to it. Where therefore closes before the Order By section and not
        // inside it.
        if (LineHolds(l, u"/*BEGIN_ORDER BY*/") || LineStartsWith(l, u"ORDER BY")) {
            endPoint = i;
            continue;
        }
        if (endPoint < 0)
            continue;
        if (LineStartsNear(l, u"WHERE")) {
            lines.insert(endPoint, end);
            lines.insert(i, begin);
            return;
        }
        if (LineStartsWith(l, u"/*END_JOINS*/") || LineStartsWith(l, u"/*END_FROM*/")) {
            lines.insert(endPoint, end);
            lines.insert(i + 1, begin);
            return;
        }
        if (LineStartsNear(l, u"FROM")) {
            lines.insert(endPoint, end);
            lines.insert(endPoint, begin);
            return;
        }
    }
}

// After the TOP clause: the Fields marker goes beside the end marker, or a line of its own.
void CloseTopSection(QStringList& lines, qsizetype i)
{
    if (LineHolds(lines[i], u"/*BEGIN_FIELDS*/"))
        ReplaceFirst(lines[i], u"/*BEGIN_FIELDS*/", u"/*END_TOP*/  /*BEGIN_FIELDS*/");
    else
        lines.insert(i + 1, QStringLiteral("/*END_TOP*/"));
}

// Works on the first line that starts with SELECT, at any indentation; without one the text stays
// unmarked. TOP is looked for on that line and the next, and if absent an empty section is left
// behind SELECT for SetSQLSection to fill.
void AddTopMarkers(QStringList& lines)
{
    qsizetype i = 0;
    while (i < lines.size() && !LineStartsWith(lines[i], u"SELECT"))
        ++i;
    if (i == lines.size())
        return;
    if (IndexOfWord(lines[i], u"TOP") >= 0) {
        ReplaceSelectWord(lines[i], u"Select /*Begin_TOP*/");
        CloseTopSection(lines, i);
    } else if (i + 1 < lines.size() && IndexOfWord(lines[i + 1], u"TOP") >= 0) {
        lines[i + 1].prepend(QStringLiteral("/*Begin_TOP*/"));
        CloseTopSection(lines, i + 1);
    } else {
        ReplaceSelectWord(lines[i], u"Select /*Begin_TOP*/    /*END_TOP*/");
    }
}

void AddFieldsMarkers(QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool ends = LineHolds(lines[i], u"/*BEGIN_FROM*/") || LineStartsWith(lines[i], u"FROM");
        ReplaceFirst(lines[i], u"/*END_TOP*/", u"/*END_TOP*/    /*BEGIN_FIELDS*/");
        if (ends) {
            lines.insert(i, QStringLiteral("/*END_FIELDS*/"));
            return;
        }
    }
    // No FROM line of its own: the field list ends at the first FROM word after the begin marker.
    static constexpr QStringView kBegin = u"/*BEGIN_FIELDS*/";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype marker = lines[i].indexOf(kBegin, 0, CI);
        if (marker < 0)
            continue;
        for (qsizetype from = marker + kBegin.size(); i < lines.size(); ++i, from = 0) {
            const qsizetype at = IndexOfWord(lines[i], u"FROM", from);
            if (at >= 0) {
                lines[i].replace(at, 4, QStringLiteral("/*END_Fields*/  From"));
                return;
            }
        }
        return;
    }
}

// Gives the upper-case keyword that opens the section's content, or an empty string for sections
// such as Fields that have none. Group By and From are known here although AddSQLSectionMarkers
// cannot place them, so their markers must already be in the text.
QString KeywordOf(const QString& section)
{
    const QString upper = section.trimmed().toUpper();
    static const QStringList kKeywords = {QStringLiteral("TOP"), QStringLiteral("LIMIT"), QStringLiteral("WHERE"),
        QStringLiteral("ORDER BY"), QStringLiteral("GROUP BY"), QStringLiteral("FROM")};
    return kKeywords.contains(upper) ? upper : QString();
}

} // namespace

bool UsePostgreSQL()
{
    return GUsePostgreSQL.load(std::memory_order_relaxed);
}

void SetUsePostgreSQL(bool AValue)
{
    GUsePostgreSQL.store(AValue, std::memory_order_relaxed);
}

QString RewriteDefaultSQLToPostgreSQL(const QString& ASQL)
{
    // The plain replacements ignore word borders and match blanks exactly, hence two entries for
    // the NoLock hint. "[dbo]." needs its own entry because the brackets are removed later, when
    // this table has already been applied.
    struct Replacement {
        QStringView What, With;
    };
    static constexpr Replacement kReplacements[] = {
        {u"[dbo].", u""},
        {u"dbo.", u""},
        {u"With (NoLock)", u""},
        {u"With(NoLock)", u""},
        {u"varbinary(max)", u"ByteA"},
        {u"GetDate()", u"Now()::Date"},
        {u"GetTekDate()", u"Now()::Date"},
        {u"'19000101'", u"'10000101'::Date"},
        {u"'20790101'", u"'30000101'::Date"},
    };
    QString s = ASQL;
    for (const auto& r : kReplacements)
        s = ReplaceAllCI(s, r.What, r.With);
    // "Select TOP 5 [Name] From dbo.[T]" reaches this point without "dbo.", becomes "Select
    // [Name] From [T] Limit 5", then loses its brackets and gains a final line break.
    s = ConvertTopToLimit(s);
    // Must come before the quoting steps: brackets inside apostrophes are kept, so CONVERT([int],
    // A) quoted first would end up with '[int]' as its type.
    s = RemoveSquareBrackets(s);
    s = QuoteConvertTypes(s);
    return QuoteDateParts(s);
}

QString ConvertDefaultSQLToPostgreSQL(const QString& ASQL)
{
    // The texts of a program are few; a client's generated ones (its filters' values) may not be:
    // kept up to a bound of characters, then begun afresh. The rewrite runs outside the lock. Never
    // destroyed: a thread may still convert while the program ends.
    struct TConverted {
        std::mutex Lock;
        QHash<QString, QString> Texts;
        // Sum of the lengths of all keys and results in Texts. It changes together with Texts and
        // under Lock, otherwise the bound would no longer hold.
        qsizetype Chars = 0;
    };
    // 4,194,304 characters; a pair of texts longer than a quarter of that, 1,048,576, is returned
    // without being stored.
    static constexpr qsizetype kMostChars = qsizetype(4) << 20;
    static TConverted* const cache = new TConverted;
    {
        const std::lock_guard hold(cache->Lock);
        // The key is the exact text, so a difference in case or blanks makes another entry. The
        // result is copied while the lock is held, before another thread could clear the table.
        if (const auto found = cache->Texts.constFind(ASQL); found != cache->Texts.constEnd())
            return *found;
    }
    QString result = RewriteDefaultSQLToPostgreSQL(ASQL);
    const qsizetype size = ASQL.size() + result.size();
    if (size > kMostChars / 4)
        return result; // a text that large would push out the rest
    const std::lock_guard hold(cache->Lock);
    if (cache->Chars + size > kMostChars) {
        cache->Texts.clear();
        cache->Chars = 0;
    }
    // Another thread may have stored the same text while this one was converting without the lock;
    // counting it twice would make Chars drift from the real content.
    if (!cache->Texts.contains(ASQL)) {
        cache->Texts.insert(ASQL, result);
        cache->Chars += size;
    }
    return result;
}

namespace detail {

QString ConvertTopToLimitStepwise(const QString& ASQL)
{
    QString r = ASQL;
    qsizetype p = r.indexOf(u"TOP", 0, CI);
    // A TOP at position 0 ends the search just as a missing one does, since ScanTopClause needs a
    // character before it.
    while (p > 0) {
        const TopClause c = ScanTopClause(r, p, false);
        qsizetype next = p + 1;
        if (c.Counts) {
            const QString arg = r.mid(c.ArgStart, c.ArgEnd - c.ArgStart);
            qsizetype ins = r.size();
            // Inside parentheses the LIMIT belongs before the ")" of the group: "A In (Select TOP
            // 1 B From T) And C" becomes "A In (Select  B From T Limit 1) And C". A ")" that is
            // the last character of the text does not count, and the clause goes to the end.
            if (r.lastIndexOf(u'(', p - 1) >= 0) {
                const qsizetype j = FindClosingParen(r, c.ArgEnd);
                if (j >= 0 && j != r.size() - 1)
                    ins = j;
            }
            // Inserting before removing keeps p and ArgEnd valid, because the insertion point
            // never lies before ArgEnd.
            r.insert(ins, QStringLiteral(" Limit ") + arg);
            r.remove(p, c.ArgEnd - p);
            // ArgEnd is an offset from before the removal, so the search resumes further on in the
            // shortened text. The one-pass form counts out the same distance.
            next = c.ArgEnd;
        }
        p = r.indexOf(u"TOP", next, CI);
    }
    return r;
}

// Everything before the TOP being looked at is final, so the output grows at its end while the
// appended LIMIT clauses wait, keyed by the position of the input they go before, until the copy
// reaches them. Texts where such a clause would itself be looked at again (an argument holding a
// parenthesis or TOP, a TOP running into a waiting clause) are left to the stepwise form.
bool TryConvertTopToLimitOnePass(const QString& ASQL, QString& AResult)
{
    const QStringView s(ASQL);
    const qsizetype n = s.size();
    qsizetype p = IndexOfCI(s, u"TOP");
    if (p <= 0) {
        AResult = ASQL;
        return true;
    }
    std::map<qsizetype, QString> pending; // clause to put before the input character of the key
    std::vector<qsizetype> closing; // computed on first need
    // Some "(" stands before p exactly when the first one does, so no backward search per clause
    // is needed.
    const qsizetype firstOpen = s.indexOf(u'(');
    QString out;
    out.reserve(n + 64);
    qsizetype copied = 0;
    // Copies input up to k and puts each waiting clause in front of the character it is keyed to.
    // A clause keyed to k itself keeps waiting, which is why the one at the end of the text is
    // appended separately after the last copy.
    auto copyTo = [&](qsizetype k) {
        auto it = pending.lower_bound(copied);
        while (copied < k) {
            if (it != pending.end() && it->first == copied) {
                out += it->second;
                it = pending.erase(it);
                continue;
            }
            const qsizetype stop = (it != pending.end() && it->first < k) ? it->first : k;
            out.append(s.mid(copied, stop - copied));
            copied = stop;
        }
    };
    while (p > 0) {
        // A clause waiting at n means that the stepwise text would already go on past the input's
        // end, so neither the last blank nor a last ")" is the end of the text any more.
        const bool tailPending = pending.count(n) > 0;
        const TopClause c = ScanTopClause(s, p, tailPending);
        // Keys are positions of a ")" or the end of the text, so none can fall on the letters of
        // TOP and the check may begin behind them. On a false return AResult has not been touched.
        auto touching = pending.lower_bound(p + 3);
        if (touching != pending.end() && touching->first <= c.ArgEnd)
            return false;
        qsizetype next = p + 1;
        if (c.Counts) {
            const QStringView arg = s.mid(c.ArgStart, c.ArgEnd - c.ArgStart);
            if (arg.contains(u'(') || arg.contains(u')') || arg.contains(u"TOP", CI))
                return false;
            qsizetype ins = n;
            if (firstOpen >= 0 && firstOpen < p) {
                if (closing.empty())
                    closing = ClosingParens(s);
                const qsizetype j = closing[size_t(c.ArgEnd)];
                // The same rule as in the stepwise form: a ")" ending the text is passed over
                // unless a waiting clause follows it. Both forms must be changed together.
                if (j >= 0 && !(j == n - 1 && !tailPending))
                    ins = j;
            }
            // Everything before TOP is written out, then the copy position jumps over the clause,
            // which drops it from the output.
            copyTo(p);
            copied = c.ArgEnd;
            // Appending keeps clauses bound for the same place in the order of their TOPs, as
            // repeated insertion before the same ")" or at the end would.
            pending[ins] += QStringLiteral(" Limit ") + arg.toString();
            // The search goes on as many characters past the removed clause as the clause was long.
            qsizetype budget = c.ArgEnd - p;
            next = c.ArgEnd;
            while (budget > 0 && next < n) {
                auto w = pending.find(next);
                if (w != pending.end()) {
                    if (w->second.size() >= budget)
                        break; // lands in a waiting clause, which holds no TOP
                    // A waiting clause passed on the way uses up part of the distance, since in
                    // the stepwise text its characters already stand there.
                    budget -= w->second.size();
                }
                ++next;
                --budget;
            }
        }
        p = IndexOfCI(s, u"TOP", next);
    }
    copyTo(n);
    if (auto tail = pending.find(n); tail != pending.end())
        out += tail->second;
    AResult = std::move(out);
    return true;
}

} // namespace detail

QString ConvertTopToLimit(const QString& ASQL)
{
    QString result;
    if (detail::TryConvertTopToLimitOnePass(ASQL, result))
        return result;
    return detail::ConvertTopToLimitStepwise(ASQL);
}

QString RemoveSquareBrackets(const QString& ASQL)
{
    // A text without "[" comes back untouched, a lone "]" and a missing final line break included.
    // Any other text ends with a line break afterwards: "Select [A]" gives "Select A" and a line
    // break.
    if (!ASQL.contains(u'['))
        return ASQL;
    const QStringView s(ASQL);
    QString out;
    out.reserve(s.size() + 1);
    for (qsizetype start = 0; start < s.size();) {
        qsizetype stop = s.indexOf(u'\n', start);
        if (stop < 0)
            stop = s.size();
        const QStringView line = s.mid(start, stop - start);
        const qsizetype bracket = line.indexOf(u'[');
        const qsizetype comment = line.indexOf(u"--");
        // A line whose "--" comes before its first bracket is copied whole, so brackets within a
        // comment stay.
        if (bracket < 0 || (comment >= 0 && comment < bracket)) {
            out.append(line);
        } else {
            // Brackets inside a quoted literal stay; an apostrophe without its pair opens none.
            const qsizetype quotes = line.count(u'\'');
            // Apostrophes are counted line by line. With three of them paired is 2: text after the
            // first is a literal, text after the third is not, and brackets there are removed.
            const qsizetype paired = quotes - quotes % 2;
            qsizetype seen = 0;
            for (QChar ch : line) {
                if (ch == u'\'')
                    ++seen;
                const bool inLiteral = seen % 2 == 1 && seen < paired;
                if ((ch == u'[' || ch == u']') && !inLiteral)
                    continue;
                out.append(ch);
            }
        }
        out.append(u'\n');
        start = stop + 1;
    }
    return out;
}

namespace {

// Puts the first argument of each call of `name` in apostrophes, unless it already starts with
// one; the scan goes on after the comma. wholeWord: only the name itself, directly called;
// otherwise any occurrence, the call's parenthesis being the next one in the text. trimArgument:
// blanks before the comma stay outside the quotes. A call without an opening parenthesis or a comma
// after it leaves the whole text as it came.
QString QuoteFirstArgument(const QString& text, QStringView name, bool wholeWord, bool trimArgument)
{
    const QStringView s(text);
    const qsizetype n = s.size();
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = IndexOfCI(s, name); at >= 0; at = IndexOfCI(s, name, at)) {
        const qsizetype after = at + name.size();
        qsizetype open = -1;
        if (wholeWord) {
            qsizetype k = after;
            while (k < n && s[k].unicode() <= ' ')
                ++k;
            if (!IsWordAt(s, at, name.size()) || k >= n || s[k] != u'(') {
                at = after;
                continue;
            }
            open = k;
        } else {
            open = s.indexOf(u'(', after);
            if (open < 0)
                return text;
        }
        qsizetype arg = open + 1;
        while (arg < n && s[arg].unicode() <= ' ')
            ++arg;
        // Skipping arguments that already start with an apostrophe lets the quoting be repeated on
        // its own result without doubling it.
        if (arg < n && s[arg] == u'\'') {
            at = after;
            continue;
        }
        const qsizetype comma = s.indexOf(u',', open + 1);
        if (comma < 0)
            return text;
        qsizetype argEnd = comma;
        if (trimArgument) {
            while (argEnd > arg && s[argEnd - 1].unicode() <= ' ')
                --argEnd;
        }
        // Copying stops right after the parenthesis, so blanks before the argument are dropped.
        // With trimming, "DateAdd( day , 1, D)" becomes "DateAdd('day' , 1, D)".
        out.append(s.mid(copied, open + 1 - copied));
        out.append(u'\'');
        out.append(s.mid(arg, argEnd - arg));
        out.append(u'\'');
        copied = argEnd;
        // Resuming after the first comma, not after the whole call, also reaches calls nested in
        // later arguments: in "DateAdd(day, 1, DateAdd(month, 2, D))" both parts are quoted.
        at = comma + 1;
    }
    if (copied == 0)
        return text;
    out.append(s.mid(copied));
    return out;
}

} // namespace

// "Convert(int, A)" becomes "Convert('int', A)". Blanks before the comma are not trimmed here and
// end up inside the apostrophes.
QString QuoteConvertTypes(const QString& ASQL)
{
    return QuoteFirstArgument(ASQL, u"CONVERT", false, false);
}

QString QuoteDateParts(const QString& ASQL)
{
    QString s = ASQL;
    // Each name gets a pass of its own over the previous result, so a call without a parenthesis
    // or comma stops the quoting for its own name and not for the others.
    for (QStringView name : {u"DateDiff", u"DateAdd", u"DatePart"})
        s = QuoteFirstArgument(s, name, true, true);
    return s;
}

// Looks for the begin marker alone; a missing end marker shows up later, when the section is read
// or replaced. The name is used as given, blanks included.
bool HasSQLSection(const QString& ASection, const QString& ASQL)
{
    return ASQL.contains(BeginMarker(ASection), CI);
}

bool IsKeywordSQLSection(const QString& ASection)
{
    return !KeywordOf(ASection).isEmpty();
}

void AddSQLSectionMarkers(QString& ASQL, const QString& ASection)
{
    QString text = ASQL.trimmed();
    const QString section = ASection.trimmed().toUpper();
    // An empty text is accepted without markers and without an error, even when a section was
    // asked for.
    if (text.isEmpty() || (!section.isEmpty() && HasSQLSection(section, text))) {
        ASQL = text;
        return;
    }
    struct Kind {
        QStringView Name;
        void (*Add)(QStringList&);
    };
    // The order matters: Order By is bordered by the Limit marker, Where by the Order By marker,
    // and Fields starts at the end marker of Top.
    static constexpr Kind kKinds[] = {
        {u"LIMIT", AddLimitMarkers},
        {u"ORDER BY", AddOrderByMarkers},
        {u"WHERE", AddWhereMarkers},
        {u"TOP", AddTopMarkers},
        {u"FIELDS", AddFieldsMarkers},
    };
    if (!section.isEmpty()
        && std::none_of(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.Name == section; }))
        throw EOrmelError(QStringLiteral("Запрос не может быть автоматически адаптирован для работы с секцией ") + section);

    QStringList lines = text.split(u'\n');
    for (const Kind& k : kKinds) {
        if (!section.isEmpty() && k.Name != section)
            continue;
        // Sections already marked are left alone, so marking all of them can complete a partly
        // marked text without doubling markers.
        if (!AnyLineHolds(lines, QStringLiteral("/*BEGIN_") + k.Name.toString() + QStringLiteral("*/")))
            k.Add(lines);
        if (!section.isEmpty())
            break;
    }
    text = lines.join(u'\n') + u'\n';
    // The helpers give no sign when they find no place for their markers, so the result is checked
    // here. ASQL is assigned after this check, which keeps it unchanged when the error is thrown.
    if (!section.isEmpty() && !HasSQLSection(section, text))
        throw EOrmelError(QStringLiteral("В запросе не определена секция ") + section + u'.');
    ASQL = text;
}

QString GetSQLSection(const QString& ASection, const QString& ASQL)
{
    const QString name = MapSectionName(ASection);
    QString text = ASQL;
    if (!HasSQLSection(name, text))
        AddSQLSectionMarkers(text, name);
    const QString begin = BeginMarker(name);
    const qsizetype b = text.indexOf(begin, 0, CI);
    // Happens with an empty query, which AddSQLSectionMarkers lets through unmarked; the content
    // is then empty too.
    if (b < 0)
        return QString();
    const qsizetype from = b + begin.size();
    const qsizetype e = text.indexOf(EndMarker(name), from, CI);
    if (e < 0)
        return QString();
    QString content = text.mid(from, e - from).trimmed();
    const QString keyword = KeywordOf(name);
    // The whole-word test keeps content such as "Topic" intact. On PostgreSQL, asking for Top in a
    // section holding "Limit 10" gives "10".
    if (!keyword.isEmpty() && StartsWithWord(content, keyword))
        content = content.mid(keyword.size()).trimmed();
    return content;
}

void SetSQLSection(const QString& ASection, const QString& AText, QString& ASQL)
{
    const QString name = MapSectionName(ASection);
    QString text = ASQL;
    if (!HasSQLSection(name, text))
        AddSQLSectionMarkers(text, name);
    QString body = AText.trimmed();
    const QString keyword = KeywordOf(name);
    // The mapped name serves as the keyword: Top with "10" on PostgreSQL is stored as "Limit 10"
    // between the Limit markers. An empty text gets no keyword.
    if (!body.isEmpty() && !keyword.isEmpty() && !StartsWithWord(body, keyword))
        body = name + u' ' + body;
    // Clearing a section keeps its pair of markers, so a later call can find the place again.
    body = body.isEmpty() ? BeginMarker(name) + u'\n' + EndMarker(name)
                          : BeginMarker(name) + u'\n' + body + u'\n' + EndMarker(name);
    // The body carries its own begin marker, which makes ReplaceSQLSections stop after the first
    // section of that name.
    ASQL = ReplaceSQLSections(text, name, body);
}

QString ReplaceSQLSections(const QString& ASQL, const QString& ASection, const QString& AText)
{
    const QString begin = BeginMarker(ASection), end = EndMarker(ASection);
    const bool everySection = !AText.contains(begin, CI);
    QString out;
    qsizetype copied = 0;
    // Searching goes on in the input behind the replaced section, so markers within AText are not
    // taken for further sections.
    for (qsizetype b = ASQL.indexOf(begin, 0, CI); b >= 0; b = ASQL.indexOf(begin, copied, CI)) {
        const qsizetype e = ASQL.indexOf(end, b + begin.size(), CI);
        // A begin marker without an end marker stops the work: sections replaced before it stay
        // replaced and the rest is copied as it is.
        if (e < 0)
            break;
        out.append(QStringView(ASQL).mid(copied, b - copied));
        out.append(u' ');
        out.append(AText);
        out.append(u' ');
        copied = e + end.size();
        if (!everySection)
            break;
    }
    if (copied == 0)
        return ASQL;
    out.append(QStringView(ASQL).mid(copied));
    return out;
}

QString BoolToSQLText(bool AValue)
{
    if (UsePostgreSQL())
        return AValue ? QStringLiteral("True") : QStringLiteral("False");
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

QString GetAttributesFormAlias(int AGroup)
{
    return QStringLiteral("Attributes_") + QString::number(AGroup);
}

int GetAttributesDockID(int AGroup)
{
    return AGroup + 1000000;
}

// Undoes GetAttributesFormAlias: "Attributes_12" gives 12. The prefix must match in case, and what
// follows it has to be a decimal integer within the range of int.
int GetAttributeGroupByAlias(const QString& AAlias)
{
    static constexpr QStringView kPrefix = u"Attributes_";
    // Both checks throw inside the block so that the handler can wrap their message in one that
    // also names the alias.
    try {
        if (!AAlias.startsWith(kPrefix))
            throw EOrmelError(QStringLiteral("Неверный псевдоним формы атрибутов."));
        const QString rest = AAlias.mid(kPrefix.size());
        bool ok = false;
        const int group = rest.toInt(&ok, 10);
        if (!ok)
            throw EOrmelError(u'\'' + rest + QStringLiteral("' не является целым числом."));
        return group;
    } catch (const EOrmelError& e) {
        throw EOrmelError(QStringLiteral("Ошибка получения кода группы атрибутов по псевдониму формы атрибутов (") + AAlias
            + QStringLiteral(")!\n") + e.Message());
    }
}

namespace {

bool IsStandardCardsField(const QString& AName)
{
    static const QString kStandard = QStringLiteral("[ID],[Main_ID],[Parent_ID],[SpCardsType_ID],[SpBase_ID],[SpState_ID],[Name],"
                                                    "[FullName],[BegDat],[EndDat],[Prim],[LastAccess]")
                                         .toUpper();
    // The brackets around the name force a match of a whole list entry: "ID" matches "[ID]", while
    // "Card" does not match within "[SpCardsType_ID]". An empty name matches nothing.
    return kStandard.contains(QLatin1Char('[') + AName.toUpper() + QLatin1Char(']'));
}

// Takes flags away and never adds any. A non-standard column loses both pfInUpdate and pfInWhere;
// LastAccess loses pfInWhere and keeps pfInUpdate if it had it.
ormel::TProviderFlags CardsFieldFlags(const QString& AName, ormel::TProviderFlags AFlags)
{
    const bool standard = IsStandardCardsField(AName);
    if (!standard)
        AFlags &= static_cast<TProviderFlags>(~pfInUpdate);
    if (!standard || AName.compare(QLatin1String("LastAccess"), Qt::CaseInsensitive) == 0)
        AFlags &= static_cast<TProviderFlags>(~pfInWhere);
    return AFlags;
}

} // namespace

void PrepareSprCardsFields(ormel::db::TDataSet& ADataSet)
{
    using namespace ormel::db;
    for (TField* f : ADataSet.Fields()) {
        f->SetReadOnly(false);
        // Extra columns are not written back, so they must not demand a value; standard ones keep
        // their own Required setting.
        if (!IsStandardCardsField(f->FieldName()))
            f->SetRequired(false);
        f->SetProviderFlags(CardsFieldFlags(f->FieldName(), f->ProviderFlags()));
    }
}

// Applies the same rules to field definitions in place. Both overloads share the helpers above, so
// a change to the column list or the flags reaches both.
void PrepareSprCardsFields(std::vector<ormel::db::TPacketFieldDef>& AFieldDefs)
{
    for (ormel::db::TPacketFieldDef& d : AFieldDefs) {
        d.ReadOnly = false;
        if (!IsStandardCardsField(d.Name))
            d.Required = false;
        d.ProviderFlags = CardsFieldFlags(d.Name, d.ProviderFlags);
    }
}

} // namespace ormel::shared
