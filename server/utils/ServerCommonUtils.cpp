/*
 * Gives other server code helpers for texts, dates, numbers, variants and a pair list that the
 * caller owns. Both number formatters end in FormatFixed, which writes the locale's decimal
 * separator; FloatToSQLText then swaps it for the one asked for. The two Nvl readers share
 * ServerVarIsEmptyValue and so agree on what counts as empty. MarkFieldLinesText walks its text
 * line by line and takes each name from FieldLineName, which depends on LastPos being 1-based.
 */
#include "server/utils/ServerCommonUtils.h"

#include "core/FormatSettings.h"
#include "core/OrmelError.h"

#include <QRegularExpression>
#include <cmath>

namespace ormel::server {

void ReplaceAllText(const QString& AText, const QString& APattern, const QString& AReplacement, QString& AResult)
{
    AResult = AText;
    if (APattern.isEmpty())
        return;
    // The test ignores letter case like the search does: with pattern "a" and replacement "A" the
    // loop below would find its own output forever.
    if (AReplacement.contains(APattern, Qt::CaseInsensitive)) {
        AResult.replace(APattern, AReplacement, Qt::CaseInsensitive);
        return;
    }
    qsizetype p;
    // Searching from 0 again lets runs collapse: two blanks replaced by one turns "a", four
    // blanks, "b" into "a b", where a single pass would leave two blanks.
    while ((p = AResult.indexOf(APattern, 0, Qt::CaseInsensitive)) >= 0)
        AResult.replace(p, APattern.size(), AReplacement);
}

void DateToStrFmt(const Variant& AValue, int AMode, QString& AResult)
{
    AResult.clear();
    if (AValue.IsEmptyOrNull())
        return;
    const TDateTime value = AValue.AsDateTime();
    int y, m, d;
    if (!value.DecodeDate(y, m, d))
        throw EVariantError(QStringLiteral("Invalid date value (%1)").arg(value.Value()));
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString year = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    // 7 March 2024 gives "07.03.2024" in mode 0 and "20240307" in mode 1. Any other mode keeps the
    // text cleared above.
    if (AMode == 0)
        AResult = two(d) + QLatin1Char('.') + two(m) + QLatin1Char('.') + year;
    else if (AMode == 1)
        AResult = year + two(m) + two(d);
}

double RoundDigits(int ADigits, double AValue)
{
    if (!std::isfinite(AValue))
        return AValue;
    double v = AValue;
    // Shifts the wanted decimals before the point, rounds there and shifts back: 0.125 with 2
    // digits becomes 12.5, rounds to the even 12 and returns as 0.12.
    for (int i = 0; i < ADigits; ++i)
        v *= 10;
    v = std::nearbyint(v); // the default rounding mode: to nearest, ties to even
    for (int i = 0; i < ADigits; ++i)
        v /= 10;
    return v;
}

namespace {

// Format("%-12.nf") of the platform, trimmed: no thousands separators, the locale's decimal separator.
QString FormatFixed(double AValue, int ADecimals)
{
    QString s = QString::asprintf("%.*f", ADecimals, AValue);
    // asprintf writes a point whatever the locale, so the separator is put in afterwards.
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    if (sep != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), sep);
    return s;
}

// The platform formats at most 18 decimals; past that every double is whole anyway.
constexpr int kMaxDecimals = 18;

} // namespace

QString FloatToTextDigits(double AValue, uint8_t ADigits, bool ARound)
{
    int n = ADigits == 0 ? 2 : ADigits;
    double value = AValue;
    if (ARound) {
        value = RoundDigits(n, value);
    } else if (std::isfinite(value)) {
        int needed = 0;
        // Counts the shifts by ten until the value is whole: 0.125 goes 1.25, 12.5, 125, so needed
        // is 3. The cap ends the loop for fractions that take longer.
        for (double v = value; needed < kMaxDecimals && v != std::trunc(v); v *= 10)
            ++needed;
        // Without rounding, ADigits is only a minimum: 0.5 with 2 digits needs one decimal and
        // still prints two.
        n = std::max(n, needed);
    }
    return FormatFixed(value, std::min(n, kMaxDecimals));
}

void FloatToSQLText(const QString& ASep, double AValue, QString& AResult)
{
    QString s = FormatFixed(AValue, 2);
    QString from;
    // The text carries the locale's separator, so only the opposite one is looked for. With a
    // comma locale and ASep ".", 12.5 goes from "12,50" to "12.50"; if the locale already agrees,
    // nothing is found and the text stays.
    if (ASep == QLatin1String("."))
        from = QStringLiteral(",");
    else if (ASep == QLatin1String(","))
        from = QStringLiteral(".");
    else
        return;
    const qsizetype p = s.indexOf(from);
    if (p >= 0)
        s.replace(p, 1, ASep);
    AResult = s.trimmed();
}

