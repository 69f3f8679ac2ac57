#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "core/ProcessTimeZone.h"
#include "core/Variant.h"

#include <ctime>
#include <gtest/gtest.h>
#include <thread>

using namespace ormel;

TEST(DateTime, DayNumbersCountFromTheOrigin)
{
    EXPECT_EQ(TDateTime::EncodeDate(1899, 12, 30).Value(), 0.0);
    EXPECT_EQ(TDateTime::EncodeDate(1900, 1, 1).Value(), 2.0);
    EXPECT_EQ(TDateTime::EncodeDate(2079, 1, 1).Value(), 65381.0);
    EXPECT_EQ(TDateTime::EncodeDateTime(1899, 12, 29, 6, 0).Value(), -1.25); // time counts forward
    int y, m, d, hh, nn, ss, zz;
    TDateTime t(-1.25);
    ASSERT_TRUE(t.DecodeDate(y, m, d));
    t.DecodeTime(hh, nn, ss, zz);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 29));
    EXPECT_EQ(hh, 6);
    TDateTime noon = TDateTime::EncodeDateTime(2024, 2, 29, 12, 30, 15, 500);
    EXPECT_EQ(noon.ToQDateTime(), QDateTime(QDate(2024, 2, 29), QTime(12, 30, 15, 500)));
    EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), EOrmelError);
}

TEST(DateTime, ParsesTheTextsUsersAndTheDatabaseWrite)
{
    struct Case {
        const char* text;
        bool ok;
        QDateTime expected;
    } cases[] = {
        {"05.01.2019", true, QDateTime(QDate(2019, 1, 5), QTime(0, 0))},
        {"5.1.2019", true, QDateTime(QDate(2019, 1, 5), QTime(0, 0))},
        {"2019-01-05 13:45:10", true, QDateTime(QDate(2019, 1, 5), QTime(13, 45, 10))},
        {"2019-01-05T13:45:10.250", true, QDateTime(QDate(2019, 1, 5), QTime(13, 45, 10, 250))},
        {"20190105", true, QDateTime(QDate(2019, 1, 5), QTime(0, 0))},
        {"31.02.2019", false, {}},
        {"вчера", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        TDateTime r;
        EXPECT_EQ(TryStrToDateTime(QString::fromUtf8(c.text), r), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.ToQDateTime(), c.expected) << c.text;
        }
    }
    EXPECT_EQ(Variant(TDateTime::EncodeDate(2019, 1, 5)).AsString(), QStringLiteral("05.01.2019"));
}

TEST(DateTime, OriginMatchesTheCalendar)
{
    EXPECT_EQ(TDateTime::FromQDate(QDate(1899, 12, 30)).Value(), 0.0);
    EXPECT_EQ(TDateTime(0).ToQDate(), QDate(1899, 12, 30));
}

// The clock read without the time-zone lock gives Qt's local time in zones east and west of UTC, on
// half- and quarter-hour offsets; each zone on a thread of its own, whose
// offset is not yet kept.
TEST(DateTime, NowIsTheLocalWallClockOfTheProcessZone)
{
    const QByteArray before = qgetenv("TZ");
    for (const char* zone : {"UTC", "Europe/Moscow", "Asia/Kamchatka", "America/St_Johns", "Australia/Lord_Howe"}) {
        qputenv("TZ", zone);
        ::tzset();
        double fast = 0, qt = 0, today = 0, qtBefore = 0, qtAfter = 0;
        std::thread([&] {
            fast = TDateTime::Now().Value();
            qt = TDateTime::FromQDateTime(QDateTime::currentDateTime()).Value();
            qtBefore = TDateTime::FromQDate(QDate::currentDate()).Value();
            today = TDateTime::Today().Value();
            qtAfter = TDateTime::FromQDate(QDate::currentDate()).Value();
        }).join();
        EXPECT_NEAR(fast, qt, 2.0 / 86400) << zone; // two seconds apart at most
        // the zone's own date, which is tomorrow's in the far east for part of the day (a midnight between
        // the reads gives either)
        EXPECT_TRUE(today == qtBefore || today == qtAfter) << zone << " " << today << " " << qtBefore;
    }
    // a zone is set from the system's when none is, and a zone given is kept
    qunsetenv("TZ");
    SetProcessTimeZone();
    EXPECT_FALSE(qgetenv("TZ").isEmpty());
    qputenv("TZ", "Asia/Kamchatka");
    SetProcessTimeZone();
    EXPECT_EQ(qgetenv("TZ"), "Asia/Kamchatka");
    if (before.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    ::tzset();
}
