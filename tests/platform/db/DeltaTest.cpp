/*
 * Checks the encoded form of a delta from both ends: what Encode writes or refuses, and what
 * Decode and CountDeletes read or reject. The round trip, counting and damage tests start from
 * MasterDelta, whose last record carries an encoded DetailDelta in its DQ field, so nesting is
 * exercised along with plain values. Decoded deltas are compared through ExpectSameDelta, while
 * broken bytes go through ExpectDamaged, which also holds the start of the error message. The last
 * test compares against fixed hex and so notices a format change that Encode and Decode would
 * share.
 */
#include "db/Delta.h"
#include "PackTestUtil.h"
#include "core/OrmelError.h"
#include "db/DeltaKinds.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using ormel::db::testing::Def;
using ormel::db::testing::Same;

namespace {

using FT = TFieldType;

// Used both as the value nested in MasterDelta and as the expected result of reading it back, so
// it must give the same delta on each call.
TDelta DetailDelta()
{
    TDelta d;
    d.FieldDefs = {Def("ID", FT::ftInteger), Def("SUMMA", FT::ftCurrency)};
    d.Records = {{ukInsert, 7, {}, {int32_t(3), Currency::FromUnits(50000)}}, {ukDelete, 2, {int32_t(1), Variant::Null()}, {}}};
    return d;
}

// A master delta: a modify that sets one field to null and leaves others unchanged, an insert, a
// delete, and a record changed only through its details.
TDelta MasterDelta()
{
    TDelta d;
    d.FieldDefs = {Def("ID", FT::ftInteger), Def("NAME", FT::ftString), Def("SQ", FT::ftFMTBcd), Def("D", FT::ftDateTime),
        Def("DQ", FT::ftDataSet)};
    d.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
    d.FieldDefs[0].Origin = QStringLiteral("object.id");
    // The detail's field definitions travel with the DQ field itself, so Nested can return them
    // even for a record that holds no nested delta.
    d.FieldDefs[4].Children = DetailDelta().FieldDefs;
    const TPacketRow original = {int32_t(10), QStringLiteral("Склад"), Decimal(12345, 2), TDateTime(45000), Variant()};
    d.Records = {
        {ukModify, 1, original, {Variant(), Variant::Null(), Decimal(1, 0), Variant(), Variant()}},
        {ukInsert, 2, {}, {int32_t(11), QStringLiteral("Гараж"), Variant::Null(), TDateTime(-2.5), Variant::Null()}},
        {ukDelete, 3, original, {}},
        {ukModify, 4, original, {Variant(), Variant(), Variant(), Variant(), DetailDelta().Encode()}},
    };
    return d;
}

// The size checks are ASSERTs because the loops index both sides. They leave only this function,
// so a calling test goes on after a mismatch.
void ExpectSameDelta(const TDelta& got, const TDelta& want)
{
    EXPECT_EQ(got.FieldDefs, want.FieldDefs);
    ASSERT_EQ(got.Records.size(), want.Records.size());
    for (size_t i = 0; i < want.Records.size(); ++i) {
        const TDeltaRecord &g = got.Records[i], &w = want.Records[i];
        EXPECT_EQ(g.UpdateKind, w.UpdateKind) << i;
        EXPECT_EQ(g.RecordId, w.RecordId) << i;
        // Pointers let one loop body check the old and the new row without copying them. A missing
        // row has size 0, so a delete that came back with new values fails on the size.
        for (auto [gr, wr] : {std::pair {&g.OldValues, &w.OldValues}, std::pair {&g.NewValues, &w.NewValues}}) {
            ASSERT_EQ(gr->size(), wr->size()) << i;
            for (size_t f = 0; f < wr->size(); ++f)
                EXPECT_TRUE(Same((*gr)[f], (*wr)[f])) << "record " << i << " field " << f;
        }
    }
}

TEST(Delta, RoundTripKeepsUnchangedApartFromNull)
{
    const TDelta d = MasterDelta();
    const TDelta back = TDelta::Decode(d.Encode());
    ExpectSameDelta(back, d);
    EXPECT_TRUE(back.Records[0].NewValues[0].IsEmpty()); // unchanged
    EXPECT_TRUE(back.Records[0].NewValues[1].IsNull()); // changed to null
    // Record 3, field 4 is the DQ value of the last modify. Record 0 left DQ unchanged, so below
    // it gives the detail's fields with no records.
    ExpectSameDelta(back.Nested(3, 4), DetailDelta());
    const TDelta none = back.Nested(0, 4);
    EXPECT_EQ(none.FieldDefs, DetailDelta().FieldDefs);
    EXPECT_TRUE(none.Records.empty());
    ExpectSameDelta(TDelta::Decode(TDelta().Encode()), TDelta());
}

TEST(Delta, EncodeRefusesRecordsThatDoNotFitTheirKind)
{
    TDelta d;
    d.FieldDefs = {Def("ID", FT::ftInteger)};
    const std::vector<TDeltaRecord> bad = {
        {ukInsert, 1, {int32_t(1)}, {int32_t(1)}}, // an insert has no old row
        {ukDelete, 1, {int32_t(1)}, {int32_t(1)}}, // a delete has no new row
        {ukModify, 1, {int32_t(1)}, {}}, // a modify has both
        {ukModify, 1, {int32_t(1), int32_t(2)}, {int32_t(1)}},
        {static_cast<TUpdateKind>(3), 1, {}, {}},
    };
    // Each record is encoded alone, so a refused one cannot hide another that was let through.
    for (const TDeltaRecord& r : bad) {
        d.Records = {r};
        EXPECT_THROW(d.Encode(), EOrmelError) << int(r.UpdateKind);
    }
}

TEST(Delta, CountDeletesReadsTheKindsAsDecodeDoes)
{
    const TDelta master = MasterDelta(); // a modify, an insert, a delete and a modify with a nested delta
    TDelta inserts;
    inserts.FieldDefs = master.FieldDefs;
    inserts.Records = {master.Records[1], master.Records[1]};
    TDelta deletes = inserts;
    deletes.Records = {master.Records[2]};
    const struct {
        const char* What;
        TDelta Delta;
        // Only the outer records count: the nested delta in "mixed" has a delete and an insert of
        // its own, yet 1 delete in 4 records is expected, not 2 in 6.
        size_t Deletes, Records;
    } cases[]
        = {{"mixed", master, 1, 4}, {"inserts only", inserts, 0, 2}, {"deletes only", deletes, 1, 1}, {"empty", TDelta(), 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CountDeletes(c.Delta.Encode()), std::make_pair(c.Deletes, c.Records)) << c.What;
    const QByteArray full = master.Encode();
    EXPECT_THROW(CountDeletes(full.left(full.size() - 3)), EOrmelError);
    EXPECT_THROW(CountDeletes(QByteArray("ORPK\x01", 5) + full.mid(5)), EOrmelError);
}

// Any exception other than EOrmelError is not caught here and fails the calling test.
void ExpectDamaged(const QByteArray& data, const char* what)
{
    try {
        TDelta::Decode(data);
        ADD_FAILURE() << "no error: " << what;
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Повреждённый пакет изменений: "))) << what << ": " << e.what();
    }
}

TEST(Delta, DamagedDeltasRaise)
{
    const QByteArray full = MasterDelta().Encode();
    // Every proper prefix is tried, from no bytes at all to one byte short of the whole.
    for (qsizetype n = 0; n < full.size(); ++n)
        ExpectDamaged(full.left(n), qPrintable(QStringLiteral("cut at %1").arg(n)));

    // one integer field, then the records given
    const QByteArray oneInt
        = QByteArray("ORDL\x01", 5) + QByteArray::fromHex("91 99 a149 a9667449 6e7465676572 00 00 00 00 03 a0 90");
    // The shared beginning is first shown to decode with a well-formed record, so each case built
    // on it below fails for what follows it.
    ASSERT_NO_THROW(TDelta::Decode(oneInt + QByteArray::fromHex("91 94 01 05 c0 9107")));
    const struct {
        const char* What;
        QByteArray Data;
    } cases[] = {
        {"packet given as a delta", QByteArray("ORPK\x01", 5) + full.mid(5)},
        {"unknown kind", oneInt + QByteArray::fromHex("91 94 03 05 c0 9107")},
        {"insert with old values", oneInt + QByteArray::fromHex("91 94 01 05 9107 9107")},
        {"modify without new values", oneInt + QByteArray::fromHex("91 94 00 05 9107 c0")},
        {"record of three parts", oneInt + QByteArray::fromHex("91 93 01 05 c0")},
        {"record id not an integer", oneInt + QByteArray::fromHex("91 94 01 a0 c0 9107")},
        {"records declared beyond the data", oneInt + QByteArray::fromHex("ddffffffff")},
        {"trailing bytes", oneInt + QByteArray::fromHex("90 00")},
    };
    for (const auto& c : cases)
        ExpectDamaged(c.Data, c.What);

    QByteArray newer = full;
    newer[4] = '\x02';
    EXPECT_THROW(TDelta::Decode(newer), EOrmelError);
    // This block checks only the wording and would pass silently if nothing were thrown; the
    // EXPECT_THROW above covers that. A newer version has its own message, apart from the one for
    // damage.
    try {
        TDelta::Decode(newer);
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Пакет изменений записан более новой версией программы")));
    }
}

} // namespace

namespace {

// The examples of docs/data-packet.md, byte for byte.
TEST(Delta, DocumentedExamplesAreWhatWeWrite)
{
    TPacketFieldDef id;
    id.Name = QStringLiteral("ID");
    id.DataType = TFieldType::ftInteger;
    TDataPacket p;
    p.FieldDefs = {id};
    p.Rows = {{int32_t(5)}, {Variant::Null()}};
    // A round trip would still pass if writer and reader changed together; the literal bytes would
    // not.
    EXPECT_EQ(p.Encode().toHex().toStdString(),
        std::string("4f52504b01"
                    "9199a24944a96674496e74656765720000000003a090"
                    "9105"
                    "91c0"
                    "c0"
                    "80"));
    TDelta d;
    d.FieldDefs = {id};
    d.Records = {{ukModify, 5, {int32_t(7)}, {Variant::Null()}}};
    EXPECT_EQ(d.Encode().toHex().toStdString(),
        std::string("4f52444c01"
                    "9199a24944a96674496e74656765720000000003a090"
                    "91"
                    "9400059107"
                    "91c0"));
}

} // namespace
