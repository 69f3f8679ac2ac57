/*
 * Checks the helpers that save handlers use on a change packet: the kind of operation, the value
 * of a field, and the start of an edit. Each packet is built in memory with a single record,
 * loaded into a TDeltaDataSet by SetDelta and then read or edited through the helpers. The cases
 * lean on one distinction: among the new values an empty Variant means the field is unchanged,
 * while Variant::Null() is a change to null.
 */
#include "server/handlers/DeltaHelpers.h"

#include "core/OrmelError.h"
#include "db/DeltaDataSet.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::server;

namespace {

TPacketFieldDef Def(const QString& name, TFieldType type, int size = 0)
{
    TPacketFieldDef d;
    d.Name = name;
    d.DataType = type;
    d.Size = size;
    return d;
}

// One change of a record with ID, NAME and a soft-delete mark named markName.
TDelta OneChange(TUpdateKind kind, const QString& markName, const Variant& oldMark, const Variant& newMark)
{
    TDelta d;
    d.FieldDefs = {Def(QStringLiteral("ID"), TFieldType::ftInteger), Def(QStringLiteral("NAME"), TFieldType::ftString, 40),
        Def(markName, TFieldType::ftString, 1)};
    // Rows follow the order of FieldDefs: index 0 is ID, 1 is NAME, 2 the mark. Tests that reach
    // into NewValues by index depend on it.
    const TPacketRow old = {int32_t(4), QStringLiteral("Склад"), oldMark};
    switch (kind) {
    // A modify carries both rows, an insert only new values and a delete only old ones, so oldMark
    // is ignored for an insert and newMark for a delete.
    case ukModify: d.Records = {{ukModify, 1, old, {Variant(), Variant(), newMark}}}; break;
    case ukInsert: d.Records = {{ukInsert, 1, {}, {int32_t(4), QStringLiteral("Склад"), newMark}}}; break;
    case ukDelete: d.Records = {{ukDelete, 1, old, {}}}; break;
    }
    return d;
}

// The result is 1 for an insert, 2 for a modify and 3 for a delete. A modify whose mark goes from
// N to Y or 1 gives 3, whereas an insert that already carries Y stays 1.
TEST(DeltaHelpers, OperKindCountsASoftDeleteAsADelete)
{
    const Variant N(QStringLiteral("N")), Y(QStringLiteral("Y")), one(QStringLiteral("1")), unchanged;
    struct Case {
        const char* what;
        TUpdateKind kind;
        const char* mark;
        Variant oldMark, newMark;
        int expected;
    } cases[] = {
        {"modify, mark became Y", ukModify, "IsDel", N, Y, 3},
        {"modify, mark N", ukModify, "IsDel", N, N, 2},
        {"modify, mark became 1", ukModify, "IsDel", N, one, 3},
        {"modify, mark field in lower case", ukModify, "isdel", N, Y, 3},
        {"modify, mark unchanged N", ukModify, "ISDEL", N, unchanged, 2},
        {"modify, mark taken back from Y", ukModify, "ISDel", Y, N, 2},
        {"modify, mark cleared to null", ukModify, "ISDel", Y, Variant::Null(), 2},
        {"modify, lower-case y is no mark", ukModify, "ISDel", N, Variant(QStringLiteral("y")), 2},
        {"modify, no mark field", ukModify, "DELETED", N, Y, 2},
        {"insert, mark Y", ukInsert, "IsDel", unchanged, Y, 1},
        {"insert, mark N", ukInsert, "IsDel", unchanged, N, 1},
        {"delete", ukDelete, "IsDel", N, unchanged, 3},
    };
    for (const Case& c : cases) {
        TDeltaDataSet ds;
        ds.SetDelta(OneChange(c.kind, QString::fromLatin1(c.mark), c.oldMark, c.newMark));
        EXPECT_EQ(GetDeltaOperKind(ds, ds.UpdateKind()), c.expected) << c.what;
    }
}

TEST(DeltaHelpers, FieldValueIsTheNewValueOrTheOldOneWhenUnchanged)
{
    TDeltaDataSet ds;
    TDelta d = OneChange(ukModify, QStringLiteral("IsDel"), Variant(QStringLiteral("N")), Variant(QStringLiteral("Y")));
    d.Records[0].NewValues[1] = Variant::Null(); // NAME cleared: a change to null, not "unchanged"
    ds.SetDelta(d);

    Variant v;
    // ID has no new value in this packet, so the old 4 is returned.
    GetDeltaFieldValue(ds, QStringLiteral("ID"), v);
    EXPECT_EQ(v, Variant(int32_t(4)));
    // The packet names the field IsDel; the lookup ignores letter case.
    GetDeltaFieldValue(ds, QStringLiteral("isdel"), v);
    EXPECT_EQ(v, Variant(QStringLiteral("Y")));
    GetDeltaFieldValue(ds, QStringLiteral("NAME"), v);
    EXPECT_TRUE(v.IsNull());

    // Set to a value first, so that the null check after the error proves the helper clears its
    // result before it throws.
    v = Variant(int32_t(1));
    try {
        GetDeltaFieldValue(ds, QStringLiteral("KOD"), v);
        FAIL() << "no error for a missing field";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Поле KOD не найдено"));
    }
    EXPECT_TRUE(v.IsNull());
}

TEST(DeltaHelpers, FieldValueOfAnInsertAndADelete)
{
    TDeltaDataSet ds;
    Variant v;
    ds.SetDelta(OneChange(ukInsert, QStringLiteral("IsDel"), Variant(), Variant::Null()));
    GetDeltaFieldValue(ds, QStringLiteral("NAME"), v);
    EXPECT_EQ(v, Variant(QStringLiteral("Склад")));
    GetDeltaFieldValue(ds, QStringLiteral("IsDel"), v);
    EXPECT_TRUE(v.IsNull());

    // Loading a second packet replaces the first. A delete has no new values, so NAME comes from
    // the old row.
    ds.SetDelta(OneChange(ukDelete, QStringLiteral("IsDel"), Variant(QStringLiteral("N")), Variant()));
    GetDeltaFieldValue(ds, QStringLiteral("NAME"), v);
    EXPECT_EQ(v, Variant(QStringLiteral("Склад")));
}

// DeltaEdit starts an edit only when none is under way, so several handlers' steps can call it in
// turn without losing what was written.
TEST(DeltaHelpers, DeltaEditKeepsAnEditUnderWay)
{
    TDeltaDataSet ds;
    ds.SetDelta(OneChange(ukModify, QStringLiteral("IsDel"), Variant(QStringLiteral("N")), Variant()));
    TField& name = ds.FieldByName(QStringLiteral("NAME"));

    DeltaEdit(ds); // browse: starts the edit
    EXPECT_EQ(ds.State(), dsEdit);
    name.SetAsString(QStringLiteral("Гараж"));
    DeltaEdit(ds); // editing: the written value stays
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(name.AsString(), QStringLiteral("Гараж"));
    ds.Post();
    // The edit is posted first, then the packet is read back, with the new name at index 1.
    EXPECT_EQ(ds.ToDelta().Records[0].NewValues[1], Variant(QStringLiteral("Гараж")));

    // inserting (a plain dataset: a change packet takes no new records)
    TMemDataSet mem;
    mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    mem.CreateDataSet();
    mem.Insert();
    mem.FieldByName(QStringLiteral("ID")).SetAsInteger(3);
    // The dataset must stay in dsInsert: a switch to dsEdit or a fresh start would lose the 3 just
    // written.
    DeltaEdit(mem);
    EXPECT_EQ(mem.State(), dsInsert);
    EXPECT_EQ(mem.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
}

} // namespace
