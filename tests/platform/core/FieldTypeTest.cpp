/*
 * Walks the field types from zero through ftDataSet to check that each type's name converts back
 * to the same type, and that an unknown name is refused.
 */
#include "core/FieldType.h"

#include <gtest/gtest.h>

using namespace ormel;

TEST(FieldType, NamesRoundTrip)
{
    for (int i = 0; i <= static_cast<int>(TFieldType::ftDataSet); ++i) {
        auto t = static_cast<TFieldType>(i);
        TFieldType back;
        ASSERT_TRUE(FieldTypeFromName(FieldTypeName(t), back));
        EXPECT_EQ(back, t);
    }
    TFieldType t;
    EXPECT_FALSE(FieldTypeFromName(QStringLiteral("ftNothing"), t));
    EXPECT_EQ(VarTypeOf(TFieldType::ftCurrency), ormel::VarType::Currency);
}
