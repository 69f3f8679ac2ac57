/*
 * Drives the matrix window for SpZonaNaznK, where CDS holds the cells of zone and purpose and _CDS
 * holds the dated values of the current cell. The tests add values to a cell, post them, save, and
 * compare the table with direct SQL. They cover refused values, provisional codes, and what
 * happens to a typed value when the matrix moves to another cell. A value has to be in a cell
 * chosen beforehand, since both keys come from the cell and not from the test.
 */
#include "client/refbooks/Spr2KForm.h"
#include "RefBooksFixture.h"
#include "db/ClientDataSet.h"

#include <QPushButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TSpr2kFrm;

class Spr2KFormTest : public RefBooksFixture {
protected:
    // The base rent matrix with the zone fixed (0: the whole matrix), on the cell of purpose APurpose.
    std::unique_ptr<TSpr2kFrm> Open(int AZone, int APurpose)
    {
        auto w = std::make_unique<TSpr2kFrm>();
        w->Init(QStringLiteral("SpZonaNaznK"), QStringLiteral("SpLZNazn_ID"), QStringLiteral("SpZona_ID"), Variant(int32_t(0)),
            Variant(int32_t(AZone)), &Book("SpZonaNaznCDS"), &Book("_SpZonaNaznKCDS"));
        w->show();
        // With AZone 0 the rows of several zones are loaded, so the search falls back to zone 1;
        // Open(0, 1) therefore stands on zone 1, purpose 1. The position decides which cell a
        // later AddK fills.
        EXPECT_TRUE(w->CDS->Locate(QStringLiteral("SpZona_ID;SpLZNazn_ID"),
            Variant(VariantArray {Variant(int32_t(AZone ? AZone : 1)), Variant(int32_t(APurpose))}), {}));
        return w;
    }
    // Adds and posts one value valid from 1 January to 31 December of AYear. Callers pass a
    // different year each time, so the periods in a cell do not overlap. The row is posted to the
    // dataset here but reaches the table through SaveChanges. A failed ASSERT_TRUE leaves this
    // helper without ending the calling test.
    void AddValue(TSpr2kFrm& w, int AYear, double AValue)
    {
        ASSERT_TRUE(w.AddK()) << Errors.join('|').toStdString();
        w._CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(AYear, 1, 1)));
        w._CDS->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(AYear, 12, 31)));
        w._CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(AValue);
        w._CDS->Post();
    }
};

TEST_F(Spr2KFormTest, AValueAddedInAZonesCellCarriesBothKeysAndIsSaved)
{
    auto w = Open(1, 1);
    EXPECT_EQ(w->CDS->RecordCount(), std::stoi(Sql("select count(*) from SpLZNazn"))) << "the cells of zone 1 only";
    EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("Zona")).AsString(), QStringLiteral("Зона 1 (центр)"));
    EXPECT_TRUE(w->AddKBtn->isEnabled());
    AddValue(*w, 2024, 1.25);
    // AddValue sets neither key, so the 1 and 1 found here were filled in from the current cell.
    EXPECT_EQ(w->_CDS->FieldByName(QStringLiteral("SpZona_ID")).AsInteger(), 1);
    EXPECT_EQ(w->_CDS->FieldByName(QStringLiteral("SpLZNazn_ID")).AsInteger(), 1);
    EXPECT_TRUE(w->SaveChangeBtn->isEnabled());
    ASSERT_TRUE(w->SaveChanges()) << Errors.join('|').toStdString();
    // trim_scale drops trailing zeros, so the comparison does not depend on how many decimals the
    // column stores.
    EXPECT_EQ(Sql("select trim_scale(Val)::text || ' ' || BegDat::date from SpZonaNaznK where SpZona_ID = 1 and SpLZNazn_ID = 1"),
        "1.25 2024-01-01");

    // a negative value is refused on post and never reaches the database
    AddValue(*w, 2025, 1);
    // The 2025 row was posted with the valid value 1 and is then changed to -2, so the refusal
    // concerns an edit of an accepted row that is still unsaved.
    w->_CDS->Edit();
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(-2);
    EXPECT_THROW(w->_CDS->Post(), EAbort);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Коэффициент должен быть положительным числом!!!")});
    // The refused row is still in edit, so the save fails as a whole and the table keeps its one
    // value from 2024.
    EXPECT_FALSE(w->SaveChanges());
    EXPECT_EQ(Sql("select count(*) from SpZonaNaznK where SpZona_ID = 1 and SpLZNazn_ID = 1"), "1");
    // Cancel undoes the -2 but not the posted 2025 row, so there are still unsaved changes when
    // the window closes. The later count of one value shows that the row was dropped.
    w->_CDS->Cancel();
    Answers = {2};
    EXPECT_TRUE(w->close());

    // reopened on the whole matrix, the value is the cell's
    auto again = Open(0, 1);
    // The whole matrix has one row for each pair of zone and purpose, hence the product of the two
    // counts.
    EXPECT_EQ(again->CDS->RecordCount(),
        std::stoi(Sql("select count(*) from SpZona")) * std::stoi(Sql("select count(*) from SpLZNazn")));
    EXPECT_EQ(again->_CDS->RecordCount(), 1);
    ASSERT_TRUE(again->CDS->Locate(
        QStringLiteral("SpZona_ID;SpLZNazn_ID"), Variant(VariantArray {Variant(int32_t(1)), Variant(int32_t(2))})));
    // The decimal sign depends on the locale, so a point is turned into a comma before comparing.
    EXPECT_EQ(again->CDS->FieldByName(QStringLiteral("Val")).DisplayText().replace(QLatin1Char('.'), QLatin1Char(',')),
        QStringLiteral("2,5"))
        << "today's value without the zeros of its scale";
}

