/*
 * Carries values between PostgreSQL's wire forms and the program's Variant, both ways. Reading
 * starts from a column's oid and modifier, which give a field kind; PgReadsBinary then tells
 * whether PgDecodeBinary or PgDecodeText can read the column. Writing sends a single value through
 * PgEncodeParam, or gathers many into an array, as a text literal or in TPgBinaryArray, whose data
 * can also be cut into COPY rows. The forms share the date arithmetic here, with day 0 at
 * 1899-12-30, and the same rounding to milliseconds. A value that can't be represented raises
 * ESqlError (Client), while the array writers return false for a value they leave to the caller.
 */
#include "sql/PgTypes.h"

#include <QStringEncoder>
#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>

namespace ormel::sql {

namespace {

// The quoted text is cut to 64 bytes, so that a huge column value doesn't land whole in the
// message. Being noreturn, it can end a case or a lambda without a return after it.
[[noreturn]] void badValue(TFieldType kind, const char* text, int length)
{
    throw ESqlError(TSqlErrorKind::Client,
        QStringLiteral("Значение \"%1\" не может быть прочитано как %2")
            .arg(QString::fromUtf8(text, std::min(length, 64)), FieldTypeName(kind)));
}

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t daysFromCivil(int64_t y, int m, int d)
{
    // The year is taken to begin in March, which puts the leap day at its very end and keeps the
    // month lengths before it regular. 2000-01-01 thus counts as month 10 of 1999: era 4, yoe 399,
    // doy 306, doe 146037, and the result is 10957.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is moved down first to land in the right
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
// This is -25569. Subtracting it turns days since 1970 into day numbers of TDateTime, adding it
// turns them back.
constexpr int64_t kOriginDays = daysFromCivil(1899, 12, 30);
constexpr int64_t kMsPerDay = 86400000;

// The inverse of daysFromCivil, with the same March-based year; z counts from 1970-01-01, so
// callers holding a TDateTime day number add kOriginDays first.
void civilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days passed so far within the era, so that dividing by 365
    // gives the right year on its last day too.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the added one.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int daysInMonth(int y, int m)
{
    // The month must already be known to be 1..12, as it indexes the table unchecked.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// The system's day-time value: the fraction counts forward from midnight also before the origin.
TDateTime combine(int64_t days, int64_t msOfDay)
{
    // Day -1 at 06:00 gives t = 0.25 and the value -1.25, not -0.75; day 1 at 06:00 gives 1.25.
    const double t = static_cast<double>(msOfDay) / kMsPerDay;
    return TDateTime(days < 0 ? static_cast<double>(days) - t : static_cast<double>(days) + t);
}

// Fixed-width digits; false unless all are digits.
bool digits(const char*& p, const char* end, int count, int& value)
{
    // On failure neither p nor value is changed; on success p stands behind the digits.
    if (end - p < count)
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        // The difference is made unsigned, so a character below '0' wraps to a large number and
        // one comparison refuses both sides.
        const unsigned c = static_cast<unsigned char>(p[i]) - '0';
        if (c > 9)
            return false;
        v = v * 10 + static_cast<int>(c);
    }
    value = v;
    p += count;
    return true;
}

// "yyyy-mm-dd" (the year may have more than four digits); false on anything else.
bool parseDate(const char*& p, const char* end, int64_t& days)
{
    int y = 0, m = 0, d = 0;
    const char* q = p;
    while (q < end && *q >= '0' && *q <= '9')
        ++q;
    // The length is limited before the digits are read, so the year can't overflow an int; a year
    // above 9999 is then refused by the range check.
    if (q - p < 4 || q - p > 6)
        return false;
    if (!digits(p, q, static_cast<int>(q - p), y) || p >= end || *p++ != '-' || !digits(p, end, 2, m) || p >= end || *p++ != '-'
        || !digits(p, end, 2, d))
        return false;
    // The order matters: daysInMonth is reached only once the month is known to be valid.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return false;
    // The result is a TDateTime day number: 2000-01-01 gives 10957 + 25569 = 36526.
    days = daysFromCivil(y, m, d) - kOriginDays;
    return true;
}

// "hh:mm:ss[.ffffff]" to milliseconds of the day (rounded); a zone suffix is left unread.
bool parseTime(const char*& p, const char* end, int64_t& ms)
{
    int h = 0, mi = 0, s = 0;
    if (!digits(p, end, 2, h) || p >= end || *p++ != ':' || !digits(p, end, 2, mi) || p >= end || *p++ != ':'
        || !digits(p, end, 2, s))
        return false;
    // Hour 24 and second 60 are let through because the server may write 24:00:00 and accept a
    // leap second; the cap below brings a result past the day's end back.
    if (h > 24 || mi > 59 || s > 60)
        return false;
    int64_t micro = 0;
    if (p < end && *p == '.') {
        ++p;
        int n = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            // Digits after the sixth are passed over but still consumed, so that p ends at the
            // zone or the end of the text.
            if (n < 6) {
                micro = micro * 10 + (*p - '0');
                ++n;
            }
            ++p;
        }
        // Fills a short fraction up to microseconds: ".5" is read as 5 and becomes 500000.
        for (; n < 6; ++n)
            micro *= 10;
    }
    // Half a millisecond rounds up: .0015 gives 2 ms. 23:59:59.9996 rounds to 86400000, a full
    // day, and is then cut to 86399999.
    ms = ((h * 60LL + mi) * 60 + s) * 1000 + (micro + 500) / 1000;
    if (ms >= kMsPerDay) // 24:00:00 and leap seconds stay on their own day
        ms = kMsPerDay - 1;
    return true;
}

// Exact decimal text ("-12.3400") into mantissa and scale, without going through double.
bool parseDecimal(const char* p, const char* end, Int128& mantissa, int& scale)
{
    // The outputs are set only on success, so a caller may try again with another text. sc is -1
    // until the point is seen and then counts the digits after it; nd counts digits from the first
    // nonzero one. "-12.3400" gives mantissa -123400 and scale 4, trailing zeros kept.
    bool neg = false;
    if (p < end && (*p == '-' || *p == '+'))
        neg = *p++ == '-';
    Int128 m = 0;
    int sc = -1, nd = 0;
    bool any = false;
    // up to 18 digits in 64 bits, the common case, before the slower 128-bit steps
    uint64_t low = 0;
    for (; p < end && nd < 18; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            any = true;
            // Leading zeros don't use up the digit limit, but those after the point still count
            // for the scale: "0.0050" ends as 50 with scale 4.
            if (low == 0 && c == '0') {
                if (sc >= 0)
                    ++sc;
                continue;
            }
            ++nd;
            low = low * 10 + static_cast<unsigned>(c - '0');
            if (sc >= 0)
                ++sc;
        } else if (c == '.' && sc < 0) {
            sc = 0;
        } else {
            return false;
        }
    }
    m = static_cast<Int128>(low);
    // Goes on from the same sc and nd, so a point may stand in either part of the number but not
    // in both.
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            any = true;
            if (m == 0 && c == '0') {
                if (sc >= 0)
                    ++sc;
                continue;
            }
            // Thirty-eight digits are the most that surely fit a signed 128-bit integer, whose
            // maximum is about 1.7 * 10^38.
            if (++nd > 38)
                return false;
            m = m * 10 + (c - '0');
            if (sc >= 0)
                ++sc;
        } else if (c == '.' && sc < 0) {
            sc = 0;
        } else {
            return false;
        }
    }
    // Without this check an empty text, a lone sign or a lone point would pass as zero.
    if (!any || sc > Decimal::kMaxScale)
        return false;
    mantissa = neg ? -m : m;
    scale = sc < 0 ? 0 : sc;
    return true;
}

