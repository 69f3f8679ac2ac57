// The views the main lists join give one row a card, the row the lists show.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

TEST(ListViews, MainAddressIsTheFirstLiveMainAddressOfItsCard)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    PgExec(c.get(), R"(
        insert into Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpStreet_ID, Dom, IsDel) values
          (9900012, 990001, 0, 1, 1, '12', 'N'), (9900011, 990001, 0, 1, 1, '11', 'N'),
          (9900021, 990002, 0, 1, 1, '21', 'Y'), (9900023, 990002, 0, 1, 1, '23', 'N'), (9900022, 990002, 0, 1, 1, '22', null),
          (9900031, 990003, 1, 1, 1, '31', 'N'),
          (9900041, 990004, 1, 1, 1, '41', 'N'), (9900042, 990004, 0, 1, 1, '42', 'N'),
          (9900051, 990005, 0, 1, 1, '51', 'Y');)");
    const struct {
        int Key;
        const char* Expected;
    } cases[] = {
        {990001, "9900011/11"}, // the lowest id of two
        {990002, "9900022/22"}, // a struck-out first row passed over; an empty mark is live
        {990003, ""}, // no address of kind 0
        {990004, "9900042/42"}, // another kind with a lower id is not the main address
        {990005, ""}, // every main address struck out
    };
    for (const auto& k : cases)
        EXPECT_EQ(PgValue(c.get(),
                      "select coalesce(string_agg(ID || '/' || Dom, ','), '') from sysMainAdrView where Key_ID = "
                          + std::to_string(k.Key)),
            k.Expected)
            << k.Key;
    // one row a card over the whole demo, with the names of its town and street
    EXPECT_EQ(PgValue(c.get(), "select count(*) - count(distinct Key_ID) from sysMainAdrView"), "0");
    EXPECT_EQ(PgValue(c.get(),
                  "select count(*) from sysMainAdrView v join Adr a on a.ID = v.ID left join SpStreet s on s.ID = a.SpStreet_ID "
                  "where v.Street is distinct from s.Name::varchar(64)"),
        "0");
}
