// The field-expression table of the register lists: the ranges of the query kinds and the lookup.
#include "client/startup/FieldExpressions.h"

#include <gtest/gtest.h>

using namespace ormel::client;

TEST(FieldExpressionsTest, RangesOfTheKindsAndTheirStandIns)
{
    InitFieldsPos();
    const struct {
        int Kind, First, Last;
    } cases[] = {{12, 0, 16}, {14, 17, 33}, {4, 34, 82}, {2, 83, 136}, {3, 137, 173}, {5, 174, 242}, {10, 243, 265},
        {20, 266, 294}, {11, 295, 312}, {8, 174, 242}, {1, 83, 173}, {7, -1, -1}, {0, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(FieldsPos(c.Kind).First, c.First);
        EXPECT_EQ(FieldsPos(c.Kind).Last, c.Last);
    }
    EXPECT_EQ(FieldExpressionRows().size(), 313u);
}

TEST(FieldExpressionsTest, TheFirstRowOfTheKindGivesTheExpression)
{
    const struct {
        int Kind;
        const char* Field;
        const char* Expression;
    } cases[] = {
        {5, "SpPodReestr_ID", "SpReestr.Name"}, // the first of two rows wins
        {8, "spPodReestr_id", "SpReestr.Name"}, {12, "  objadr ", "dbo.RepGetAdrStrEx(m.Obj_ID,0,0)"},
        {4, "Papka", "M.Papka"}, // no expression of its own
        {1, "FullKNum", "IsNull(SpKvartal.Name,'')+IsNull(M.KNum,'')+IsNull(M.KNum2,'')+IsNull(M.KNum3,'')"}, // kind 2's first
        {1, "SpKatZem_ID", "SpKatZem.Name"}, // a row of kind 3 only
        {1, "Dolja", "IsNull(ObjDolja.Dolja_Up,0)/IsNull(ObjDolja.Dolja_Down,1)"}, // and of kind 2
        {2, "NoSuchField", ""}, {7, "ID", ""}, // a kind without rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(FieldSQLExpression(c.Kind, QString::fromLatin1(c.Field)), QString::fromLatin1(c.Expression));
    }
}
