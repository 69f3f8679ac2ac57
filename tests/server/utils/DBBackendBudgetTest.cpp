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
