#include "server/utils/DBBackendBudget.h"

#include <gtest/gtest.h>

using namespace ormel::server;

TEST(DBBackendBudget, TheCapKeepsRoomBelowEveryLimitOfTheDatabase)
{
    struct Case {
        TDBConnectionLimits Limits;
        int Reserve, Setting, Cap;
    } cases[] = {
        {{100, 3, -1, -1}, 5, 0, 92}, // max_connections less the superusers' and the administrators' room
        {{100, 3, 30, -1}, 5, 0, 25}, // the server's own role has a limit
        {{100, 3, -1, 20}, 5, 0, 15}, // the database has one
        {{100, 3, -1, -1}, 5, 40, 40}, // the setting is lower
        {{100, 3, -1, -1}, 5, 500, 92}, // a setting above what the database allows
        {{10, 3, -1, -1}, 20, 0, 1}, // never below one
        {{-1, 0, -1, -1}, 5, 0, std::numeric_limits<int>::max()}, // nothing known, nothing set
    };
    for (const Case& c : cases)
        EXPECT_EQ(DBBackendCap(c.Limits, c.Reserve, c.Setting), c.Cap) << c.Limits.MaxConnections << "/" << c.Limits.RoleLimit;

    TDBBackendBudget b;
    b.SetLimit(2);
    EXPECT_TRUE(b.TryAcquire());
    EXPECT_TRUE(b.TryAcquire());
    EXPECT_FALSE(b.TryAcquire());
    b.Release();
    EXPECT_TRUE(b.TryAcquire());
    EXPECT_EQ(b.InUse(), 2);
}

// A read's own backend is optional (the read goes on its session's backend without it): the reads
// leave a quarter of the cap to the sessions, which have no other.
TEST(DBBackendBudget, ReadsLeaveAQuarterOfTheCapToTheSessions)
{
    TDBBackendBudget b;
    b.SetLimit(8);
    for (int i = 0; i < 6; ++i)
        EXPECT_NO_THROW(b.AcquireReadBackend(0)) << i;
    EXPECT_THROW(b.AcquireReadBackend(0), std::exception);
    EXPECT_NO_THROW(b.AcquireBackend());
    EXPECT_NO_THROW(b.AcquireBackend());
    EXPECT_THROW(b.AcquireBackend(), std::exception);
    EXPECT_EQ(b.InUse(), 8);
    b.Release();
    b.Release();
    b.Release();
    EXPECT_NO_THROW(b.AcquireReadBackend(0));
    EXPECT_THROW(b.AcquireReadBackend(0), std::exception);
    // a small cap: a read has a backend of its own while one stays free beside
    b.SetLimit(3);
    while (b.InUse() > 0)
        b.Release();
    EXPECT_NO_THROW(b.AcquireReadBackend(0));
    EXPECT_NO_THROW(b.AcquireReadBackend(0));
    EXPECT_THROW(b.AcquireReadBackend(0), std::exception);
    EXPECT_NO_THROW(b.AcquireBackend());
    EXPECT_EQ(b.InUse(), 3);
    // no cap known: nothing kept
    b.SetLimit(0);
    EXPECT_NO_THROW(b.AcquireReadBackend(0));
}

// Past a session's first reads its further lists take backends of their own only while half the cap stays
// free: reads beside the first are had at once by the sessions of a quiet server only.
TEST(DBBackendBudget, ASessionsFurtherReadsLeaveHalfTheCap)
{
    constexpr int further = ormel::shared::TOrmelConnection::kReadBackends;
    struct {
        int Limit, InUse, Reads; // the reads had past InUse: further ones, then first ones
        int FirstReads;
    } const cases[] = {{8, 0, 4, 6}, {8, 3, 1, 3}, {8, 4, 0, 2}, {12, 1, 5, 8}, {3, 0, 2, 2}, {2, 0, 1, 1}};
    for (const auto& c : cases) {
        TDBBackendBudget b;
        b.SetLimit(c.Limit);
        for (int i = 0; i < c.InUse; ++i)
            b.AcquireBackend();
        int reads = 0;
        while (reads <= c.Limit && b.TryAcquire(b.ReadReserve(further)))
            ++reads;
        EXPECT_EQ(reads, c.Reads) << c.Limit << " " << c.InUse;
        for (int i = 0; i < reads; ++i)
            b.Release();
        int first = 0;
        while (first <= c.Limit && b.TryAcquire(b.ReadReserve(0)))
            ++first;
        EXPECT_EQ(first, c.FirstReads) << c.Limit << " " << c.InUse;
        // the sessions' own backends reach the cap past both
        while (b.InUse() < c.Limit)
            EXPECT_NO_THROW(b.AcquireBackend());
        EXPECT_THROW(b.AcquireReadBackend(further), std::exception);
        EXPECT_THROW(b.AcquireBackend(), std::exception);
    }
}