// An exact number as money, when it fits.
std::optional<Currency> currencyOf(Int128 m, int scale)
{
    // Currency counts ten-thousandths, so up to four places the mantissa only has to be scaled up:
    // 12.5 comes as 125 with scale 1 and becomes 125000 units. With more places Decimal decides
    // whether the number can be money.
    if (scale <= 4) {
        for (int i = scale; i < 4; ++i)
            m *= 10;
        if (m >= INT64_MIN && m <= INT64_MAX)
            return Currency::FromUnits(static_cast<int64_t>(m));
        return std::nullopt;
    }
    Currency c;
    if (Decimal(m, scale).TryToCurrency(c))
        return c;
    return std::nullopt;
}

int typmodPrecision(int typmod)
{
    // The modifier of a numeric is 4 plus the precision in the high 16 bits and the scale in the
    // low 11: numeric(10,2) has 655366, and 655362 >> 16 is 10.
    return ((typmod - 4) >> 16) & 0xffff;
}
int typmodScale(int typmod)
{
    // Extends the sign of the 11-bit scale: 2 stays 2, while 2046 becomes 1022 - 1024 = -2.
    return (((typmod - 4) & 0x7ff) ^ 1024) - 1024;
}

} // namespace

// Gives the field kind, with size, precision and scale where the type has them. The kind is what
// the readers later get as their first argument, so a change here must keep to kinds that
// PgDecodeText and PgDecodeBinary can produce for that oid.
TPgTypeInfo PgTypeInfo(uint32_t oid, int typmod)
{
    using F = TFieldType;
    switch (oid) {
    case pgoid::Int2: return {F::ftSmallint};
    case pgoid::Int4: return {F::ftInteger};
    // Oid and xid are unsigned 32-bit numbers, and their upper half wouldn't fit a signed 32-bit
    // field.
    case pgoid::Int8:
    case pgoid::Oid:
    case pgoid::Xid: return {F::ftLargeint};
    case pgoid::Bool: return {F::ftBoolean};
    case pgoid::Float4:
    case pgoid::Float8: return {F::ftFloat};
    case pgoid::Money: return {F::ftCurrency, 0, 19, 4};
    case pgoid::Numeric: {
        // A numeric declared without precision has no usable modifier; it gets the widest decimal.
        if (typmod < 4)
            return {F::ftFMTBcd, 0, 38, 0};
        // a decimal of four places is a share or an area as often as a sum: only money is currency
        const int p = typmodPrecision(typmod), s = std::max(0, typmodScale(typmod));
        // Up to 18 digits is ftBCD and above that ftFMTBcd, so numeric(18,4) and numeric(19,4)
        // differ in kind. A negative scale is shown as 0.
        return {p <= 18 ? F::ftBCD : F::ftFMTBcd, 0, p, s};
    }
    case pgoid::Varchar:
    case pgoid::Bpchar:
        // The modifier holds the declared length plus 4: varchar(20) comes with 24. Without one,
        // varchar has no limit and becomes a memo, while bpchar is taken as one character.
        if (typmod >= 4)
            return {F::ftString, typmod - 4};
        return {oid == pgoid::Bpchar ? F::ftString : F::ftMemo, oid == pgoid::Bpchar ? 1 : 0};
    case pgoid::Char: return {F::ftString, 1};
    case pgoid::Name: return {F::ftString, 63};
    case pgoid::Date: return {F::ftDate};
    case pgoid::Time:
    case pgoid::TimeTz: return {F::ftTime};
    case pgoid::Timestamp:
    case pgoid::TimestampTz: return {F::ftDateTime};
    case pgoid::Bytea: return {F::ftBlob};
    // Thirty-six characters plus the two braces the readers put around them.
    case pgoid::Uuid: return {F::ftGuid, 38};
    case pgoid::Interval: return {F::ftString, 64};
    default: return {F::ftMemo}; // text, json, xml, enums, arrays...: their text form
    }
}

// The whole text as a number of the kind, or the value error.
template <typename T> T parseWhole(TFieldType kind, const char* text, int length)
{
    // from_chars takes no leading space or plus sign and ignores the locale. It stops at the first
    // character that doesn't fit, so "12abc" is caught by comparing p with the end; an empty text
    // fails through ec. As a double, "NaN" and "Infinity" are read too.
    T v = 0;
    auto [p, ec] = std::from_chars(text, text + length, v);
    if (ec != std::errc() || p != text + length)
        badValue(kind, text, length);
    return v;
}

