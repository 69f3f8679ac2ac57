#pragma once
// Date-times as the system stores and sends them: days since 30.12.1899, the fraction being the time
// of day. For days before that origin the integral part is negative and the fraction still counts
// forward from midnight (-1.25 is 29.12.1899 06:00).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <cstdint>

namespace ormel {

class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days)
        : FValue(days)
    {
    }

    constexpr double Value() const { return FValue; }
    constexpr bool operator==(const TDateTime&) const = default;
    constexpr auto operator<=>(const TDateTime&) const = default;

    static TDateTime EncodeDate(int year, int month, int day); // throws on a bad date
    static TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);
    static bool TryEncodeDate(int year, int month, int day, TDateTime& result);
    static TDateTime FromQDate(const QDate& d);
    static TDateTime FromQDateTime(const QDateTime& dt); // local wall-clock time, as the system keeps it
    static TDateTime Now();
    static TDateTime Today();

    // Whole days of the value (toward zero, as the platform truncates) and the time of day in ms.
    int64_t DayNumber() const;
    int TimeOfDayMs() const;
    TDateTime DateOf() const { return TDateTime(static_cast<double>(DayNumber())); }

    bool DecodeDate(int& year, int& month, int& day) const; // false outside 1.1.1 .. 31.12.9999
    void DecodeTime(int& hour, int& minute, int& second, int& msec) const;
    QDate ToQDate() const; // invalid outside the decodable range
    QDateTime ToQDateTime() const; // local wall-clock time

    // "dd.mm.yyyy", with " hh:nn:ss" when there is a time of day; the platform's default text form.
    QString ToString() const;

private:
    double FValue = 0.0;
};

// Parses the date and date-time texts users and the database write: "dd.mm.yyyy[ hh:nn[:ss[.zzz]]]",
// "yyyy-mm-dd[ hh:nn:ss[.zzz]]" (ISO, also with T) and "yyyymmdd". False when the text is none of these.
bool TryStrToDateTime(const QString& text, TDateTime& result);

} // namespace ormel
