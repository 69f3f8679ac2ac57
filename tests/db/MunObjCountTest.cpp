// The count of municipal objects in a main object: its current objects and theirs, one level further down, as
// the object list counts them beside the object.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

using namespace ormel::test;

TEST(MunObjCount, CountsTheCurrentObjectsOfTheObjectAndOfItsObjects)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    auto count = [&](int AID) { return PgValue(c.get(), "select GetMunObjCount(" + std::to_string(AID) + ")"); };
    EXPECT_EQ(count(121), "1") << "its part 129";
    EXPECT_EQ(count(999999), "0") << "no such object";
    EXPECT_EQ(PgValue(c.get(), "select count(*) from GetMunObjCount(999999)"), "1") << "one figure, also for no object";
    // 127 in 121, 122 in 127 (one level further down), 124 in 127 but archived
    PgExec(c.get(),
        "update Appart set Obj_ID = 121 where ID = 127; update Appart set Obj_ID = 127 where ID in (122, 124);"
        "update Appart set SpState_ID = 3 where ID = 124;");
    EXPECT_EQ(count(121), "3");
    EXPECT_EQ(count(127), "1");
    PgExec(c.get(), "update Appart set SpState_ID = 21 where ID = 124;");
    EXPECT_EQ(count(121), "4") << "a registered one counts too";
}
