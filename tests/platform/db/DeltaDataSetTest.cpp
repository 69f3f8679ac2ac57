#include "db/DeltaDataSet.h"
#include "core/OrmelError.h"

#include "PackTestUtil.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using ormel::db::testing::Def;

namespace {

using FT = TFieldType;

// A modify that changes NAME and sets SUMMA to null, an insert and a delete.
TDelta Changes()
{
    TDelta d;
    d.FieldDefs = {Def("ID", FT::ftInteger), Def("NAME", FT::ftString, 40), Def("SUMMA", FT::ftCurrency)};
    d.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere;
    d.FieldDefs[1].Required = true;
    d.Records = {
        {ukModify, 5, {int32_t(10), QStringLiteral("Склад"), Currency::FromUnits(10000)},
            {Variant(), QStringLiteral("Гараж"), Variant::Null()}},
        {ukInsert, 6, {}, {int32_t(11), QStringLiteral("Киоск"), Variant::Null()}},
        {ukDelete, 7, {int32_t(12), QStringLiteral("Сарай"), Currency::FromUnits(500)}, {}},
    };
    return d;
}

TEST(DeltaDataSet, ShowsEveryChangeInOrderWithItsValues)
{
    TDeltaDataSet ds;
    ds.SetDelta(Changes());
    ASSERT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).ProviderFlags(), pfInKey | pfInWhere);

    TField& id = ds.FieldByName(QStringLiteral("ID"));
    TField& name = ds.FieldByName(QStringLiteral("NAME"));
    TField& summa = ds.FieldByName(QStringLiteral("SUMMA"));

    // modify: unchanged fields show the old value and have an Empty new one; null is a change
    EXPECT_EQ(ds.UpdateKind(), ukModify);
    EXPECT_EQ(ds.CurrentChange().RecordId, 5);
    EXPECT_EQ(id.AsInteger(), 10);
    EXPECT_TRUE(id.NewValue().IsEmpty());
    EXPECT_EQ(id.OldValue(), Variant(int32_t(10)));
    EXPECT_EQ(name.AsString(), QStringLiteral("Гараж"));
    EXPECT_EQ(name.OldValue(), Variant(QStringLiteral("Склад")));
    EXPECT_TRUE(summa.IsNull());
    EXPECT_TRUE(summa.NewValue().IsNull());
    EXPECT_EQ(summa.OldValue(), Variant(Currency::FromUnits(10000)));

    // insert: the new row, no old values
    ds.Next();
    EXPECT_EQ(ds.UpdateKind(), ukInsert);
    EXPECT_EQ(name.AsString(), QStringLiteral("Киоск"));
    EXPECT_EQ(name.NewValue(), Variant(QStringLiteral("Киоск")));
    EXPECT_TRUE(name.OldValue().IsNull());

    // delete: the row as it was read
    ds.Next();
    EXPECT_EQ(ds.UpdateKind(), ukDelete);
    EXPECT_EQ(id.AsInteger(), 12);
    EXPECT_TRUE(id.NewValue().IsEmpty());
    EXPECT_EQ(summa.OldValue(), Variant(Currency::FromUnits(500)));

    EXPECT_EQ(ds.ToDelta(), Changes());
}

TEST(DeltaDataSet, WrittenValuesBecomeTheNewValues)
{
    TDeltaDataSet ds;
    ds.SetDelta(Changes());
    TField& id = ds.FieldByName(QStringLiteral("ID"));
    TField& name = ds.FieldByName(QStringLiteral("NAME"));
    TField& summa = ds.FieldByName(QStringLiteral("SUMMA"));

    // modify: a field the client left alone gets a new value; one it changed is overwritten;
    // one written with its current value stays as it was
    ds.Edit();
    id.SetAsInteger(99);
    EXPECT_EQ(id.NewValue(), Variant(int32_t(99))); // already while editing
    EXPECT_EQ(id.OldValue(), Variant(int32_t(10)));
    summa.SetAsCurrency(Currency::FromUnits(700));
    name.SetAsString(QStringLiteral("Гараж"));
    ds.Post();
    EXPECT_EQ(id.NewValue(), Variant(int32_t(99)));

    // insert: the written value replaces the inserted one; a required field may be cleared
    ds.Next();
    ds.Edit();
    name.Clear();
    ds.Post();

    // a delete's record can be written too: it then carries new values
    ds.Next();
    ds.Edit();
    summa.SetAsCurrency(Currency::FromUnits(1));
    ds.Post();

    TDelta want = Changes();
    want.Records[0].NewValues = {int32_t(99), QStringLiteral("Гараж"), Currency::FromUnits(700)};
    want.Records[1].NewValues[1] = Variant::Null();
    want.Records[2].NewValues = {Variant(), Variant(), Currency::FromUnits(1)};
    EXPECT_EQ(ds.ToDelta(), want);

    // what the packet brought stays at hand for the answer to the client, however often written since
    ds.First();
    ds.Edit();
    id.SetAsInteger(100);
    ds.Post();
    const TDelta sent = Changes();
    for (size_t r = 0; r < sent.Records.size(); ++r)
        for (size_t f = 0; f < sent.FieldDefs.size(); ++f) {
            const TPacketRow& values = sent.Records[r].NewValues;
            EXPECT_EQ(ds.SentValue(r, f), f < values.size() ? values[f] : Variant()) << r << ' ' << f;
        }
    // a new packet brings its own values
    TDelta next = Changes();
    next.Records[0].NewValues[0] = int32_t(5);
    ds.SetDelta(next);
    EXPECT_EQ(ds.SentValue(0, 0), Variant(int32_t(5)));
}

TEST(DeltaDataSet, ACancelledEditLeavesTheChangeAlone)
{
    TDeltaDataSet ds;
    ds.SetDelta(Changes());
    ds.Edit();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    ds.Cancel();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("ID")).NewValue().IsEmpty());
    EXPECT_EQ(ds.ToDelta(), Changes());
}

TEST(DeltaDataSet, ChangesCannotBeAddedOrRemoved)
{
    TDeltaDataSet ds;
    ds.SetDelta(Changes());
    EXPECT_THROW(ds.Append(), EDatabaseError);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(ds.ToDelta(), Changes());
}

TEST(DeltaDataSet, TakesANewDeltaWhileOpen)
{
    TDeltaDataSet ds;
    ds.SetDelta(Changes());
    TDelta other;
    other.FieldDefs = {Def("KOD", FT::ftString, 5)};
    other.Records = {{ukInsert, 1, {}, {QStringLiteral("A")}}};
    ds.SetDelta(other);
    EXPECT_EQ(ds.Fields().Count(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(ds.ToDelta(), other);
}

} // namespace