// Reads the server's text form by the field kind alone, without the oid. The text is bounded by
// length and needs no closing zero. SQL null has no text, so the caller has to sort it out before.
Variant PgDecodeText(TFieldType kind, const char* text, int length)
{
    using F = TFieldType;
    const char* end = text + length;
    switch (kind) {
    case F::ftSmallint:
    case F::ftInteger:
    case F::ftWord:
    case F::ftAutoInc: return parseWhole<int32_t>(kind, text, length);
    case F::ftLargeint: return parseWhole<int64_t>(kind, text, length);
    case F::ftBoolean:
        if (length == 1 && (*text == 't' || *text == 'f'))
            return *text == 't';
        badValue(kind, text, length);
    case F::ftFloat: return parseWhole<double>(kind, text, length);
    case F::ftCurrency: {
        Int128 m;
        int scale;
        // A plain number is tried first, so the cleaning costs time only for the money type's own
        // format. "$1,234.50" is cleaned to "1234.50" and ends as 12345000 units. What the
        // cleaning leaves must still be a whole decimal, so two points or a minus in the middle
        // are refused.
        if (!parseDecimal(text, end, m, scale)) {
            // the money type writes currency signs and group separators
            std::string clean;
            for (const char* p = text; p < end; ++p)
                if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.')
                    clean += *p;
            if (!parseDecimal(clean.data(), clean.data() + clean.size(), m, scale))
                badValue(kind, text, length);
        }
        if (std::optional<Currency> c = currencyOf(m, scale))
            return *c;
        badValue(kind, text, length);
    }
    case F::ftBCD:
    case F::ftFMTBcd: {
        Int128 m;
        int scale;
        // Also refuses "NaN", which Decimal gets no value for here.
        if (!parseDecimal(text, end, m, scale))
            badValue(kind, text, length);
        return Decimal(m, scale);
    }
    case F::ftDate:
    case F::ftDateTime:
    case F::ftTimeStamp: {
        const char* p = text;
        int64_t days = 0, ms = 0;
        // "infinity" and "-infinity" fail here, as they don't begin with a year.
        if (!parseDate(p, end, days))
            badValue(kind, text, length);
        // A text with the date alone keeps ms at 0, that is midnight. ftDate goes the same way and
        // keeps a time of day if the text has one.
        if (p < end && (*p == ' ' || *p == 'T')) {
            ++p;
            if (!parseTime(p, end, ms))
                badValue(kind, text, length);
        }
        // what may follow is the zone ("+03", "-05:30"); " BC" is out of range
        if (p < end && *p != '+' && *p != '-')
            badValue(kind, text, length);
        // The zone isn't applied: "2024-05-01 10:00:00+03" stays 10:00, the wall time of the
        // session.
        return combine(days, ms);
    }
    case F::ftTime: {
        const char* p = text;
        int64_t ms = 0;
        if (!parseTime(p, end, ms))
            badValue(kind, text, length);
        return combine(0, ms);
    }
    case F::ftGuid: {
        // The usual length is written in place, without growing the string. It starts
        // uninitialized, so all 38 places have to be filled: the braces at 0 and 37, the text
        // between them with a..f raised to capitals, the same look that PgDecodeBinary gives.
        if (length == 36) {
            QString s(38, Qt::Uninitialized);
            char16_t* d = reinterpret_cast<char16_t*>(s.data());
            d[0] = u'{';
            for (int i = 0; i < 36; ++i) {
                const char c = text[i];
                d[i + 1] = static_cast<char16_t>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
            }
            d[37] = u'}';
            return s;
        }
        QString s;
        s.reserve(length + 2);
        s += QLatin1Char('{');
        for (const char* p = text; p < end; ++p)
            s += QLatin1Char(*p >= 'a' && *p <= 'f' ? static_cast<char>(*p - 'a' + 'A') : *p);
        s += QLatin1Char('}');
        return s;
    }
    case F::ftBlob:
    case F::ftGraphic:
    case F::ftBytes:
    case F::ftVarBytes: {
        // The hex form: "\x4a4b" becomes the two bytes 4a 4b. An odd count of digits is refused
        // first, because the loop below reads them in pairs.
        if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
            if ((length - 2) % 2 != 0)
                badValue(kind, text, length);
            QByteArray out(static_cast<qsizetype>((length - 2) / 2), Qt::Uninitialized);
            char* o = out.data();
            auto nib = [&](char c) -> int {
                if (c >= '0' && c <= '9')
                    return c - '0';
                if (c >= 'a' && c <= 'f')
                    return c - 'a' + 10;
                if (c >= 'A' && c <= 'F')
                    return c - 'A' + 10;
                badValue(kind, text, length);
            };
            for (const char* p = text + 2; p < end; p += 2)
                *o++ = static_cast<char>(nib(p[0]) << 4 | nib(p[1]));
            return out;
        }
        // the older escape form
        std::string z(text, static_cast<size_t>(length));
        size_t n = 0;
        // libpq wants a zero-terminated string here, hence the copy in z. Its result is a buffer
        // of its own that must go back through PQfreemem, after QByteArray has copied the bytes
        // out.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(z.c_str()), &n);
        if (!raw)
            badValue(kind, text, length);
        QByteArray out(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
        PQfreemem(raw);
        return out;
    }
    default: return QString::fromUtf8(text, length);
    }
}

// Must agree with PgDecodeBinary: a type listed here without a case there would have its binary
// bytes taken for UTF-8 text. The character types, json and xml are listed on purpose, as for them
// that is right.
bool PgReadsBinary(uint32_t oid)
{
    switch (oid) {
    case pgoid::Bool:
    case pgoid::Bytea:
    case pgoid::Name:
    case pgoid::Int8:
    case pgoid::Int2:
    case pgoid::Int4:
    case pgoid::Text:
    case pgoid::Json:
    case pgoid::Xml:
    case pgoid::Float8:
    case pgoid::Unknown:
    case pgoid::Bpchar:
    case pgoid::Varchar:
    case pgoid::Date:
    case pgoid::Time:
    case pgoid::Timestamp:
    case pgoid::Numeric:
    case pgoid::Uuid: return true;
    // float4 widens to another double than its text gives, a zoned time-stamp is an instant
    // where its text is the session's wall time; the rest have no binary reader here
    default: return false;
    }
}

