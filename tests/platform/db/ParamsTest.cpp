/*
 * Checks parameter lookup regardless of letter case, Cyrillic included, the type a parameter takes
 * from its setters, and the copying of whole lists.
 */
#include "db/Params.h"

#include "db/DBConsts.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;

TEST(Params, NamesTypesAndValues)
{
    TParams ps;
    ps.CreateParam(TFieldType::ftInteger, QStringLiteral("Key_ID"));
    ps.CreateParam(TFieldType::ftUnknown, QStringLiteral("Результат"), ptOutput);
    ps.ParamByName(QStringLiteral("KEY_ID")).SetAsInteger(7);
    EXPECT_EQ(ps[0].AsInteger(), 7);
    EXPECT_EQ(ps.FindParam(QStringLiteral("результат"))->ParamType(), ptOutput);
    EXPECT_TRUE(ps.ParamByName(QStringLiteral("Результат")).IsNull());
    // A null value reads as 0 through AsInteger, so only IsNull tells it from a stored zero.
    EXPECT_EQ(ps.ParamByName(QStringLiteral("Результат")).AsInteger(), 0);
    // The parameter was created as ftUnknown; storing a string value gives it its type.
    ps.ParamByName(QStringLiteral("Результат")).SetValue(Variant(QStringLiteral("ok")));
    EXPECT_EQ(ps.ParamByName(QStringLiteral("Результат")).DataType(), TFieldType::ftString);
    ps[0].SetAsString(QStringLiteral("8"));
    EXPECT_EQ(ps[0].DataType(), TFieldType::ftString);
    EXPECT_EQ(ps[0].AsInteger(), 8);
    try {
        ps.ParamByName(QStringLiteral("Nope"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Parameter 'Nope' not found"));
    }
    TParams copy = ps;
    copy[0].SetAsInteger(1);
    // The copy holds its own values: its 1 leaves the 8 here until AssignValues brings it over.
    EXPECT_EQ(ps[0].AsInteger(), 8);
    ps.AssignValues(copy);
    EXPECT_EQ(ps[0].AsInteger(), 1);
}
