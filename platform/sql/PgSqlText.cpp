/*
 * Rewrites ":Name" parameters in SQL into PostgreSQL's "$1" form or into text supplied by a
 * caller, and builds the select that calls a function. One scanner, WalkNamedParams, decides what
 * counts as a parameter; its callers pass only the code that writes the replacement.
 * PgRewriteNamedParamsKept puts a cache shared between threads in front of the numbering. The
 * function call text holds ":name" parameters itself, so it still has to go through the rewriting.
 */
#include "sql/PgSqlText.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>
#include <unordered_map>

namespace ormel::sql {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Length of a dollar-quote tag ("$$", "$tag$") starting at i, 0 when there is none.
qsizetype dollarTag(const QString& s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && s[j] == QLatin1Char('$'))
        return 2;
    if (j >= s.size() || !isIdentStart(s[j]))
        return 0; // "$1" is a positional parameter
    while (j < s.size() && (isIdentChar(s[j])))
        ++j;
    // For "$fn$" at 0, j stops at 3 and the length is 4; a tag without its second dollar gives 0.
    return j < s.size() && s[j] == QLatin1Char('$') ? j - i + 1 : 0;
}

// The text with each ":Name" outside literals, quoted identifiers and comments given to AName, which
// writes what stands in its place.
template <class F> QString WalkNamedParams(const QString& sql, F AName)
{
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies the text from i up to j unchanged and moves i there. A branch must pass a j beyond i,
    // or the loop would not advance.
    auto copyUntil = [&](qsizetype j) {
        out.append(QStringView(sql).mid(i, j - i));
        i = j;
    };
    while (i < n) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'')) {
            // E'...' allows backslash escapes; standard strings only double the quote
            const bool escapes = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !isIdentChar(sql[i - 2]));
            while (j < n) {
                if (escapes && sql[j] == QLatin1Char('\\')) {
                    // May step past the end when the text stops after a backslash, hence the
                    // std::min at the copy.
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    // A doubled quote stays inside the literal, so 'it''s :x' is one literal and
                    // :x is not a parameter.
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            copyUntil(std::min(j, n));
        } else if (c == QLatin1Char('"')) {
            // A doubled quote needs no case here: "a""b" is copied as two adjacent pieces, which
            // gives the same text.
            while (j < n && sql[j] != QLatin1Char('"'))
                ++j;
            copyUntil(std::min(j + 1, n));
        } else if (c == QLatin1Char('-') && j < n && sql[j] == QLatin1Char('-')) {
            while (j < n && sql[j] != QLatin1Char('\n'))
                ++j;
            copyUntil(j);
        } else if (c == QLatin1Char('/') && j < n && sql[j] == QLatin1Char('*')) {
            int depth = 1; // block comments nest
            ++j;
            while (j < n && depth > 0) {
                if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    --depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copyUntil(std::min(j, n));
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(sql[i - 1])) && dollarTag(sql, i) > 0) {
            const qsizetype len = dollarTag(sql, i);
            const QStringView tag = QStringView(sql).mid(i, len);
            // Only the same tag closes the quote, so $b$ inside $a$ ... $a$ is plain content.
            // Without a closing tag the rest of the text is copied as it is.
            const qsizetype close = sql.indexOf(tag, i + len);
            copyUntil(close < 0 ? n : close + len);
        } else if (c == QLatin1Char(':') && j < n && (sql[j] == QLatin1Char(':') || sql[j] == QLatin1Char('='))) {
            // Both characters go at once; otherwise the second colon of "x::int" would be looked
            // at as the start of a parameter.
            copyUntil(j + 1);
        } else if (c == QLatin1Char(':') && j < n && isIdentStart(sql[j]) && (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            while (j < n && isIdentChar(sql[j]))
                ++j;
            // For ":Id," at 0, j is 3 and the name is "Id". Setting i directly, without copyUntil,
            // keeps the original name out of the result.
            AName(sql.mid(i + 1, j - i - 1), out);
            i = j;
        } else if (isIdentChar(c)) {
            // a whole word at once: "a$b$" is an identifier, not a dollar quote
            while (j < n && (isIdentChar(sql[j]) || sql[j] == QLatin1Char('$')))
                ++j;
            copyUntil(j);
        } else {
            copyUntil(j);
        }
    }
    return out;
}

} // namespace