namespace {

uint64_t bigEndian(const char* p, int bytes)
{
    // Each byte goes through uint8_t, or a char above 127 would extend its sign over the bytes
    // already read. The result is unsigned, and callers cast it to the field's width first: ff fe
    // gives 65534, as int16_t -2.
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | static_cast<uint8_t>(p[i]);
    return v;
}

// The server counts days from 2000-01-01; this, 36526, moves them to TDateTime's day numbers.
constexpr int64_t kDays2000 = daysFromCivil(2000, 1, 1) - kOriginDays;
constexpr int64_t kUsPerDay = 86400000000LL;

// A day-time of microseconds from 2000-01-01 (or from midnight), its milliseconds rounded as the
// text reader rounds them.
TDateTime dateTimeOfMicroseconds(int64_t us, bool withDate)
{
    // Division truncates toward zero, so a moment before 2000 needs the step down to the day it
    // belongs to. One microsecond before 2000 gives rest -1, then day -1 with 86399999999, which
    // rounds to a full day and is cut to 23:59:59.999 of 1999-12-31.
    int64_t days = us / kUsPerDay, rest = us % kUsPerDay;
    if (rest < 0) {
        rest += kUsPerDay;
        --days;
    }
    int64_t ms = (rest + 500) / 1000;
    if (ms >= kMsPerDay)
        ms = kMsPerDay - 1;
    return combine(withDate ? days + kDays2000 : 0, ms);
}

// Takes a TDateTime day number and holds binary dates to the years 1..9999 that parseDate allows.
bool inYears(int64_t days)
{
    int y, m, d;
    civilFromDays(days + kOriginDays, y, m, d);
    return y >= 1 && y <= 9999;
}

} // namespace

// The date-time part of PgDecodeBinary, giving the value without a Variant around it. The oid
// alone chooses the layout; kind serves only the error message.
TDateTime PgBinaryDateTime(TFieldType kind, uint32_t oid, const char* data, int length)
{
    // The declared result type lets "return fail()" stand where a value is expected, though
    // badValue throws.
    auto fail = [&]() -> TDateTime { badValue(kind, "(binary)", 8); };
    switch (oid) {
    case pgoid::Date: {
        if (length < 4)
            fail();
        const int32_t d = static_cast<int32_t>(bigEndian(data, 4));
        if (!inYears(d + kDays2000)) // also the infinities
            fail();
        return combine(d + kDays2000, 0);
    }
    case pgoid::Timestamp: {
        if (length < 8)
            fail();
        const int64_t us = static_cast<int64_t>(bigEndian(data, 8));
        // The two extreme values stand for the infinities. The day is rounded down for negative us
        // as well: -1 gives 0 - 1 = -1, and a whole day of -86400000000 also gives -1.
        if (us == INT64_MIN || us == INT64_MAX || !inYears((us < 0 ? (us + 1) / kUsPerDay - 1 : us / kUsPerDay) + kDays2000))
            fail();
        return dateTimeOfMicroseconds(us, true);
    }
    case pgoid::Time:
        if (length < 8)
            fail();
        return dateTimeOfMicroseconds(static_cast<int64_t>(bigEndian(data, 8)), false);
    default: return fail();
    }
}

// Chooses the layout by the oid; kind matters only for a numeric wanted as money and for the error
// text. Lengths are checked before bytes are read, and a shorter value raises the value error.
Variant PgDecodeBinary(TFieldType kind, uint32_t oid, const char* data, int length)
{
    auto fail = [&]() -> Variant { badValue(kind, "(binary)", 8); };
    auto need = [&](int bytes) {
        if (length < bytes)
            fail();
    };
    switch (oid) {
    case pgoid::Bool: need(1); return data[0] != 0;
    // The cast to int16_t has to come before the widening, or negative values would turn into
    // large positive ones.
    case pgoid::Int2: need(2); return int32_t(static_cast<int16_t>(bigEndian(data, 2)));
    case pgoid::Int4: need(4); return static_cast<int32_t>(bigEndian(data, 4));
    case pgoid::Int8: need(8); return static_cast<int64_t>(bigEndian(data, 8));
    case pgoid::Float8: need(8); return std::bit_cast<double>(bigEndian(data, 8));
    case pgoid::Date:
    case pgoid::Timestamp:
    case pgoid::Time: return PgBinaryDateTime(kind, oid, data, length);
    case pgoid::Bytea: return QByteArray(data, length);
    case pgoid::Uuid: {
        need(16);
        static constexpr char kHex[] = "0123456789ABCDEF";
        QString s(38, Qt::Uninitialized);
        char16_t* d = reinterpret_cast<char16_t*>(s.data());
        int k = 0;
        d[k++] = u'{';
        for (int i = 0; i < 16; ++i) {
            // The hyphens fall before bytes 4, 6, 8 and 10. With 32 hex digits and the opening
            // brace, k is then 37, the place of the closing one.
            if (i == 4 || i == 6 || i == 8 || i == 10)
                d[k++] = u'-';
            d[k++] = static_cast<char16_t>(kHex[static_cast<uint8_t>(data[i]) >> 4]);
            d[k++] = static_cast<char16_t>(kHex[static_cast<uint8_t>(data[i]) & 15]);
        }
        d[k] = u'}';
        return s;
    }
    case pgoid::Numeric: {
        // groups of four digits, the weight of the first, the sign, the scale shown, the groups
        need(8);
        // 1234.5 comes as two groups, 1234 and 5000, with weight 0 and scale 1: the first group
        // stands for 1234 * 10000^0, the second for 5000 * 10000^-1.
        const int groups = static_cast<int16_t>(bigEndian(data, 2)), weight = static_cast<int16_t>(bigEndian(data + 2, 2));
        const uint16_t sign = static_cast<uint16_t>(bigEndian(data + 4, 2));
        const int scale = static_cast<int16_t>(bigEndian(data + 6, 2));
        if ((sign != 0 && sign != 0x4000) || scale < 0 || scale > Decimal::kMaxScale || groups < 0) // NaN, infinities
            fail();
        // The group count comes from the data itself, so the length is checked again before the
        // groups are read.
        need(8 + 2 * groups);
        constexpr Int128 kLimit = static_cast<Int128>(10000000000000000000ULL) * 10000000000000000000ULL; // 10^38
        static constexpr int kPow10[] = {1, 10, 100, 1000, 10000};
        auto append = [&](Int128& m, int digits, int value) {
            // Checked before multiplying, so m stays below 10^38 and can't overflow. This is the
            // same limit of 38 digits that parseDecimal sets.
            if (m >= kLimit / kPow10[digits])
                fail();
            m = m * kPow10[digits] + value;
        };
        // the last group may reach past the scale shown with zeros: only the shown digits are taken
        Int128 m = 0;
        int fraction = 0; // digits after the point in m
        for (int i = 0; i < groups; ++i) {
            const int group = static_cast<int16_t>(bigEndian(data + 8 + 2 * i, 2));
            // Zero or negative while the group still lies before the point.
            const int after = 4 * (i - weight); // digits after the point once this group is in
            if (after > scale) {
                // For 1234.5 the second group has after = 4 against scale 1, so keep is 1 and 5000
                // / 1000 = 5 is added: m is 12345 with scale 1.
                const int keep = scale - (after - 4);
                if (keep > 0)
                    append(m, keep, group / kPow10[4 - keep]);
                fraction = scale;
                break;
            }
            append(m, 4, group);
            fraction = after;
        }
        // Trailing zero groups aren't sent, so their zeros are put back here. 10000 comes as the
        // single group 1 with weight 1; fraction is then -4 and four zeros make it 10000.
        for (int e = fraction; e < scale; ++e)
            append(m, 1, 0);
        if (sign == 0x4000)
            m = -m;
        if (kind == TFieldType::ftCurrency) {
            if (std::optional<Currency> c = currencyOf(m, scale))
                return *c;
            fail();
        }
        return Decimal(m, scale);
    }
    default: return QString::fromUtf8(data, length); // the texts: their binary form is their text
    }
}

