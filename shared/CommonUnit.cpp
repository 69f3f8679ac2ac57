/*
 * Turns variants, dates, numbers and texts into the forms the system stores, prints or compares.
 * Two tests carry much of it: VarIsEmptyValue decides when the Nvl conversions give their default,
 * and IsEmptyDate when a date is formatted as an empty text or a period bound is open. Both
 * password forms are built from the ANSI bytes of the text, filled up to 16-byte blocks and passed
 * through encipher; they differ in how they treat blanks and empty texts and in how the bytes are
 * written.
 */
#include "shared/CommonUnit.h"

#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "shared/CodePages.h"
#include "shared/FullSum.h"
#include "shared/RC6.h"

#include <QBuffer>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

namespace ormel {

// --- variants ---------------------------------------------------------------------------------

bool VarIsEmptyValue(const Variant& V)
{
    return V.IsEmptyOrNull() || (V.IsString() && V.Get<QString>().isEmpty());
}

// An array gives the default without a conversion being tried, and an EOrmelError from the
// conversion is turned into the default as well.
QString VarToStrNvl(const Variant& V, const QString& ADefault)
{
    if (VarIsEmptyValue(V) || V.IsArray())
        return ADefault;
    try {
        return V.AsString();
    } catch (const EOrmelError&) {
        return ADefault;
    }
}

namespace {
// The shared body of the typed conversions: Try is the Variant method that converts into r and
// tells whether it could. r is not initialised, so it may be read only after Try has returned
// true.
template <typename T, bool (Variant::*Try)(T&) const> T nvl(const Variant& V, T ADefault)
{
    T r;
    return !VarIsEmptyValue(V) && (V.*Try)(r) ? r : ADefault;
}
} // namespace

bool VarToBoolNvl(const Variant& V, bool ADefault)
{
    return nvl<bool, &Variant::TryAsBoolean>(V, ADefault);
}
int32_t VarToIntNvl(const Variant& V, int32_t ADefault)
{
    return nvl<int32_t, &Variant::TryAsInteger>(V, ADefault);
}
double VarToFloatNvl(const Variant& V, double ADefault)
{
    return nvl<double, &Variant::TryAsFloat>(V, ADefault);
}
TDateTime VarToDateNvl(const Variant& V, TDateTime ADefault)
{
    return nvl<TDateTime, &Variant::TryAsDateTime>(V, ADefault);
}

Variant IIfVar(bool ACondition, const Variant& ATrue, const Variant& AFalse)
{
    return ACondition ? ATrue : AFalse;
}

// --- dates --------------------------------------------------------------------------------------

namespace {
// Day numbers as constants: encoding them at static initialisation would depend on the order in
// which the core library's own statics are set up.
constexpr double FirstNonEmptyDay = 367; // 01.01.1901
constexpr double OpenBegin = 2; // 01.01.1900
constexpr double OpenEnd = 65381; // 01.01.2079
} // namespace

bool IsEmptyDate(TDateTime ADate)
{
    // The time of day counts too: 366.9, late on 31.12.1900, is still empty, and 367 is the first
    // value that is not.
    return std::max(ADate.Value(), 0.0) < FirstNonEmptyDay;
}

QString DateToText(TDateTime ADate)
{
    int y, m, d;
    if (IsEmptyDate(ADate) || !ADate.DecodeDate(y, m, d))
        return {};
    return QStringLiteral("%1.%2.%3")
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(y, 4, 10, QLatin1Char('0'));
}

QString DateToSQLText(TDateTime ADate)
{
    int y, m, d;
    if (IsEmptyDate(ADate) || !ADate.DecodeDate(y, m, d))
        return {};
    return QStringLiteral("%1%2%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

// Does not ask IsEmptyDate, unlike DateToText: a date in 1900 is written out here as long as it
// decodes.
QString DateToWordsText(TDateTime ADate)
{
    static const char* const Months[12]
        = {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября", "ноября", "декабря"};
    int y, m, d;
    if (!ADate.DecodeDate(y, m, d))
        return {};
    return QStringLiteral("%1 %2 %3 г.").arg(d).arg(QString::fromUtf8(Months[m - 1])).arg(y, 4, 10, QLatin1Char('0'));
}

int YearOfDate(TDateTime ADate)
{
    int y, m, d;
    return ADate.DecodeDate(y, m, d) ? y : 0;
}

int MonthOfDate(TDateTime ADate)
{
    int y, m, d;
    return !IsEmptyDate(ADate) && ADate.DecodeDate(y, m, d) ? m : 0;
}

int QuarterOfDate(TDateTime ADate)
{
    const int m = MonthOfDate(ADate);
    // Months 1 to 3 give 0 + 1, month 4 gives 3 / 3 + 1 = 2 and month 12 gives 11 / 3 + 1 = 4.
    // Month 0 has to be caught first, since -1 / 3 is 0 and would pass for quarter 1.
    return m == 0 ? 0 : (m - 1) / 3 + 1;
}

int QuarterNumber(TDateTime ADate)
{
    return QuarterOfDate(ADate);
}

int DaysInMonthOf(int AMonth, int AYear)
{
    switch (AMonth) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    default: return AYear % 4 == 0 ? 29 : 28;
    }
}

bool DateInPeriod(const Variant& ADate, const Variant& ABegDate, const Variant& AEndDate)
{
    const auto isEmpty = [](const Variant& v) { return VarIsEmptyValue(v) || IsEmptyDate(v.AsDateTime()); };
    if (isEmpty(ADate))
        return false;
    const int64_t day = ADate.AsDateTime().DayNumber();
    const int64_t beg = isEmpty(ABegDate) ? 0 : ABegDate.AsDateTime().DayNumber();
    // An open end becomes a day number far beyond real dates. As day numbers carry no time, 18:00
    // on the last day is still inside the period.
    const int64_t end = isEmpty(AEndDate) ? 200000000 : AEndDate.AsDateTime().DayNumber();
    return beg <= day && day <= end;
}

// Compares the full values with their time of day, unlike DateInPeriod: a period ending on a day
// at 00:00 does not meet one that begins at 12:00 of that day.
bool PeriodsIntersect(TDateTime ABeg1, TDateTime AEnd1, TDateTime ABeg2, TDateTime AEnd2)
{
    const auto beg = [](TDateTime d) { return IsEmptyDate(d) ? OpenBegin : d.Value(); };
    const auto end = [](TDateTime d) { return IsEmptyDate(d) ? OpenEnd : d.Value(); };
    return beg(ABeg1) <= end(AEnd2) && end(AEnd1) >= beg(ABeg2);
}

// --- numbers and texts ----------------------------------------------------------------------------

int CompareFloat(double AValue1, double AValue2, double AEpsilon)
{
    // The second test is needed for an epsilon of 0, where no difference is smaller, and for two
    // equal infinities, whose difference is not a number. A difference of exactly AEpsilon counts
    // as unequal.
    if (std::fabs(AValue1 - AValue2) < AEpsilon || AValue1 == AValue2)
        return 0;
    return AValue1 > AValue2 ? 1 : -1;
}

namespace {
// Decimals of the shortest text that reads back as the same double: 0.125 needs 3, 12.3 needs 1
// (multiplying by ten until nothing is left after the point would find binary noise instead).
int decimalsNeeded(double v)
{
    // Fixed notation can be long: the largest double has 309 digits, and the smallest need over
    // 320 decimals.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc())
        return 0;
    const std::string_view text(buf, static_cast<size_t>(end - buf));
    const size_t dot = text.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}
} // namespace

QString FloatToTextDigits(double AValue, uint8_t ADigits, bool ARound)
{
    int n = ADigits == 0 ? 2 : ADigits;
    if (!std::isfinite(AValue))
        return QString::number(AValue);
    // The absolute value is rounded and the sign put back afterwards. With two decimals 0.125
    // becomes 12.5, then 12, then 0.12, while 0.375 becomes 37.5, then 38, then 0.38.
    if (ARound) {
        double a = std::fabs(AValue);
        for (int i = 0; i < n; ++i)
            a *= 10;
        a = std::nearbyint(a); // halves to the even neighbour
        for (int i = 0; i < n; ++i)
            a /= 10;
        AValue = std::copysign(a, AValue);
    } else {
        // Two decimals asked for 0.125 grow to three, but 12.3 keeps both and is written with a
        // final zero.
        n = std::max(n, decimalsNeeded(AValue));
    }
    if (AValue == 0)
        AValue = 0; // no "-0,00"
    QString text = QString::number(AValue, 'f', n);
    text.replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
    return text;
}

QString AmountInWords(double AValue)
{
    return AmountToWords(AValue);
}

QString RepeatString(const QString& S, int16_t ACount)
{
    return ACount <= 0 ? QString() : S.repeated(ACount);
}

QString RightText(const QString& S, int ACount)
{
    // QString::right takes a negative count as the whole text, so such counts are caught before
    // the call.
    return ACount <= 0 ? QString() : S.right(ACount);
}

QString LeftText(const QString& S, int ACount)
{
    return ACount <= 0 ? QString() : S.left(ACount);
}

// Each search goes on behind the previous match. "aa" in "aaa" is found at index 0 only and gives
// 1, where a search from the end would give 2.
int LastPos(const QString& ASubStr, const QString& S)
{
    if (ASubStr.isEmpty())
        return 0;
    qsizetype last = -1;
    for (qsizetype at = S.indexOf(ASubStr); at >= 0; at = S.indexOf(ASubStr, at + ASubStr.size()))
        last = at;
    return static_cast<int>(last + 1);
}

// Not the same as QString::trimmed: a no-break space stays, and control characters such as NUL go.
QString TrimText(const QString& S)
{
    qsizetype b = 0, e = S.size();
    while (b < e && S[b].unicode() <= ' ')
        ++b;
    while (e > b && S[e - 1].unicode() <= ' ')
        --e;
    return S.mid(b, e - b);
}

QByteArray AnsiOemConvert(bool AConvert, const QByteArray& AText, bool AToOem)
{
    if (!AConvert)
        return AText;
    return AToOem ? AnsiToOemBytes(AText) : OemToAnsiBytes(AText);
}

// The result looks garbled on purpose, since OEM bytes are shown as ANSI characters: "А" is byte
// C0 in windows-1251 and 80 in 866, which reads back as "Ђ". Without AConvert the text does not
// pass through a code page, so characters outside it survive.
QString AnsiOemConvert(bool AConvert, const QString& AText, bool AToOem)
{
    if (!AConvert)
        return AText;
    return FromAnsiBytes(AnsiOemConvert(true, ToAnsiBytes(AText), AToOem));
}

QString UrlEncodeText(const QByteArray& AText)
{
    static const QByteArray Escaped = QByteArrayLiteral("\r\n %&.=@");
    static const char Hex[] = "0123456789ABCDEF";
    QString r;
    r.reserve(AText.size());
    for (const char c : AText) {
        // Needed where char is signed: byte C0 would be negative, miss the test for 128 and index
        // Hex below its start. As unsigned it becomes "%C0".
        const auto b = static_cast<unsigned char>(c);
        if (b >= 128 || Escaped.contains(c)) {
            r += QLatin1Char('%');
            r += QLatin1Char(Hex[b >> 4]);
            r += QLatin1Char(Hex[b & 15]);
        } else {
            r += QLatin1Char(c);
        }
    }
    return r;
}

bool CheckINN(const QString& AText)
{
    const auto n = AText.size();
    if (n != 10 && n != 12)
        return false;
    int digit[12];
    for (qsizetype i = 0; i < n; ++i) {
        // Only ASCII digits pass; QChar::isDigit would also take digits of other scripts, for
        // which the subtraction below gives no value from 0 to 9.
        const char16_t c = AText[i].unicode();
        if (c < '0' || c > '9')
            return false;
        digit[i] = c - '0';
    }
    // the check digit over the digits before it, weighted by the tail of this row
    static const int Weights[] = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    // For 9 digits the weights start at index 2 of the row, for 10 at index 1 and for 11 at index
    // 0. The digits 123456789 give the sum 279, and 279 % 11 = 4 is the check digit. The second
    // remainder turns a 10 into 0.
    const auto checkDigit = [&](int count) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            sum += digit[i] * Weights[11 - count + i];
        return sum % 11 % 10;
    };
    if (n == 10)
        return checkDigit(9) == digit[9];
    // The second check digit is computed over 11 digits, the first check digit among them.
    return checkDigit(10) == digit[10] && checkDigit(11) == digit[11];
}

namespace {
// Adds 1 to 16 blanks, never none: 5 bytes become 16, and 16 become 32. Stored forms depend on
// this, so a full last block has to go on getting a block of blanks.
QByteArray padToBlocks(QByteArray data)
{
    data.append(16 - data.size() % 16, ' ');
    return data;
}

// Takes the data by value, because the buffer works directly on it: the stream routine reads and
// overwrites the same bytes, and the copy is returned.
QByteArray encipher(QByteArray data, const QByteArray& key)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadWrite);
    RC6EncryptStream(&buffer, key, data.size());
    buffer.close();
    return data;
}
} // namespace

