/*
 * Converts calendar dates, clock times and text to a day number held in a double, and back. The
 * whole part counts days from 30.12.1899 and the size of the fraction is the time of day; combine
 * builds that form, DayNumber and TimeOfDayMs take it apart. The clock is read as UTC and shifted
 * by an offset cached per thread, which SetProcessTimeZone influences through the C library's
 * zone.
 */
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "core/ProcessTimeZone.h"

#include <QFile>
#include <QTimeZone>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace ormel {

namespace {
constexpr int64_t kMsPerDay = 86400000;
// QDate's Julian day of 30.12.1899, the origin of the system's day numbers.
// A constant, not computed at start-up: other units encode dates during their own static initialisation.
constexpr int64_t kOriginJulianDay = 2415019; // QDate(1899, 12, 30).toJulianDay()

// Before the origin the time is subtracted, so the fraction grows away from zero: day -1 at 06:00
// is -1.25, not -0.75. Truncation then still yields the day.
double combine(int64_t days, int msOfDay)
{
    double t = static_cast<double>(msOfDay) / kMsPerDay;
    return days < 0 ? static_cast<double>(days) - t : static_cast<double>(days) + t;
}
} // namespace

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // QDate accepts years beyond 1 to 9999, hence the separate bounds. On failure the result stays
    // untouched.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    result = TDateTime(static_cast<double>(QDate(year, month, day).toJulianDay() - kOriginJulianDay));
    return true;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EOrmelError(QStringLiteral("Неверная дата: %1.%2.%3").arg(day).arg(month).arg(year));
    return r;
}

TDateTime TDateTime::EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    TDateTime d = EncodeDate(year, month, day);
    // Hour 24 and second 60 are refused, so the sum below is at most 86399999 ms and fits an int.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EOrmelError(QStringLiteral("Неверное время: %1:%2:%3").arg(hour).arg(minute).arg(second));
    return TDateTime(combine(d.DayNumber(), ((hour * 60 + minute) * 60 + second) * 1000 + msec));
}

TDateTime TDateTime::FromQDate(const QDate& d)
{
    return TDateTime(static_cast<double>(d.toJulianDay() - kOriginJulianDay));
}

TDateTime TDateTime::FromQDateTime(const QDateTime& dt)
{
    // Takes the date and time as dt shows them; its time zone is not converted.
    const QTime t = dt.time();
    return TDateTime(combine(dt.date().toJulianDay() - kOriginJulianDay, t.msecsSinceStartOfDay()));
}

namespace {

// Days since 1.1.1970 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // The year is counted from March, which puts the leap day at its end: January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before a month counted from March: for April (153 * 1 + 2) / 5 =
    // 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 moves the origin from 1 March of year 0 to 1.1.1970,
    // which itself gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The local time's offset from UTC at a moment, in seconds, kept per thread for the quarter of an
// hour it falls in (zones change their offset only on such boundaries): the clock is read without
// the C library's or Qt's process-wide time-zone lock on nearly every call.
int64_t LocalOffsetAt(int64_t unixSeconds)
{
    // The range starts out empty (from above until), so a thread's first call always computes the
    // offset.
    thread_local int64_t from = 1, until = 0, offset = 0;
    if (unixSeconds >= from && unixSeconds < until)
        return offset;
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local {};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    // Reading the local fields as if they were UTC makes the difference the offset: 12:00 UTC
    // shown locally as 15:00 gives 10800.
    const int64_t asIfUtc
        = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday))
            * 86400
        + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    offset = asIfUtc - unixSeconds;
    constexpr int64_t kQuarter = 900;
    // The second modulo keeps the remainder non-negative before 1970: for -100 it is 800, so the
    // quarter starts at -900.
    from = unixSeconds - ((unixSeconds % kQuarter) + kQuarter) % kQuarter;
    until = from + kQuarter;
    return offset;
}

constexpr int64_t kUnixEpochDay = 25569; // 1.1.1970 in days since 30.12.1899

} // namespace

// Local wall-clock time, read without a process-wide lock.
TDateTime TDateTime::Now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Division rounds toward zero, so negative values are adjusted to round down: -1 ms belongs to
    // second -1. The day below is found likewise, which keeps the time of day within 0 to
    // 86399999.
    const int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const int64_t local = ms + LocalOffsetAt(seconds) * 1000;
    const int64_t day = local >= 0 ? local / kMsPerDay : (local - kMsPerDay + 1) / kMsPerDay;
    return TDateTime(combine(day + kUnixEpochDay, static_cast<int>(local - day * kMsPerDay)));
}

// A TZ already set and not empty wins. Otherwise the system's zone is put there for localtime_r,
// which LocalOffsetAt calls. It changes the process environment, so it belongs before other
// threads that read it.
void SetProcessTimeZone()
{
    const char* tz = std::getenv("TZ");
    if (tz && *tz)
        return;
    QByteArray id = QTimeZone::systemTimeZoneId();
    // Without a zone Qt can load, the leading colon makes the C library read the zone from that
    // file; UTC is the last resort.
    if (id.isEmpty() || !QTimeZone(id).isValid())
        id = QFile::exists(QStringLiteral("/etc/localtime")) ? QByteArrayLiteral(":/etc/localtime") : QByteArrayLiteral("UTC");
#ifdef _WIN32
    (void)id; // the Windows C library keeps its zone without a variable
#else
    ::setenv("TZ", id.constData(), 1);
    ::tzset();
#endif
}
// The day of the local clock as Now reads it: a list's painter asks it for every cell, and a QDate of today
// took Qt's time-zone lock and a fifth of a list's first paint.
TDateTime TDateTime::Today()
{
    return TDateTime(static_cast<double>(Now().DayNumber()));
}