namespace {
// The text of a date-time into buf (at least 24 characters); its length.
int dateTimeText(TDateTime value, char* buf)
{
    // Writes the fixed form "yyyy-mm-dd hh:nn:ss.zzz", 23 characters without a closing zero.
    // Callers cut it by position: the date is the first 10 characters, the time starts at 11.
    const int64_t days = value.DayNumber();
    int y, m, d;
    civilFromDays(days + kOriginDays, y, m, d);
    // The year field has four digits and no place for a sign, so other years are refused before
    // anything is written.
    if (y < 1 || y > 9999)
        throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Дата вне допустимого диапазона: %1").arg(value.Value()));
    int hh, nn, ss, zz;
    value.DecodeTime(hh, nn, ss, zz);
    const int v[7] = {y, m, d, hh, nn, ss, zz};
    const int width[7] = {4, 2, 2, 2, 2, 2, 3};
    const char after[7] = {'-', '-', ' ', ':', ':', '.', 0};
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        // Each number is filled from its last digit backwards, which gives the leading zeros.
        for (int k = width[i] - 1, x = v[i]; k >= 0; --k, x /= 10)
            buf[n + k] = static_cast<char>('0' + x % 10);
        n += width[i];
        if (after[i])
            buf[n++] = after[i];
    }
    return n;
}
} // namespace

std::string PgDateTimeText(TDateTime value)
{
    char buf[32];
    return std::string(buf, static_cast<size_t>(dateTimeText(value, buf)));
}

namespace {
// The parameter type for a field kind. ftUnknown ends in the default as well, so callers test for
// a hint separately before they let the value choose the type.
uint32_t oidOfKind(TFieldType t)
{
    using F = TFieldType;
    switch (t) {
    case F::ftSmallint: return pgoid::Int2;
    case F::ftInteger:
    case F::ftWord:
    case F::ftAutoInc: return pgoid::Int4;
    case F::ftLargeint: return pgoid::Int8;
    case F::ftBoolean: return pgoid::Bool;
    case F::ftFloat: return pgoid::Float8;
    case F::ftCurrency:
    case F::ftBCD:
    case F::ftFMTBcd: return pgoid::Numeric;
    case F::ftDate: return pgoid::Date;
    case F::ftTime: return pgoid::Time;
    case F::ftDateTime:
    case F::ftTimeStamp: return pgoid::Timestamp;
    case F::ftBlob:
    case F::ftGraphic:
    case F::ftBytes:
    case F::ftVarBytes: return pgoid::Bytea;
    case F::ftGuid: return pgoid::Uuid;
    default: return 0; // texts: the statement decides, so a text fits any column
    }
}

std::string numberText(double v)
{
    // NaN is the one value unequal to itself. It and the infinities are spelled out as the server
    // reads them.
    if (v != v)
        return "NaN";
    if (v == HUGE_VAL || v == -HUGE_VAL)
        return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // to_chars gives the shortest text that reads back as the same double, with a point whatever
    // the locale.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}
} // namespace

// The hint, when there is one, decides the type and the value only supplies the text; without it
// the value's own type decides. Bytes are the exception and go as bytea under any hint.
TPgWireParam PgEncodeParam(const Variant& value, TFieldType hint)
{
    using F = TFieldType;
    TPgWireParam w;
    w.Oid = oidOfKind(hint);
    const bool hinted = hint != F::ftUnknown;
    switch (value.Type()) {
    case VarType::Empty:
    // The hinted oid is kept, so a null is still typed for the server; without a hint it is 0.
    case VarType::Null: w.IsNull = true; return w;
    case VarType::Boolean:
        w.Data = value.Get<bool>() ? "t" : "f";
        if (!hinted)
            w.Oid = pgoid::Bool;
        break;
    case VarType::Int32:
    case VarType::Int64: {
        const int64_t v = value.AsInt64();
        w.Data = std::to_string(v);
        // the narrowest type widens implicitly wherever a wider one is asked for
        if (!hinted)
            w.Oid = v >= INT32_MIN && v <= INT32_MAX ? pgoid::Int4 : pgoid::Int8;
        break;
    }
    case VarType::Double:
        w.Data = numberText(value.Get<double>());
        if (!hinted)
            w.Oid = pgoid::Float8;
        break;
    case VarType::Currency:
        w.Data = Decimal::FromCurrency(value.Get<Currency>()).ToString(QLatin1Char('.')).toStdString();
        if (!hinted)
            w.Oid = pgoid::Numeric;
        break;
    case VarType::Decimal:
        w.Data = value.Get<Decimal>().ToString(QLatin1Char('.')).toStdString();
        if (!hinted)
            w.Oid = pgoid::Numeric;
        break;
    case VarType::DateTime: {
        const std::string full = PgDateTimeText(value.Get<TDateTime>());
        // With ftDate or ftTime the other half is dropped, so the text agrees with the oid chosen
        // by the hint.
        w.Data = hint == F::ftDate ? full.substr(0, 10) : hint == F::ftTime ? full.substr(11) : full;
        if (!hinted)
            w.Oid = pgoid::Timestamp;
        break;
    }
    case VarType::String:
        // The UTF-8 bytes go in binary form; sent as text, backslashes in them would be read as
        // bytea escapes.
        if (w.Oid == pgoid::Bytea) {
            w.Data = value.Get<QString>().toStdString();
            w.Binary = true;
            break;
        }
        w.Data = value.Get<QString>().toStdString();
        // Text parameters are passed to libpq as zero-terminated strings, so the rest after a zero
        // would be lost silently. Binary ones carry a length and skip this check.
        if (w.Data.find('\0') != std::string::npos)
            throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Текст параметра содержит символ с кодом 0"));
        break;
    case VarType::Bytes: {
        const QByteArray& b = value.Get<QByteArray>();
        w.Data.assign(b.constData(), static_cast<size_t>(b.size()));
        w.Binary = true;
        w.Oid = pgoid::Bytea;
        break;
    }
    case VarType::Array: throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Массив не может быть значением параметра"));
    }
    return w;
}

} // namespace ormel::sql

