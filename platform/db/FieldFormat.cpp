/*
 * Turns decimals and moments into display text by following a picture string. FormatFloat cuts the
 * picture into sections, picks one by the value's sign, and FormatSection reads that section once
 * for its rules before laying the rounded digits into it. FormatDateTime takes its picture run by
 * run of equal letters. MoneyText, NumberText and DateText choose a picture and hand it to these
 * two. Separators are read from FormatSettings::Current() during the call, so a text built earlier
 * does not follow a later change of settings.
 */
#include "db/FieldFormat.h"

#include "core/FormatSettings.h"

#include <QStringList>
#include <algorithm>

namespace ormel::db {

namespace {

// Quote marks stay in the pieces, because FormatSection reads them again to tell literals from
// placeholders. An empty picture still gives one empty section, so FormatFloat can rely on
// secs[0].
QStringList SplitSections(const QString& f)
{
    QStringList r;
    QString cur;
    QChar quote;
    for (QChar c : f) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            r << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    r << cur;
    return r;
}

Int128 Pow10(int n)
{
    Int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// |m| / 10^scale rounded to `digits` decimals, half away from zero, as a digit string without point.
QString RoundedDigits(Int128 m, int scale, int digits)
{
    // The sign is dropped here; FormatSection takes it from the mantissa.
    if (m < 0)
        m = -m;
    if (scale > digits) {
        // 1.005 at two decimals: 1005 / 10 gives 100 with remainder 5, and 5 * 2 >= 10 lifts it to
        // 101.
        Int128 div = Pow10(scale - digits);
        Int128 q = m / div, rem = m % div;
        if (rem * 2 >= div)
            ++q;
        m = q;
    } else {
        m *= Pow10(digits - scale);
    }
    QString s;
    do {
        s.prepend(QChar(u'0' + static_cast<char16_t>(m % 10)));
        m /= 10;
    } while (m > 0);
    // Zeros are added until one digit stands before the point: 0.05 at two decimals is "5" and
    // becomes "005".
    while (s.size() <= digits)
        s.prepend(QLatin1Char('0'));
    return s;
}

QString FormatSection(const QString& sec, const ormel::Decimal& value, bool withSign)
{
    int intMin = 0, fracMin = 0, fracMax = 0;
    bool point = false, thousands = false;
    int first = -1;
    QString prefix, suffix;
    QChar quote;
    QString literal;
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0) {
                first = i;
                prefix = literal;
            }
            // Text between two placeholders is dropped; what precedes the first becomes the prefix
            // and what follows the last the suffix.
            literal.clear();
            if (point) {
                ++fracMax;
                // The last 0 after the point sets the minimum, so "0.0#0" demands three decimals.
                if (c == QLatin1Char('0'))
                    fracMin = fracMax;
            } else if (c == QLatin1Char('0')) {
                ++intMin;
            }
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c == QLatin1Char(',') && !point) {
            thousands = true;
        } else {
            literal += c;
        }
    }
    if (first < 0)
        return literal; // no digits at all: the section is a plain text
    suffix = literal;
    // Rounding comes before the split so that a carry reaches the integer part: 0.995 under "0.00"
    // gives "100", split into "1" and "00".
    QString digits = RoundedDigits(value.Mantissa(), value.Scale(), fracMax);
    QString ip = digits.left(digits.size() - fracMax), fp = digits.right(fracMax);
    while (fp.size() > fracMin && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0')))
        ip.remove(0, 1);
    if (ip == QLatin1String("0") && intMin == 0)
        ip.clear();
    while (ip.size() < intMin)
        ip.prepend(QLatin1Char('0'));
    // Working from the right keeps the positions still to come valid: "13580" gets its one
    // separator at position 2.
    if (thousands)
        for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, FormatSettings::Current().ThousandSeparator);
    QString r = ip;
    if (!fp.isEmpty())
        r += FormatSettings::Current().DecimalSeparator + fp;
    // Judged on the rounded digits, so -0.001 under "0.00" shows no minus.
    bool allZero = true;
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            allZero = false;
    if (withSign && value.Mantissa() < 0 && !allZero)
        r.prepend(QLatin1Char('-'));
    return prefix + r + suffix;
}
} // namespace

QString FormatFloat(const QString& format, const ormel::Decimal& value)
{
    const QStringList secs = SplitSections(format);
    // A negative section gets no automatic minus and must carry its own mark: -5 under
    // "0.00;(0.00)" gives 5.00 in brackets. Where the section is absent or empty, the first one is
    // used with a minus.
    if (value.Mantissa() < 0 && secs.size() > 1 && !secs[1].isEmpty())
        return FormatSection(secs[1], value, false);
    if (value.IsZero() && secs.size() > 2 && !secs[2].isEmpty())
        return FormatSection(secs[2], value, false);
    return FormatSection(secs[0], value, true);
}

QString FormatDateTime(const QString& format, TDateTime value)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    value.DecodeDate(y, mo, d);
    value.DecodeTime(h, mi, s, ms);
    const FormatSettings& fs = FormatSettings::Current();
    QString r;
    bool afterHour = false;
    auto num = [](int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); };
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = static_cast<int>(format.indexOf(format[i], i + 1));
            if (j < 0)
                j = static_cast<int>(format.size());
            r += format.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        switch (c.unicode()) {
        case u'y': r += n <= 2 ? num(y % 100, 2) : num(y, 4); break;
        // After an hour m means minutes: in "hh:mm" the colon is no letter and leaves afterHour
        // set. Another letter clears it, so the m of "dd.mm" is the month.
        case u'm': r += afterHour ? num(mi, n >= 2 ? 2 : 1) : num(mo, n >= 2 ? 2 : 1); break;
        case u'd': r += num(d, n >= 2 ? 2 : 1); break;
        case u'h': r += num(h, n >= 2 ? 2 : 1); break;
        case u'n': r += num(mi, n >= 2 ? 2 : 1); break;
        case u's': r += num(s, n >= 2 ? 2 : 1); break;
        case u'z': r += n >= 3 ? num(ms, 3) : QString::number(ms); break;
        case u'/': r += QString(n, fs.DateSeparator); break;
        case u':': r += QString(n, fs.TimeSeparator); break;
        default: r += format.mid(i, n); break;
        }
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        i += n;
    }
    return r;
}

QString MoneyText(const ormel::Decimal& value)
{
    return FormatFloat(QStringLiteral("#,##0.00"), value);
}

QString NumberText(const ormel::Decimal& value)
{
    // two decimals at least where the value has them, more only where they are not zeros
    const int scale = std::max(0, value.Scale());
    // Scale 4 gives "0.00##", scale 1 gives "0.0" and scale 0 just "0".
    const int fixed = std::min(scale, 2);
    QString format = QStringLiteral("0");
    if (scale > 0)
        format += QLatin1Char('.') + QString(fixed, QLatin1Char('0')) + QString(scale - fixed, QLatin1Char('#'));
    return FormatFloat(format, value);
}

QString DateText(TDateTime value)
{
    // a moment at midnight is a date: no "00:00" after it
    return FormatDateTime(value.TimeOfDayMs() != 0 ? QStringLiteral("dd.mm.yyyy hh:nn") : QStringLiteral("dd.mm.yyyy"), value);
}

} // namespace ormel::db
