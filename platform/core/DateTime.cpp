#include "core/DateTime.h"
#include "core/OrmelError.h"

#include <cmath>

namespace ormel {

namespace {
constexpr int64_t kMsPerDay = 86400000;
// QDate's Julian day of 30.12.1899, the origin of the system's day numbers.
// A constant, not computed at start-up: other units encode dates during their own static initialisation.
constexpr int64_t kOriginJulianDay = 2415019; // QDate(1899, 12, 30).toJulianDay()

double combine(int64_t days, int msOfDay)
{
    double t = static_cast<double>(msOfDay) / kMsPerDay;
    return days < 0 ? static_cast<double>(days) - t : static_cast<double>(days) + t;
}
} // namespace

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime& result)
{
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
    const QTime t = dt.time();
    return TDateTime(combine(dt.date().toJulianDay() - kOriginJulianDay, t.msecsSinceStartOfDay()));
}

TDateTime TDateTime::Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}
TDateTime TDateTime::Today()
{
    return FromQDate(QDate::currentDate());
}

int64_t TDateTime::DayNumber() const
{
    return static_cast<int64_t>(std::trunc(FValue));
}

int TDateTime::TimeOfDayMs() const
{
    double frac = std::fabs(FValue - std::trunc(FValue));
    auto ms = static_cast<int64_t>(std::llround(frac * kMsPerDay));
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
    if (!DecodeDate(y, m, d))
        return QString::number(FValue);
    QString s = QStringLiteral("%1.%2.%3")
                    .arg(d, 2, 10, QLatin1Char('0'))
                    .arg(m, 2, 10, QLatin1Char('0'))
                    .arg(y, 4, 10, QLatin1Char('0'));
    int ms = TimeOfDayMs();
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

bool TryStrToDateTime(const QString& text, TDateTime& result)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    QDate date;
    QString rest;
    static const struct {
        const char* fmt;
        int len;
    } dateForms[] = {{"dd.MM.yyyy", 10}, {"yyyy-MM-dd", 10}, {"yyyyMMdd", 8}, {"d.M.yyyy", -1}};
    for (const auto& f : dateForms) {
        if (f.len > 0) {
            if (s.size() < f.len || (s.size() > f.len && s[f.len] != QLatin1Char(' ') && s[f.len] != QLatin1Char('T')))
                continue;
            date = QDate::fromString(s.left(f.len), QLatin1String(f.fmt));
            if (date.isValid()) {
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