namespace ormel::sql {

// Adds one element of an array literal; the braces and the commas are the caller's. oid is set to
// the element's type, and since an array has one type the caller has to compare it between
// elements. False, for nulls and byte values, means nothing was appended.
bool PgAppendArrayElement(std::string& literal, const Variant& value, TFieldType hint, uint32_t& oid)
{
    using F = TFieldType;
    const bool hinted = hint != F::ftUnknown;
    oid = oidOfKind(hint);
    // For texts that can't hold a quote or a backslash. Quoting does no harm to numbers and spares
    // a check of each.
    const auto plain = [&](const char* text, size_t length) {
        literal += '"';
        literal.append(text, length);
        literal += '"';
    };
    switch (value.Type()) {
    case VarType::Boolean:
        plain(value.Get<bool>() ? "t" : "f", 1);
        if (!hinted)
            oid = pgoid::Bool;
        return true;
    case VarType::Int32:
    case VarType::Int64: {
        const int64_t v = value.AsInt64();
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        plain(buf, static_cast<size_t>(end - buf));
        if (!hinted)
            oid = v >= INT32_MIN && v <= INT32_MAX ? pgoid::Int4 : pgoid::Int8;
        return true;
    }
    case VarType::Currency: {
        // as Decimal::FromCurrency(..).ToString gives it: four places
        const int64_t units = value.Get<Currency>().Units();
        // Negated as unsigned, because the lowest int64 has no positive counterpart.
        uint64_t a = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
        char buf[32];
        int n = static_cast<int>(sizeof buf);
        // Written from the end of the buffer: first exactly four decimals, then at least one whole
        // digit. -5 units become "-0.0005".
        for (int k = 0; k < 4; ++k, a /= 10)
            buf[--n] = static_cast<char>('0' + a % 10);
        buf[--n] = '.';
        do {
            buf[--n] = static_cast<char>('0' + a % 10);
            a /= 10;
        } while (a != 0);
        if (units < 0)
            buf[--n] = '-';
        plain(buf + n, sizeof buf - static_cast<size_t>(n));
        if (!hinted)
            oid = pgoid::Numeric;
        return true;
    }
    case VarType::DateTime: {
        char buf[32];
        const int n = dateTimeText(value.Get<TDateTime>(), buf);
        if (hint == F::ftDate)
            plain(buf, 10);
        else if (hint == F::ftTime)
            plain(buf + 11, static_cast<size_t>(n - 11));
        else
            plain(buf, static_cast<size_t>(n));
        if (!hinted)
            oid = pgoid::Timestamp;
        return true;
    }
    case VarType::String: {
        if (oid == pgoid::Bytea)
            return false;
        const QString& text = value.Get<QString>();
        // UTF-8 straight into the literal, then escaped in place where it has to be
        const size_t start = literal.size() + 1;
        literal += '"';
        // A UTF-16 unit takes at most three bytes in UTF-8, so the encoder can't run past this;
        // the excess is cut off below.
        literal.resize(start + static_cast<size_t>(text.size()) * 3);
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* end = utf8.appendToBuffer(literal.data() + start, text);
        const size_t length = static_cast<size_t>(end - (literal.data() + start));
        literal.resize(start + length);
        const char* from = literal.data() + start;
        if (std::memchr(from, '\0', length))
            throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Текст параметра содержит символ с кодом 0"));
        // Only a quote and a backslash have a meaning inside a quoted element. A text with either
        // is copied out first, as the escaped form is longer and is written over the same place:
        // a"b becomes a\"b.
        if (std::memchr(from, '"', length) || std::memchr(from, '\\', length)) {
            const std::string raw(from, length);
            literal.resize(start);
            for (const char ch : raw) {
                if (ch == '"' || ch == '\\')
                    literal += '\\';
                literal += ch;
            }
        }
        literal += '"';
        return true;
    }
    default: {
        // Doubles and decimals take their text and type from PgEncodeParam, so they reach the
        // server as a single parameter would; an array value raises its error there.
        const TPgWireParam w = PgEncodeParam(value, hint);
        if (w.Binary || w.IsNull)
            return false;
        oid = w.Oid;
        literal += '"';
        for (const char ch : w.Data) {
            if (ch == '"' || ch == '\\')
                literal += '\\';
            literal += ch;
        }
        literal += '"';
        return true;
    }
    }
}

} // namespace ormel::sql