TEST_F(Spr2KFormTest, WithoutTheGeneratorTheServerGivesTheValuesTheirCodes)
{
    // The spare sequence keeps the generator's name free until the rows have been added, and is
    // later renamed into its place.
    Exec("drop sequence gen.spzonanaznk cascade; create sequence gen.spzonanaznk_spare");
    auto w = Open(2, 1);
    AddValue(*w, 2022, 1.1);
    // With no generator to ask, new rows get provisional negative codes counting down, -1 and then
    // -2, which keeps them distinct until the save.
    EXPECT_EQ(w->_CDS->FieldByName(QStringLiteral("ID")).AsInteger(), -1);
    AddValue(*w, 2023, 1.2);
    EXPECT_EQ(w->_CDS->FieldByName(QStringLiteral("ID")).AsInteger(), -2);
    // the server's handler takes the sequence again once it is there
    Exec("alter sequence gen.spzonanaznk_spare rename to spzonanaznk; select setval('gen.spzonanaznk', 9000)");
    // setval marks 9000 as already used, so the next two numbers are 9001 and 9002; they replace
    // -1 and -2 in the saved rows.
    ASSERT_TRUE(w->SaveChanges()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(ID::text, ',' order by ID) from SpZonaNaznK where SpZona_ID = 2 and SpLZNazn_ID = 1"),
        "9001,9002");
}

// A value typed into a cell and not posted goes with that cell when another cell is chosen; a value the
// rules refuse keeps the matrix on its cell.
TEST_F(Spr2KFormTest, MovingToAnotherCellPostsTheValueTypedInTheFirst)
{
    auto w = Open(1, 1);
    auto cellIs = [&](int APurpose) { return w->CDS->FieldByName(QStringLiteral("SpLZNazn_ID")).AsInteger() == APurpose; };
    ASSERT_TRUE(w->AddK()) << Errors.join('|').toStdString();
    w->_CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2026, 1, 1)));
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(1.75);
    // AddK left the value row unposted. Moving the matrix posts it first, under the keys of the
    // cell being left, and then changes the cell. EndDat was not filled, so a value without an end
    // date is accepted too.
    ASSERT_TRUE(w->CDS->Locate(QStringLiteral("SpLZNazn_ID"), Variant(int32_t(2))));
    EXPECT_TRUE(cellIs(2));
    ASSERT_TRUE(w->SaveChanges()) << Errors.join('|').toStdString();
    EXPECT_EQ(
        Sql("select trim_scale(Val)::text from SpZonaNaznK where SpZona_ID = 1 and SpLZNazn_ID = 1 and BegDat = '2026-01-01'"),
        "1.75");

    // the save read the matrix again: the cell it stands on now
    const int here = w->CDS->FieldByName(QStringLiteral("SpLZNazn_ID")).AsInteger();
    // The starting cell is read afresh because the save may have moved the matrix; the target
    // below is then purpose 2 from cell 1 and purpose 1 from elsewhere, so the move is a real one.
    ASSERT_TRUE(w->AddK());
    w->_CDS->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2027, 1, 1)));
    w->_CDS->FieldByName(QStringLiteral("Val")).SetAsFloat(-1);
    // The refused post raises EAbort out of Locate, before the matrix has moved.
    EXPECT_THROW(w->CDS->Locate(QStringLiteral("SpLZNazn_ID"), Variant(int32_t(here == 1 ? 2 : 1))), EAbort);
    EXPECT_TRUE(cellIs(here)) << "the refused value keeps its cell";
    EXPECT_TRUE(Errors.contains(QStringLiteral("Коэффициент должен быть положительным числом!!!")))
        << Errors.join('|').toStdString();
    EXPECT_TRUE(client::refbooks::InEdit(w->_CDS)) << "with the value still typed";
    w->_CDS->Cancel();
    Answers = {1};
    w->close();
}
