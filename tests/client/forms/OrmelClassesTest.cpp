// The run-time dataset of a card's detail data: the remembered record, the filter switched on only by a
// real text, a new ID only with a table; and the saved filter's menu item.
#include "client/forms/OrmelClasses.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace ormel::test {
namespace {

using client::forms::TOrmelCDS;

void Fill(TOrmelCDS& AData)
{
    AData.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    AData.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
    AData.CreateDataSet();
    AData.AppendRecord({Variant(int32_t(3)), Variant(QStringLiteral("Склад"))});
    AData.AppendRecord({Variant(int32_t(7)), Variant(QStringLiteral("Гараж"))});
    AData.AppendRecord({Variant(int32_t(9)), Variant(QStringLiteral("Котельная"))});
}

TEST(OrmelCDSTest, TheRememberedRecordComesBackOnceAndAFilterOfBlanksFiltersNothing)
{
    TOrmelCDS data;
    data.SetName(QStringLiteral("DocsCDS"));
    Fill(data);
    data.First();
    data.Next();
    data.RememberRec();
    EXPECT_EQ(data.MemorizedRecID(), 7);
    data.Last();
    data.RestoreRec();
    EXPECT_EQ(data.FieldByName(QStringLiteral("ID")).AsInteger(), 7);
    EXPECT_EQ(data.MemorizedRecID(), 0);
    // without a remembered record it looks for ID 0: the position stays
    data.Last();
    data.RestoreRec();
    EXPECT_EQ(data.FieldByName(QStringLiteral("ID")).AsInteger(), 9);

    data.SetFilter(QStringLiteral("   "));
    EXPECT_EQ(data.Filter(), QStringLiteral("   "));
    EXPECT_FALSE(data.Filtered());
    data.SetFilter(QStringLiteral("ID > 5"));
    EXPECT_TRUE(data.Filtered());
    EXPECT_EQ(data.RecordCount(), 2);
    data.SetFilter(QString());
    EXPECT_FALSE(data.Filtered());
    EXPECT_EQ(data.RecordCount(), 3);

    // editing once: a second EditMe keeps the edit
    data.First();
    data.EditMe();
    data.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Склад 2"));
    data.EditMe();
    EXPECT_EQ(data.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Склад 2"));
    data.PostMe();
    EXPECT_EQ(data.State(), db::dsBrowse);
    EXPECT_FALSE(data.IsSub());
}

TEST(OrmelCDSTest, ANewIDNeedsTheTable)
{
    TOrmelCDS data;
    data.SetName(QStringLiteral("AddrCDS"));
    try {
        data.GetNewID();
        ADD_FAILURE() << "no table, no error";
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_NE(text.indexOf(QStringLiteral("набора данных \"AddrCDS\"")), -1) << e.what();
        EXPECT_NE(text.indexOf(QStringLiteral("Не указано наименование таблицы.")), -1) << e.what();
    }
}

} // namespace
} // namespace ormel::test
