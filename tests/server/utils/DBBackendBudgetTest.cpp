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
        EXPECT_NO_THROW(b.AcquireReadBackend()) << i;
    EXPECT_THROW(b.AcquireReadBackend(), std::exception);
    EXPECT_NO_THROW(b.AcquireBackend());
    EXPECT_NO_THROW(b.AcquireBackend());
    EXPECT_THROW(b.AcquireBackend(), std::exception);
    EXPECT_EQ(b.InUse(), 8);
    b.Release();
    b.Release();
    b.Release();
    EXPECT_NO_THROW(b.AcquireReadBackend());
    EXPECT_THROW(b.AcquireReadBackend(), std::exception);
    // a small cap: a read has a backend of its own while one stays free beside
    b.SetLimit(3);
    while (b.InUse() > 0)
        b.Release();
    EXPECT_NO_THROW(b.AcquireReadBackend());
    EXPECT_NO_THROW(b.AcquireReadBackend());
    EXPECT_THROW(b.AcquireReadBackend(), std::exception);
    EXPECT_NO_THROW(b.AcquireBackend());
    EXPECT_EQ(b.InUse(), 3);
    // no cap known: nothing kept
    b.SetLimit(0);
    EXPECT_NO_THROW(b.AcquireReadBackend());
}
