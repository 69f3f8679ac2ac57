/*
 * Checks how rows that describe extra fields become real fields of a dataset. CreateMoreFields
 * takes the definitions of one query ID, adds a field named MoreField plus the definition's ID for
 * each, and reports the field with its column kind and visibility to an optional callback. An
 * unknown data type ends in an exception.
 */
#include "client/services/data/ExtraFieldColumns.h"
#include "MoneyFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ExtraFieldColumnsTest : public LocalMoneyFixture { };

TEST_F(ExtraFieldColumnsTest, FieldsOfTheDefinitions)
{
    // Three definitions belong to query 5 and one to query 6, whose data type 7 is the unknown
    // one. For text the Precision column holds the length: 50 here, with Size 0.
    TOrmelMemDataSet& defs = RefSet(QStringLiteral("defs"),
        {"ID:i", "cfgSpQueryName_ID:i", "coreSpDataType_ID:i", "Precision:i", "Size:i", "Caption:s", "Visible:s",
            "coreSpColumnKind_ID:i"},
        {{I(11), I(5), I(3), I(50), I(0), S("Примечание"), S("Y"), I(0)},
            {I(12), I(5), I(2), I(15), I(2), S("Сумма"), S("N"), I(0)}, {I(13), I(5), I(1), I(0), I(0), S("Цвет"), S("Y"), I(2)},
            {I(14), I(6), I(7), I(0), I(0), S("Иное"), S("Y"), I(0)}});
    TOrmelMemDataSet list;
    list.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    std::vector<std::tuple<QString, int, bool>> columns;
    CreateMoreFields(&defs, 5, &list,
        [&](db::TField* AField, int AKind, bool AVisible) { columns.emplace_back(AField->FieldName(), AKind, AVisible); });
    db::TField* text = list.FindField(QStringLiteral("MoreField11"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->DataType(), TFieldType::ftString);
    EXPECT_EQ(text->Size(), 50);
    EXPECT_EQ(text->DisplayLabel(), QStringLiteral("Примечание"));
    db::TField* sum = list.FindField(QStringLiteral("MoreField12"));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->DataType(), TFieldType::ftBCD);
    EXPECT_EQ(std::pair(sum->Precision(), sum->Size()), std::pair(15, 2));
    EXPECT_EQ(columns.size(), 3u);
    // Visible "N" still creates the field and still calls back, just with false, so hiding is left
    // to the callback.
    EXPECT_EQ(columns[1], std::tuple(QStringLiteral("MoreField12"), 0, false));
    EXPECT_EQ(columns[2], std::tuple(QStringLiteral("MoreField13"), 2, true));

    TOrmelMemDataSet other;
    try {
        CreateMoreFields(&defs, 6, &other);
        // Reached only when no exception was thrown.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral(
                "Ошибка в процедуре CreateCDSMoreFields. \r\n\r\nНе определен тип данных (coreSpDataType_ID = \"7\")"));
    }
}
