/*
 * Exercises the window of characteristic types, which edits three nested levels: CDS holds the
 * types, _CDS the characteristics of the current type, __CDS the coefficient periods of the
 * current characteristic. Rows are added from the top down, since each new row hangs on the one
 * above it, and a single save sends them together. The second test removes two of the generators
 * to see the temporary negative codes, then both ways out: discarding everything on close, and
 * saving with codes given by the server.
 */
#include "client/refbooks/SpPartsHarForm.h"
#include "RefBooksFixture.h"
#include "db/ClientDataSet.h"

#include <QPushButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSpPartsHarFrm;

class SpPartsHarFormTest : public RefBooksFixture { };

TEST_F(SpPartsHarFormTest, ANewTypeOfLevel41WithItsCharacteristicAndCoefficientIsSavedInOneCall)
{
    auto w = std::make_unique<TSpPartsHarFrm>();
    ASSERT_TRUE(w->Init(41, QStringLiteral("Справочник характеристик объектов")));
    w->show();
    EXPECT_EQ(w->CDS->RecordCount(), std::stoi(Sql("select count(*) from SpKoef where Ur = 41"))) << "the types of level 41 only";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Справочник характеристик объектов"));
    ASSERT_TRUE(w->AddTypeHarBtnClick()) << Errors.join('|').toStdString();
    // The new type takes its level from the argument of Init, so it belongs to the list being
    // shown.
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("Ur")).AsInteger(), 41);
    w->CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Инженерные сети"));
    w->CDS->FieldByName(QStringLiteral("FullName")).SetAsString(QStringLiteral("Инженерные сети объекта"));
    ASSERT_TRUE(w->AddHarBtnClick()) << Errors.join('|').toStdString();
    w->_CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Центральное отопление"));
    ASSERT_TRUE(w->AddKBtnClick()) << Errors.join('|').toStdString();
    w->__CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 1, 1)));
    w->__CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(1.15);
    ASSERT_TRUE(w->SaveExitBtnClick()) << Errors.join('|').toStdString();
    EXPECT_FALSE(w->isVisible());
    // The joins run from type to characteristic to period, so the one expected line appears only
    // if both links were stored with the final codes. trim_scale drops trailing zeros, giving 1.15
    // whatever the scale of the column.
    EXPECT_EQ(
        Sql("select t.Ur || '|' || h.Name || '|' || trim_scale(k.Val) from SpKoef t join SpPartsHar h on h.SpPartsTypeHar_ID = "
            "t.ID join SpPartsHarK k on k.Sp_ID = h.ID where t.Name = 'Инженерные сети'"),
        "41|Центральное отопление|1.15");

    // reopened at level 4 the new type is not listed; at 41 it is, with its characteristic
    w = std::make_unique<TSpPartsHarFrm>();
    ASSERT_TRUE(w->Init(4, QString()));
    EXPECT_EQ(w->CDS->RecordCount(), std::stoi(Sql("select count(*) from SpKoef where Ur = 4")));
    w->close();
    // A fresh window is made for each level, so the rows come from a new Init and not from the
    // state the previous window left.
    w = std::make_unique<TSpPartsHarFrm>();
    ASSERT_TRUE(w->Init(41, QString()));
    ASSERT_TRUE(w->CDS->Locate(QStringLiteral("Name"), Variant(QStringLiteral("Инженерные сети"))));
    EXPECT_EQ(w->_CDS->RecordCount(), 1);
}

TEST_F(SpPartsHarFormTest, WithoutGeneratorsTheServerGivesCodesAndAnswerNoDiscardsAll)
{
    // Two generators are dropped, those of the types and of the periods. The one for the
    // characteristics is left alone, which is why no code is checked for that level.
    Exec("drop sequence gen.spkoef; drop sequence gen.sppartshark");
    auto w = std::make_unique<TSpPartsHarFrm>();
    ASSERT_TRUE(w->Init(41, QString()));
    w->show();
    ASSERT_TRUE(w->AddTypeHarBtnClick());
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), -1);
    w->CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Кровля"));
    w->CDS->FieldByName(QStringLiteral("FullName")).SetAsString(QStringLiteral("Материал кровли"));
    ASSERT_TRUE(w->AddHarBtnClick());
    w->_CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Металлочерепица"));
    // The characteristic cites its unsaved type by that temporary key, so the link has to be
    // rewritten when the type gets its real code.
    EXPECT_EQ(w->_CDS->FieldByName(QStringLiteral("SpPartsTypeHar_ID")).AsInteger(), -1);
    for (int year : {2022, 2023}) {
        ASSERT_TRUE(w->AddKBtnClick());
        w->__CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(year, 1, 1)));
        w->__CDS->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(year, 12, 31)));
        w->__CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(1);
        w->__CDS->Post();
    }
    // Temporary codes count downwards: the period of 2022 got -1 and that of 2023 got -2, so two
    // unsaved rows never share a key.
    EXPECT_EQ(w->__CDS->FieldByName(QStringLiteral("ID")).AsInteger(), -2) << "-1, -2 in the order asked";
    // "Нет" to the close question: nothing of the three levels stays
    Answers = {2};
    // The close goes through although there are unsaved rows, because the answer 2 chooses to drop
    // them; IsChanged must then be false.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->IsChanged());
    EXPECT_EQ(Sql("select count(*) from SpKoef where Name = 'Кровля'"), "0");

    // the same again, saved: the server gives the type, the characteristic's link and the periods their codes
    w = std::make_unique<TSpPartsHarFrm>();
    ASSERT_TRUE(w->Init(41, QString()));
    ASSERT_TRUE(w->AddTypeHarBtnClick());
    w->CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Кровля"));
    w->CDS->FieldByName(QStringLiteral("FullName")).SetAsString(QStringLiteral("Материал кровли"));
    ASSERT_TRUE(w->AddHarBtnClick());
    w->_CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Металлочерепица"));
    ASSERT_TRUE(w->AddKBtnClick());
    w->__CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2022, 1, 1)));
    w->__CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(1.2);
    // The generators come back only after the rows were made with temporary codes and just before
    // the save. The first values drawn, 5000 for the type and 7000 for the period, must replace
    // the negative ones, and the join below also proves that the link between type and
    // characteristic was rewritten.
    Exec("create sequence gen.spkoef start 5000; create sequence gen.sppartshark start 7000");
    ASSERT_TRUE(w->SaveExitBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(
        Sql("select t.ID || '|' || k.ID from SpKoef t join SpPartsHar h on h.SpPartsTypeHar_ID = t.ID join SpPartsHarK k on "
            "k.Sp_ID = h.ID where t.Name = 'Кровля'"),
        "5000|7000");
}
