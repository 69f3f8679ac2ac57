/*
 * Checks how a choice made in a reference book travels into rows, and how rows valid today and
 * rows selected in a grid travel back into choice records. The tests share the record that
 * SprChoice returns: some fill it and let the copy functions write it to a dataset, others let a
 * lookup fill it and read it afterwards. Datasets are built in memory with RefSet, and sums made
 * by M are in ten-thousandths. Many checks look at the cursor, since some calls must leave it
 * where it stood and others must move it.
 */
#include "client/services/data/ChoiceCopies.h"
#include "MoneyFixture.h"
#include "client/services/openers/SprOpeners.h"
#include "ui/OrmelGrid.h"

#include <QItemSelectionModel>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ChoiceCopiesTest : public LocalMoneyFixture {
protected:
    // Dates are counted from the day of the run, so the rows below stay ended or valid whenever
    // the tests run.
    Variant Today(int ADays) { return Variant(TDateTime(TDateTime::Today().Value() + ADays)); }
};

TEST_F(ChoiceCopiesTest, ChoicesIntoRows)
{
    tSprCommonRecord& c = SprChoice();
    c.Name = S("Склад");
    // 1234500 units are 123.45.
    c.TotalS = M(1234500);
    c.INN = S("6600000000");
    c.Other = S("у реки");
    c.AdrRec.Dom = S("5");
    c.AdrRec.Street = I(77);
    // a dataset without address fields takes the summary alone
    TOrmelMemDataSet& obj
        = RefSet(QStringLiteral("obj"), {"ID:i", "Name:s", "ObjName:s", "S:c", "BalINN:s", "Location:s"}, {{I(1)}});
    SetObjFieldsFromChoice(&obj);
    EXPECT_EQ(obj.FieldByName(QStringLiteral("ObjName")).AsString(), QStringLiteral("Склад"));
    EXPECT_EQ(obj.FieldByName(QStringLiteral("S")).AsCurrency(), Currency::FromUnits(1234500));
    EXPECT_EQ(obj.FieldByName(QStringLiteral("BalINN")).AsString(), QStringLiteral("6600000000"));
    EXPECT_EQ(obj.FieldByName(QStringLiteral("Location")).AsString(), QStringLiteral("у реки"));
    obj.Post();

    // a field that refuses the value ends the copy: the fields after it keep theirs
    TOrmelMemDataSet& land = RefSet(
        QStringLiteral("land"), {"ID:i", "Name:s", "S:i", "Dom:s", "SpStreet_ID:i"}, {{I(1), S("old"), I(0), S("1"), I(1)}});
    // This text cannot become a number for the integer field S. Name comes before S and is already
    // copied; Dom comes after it and keeps "1" instead of taking "5". No exception leaves the
    // call.
    c.TotalS = S("не число");
    SetLandFieldsFromChoice(&land);
    EXPECT_EQ(land.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Склад"));
    EXPECT_EQ(land.FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("1"));
    land.Cancel();

    TOrmelMemDataSet& empty = RefSet(QStringLiteral("empty"), {"ID:i", "Dom:s"});
    // With no row to write to, the copy neither appends one nor starts an edit.
    SetAdrFieldsFromChoice(&empty);
    EXPECT_EQ(empty.State(), db::dsBrowse);
    TOrmelMemDataSet& target = RefSet(QStringLiteral("target"), {"ID:i", "Dom:s", "Kv:s"}, {{I(1), S("1"), S("2")}});
    TOrmelMemDataSet& source = RefSet(QStringLiteral("source"), {"Dom:s"}, {{S("9")}});
    // Fields are paired by name, so Dom becomes "9".
    CopyAddressFields(&source, &target);
    EXPECT_EQ(target.FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("9"));
    EXPECT_EQ(target.FieldByName(QStringLiteral("Kv")).AsString(), QStringLiteral("2")); // the source has none
}

TEST_F(ChoiceCopiesTest, RowsValidToday)
{
    // Key 5 has two periods: owner 501 ended ten days ago, owner 502 began the day after and has
    // no end. Key 6 has no dates at all.
    TOrmelMemDataSet& owners
        = RefSet(QStringLiteral("owners"), {"ID:i", "Key_ID:i", "SpOwner_ID:i", "SpZona_ID:i", "BegDat:d", "EndDat:d"},
            {{I(1), I(5), I(501), I(1), Today(-100), Today(-10)}, {I(2), I(5), I(502), I(2), Today(-9), Variant::Null()},
                {I(3), I(6), I(601), I(3), Variant::Null(), Variant::Null()}});
    owners.SetFilter(QStringLiteral("ID <> 2"));
    owners.SetFiltered(true);
    owners.Last();
    EXPECT_FALSE(LocateActualRow(&owners, QStringLiteral("Key_ID"), I(5))); // the valid row is filtered out
    owners.SetFiltered(false);
    // The cursor is put on row 3, away from the row to be found, so that the check of ID 3 below
    // proves it was brought back.
    owners.Last();
    ASSERT_TRUE(FillChoiceFromActualRow(&owners, QStringLiteral("Key_ID"), I(5)));
    EXPECT_TRUE(SprChoice().Choose);
    EXPECT_EQ(SprChoice().ID, 502); // the owner, not the history row
    EXPECT_EQ(SprChoice().Other, I(2));
    EXPECT_EQ(owners.FieldByName(QStringLiteral("ID")).AsInteger(), 3); // back where it stood
    // Without a key field the dates alone decide: row 1 has ended, so row 2 is found. Unlike
    // FillChoiceFromActualRow, this call leaves the cursor on the row it found.
    EXPECT_TRUE(LocateActualRow(&owners, QString(), Variant()));
    EXPECT_EQ(owners.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    // A failed search also clears Choose, so the earlier choice of 502 cannot be taken for a new
    // one.
    EXPECT_FALSE(FillChoiceFromActualRow(&owners, QStringLiteral("Key_ID"), I(7)));
    EXPECT_FALSE(SprChoice().Choose);

    TOrmelMemDataSet& master = RefSet(QStringLiteral("master"), {"ID:i"}, {{I(1)}, {I(2)}});
    TOrmelMemDataSet& koef = RefSet(QStringLiteral("koef"), {"ID:i", "SpKoef_ID:i", "Val:c", "BegDat:d", "EndDat:d"},
        {{I(1), I(2), M(20000), Today(-30), Today(-1)}, {I(2), I(1), M(15000), Today(0), Variant::Null()}});
    Variant val;
    // The end starts as a non-empty date, so the comparison with an empty one below proves that
    // the call wrote it.
    TDateTime beg, end(1.0);
    // The row of kind 2 ended yesterday; the one that starts today gives 1.5. The call also moves
    // master to entry 2.
    ASSERT_TRUE(GetCurrentKoefVal(&master, &koef, 2, val, beg, end));
    EXPECT_EQ(val.AsCurrency(), Currency::FromUnits(15000));
    EXPECT_EQ(beg.DayNumber(), TDateTime::Today().DayNumber());
    EXPECT_EQ(end, TDateTime());
    EXPECT_EQ(master.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    // a book's history read for entry 1 holds no value of entry 2
    TOrmelMemDataSet& history = RefSet(QStringLiteral("history"), {"ID:i", "Sp_ID:i", "Val:c", "BegDat:d", "EndDat:d"},
        {{I(1), I(1), M(7), Today(-5), Variant::Null()}});
    EXPECT_FALSE(GetCurrentKoefVal(&master, &history, 2, val, beg, end));
    ASSERT_TRUE(GetCurrentKoefVal(&master, &history, 1, val, beg, end));
    EXPECT_EQ(val.AsCurrency(), Currency::FromUnits(7));
    TOrmelMemDataSet& area = RefSet(QStringLiteral("area"), {"ID:i", "S:c"}, {{I(1), M(0)}});
    koef.First(); // kind 2
    // The current row decides: kind 2 is refused, while kind 1 puts its 1.5 into S.
    EXPECT_FALSE(SetSFromKoef(&area, &koef));
    koef.Last();
    EXPECT_TRUE(SetSFromKoef(&area, &koef));
    EXPECT_EQ(area.FieldByName(QStringLiteral("S")).AsCurrency(), Currency::FromUnits(15000));
}

TEST_F(ChoiceCopiesTest, RecordsOfSelectedRows)
{
    TOrmelMemDataSet& shown
        = RefSet(QStringLiteral("shown"), {"ID:i", "Name:s"}, {{I(1), S("один")}, {I(2), S("два")}, {I(3), S("три")}});
    // the dataset the records come from has lost the second row
    TOrmelMemDataSet& list = RefSet(QStringLiteral("list"), {"ID:i", "Name:s"}, {{I(1), S("один")}, {I(3), S("три")}});
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&shown);
    // The field is found although the case differs: "id" against "ID".
    ASSERT_EQ(GridColumnIndexByField(&view, QStringLiteral("id")), 0);
    EXPECT_EQ(GridColumnIndexByField(&view, QStringLiteral("Nope")), -1);
    list.First();
    TSpRecArray records;
    GetSelectedSprRecords(records, &list, &view); // no selection: the current row
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Name, S("один"));

    view.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int row : {0, 1, 2})
        view.selectionModel()->select(view.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.Locate(QStringLiteral("ID"), I(3));
    // The array still holds the record of the call above; three records afterwards show that it is
    // refilled, not added to.
    GetSelectedSprRecords(records, &list, &view);
    // Each selected row keeps its place: row 2, absent from list, leaves a blank record with
    // Choose off, so the indexes still match the selection.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Name, S("один"));
    EXPECT_TRUE(records[1].Name.IsEmptyOrNull());
    EXPECT_FALSE(records[1].Choose);
    EXPECT_EQ(records[2].Name, S("три"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
}