namespace ormel::sql {

namespace {
// Five fields of four bytes. Elements start behind them, which both TPgBinaryArray and
// PgCopyRowsOfArrays count on.
constexpr int kArrayHeader = 20; // dimensions, null flag, element type, length, lower bound

// Appends the low bytes of v, at most 8; negative numbers come in already cast to the unsigned
// type of their width.
void putBigEndian(QByteArray& out, uint64_t v, int bytes)
{
    char buf[8];
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        buf[i] = static_cast<char>(v & 0xff);
    out.append(buf, bytes);
}

// Overwrites four bytes that must already be there, for lengths and counts known only afterwards.
void putBigEndianAt(QByteArray& out, qsizetype at, uint32_t v)
{
    for (int i = 3; i >= 0; --i, v >>= 8)
        out[at + i] = static_cast<char>(v & 0xff);
}

// The array type for an element type, or 0 where none is listed, as for bytea and uuid.
uint32_t arrayOid(uint32_t element)
{
    switch (element) {
    case pgoid::Bool: return 1000;
    case pgoid::Int2: return 1005;
    case pgoid::Int4: return 1007;
    case pgoid::Int8: return 1016;
    case pgoid::Text: return 1009;
    case pgoid::Float8: return 1022;
    case pgoid::Timestamp: return 1115;
    case pgoid::Date: return 1182;
    case pgoid::Time: return 1183;
    case pgoid::Numeric: return 1231;
    default: return 0;
    }
}
} // namespace

TPgBinaryArray::TPgBinaryArray()
{
    // Keeps room for the header, whose contents Finish fills in once the count and the element
    // type are known.
    FData.resize(kArrayHeader);
}

void TPgBinaryArray::AppendNull()
{
    // A length of -1 marks a null, and no bytes follow it.
    putBigEndian(FData, 0xffffffffu, 4);
    ++FCount;
    FHasNull = true;
}

// Adds one element as its length and its binary value. The server converts nothing in this form,
// so a value is taken only when it can be written exactly as the type in oid; otherwise false
// comes back and the array is unchanged. The type isn't compared with that of earlier elements:
// the caller has to see that oid stays the same up to Finish.
bool TPgBinaryArray::Append(const Variant& value, TFieldType hint, uint32_t& oid)
{
    using F = TFieldType;
    const bool hinted = hint != F::ftUnknown;
    oid = oidOfKind(hint);
    // Returns true, so that it can follow the range checks behind && and run only when they hold.
    const auto element = [&](uint64_t v, int bytes) {
        putBigEndian(FData, static_cast<uint32_t>(bytes), 4);
        putBigEndian(FData, v, bytes);
        ++FCount;
        return true;
    };
    switch (value.Type()) {
    case VarType::Boolean:
        if (!hinted)
            oid = pgoid::Bool;
        return oid == pgoid::Bool && element(value.Get<bool>() ? 1 : 0, 1);
    case VarType::Int32:
    case VarType::Int64: {
        const int64_t v = value.AsInt64();
        // Without a hint the width depends on the value: 5 gives Int4 and 5000000000 gives Int8,
        // which can't share one array.
        if (!hinted)
            oid = v >= INT32_MIN && v <= INT32_MAX ? pgoid::Int4 : pgoid::Int8;
        // out of a narrow type's range the server's own refusal of the text stands
        if (oid == pgoid::Int2)
            return v >= INT16_MIN && v <= INT16_MAX && element(static_cast<uint16_t>(v), 2);
        if (oid == pgoid::Int4)
            return v >= INT32_MIN && v <= INT32_MAX && element(static_cast<uint32_t>(v), 4);
        return oid == pgoid::Int8 && element(static_cast<uint64_t>(v), 8);
    }
    case VarType::Double:
        if (!hinted)
            oid = pgoid::Float8;
        return oid == pgoid::Float8 && element(std::bit_cast<uint64_t>(value.Get<double>()), 8);
    case VarType::Currency: {
        if (!hinted)
            oid = pgoid::Numeric;
        if (oid != pgoid::Numeric)
            return false;
        // base-10000 digits of the four-place text PgEncodeParam sends
        const int64_t units = value.Get<Currency>().Units();
        const uint64_t a = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
        uint16_t digits[8];
        int n = 0;
        // 12345.6789 is 123456789 units: the whole part gives 2345 and 1, reversed to 1, 2345 with
        // weight 1, and then the fraction group 6789 follows. For 0.05 there is no whole group, so
        // the weight is -1 and the only group is 500.
        for (uint64_t whole = a / 10000; whole != 0; whole /= 10000)
            digits[n++] = static_cast<uint16_t>(whole % 10000);
        std::reverse(digits, digits + n);
        const int weight = n - 1;
        if (a % 10000 != 0)
            digits[n++] = static_cast<uint16_t>(a % 10000);
        putBigEndian(FData, static_cast<uint32_t>(8 + 2 * n), 4);
        putBigEndian(FData, static_cast<uint16_t>(n), 2);
        // Zero has no groups at all, and its weight is written as 0.
        putBigEndian(FData, static_cast<uint16_t>(n == 0 ? 0 : weight), 2);
        putBigEndian(FData, units < 0 ? 0x4000 : 0, 2);
        putBigEndian(FData, 4, 2);
        for (int i = 0; i < n; ++i)
            putBigEndian(FData, digits[i], 2);
        ++FCount;
        return true;
    }
    case VarType::Decimal: {
        if (!hinted)
            oid = pgoid::Numeric;
        if (oid != pgoid::Numeric)
            return false;
        // base-10000 digits of the text PgEncodeParam sends, its scale kept
        const Decimal& d = value.Get<Decimal>();
        const int scale = d.Scale();
        if (scale < 0 || scale > Decimal::kMaxScale)
            return false;
        const Int128 m = d.Mantissa();
        // Negated as unsigned, so that the lowest 128-bit value keeps its magnitude.
        UInt128 a = m < 0 ? UInt128(0) - static_cast<UInt128>(m) : static_cast<UInt128>(m);
        char text[48];
        int len = 0;
        do {
            text[len++] = char('0' + int(a % 10));
            a /= 10;
        } while (a != 0);
        std::reverse(text, text + len);
        // whole digits padded on the left and fraction digits on the right to groups of four
        const int whole = std::max(len - scale, 0), wholeGroups = (whole + 3) / 4, fracGroups = (scale + 3) / 4;
        const auto digitAt = [&](int pos) { // pos: 0 the first whole digit of the padded whole part
            // The index of this position in text; positions outside it are padding and read as 0.
            // For 0.000005 it is pos - 5, so the 5 stands at position 5 and the groups are 0 and
            // 500.
            const int i = pos - (wholeGroups * 4 - whole) + (len - whole - scale);
            return i >= 0 && i < len ? text[i] - '0' : 0;
        };
        uint16_t groups[24];
        int n = 0;
        for (int g = 0; g < wholeGroups + fracGroups; ++g) {
            int v = 0;
            for (int k = 0; k < 4; ++k)
                v = v * 10 + digitAt(g * 4 + k);
            groups[n++] = static_cast<uint16_t>(v);
        }
        // Zero groups at both ends are left out, and the weight makes up for those in front: for
        // 0.000005 first is 1 and the weight 0 - 1 - 1 = -2, as 500 * 10000^-2 is the value.
        int first = 0, last = n;
        while (first < last && groups[first] == 0)
            ++first;
        while (last > first && groups[last - 1] == 0)
            --last;
        const int count = last - first;
        putBigEndian(FData, static_cast<uint32_t>(8 + 2 * count), 4);
        putBigEndian(FData, static_cast<uint16_t>(count), 2);
        putBigEndian(FData, static_cast<uint16_t>(count == 0 ? 0 : wholeGroups - 1 - first), 2);
        // A zero is sent without a sign, though with its scale.
        putBigEndian(FData, m < 0 && count > 0 ? 0x4000 : 0, 2);
        putBigEndian(FData, static_cast<uint16_t>(scale), 2);
        for (int i = first; i < last; ++i)
            putBigEndian(FData, groups[i], 2);
        ++FCount;
        return true;
    }
    case VarType::DateTime: {
        if (!hinted)
            oid = pgoid::Timestamp;
        if (oid != pgoid::Timestamp && oid != pgoid::Date && oid != pgoid::Time)
            return false;
        char text[32];
        // Called for its range check; the text itself isn't used. It comes before anything is
        // appended, so the array stays whole when it throws.
        dateTimeText(value.Get<TDateTime>(), text); // refuses the years the text refuses
        const TDateTime t = value.Get<TDateTime>();
        int hh, nn, ss, zz;
        t.DecodeTime(hh, nn, ss, zz);
        // Built from the decoded parts, so the binary form carries the same milliseconds as the
        // text form.
        const int64_t ms = ((hh * 60LL + nn) * 60 + ss) * 1000 + zz;
        const int64_t days = t.DayNumber() - kDays2000;
        if (oid == pgoid::Date)
            return element(static_cast<uint32_t>(static_cast<int32_t>(days)), 4);
        if (oid == pgoid::Time)
            return element(static_cast<uint64_t>(ms * 1000), 8);
        // Microseconds from 2000-01-01: one second into 2000-01-02 gives (86400000 + 1000) * 1000
        // = 86401000000. Before 2000 days is negative and ms still counts forward from midnight.
        return element(static_cast<uint64_t>((days * kMsPerDay + ms) * 1000), 8);
    }
    case VarType::String: {
        // A text meant for a typed column would have to be parsed by the server, which the binary
        // form doesn't do.
        if (oid != 0)
            return false;
        const QString& text = value.Get<QString>();
        const qsizetype at = FData.size();
        // Room for the length and the longest possible UTF-8 text. The length is written last,
        // when the encoder has shown how many bytes it made.
        FData.resize(at + 4 + text.size() * 3);
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* from = FData.data() + at + 4;
        char* end = utf8.appendToBuffer(from, text);
        if (std::memchr(from, '\0', static_cast<size_t>(end - from))) {
            // Takes the unfinished element off again, so the array is as before when the error is
            // raised.
            FData.resize(at);
            throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Текст параметра содержит символ с кодом 0"));
        }
        FData.resize(end - FData.constData());
        putBigEndianAt(FData, at, static_cast<uint32_t>(end - from));
        ++FCount;
        return true;
    }
    default: return false;
    }
}

// The closing call, after the last element, with the oid that Append reported for them. Writes the
// header and returns the array's type, 0 if none is known for the element.
uint32_t TPgBinaryArray::Finish(uint32_t elementOid)
{
    // Append reports 0 for texts, which here means an array of text.
    if (elementOid == 0)
        elementOid = pgoid::Text;
    putBigEndianAt(FData, 0, FCount > 0 ? 1 : 0);
    putBigEndianAt(FData, 4, FHasNull ? 1 : 0);
    putBigEndianAt(FData, 8, elementOid);
    if (FCount > 0) {
        putBigEndianAt(FData, 12, static_cast<uint32_t>(FCount));
        // The lower bound: the first element has index 1, as usual in SQL.
        putBigEndianAt(FData, 16, 1);
    } else
        FData.resize(12); // no dimensions
    return arrayOid(elementOid);
}

// Turns columns into the rows of a binary COPY. An array element and a COPY field have the same
// layout, a length and then the bytes with -1 for null, so they are copied over unchanged. Each
// column must hold ARows elements behind a full header; this isn't checked.
QByteArray PgCopyRowsOfArrays(const std::vector<const QByteArray*>& AColumns, size_t ARows)
{
    // The length is given because the signature itself contains a zero byte.
    QByteArray out("PGCOPY\n\xff\r\n\0", 11);
    putBigEndian(out, 0, 4); // flags
    putBigEndian(out, 0, 4); // header extension
    // The 2 is for the end mark; each row adds 2 more for its field count, so the buffer is
    // reserved once.
    qsizetype size = out.size() + 2;
    std::vector<const char*> at;
    for (const QByteArray* c : AColumns) {
        at.push_back(c->constData() + kArrayHeader);
        size += c->size() - kArrayHeader;
    }
    out.reserve(size + qsizetype(ARows) * 2);
    for (size_t row = 0; row < ARows; ++row) {
        putBigEndian(out, AColumns.size(), 2);
        for (const char*& p : at) {
            // Read through uint8_t so that high bytes don't extend their sign; a null moves the
            // column's pointer by the four length bytes only.
            const uint32_t len = (uint32_t(uint8_t(p[0])) << 24) | (uint32_t(uint8_t(p[1])) << 16)
                | (uint32_t(uint8_t(p[2])) << 8) | uint32_t(uint8_t(p[3]));
            const qsizetype n = 4 + (len == 0xffffffffu ? 0 : qsizetype(len));
            out.append(p, n);
            p += n;
        }
    }
    // A field count of -1 marks the end of the rows.
    putBigEndian(out, 0xffff, 2);
    return out;
}

} // namespace ormel::sql