// Blanks around the text do not change the result. Without a key the text serves as its own,
// already trimmed but not yet padded. Every byte takes three digits, 7 being "007", so 1 to 15
// bytes of text give 48 digits and 16 bytes give 96.
QString EncryptToDigitString(const QString& AText, const QString& AKey)
{
    const QByteArray text = ToAnsiBytes(TrimText(AText));
    if (text.isEmpty())
        return {};
    const QByteArray key = AKey.isEmpty() ? text : ToAnsiBytes(AKey);
    const QByteArray cipher = encipher(padToBlocks(text), key);
    QString r;
    r.reserve(cipher.size() * 3);
    for (const char c : cipher)
        r += QStringLiteral("%1").arg(static_cast<unsigned char>(c), 3, 10, QLatin1Char('0'));
    return r;
}

// Unlike EncryptToDigitString this keeps outer blanks, and an empty text gives a value too: a
// block of blanks enciphered with a key of blanks.
QString EncryptToSafeString(const QString& AText)
{
    const QByteArray text = ToAnsiBytes(AText);
    const QByteArray cipher
        = text.isEmpty() ? encipher(QByteArray(16, ' '), QByteArray(16, ' ')) : encipher(padToBlocks(text), text);
    QString r = FromAnsiBytes(cipher);
    for (QChar& ch : r) {
        const char16_t u = ch.unicode();
        // Different characters become the same "#", so the result can be compared with another one
        // but not deciphered.
        if ((u >= 1 && u <= 34 && u != 20) || u == '\'')
            ch = QLatin1Char('#');
    }
    return r;
}

// --- identifiers, waiting ---------------------------------------------------------------------------

int NewGuid(QUuid& AGuid)
{
    AGuid = QUuid::createUuid();
    return 0;
}

QString GUIDToText(const QUuid& AGuid)
{
    return AGuid.toString(QUuid::WithBraces).toUpper();
}

void WaitMilliseconds(int AMilliseconds)
{
    if (AMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

} // namespace ormel
