// The database functions the filter windows name in their texts: ages in whole years completed and a card's
// chain of history with the INNs along it.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ormel::test;

TEST(FilterFunctions, AgesAndHistoryChains)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    auto value = [&c](const std::string& AExpr) { return PgValue(c.get(), "select (" + AExpr + ")::text"); };
    struct TCase {
        std::string Expr, Expected;
    };
    // a chain 10 -> 11 -> 12 that points back to 10, with a row of 12 to itself; 20 has no history
    PgExec(c.get(),
        "insert into Hist (ID, Key_ID, Hist_ID) values (9901, 10, 11), (9902, 11, 12), (9903, 12, 10), (9904, 12, 12);"
        "update UrFiz set INN = '7701' where ID = (select min(ID) from UrFiz);"
        "insert into Hist (ID, Key_ID, Hist_ID) select 9905, min(ID), (select max(ID) from UrFiz) from UrFiz;"
        "update UrFiz set INN = null where ID = (select max(ID) from UrFiz)");
    const std::string first = PgValue(c.get(), "select min(ID)::text from UrFiz");
    const std::string alone = PgValue(c.get(), "select min(ID)::text from UrFiz where ID not in (select Key_ID from Hist)");
    const std::string aloneINN = PgValue(c.get(), "select coalesce(INN, '') from UrFiz where ID = " + alone);
    const std::vector<TCase> cases = {
        // completed years: a day before the tenth birthday is nine
        {"GetAge('2014-01-01', '2023-12-31', 0)", "9"},
        {"GetAge('2014-01-01', '2024-01-01', 0)", "10"},
        {"GetAge('2014-01-01', '2024-06-30', 0)", "10"},
        {"GetAge('2014-01-01', '2024-06-30', 1)", "<null>"},
        {"(select string_agg(ID::text, ',') from getobjhistidlist(10, 1))", "10,11,12"},
        {"(select string_agg(ID::text, ',') from getobjhistidlist(10, 0))", "11,12"},
        {"(select string_agg(ID::text, ',') from getobjhistidlist(12, 1))", "12,10,11"},
        {"(select count(*) from getobjhistidlist(20, 0))", "0"},
        // the INNs along a subject's chain, an empty one as an empty text
        {"GetHistINNListStr(" + first + ", 1)", "7701,"},
        {"GetHistINNListStr(" + alone + ", 1)", aloneINN},
        {"GetHistINNListStr(" + alone + ", 0)", "<null>"},
    };
    for (const TCase& t : cases)
        EXPECT_EQ(value(t.Expr), t.Expected) << t.Expr;
}