int64_t TDateTime::DayNumber() const
{
    // Truncates rather than rounds down, to match combine: -1.25 is day -1.
    return static_cast<int64_t>(std::trunc(FValue));
}

int TDateTime::TimeOfDayMs() const
{
    double frac = std::fabs(FValue - std::trunc(FValue));
    auto ms = static_cast<int64_t>(std::llround(frac * kMsPerDay));
    // Rounding can reach a full day: 0.999999999 gives 86400000, which would decode as hour 24, so
    // it is held at 23:59:59.999.
    return static_cast<int>(ms >= kMsPerDay ? kMsPerDay - 1 : ms);
}

bool TDateTime::DecodeDate(int& year, int& month, int& day) const
{
    QDate d = ToQDate();
    if (!d.isValid()) {
        year = month = day = 0;
        return false;
    }
    year = d.year();
    month = d.month();
    day = d.day();
    return true;
}

void TDateTime::DecodeTime(int& hour, int& minute, int& second, int& msec) const
{
    int ms = TimeOfDayMs();
    hour = ms / 3600000;
    minute = ms / 60000 % 60;
    second = ms / 1000 % 60;
    msec = ms % 1000;
}

QDate TDateTime::ToQDate() const
{
    // Must come before DayNumber, since casting NaN or a huge double to an integer is undefined.
    // The limit lies just above the day number of 31.12.9999.
    if (!std::isfinite(FValue) || std::fabs(FValue) > 3.0e6)
        return {};
    QDate d = QDate::fromJulianDay(DayNumber() + kOriginJulianDay);
    return (d.isValid() && d.year() >= 1 && d.year() <= 9999) ? d : QDate();
}

QDateTime TDateTime::ToQDateTime() const
{
    QDate d = ToQDate();
    if (!d.isValid())
        return {};
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(TimeOfDayMs()));
}

QString TDateTime::ToString() const
{
    int y, m, d;
    // A value outside the supported years is shown as its plain number.
    if (!DecodeDate(y, m, d))
        return QString::number(FValue);
    QString s = QStringLiteral("%1.%2.%3")
                    .arg(d, 2, 10, QLatin1Char('0'))
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(y, 4, 10, QLatin1Char('0'));
    int ms = TimeOfDayMs();
    // Midnight prints the date alone. Milliseconds count for this test but are not printed, so 500
    // ms past midnight shows 00:00:00.
    if (ms != 0) {
        int hh, nn, ss, zz;
        DecodeTime(hh, nn, ss, zz);
        s += QStringLiteral(" %1:%2:%3")
                 .arg(hh, 2, 10, QLatin1Char('0'))
                 .arg(nn, 2, 10, QLatin1Char('0'))
                 .arg(ss, 2, 10, QLatin1Char('0'));
    }
    return s;
}

// Accepts a date with an optional time after it; result is written only when the whole text is
// understood.
bool TryStrToDateTime(const QString& text, TDateTime& result)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    QDate date;
    QString rest;
    // Forms are tried in order. A length of -1 marks the form without fixed width, whose date runs
    // to the first space; "1.2.2024" fails the 8-character form and is read by that one.
    static const struct {
        const char* fmt;
        int len;
    } dateForms[] = {{"dd.MM.yyyy", 10}, {"yyyy-MM-dd", 10}, {"yyyyMMdd", 8}, {"d.M.yyyy", -1}};
    for (const auto& f : dateForms) {
        if (f.len > 0) {
            // Text longer than the form must go on with a space or T, so "202401311" is not taken
            // as a date with a stray digit.
            if (s.size() < f.len || (s.size() > f.len && s[f.len] != QLatin1Char(' ') && s[f.len] != QLatin1Char('T')))
                continue;
            date = QDate::fromString(s.left(f.len), QLatin1String(f.fmt));
            if (date.isValid()) {
                // Skips the separator too; when nothing follows the date, rest is empty and the
                // time stays midnight.
                rest = s.mid(f.len + 1).trimmed();
                break;
            }
        } else {
            QString head = s.section(QLatin1Char(' '), 0, 0);
            date = QDate::fromString(head, QLatin1String(f.fmt));
            if (date.isValid()) {
                rest = s.mid(head.size()).trimmed();
                break;
            }
        }
    }
    if (!date.isValid())
        return false;
    int ms = 0;
    if (!rest.isEmpty()) {
        QTime t;
        // The first form that fits wins: "12:30" matches HH:mm and gives 45000000 ms. A time that
        // fits none rejects the whole text, even with a good date.
        for (const char* tf : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
            t = QTime::fromString(rest, QLatin1String(tf));
            if (t.isValid())
                break;
        }
        if (!t.isValid())
            return false;
        ms = t.msecsSinceStartOfDay();
    }
    result = TDateTime(combine(date.toJulianDay() - kOriginJulianDay, ms));
    return true;
}

} // namespace ormel