// Names[k] belongs to "$k+1". "a = :Id or b = :id" becomes "a = $1 or b = $1" with the one name
// Id, as case is ignored and the first spelling kept. By occurrence it becomes $1 and $2, with
// both names listed.
TPgStatementText PgRewriteNamedParams(const QString& sql, bool AByOccurrence)
{
    TPgStatementText r;
    QHash<QString, qsizetype> folded; // a statement of many rows names thousands of parameters
    const QString out = WalkNamedParams(sql, [&](const QString& AName, QString& AOut) {
        const QString key = AName.toCaseFolded();
        qsizetype k = AByOccurrence ? -1 : folded.value(key, -1);
        if (k < 0) {
            k = r.Names.size();
            folded.insert(key, k);
            r.Names.append(AName);
        }
        AOut += QLatin1Char('$') + QString::number(k + 1);
    });
    r.Text = out.toStdString();
    return r;
}

TPgStatementText PgRewriteNamedParamsKept(const QString& sql, bool AByOccurrence)
{
    constexpr qsizetype kLongest = 64 * 1024;
    // bounded by the texts' length: a client's generated texts may each be new
    constexpr qsizetype kMaxKeptChars = 4 * 1024 * 1024;
    if (sql.size() > kLongest)
        return PgRewriteNamedParams(sql, AByOccurrence);
    static std::mutex lock;
    static std::unordered_map<QString, TPgStatementText> kept[2]; // by name / by occurrence
    static qsizetype keptChars = 0;
    auto& texts = kept[AByOccurrence ? 1 : 0];
    {
        const std::lock_guard guard(lock);
        if (const auto it = texts.find(sql); it != texts.end())
            return it->second;
    }
    // Done outside the lock so that a long text does not hold up other threads. Two threads may
    // rewrite the same text; emplace then keeps the first.
    TPgStatementText r = PgRewriteNamedParams(sql, AByOccurrence);
    const std::lock_guard guard(lock);
    // The count covers both maps, so both are emptied when it is reset. Only the original texts
    // are counted, not the rewritten copies.
    if (keptChars + sql.size() > kMaxKeptChars) {
        kept[0].clear();
        kept[1].clear();
        keptChars = 0;
    }
    // Counted only when really inserted, or a text rewritten by two threads at once would count
    // twice.
    if (texts.emplace(sql, r).second)
        keptChars += sql.size();
    return r;
}

QString PgWriteNamedParams(const QString& sql, const std::function<std::optional<QString>(const QString& AName)>& AValue)
{
    return WalkNamedParams(sql, [&](const QString& AName, QString& AOut) {
        const std::optional<QString> v = AValue(AName);
        // The value goes in as it stands and is not scanned again, so AValue must return complete
        // SQL, quotes included. Without a value the parameter stays as written.
        AOut += v ? *v : QLatin1Char(':') + AName;
    });
}

QString PgProcParamName(const QString& name)
{
    // "@UserId" becomes "v_userid"; a name without the "@" keeps its case.
    if (name.startsWith(QLatin1Char('@')))
        return (QStringLiteral("v_") + name.mid(1)).toLower();
    return name;
}

QString PgFunctionCallText(const QString& name, const TSqlProcParams& params)
{
    // The name becomes part of the statement text, so only a plain identifier with at most one
    // schema passes: "sales.get_order" does, "a.b.c" throws.
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!kName.match(name).hasMatch())
        throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Недопустимое имя процедуры: %1").arg(name));
    QString args;
    for (const TSqlProcParam& p : params) {
        // Pure outputs are not arguments in PostgreSQL; they come back as columns of the select.
        if (p.ParamType != TSqlParamType::ptInput && p.ParamType != TSqlParamType::ptInputOutput)
            continue;
        const QString n = PgProcParamName(p.Name);
        if (!args.isEmpty())
            args += QStringLiteral(", ");
        // "@Id" gives "v_id => :v_id": the placeholder has the converted name too, so its value
        // must be bound under v_id.
        args += n + QStringLiteral(" => :") + n;
    }
    return QStringLiteral("select * from %1(%2)").arg(name, args);
}

} // namespace ormel::sql