int LastPos(const QString& ASub, const QString& AText)
{
    if (ASub.isEmpty() || AText.isEmpty())
        return 0;
    // A miss is -1 and so becomes 0; "." in "a.b.c" is at index 3 and gives 4.
    return static_cast<int>(AText.lastIndexOf(ASub)) + 1;
}

bool ServerIsEmptyDate(TDateTime ADate)
{
    if (ADate.DayNumber() == 0)
        return true;
    int y, m, d;
    if (!ADate.DecodeDate(y, m, d))
        return ADate.Value() < 0; // before year 1
    return y <= 1899;
}

bool ServerVarIsEmptyValue(const Variant& AValue)
{
    // Texts are kept in one wide kind only, and a wide text is never empty for this test.
    return AValue.IsEmptyOrNull();
}

void ServerVarToStrNvl(const Variant& AValue, QString& AResult)
{
    AResult.clear();
    if (ServerVarIsEmptyValue(AValue))
        return;
    try {
        AResult = AValue.AsString();
    } catch (const EOrmelError&) {
        // A value that has no text form reads as empty instead of raising to the caller.
        AResult.clear();
    }
}

int32_t ServerVarToIntNvl(const Variant& AValue)
{
    int32_t r = 0;
    if (ServerVarIsEmptyValue(AValue) || !AValue.TryAsInteger(r))
        return 0;
    return r;
}

bool IsActingUserParam(const QString& AName)
{
    QString n = AName.trimmed().toLower();
    if (n.startsWith(QLatin1Char('@')))
        n = n.mid(1);
    else if (n.startsWith(QLatin1String("v_")))
        n = n.mid(2);
    for (const char* name : {"userid", "user_id", "adduser_id", "changeuser_id", "deluser_id"})
        if (n == QLatin1String(name))
            return true;
    return false;
}

int AddIntPair(int32_t AKey, int32_t AValue, TIntPairList& AList)
{
    AList.push_back({AKey, AValue});
    return static_cast<int>(AList.size()) - 1;
}

bool FindIntPair(int32_t AKey, int32_t& AValue, const TIntPairList& AList)
{
    // Keys may repeat, as AddIntPair does not check for them; the oldest pair wins. Without a
    // match AValue keeps what the caller put there.
    for (const TIntPair& p : AList) {
        if (p.Key == AKey) {
            AValue = p.Value;
            return true;
        }
    }
    return false;
}

void FreeListItems(TIntPairList& AList)
{
    AList.clear();
}

namespace {

// The name a field line gives its column, or an empty text.
QString FieldLineName(const QString& ALine)
{
    QString s = ALine.trimmed();
    const qsizetype dash = s.indexOf(QStringLiteral("--"));
    if (dash >= 0)
        s.truncate(dash);
    qsizetype open;
    while ((open = s.indexOf(QStringLiteral("/*"))) >= 0) {
        const qsizetype close = s.indexOf(QStringLiteral("*/"), open + 2);
        if (close < 0) {
            s.truncate(open);
            break;
        }
        s.remove(open, close + 2 - open);
    }
    // A 1-based position is also the 0-based index of the next character, and 0 keeps the whole
    // text: ", t.Name" has its point at 4 and its blank at 2, so the name starts at 4.
    const int cut = std::max(LastPos(QStringLiteral("."), s), LastPos(QStringLiteral(" "), s));
    return s.mid(cut);
}

} // namespace

QString MarkFieldLinesText(const QString& AFieldsSection)
{
    if (AFieldsSection.isEmpty())
        return AFieldsSection;
    // The two-character end comes first, so CR LF counts as one line end and not as two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QString result;
    result.reserve(AFieldsSection.size() * 2);
    qsizetype from = 0;
    // The bound includes the size itself: after a final line end one more empty line is read,
    // which gets no mark and ends the loop.
    while (from <= AFieldsSection.size()) {
        const QRegularExpressionMatch m = lineEnd.match(AFieldsSection, from);
        const qsizetype end = m.hasMatch() ? m.capturedStart() : AFieldsSection.size();
        QString line = AFieldsSection.mid(from, end - from);
        if (!line.contains(QLatin1Char('['))) {
            const QString name = FieldLineName(line);
            // A "*" line stands for no single column, so it gets no mark; neither does a blank or
            // comment-only line.
            if (!name.isEmpty() && name != QLatin1String("*"))
                line += QStringLiteral("  --[") + name + QLatin1Char(']');
        }
        result += line;
        if (!m.hasMatch())
            break;
        result += m.captured();
        from = m.capturedEnd();
    }
    return result;
}

} // namespace ormel::server
