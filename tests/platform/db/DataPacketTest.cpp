/*
 * Checks that a data packet survives encoding and decoding unchanged, and that damaged bytes raise
 * an error. Packets are built either whole, as a TDataPacket that is then encoded, or row by row
 * through TPacketWriter; they are read back whole by Decode or as a stream of calls to a sink. The
 * builder functions return the same content each time, so a test can build the expected packet
 * again and compare. The later tests edit encoded bytes directly and so depend on the layout: a
 * five-byte header, field definitions, rows, an end marker, then properties.
 */
#include "db/DataPacket.h"
#include "PackTestUtil.h"
#include "core/OrmelError.h"
#include "db/MsgPackReader.h"
#include "db/PacketReleasingRead.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using ormel::db::testing::Def;
using ormel::db::testing::Same;

namespace {

using FT = TFieldType;

// A value of every field type, in the kind the field keeps it in.
struct TypedValue {
    FT Type;
    // The kind counts as well as the number: 65535 for ftWord is held as int32_t, while 5 for
    // ftLargeint is an int64_t although it would fit in 32 bits.
    Variant Value;
};
// The order matters to WidePacket, which sets attributes by index: entry 11 must stay ftFMTBcd,
// because precision and scale 38 are put there. Many values sit at an edge, such as the smallest
// 16-bit and 32-bit integers, a negative date, and a 70000-byte blob whose length does not fit in
// 16 bits.
const std::vector<TypedValue>& EveryType()
{
    static const std::vector<TypedValue> v = {
        {FT::ftString, QStringLiteral("Иванов Иван")},
        {FT::ftWideString, QStringLiteral("ООО «Ромашка»")},
        {FT::ftSmallint, int32_t(-32768)},
        {FT::ftInteger, std::numeric_limits<int32_t>::min()},
        {FT::ftWord, int32_t(65535)},
        {FT::ftLargeint, int64_t(5)},
        {FT::ftAutoInc, int32_t(17)},
        {FT::ftBoolean, true},
        {FT::ftFloat, -0.1},
        {FT::ftCurrency, Currency::FromUnits(-1234567)},
        {FT::ftBCD, Decimal(-12345, 2)},
        {FT::ftFMTBcd, Decimal(ormel::db::testing::Max38Digits(), 38)},
        {FT::ftDate, TDateTime(-100)},
        {FT::ftTime, TDateTime(0.75)},
        {FT::ftDateTime, TDateTime(45123.5)},
        {FT::ftTimeStamp, TDateTime(45123.123456789)},
        {FT::ftMemo, QString(5000, QChar(0x042F))},
        {FT::ftWideMemo, QString()},
        {FT::ftBlob, QByteArray(70000, '\x7f')},
        {FT::ftGraphic, QByteArray("\x89PNG", 4)},
        {FT::ftBytes, QByteArray(16, '\0')},
        {FT::ftVarBytes, QByteArray()},
        {FT::ftGuid, QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")},
    };
    return v;
}

// Serves in two roles: its FieldDefs become the Children of a dataset field, and its encoded form
// becomes that field's value.
TDataPacket DetailPacket()
{
    TDataPacket d;
    d.FieldDefs = {Def("ID", FT::ftInteger), Def("SUMMA", FT::ftCurrency)};
    d.Rows = {{int32_t(1), Currency::FromUnits(10000)}, {int32_t(2), Variant::Null()}};
    return d;
}

// Every field type, a row of values, a row of nulls, a row of empties, and a nested dataset.
TDataPacket WidePacket()
{
    TDataPacket p;
    TPacketRow values, nulls, empties;
    // Each pass adds one definition and one value to each of the three rows, which keeps a column
    // at the same position everywhere.
    for (const TypedValue& t : EveryType()) {
        TPacketFieldDef d = Def(qPrintable(FieldTypeName(t.Type)), t.Type, 40);
        d.Origin = QStringLiteral("object.") + d.Name.toLower();
        p.FieldDefs.push_back(d);
        values.push_back(t.Value);
        nulls.push_back(Variant::Null());
        empties.push_back(Variant());
    }
    p.FieldDefs[0].Required = true;
    p.FieldDefs[1].ReadOnly = true;
    p.FieldDefs[2].ProviderFlags = pfInKey | pfInWhere | pfHidden;
    p.FieldDefs[11].Precision = 38;
    p.FieldDefs[11].Scale = 38;
    // Added after the loop so that it is the last column; the round trip test finds it as
    // FieldDefs.size() - 1. The value is a complete encoded packet in a byte array, while Children
    // repeats the definitions in the outer packet, the one place a null detail can get its fields
    // from.
    TPacketFieldDef nested = Def("DETAILQ", FT::ftDataSet);
    nested.Children = DetailPacket().FieldDefs;
    p.FieldDefs.push_back(nested);
    values.push_back(DetailPacket().Encode());
    nulls.push_back(Variant::Null());
    empties.push_back(Variant());
    p.Rows = {values, nulls, empties};
    p.Props = {{QStringLiteral("MORE"), true}, {QStringLiteral("OPTIONS"), VariantArray {int32_t(3), QStringLiteral("ро")}}};
    return p;
}

// The size checks are fatal because the loops index got by the sizes of want. A fatal failure
// leaves only this helper, so the calling test carries on.
void ExpectSamePacket(const TDataPacket& got, const TDataPacket& want)
{
    EXPECT_EQ(got.FieldDefs, want.FieldDefs);
    ASSERT_EQ(got.Rows.size(), want.Rows.size());
    for (size_t r = 0; r < want.Rows.size(); ++r) {
        ASSERT_EQ(got.Rows[r].size(), want.Rows[r].size());
        for (size_t f = 0; f < want.Rows[r].size(); ++f)
            EXPECT_TRUE(Same(got.Rows[r][f], want.Rows[r][f])) << "row " << r << " field " << f;
    }
    // Equal counts, together with every wanted key being found, rule out extra properties. count
    // comes before at, which would throw on a missing key.
    EXPECT_EQ(got.Props.size(), want.Props.size());
    for (const auto& [k, v] : want.Props)
        EXPECT_TRUE(got.Props.count(k) && Same(got.Props.at(k), v)) << k.toStdString();
}

TEST(DataPacket, EveryFieldTypeNullsEmptiesAndNestedRoundTrip)
{
    const TDataPacket p = WidePacket();
    const TDataPacket back = TDataPacket::Decode(p.Encode());
    ExpectSamePacket(back, p);
    const size_t nested = p.FieldDefs.size() - 1;
    ExpectSamePacket(back.Nested(0, nested), DetailPacket());
    TDataPacket noDetail = back.Nested(1, nested); // a null detail is an empty packet of its fields
    EXPECT_EQ(noDetail.FieldDefs, DetailPacket().FieldDefs);
    EXPECT_TRUE(noDetail.Rows.empty());
    // Field 0 is a text column, so asking it for a nested packet is an error, unlike the null
    // detail above.
    EXPECT_THROW(back.Nested(0, 0), EOrmelError);
    // an empty packet too
    TDataPacket empty;
    ExpectSamePacket(TDataPacket::Decode(empty.Encode()), empty);
}

TEST(DataPacket, WriterConvertsValuesToTheFieldKind)
{
    TPacketWriter w({Def("I", FT::ftInteger), Def("L", FT::ftLargeint), Def("C", FT::ftCurrency), Def("S", FT::ftString),
        Def("D", FT::ftDate), Def("N", FT::ftFMTBcd)});
    // Apart from TDateTime(3), each value in these two rows arrives in a kind other than its
    // field's. Currency counts ten-thousandths: 2 becomes 20000 units and 1.25 becomes 12500,
    // while 15 units reach the decimal field as 15 with scale 4, that is 0.0015.
    w.AddRow({int64_t(7), int32_t(5), int32_t(2), int32_t(42), TDateTime(3), int32_t(9)});
    w.AddRow({QStringLiteral("12"), QStringLiteral("-3"), 1.25, 1.5, 45000.0, Currency::FromUnits(15)});
    const TDataPacket p = TDataPacket::Decode(w.Finish());
    ASSERT_EQ(p.Rows.size(), 2u);
    const std::vector<std::vector<Variant>> want = {
        {int32_t(7), int64_t(5), Currency::FromUnits(20000), QStringLiteral("42"), TDateTime(3), Decimal(9, 0)},
        {int32_t(12), int64_t(-3), Currency::FromUnits(12500), Variant(1.5).AsString(), TDateTime(45000), Decimal(15, 4)},
    };
    for (size_t r = 0; r < want.size(); ++r)
        for (size_t f = 0; f < want[r].size(); ++f)
            EXPECT_TRUE(Same(p.Rows[r][f], want[r][f])) << r << "," << f;

    // Two kinds of error are told apart. Text that is no number fails in the conversion with
    // EVariantError; a wrong number of values gives EOrmelError, from AddRow or, for a row built
    // by hand, from EndRow, where the count is final.
    TPacketWriter bad({Def("I", FT::ftInteger)});
    EXPECT_THROW(bad.AddRow({QStringLiteral("не число")}), EVariantError);
    TPacketWriter narrow({Def("I", FT::ftInteger)});
    EXPECT_THROW(narrow.AddRow({int32_t(1), int32_t(2)}), EOrmelError);
    narrow.BeginRow();
    EXPECT_THROW(narrow.EndRow(), EOrmelError);
}

// Definitions given again after the rows (a streamed read learns its columns' tables at its end):
// the rows stay as written, the packet carries the new properties; other kinds are refused.
TEST(DataPacket, FieldDefinitionsReplacedAfterTheRowsKeepTheRows)
{
    TPacketWriter w({Def("ID", FT::ftInteger), Def("NAME", FT::ftString)});
    for (int32_t i = 0; i < 1000; ++i)
        w.AddRow({i, QStringLiteral("Строка %1").arg(i)});
    TPacketFieldDefs later = {Def("ID", FT::ftInteger), Def("NAME", FT::ftString)};
    // The long origin makes the definitions bigger than those the writer began with, although 1000
    // rows are already written. Checking row 999 shows that the rows still decode to the very end.
    later[0].Origin = QStringLiteral("public.a_very_long_table_name_for_the_header_to_grow.id");
    later[1].ProviderFlags = pfInUpdate;
    w.SetFieldDefs(later);
    // These refusals come after the accepted call, and the packet must still carry the origin and
    // flags from later, so a refused call has to leave the current definitions alone.
    EXPECT_THROW(w.SetFieldDefs({Def("ID", FT::ftString), Def("NAME", FT::ftString)}), EOrmelError);
    EXPECT_THROW(w.SetFieldDefs({Def("ID", FT::ftInteger)}), EOrmelError);
    const TDataPacket p = TDataPacket::Decode(w.Finish());
    ASSERT_EQ(p.FieldDefs.size(), 2u);
    EXPECT_EQ(p.FieldDefs[0].Origin, later[0].Origin);
    EXPECT_EQ(p.FieldDefs[1].ProviderFlags, pfInUpdate);
    ASSERT_EQ(p.Rows.size(), 1000u);
    EXPECT_TRUE(Same(p.Rows[999][0], int32_t(999)));
    EXPECT_TRUE(Same(p.Rows[999][1], QStringLiteral("Строка 999")));
}

TEST(DataPacket, IntegerValuesAreCompactAndTyped)
{
    // A row is its array header plus the values: 1, 3 and 5 bytes for small, 16-bit and 32-bit
    // integers, never a tag of their own.
    auto rowBytes = [](Variant v) {
        TPacketWriter w({Def("I", FT::ftInteger)});
        // Taking the size on both sides of AddRow leaves the definitions out of the result. For
        // -30000 that is 1 byte of array header plus 3 of value, 4 in all.
        const qsizetype before = w.Size();
        w.AddRow({v});
        return w.Size() - before;
    };
    EXPECT_EQ(rowBytes(int32_t(5)), 2);
    EXPECT_EQ(rowBytes(int32_t(-30000)), 4);
    EXPECT_EQ(rowBytes(std::numeric_limits<int32_t>::min()), 6);
    EXPECT_EQ(rowBytes(Variant::Null()), 2);
}

// Records what the reader hands over, in order.
class TTraceSink : public TPacketSink {
public:
    // One entry per call, so comparing two lists checks order and content together.
    QStringList Trace;
    void OnFieldDefs(const TPacketFieldDefs& defs) override { Trace << QStringLiteral("defs %1").arg(defs.size()); }
    void OnRowBegin() override { Trace << QStringLiteral("row"); }
    void OnValue(int field, const Variant& value) override
    {
        Trace << QStringLiteral("%1=%2:%3").arg(field).arg(value.TypeName(), value.AsString());
    }
    void OnString(int field, const char* utf8, size_t size) override
    {
        // fromUtf8 copies the text, so the trace stays valid when the packet's memory is given
        // back during the read.
        Trace << QStringLiteral("%1 text %2").arg(field).arg(QString::fromUtf8(utf8, static_cast<qsizetype>(size)));
    }
    void OnBytes(int field, const char* data, size_t size) override
    {
        // Hex makes arbitrary bytes comparable as text, and it is a copy too.
        Trace << QStringLiteral("%1 bytes %2")
                     .arg(field)
                     .arg(QString::fromLatin1(QByteArray(data, static_cast<qsizetype>(size)).toHex()));
    }
    void OnRowEnd() override { Trace << QStringLiteral("end"); }
    void OnProps(const TPacketProps& props) override { Trace << QStringLiteral("props %1").arg(props.size()); }
};

TEST(DataPacket, ReaderStreamsIntoTheSink)
{
    TPacketWriter w({Def("N", FT::ftString), Def("K", FT::ftLargeint)});
    w.AddRow({QStringLiteral("Дом"), int64_t(1)});
    w.BeginRow();
    w.Value(Variant::Null());
    w.Value(int64_t(-2));
    w.EndRow();
    w.SetProp(QStringLiteral("MORE"), false);
    TTraceSink sink;
    TPacketReader::Read(w.Finish(), sink);
    // Text arrives through OnString but a null text through OnValue, hence "0=Null:". The small
    // numbers 1 and -2 still arrive as Int64, because the field decides the kind.
    const QStringList want = {QStringLiteral("defs 2"), QStringLiteral("row"), QStringLiteral("0 text Дом"),
        QStringLiteral("1=Int64:1"), QStringLiteral("end"), QStringLiteral("row"), QStringLiteral("0=Null:"),
        QStringLiteral("1=Int64:-2"), QStringLiteral("end"), QStringLiteral("props 1")};
    EXPECT_EQ(sink.Trace, want);
}

// Enough rows of texts and bytes for many release steps of a packet handed over (several MiB).
QByteArray LargePacket(int rows)
{
    TPacketWriter w({Def("ID", FT::ftInteger), Def("NAME", FT::ftString), Def("B", FT::ftVarBytes)});
    // Everything derives from i, so a second call gives identical bytes. For i = 6 the name is
    // repeated 7 times and the byte value is 7 bytes of 6; every fifth row, starting with row 0,
    // has a null instead.
    for (int i = 0; i < rows; ++i)
        w.AddRow({int32_t(i), QStringLiteral("Объект № %1 ").arg(i).repeated(1 + i % 7),
            i % 5 == 0 ? Variant::Null() : Variant(QByteArray(1 + i % 40, static_cast<char>(i)))});
    w.SetProp(QStringLiteral("MORE"), true);
    return w.Finish();
}

TEST(DataPacket, APacketHandedOverReadsAsTheSameRowsAndAHeldOneStaysWhole)
{
    const QByteArray packet = LargePacket(60000);
    ASSERT_GT(packet.size(), 6 << 20);
    TTraceSink plain;
    TPacketReader::Read(packet, plain);

    // This constructor copies the bytes, whereas plain assignment would share the buffer, as it
    // does for shared below.
    QByteArray handed(packet.constData(), packet.size()); // held by nobody else
    TTraceSink released;
    ReadPacketReleasing(handed, released);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(released.Trace, plain.Trace);

    QByteArray shared = packet;
    TTraceSink read;
    ReadPacketReleasing(shared, read);
    EXPECT_EQ(read.Trace, plain.Trace);
    EXPECT_EQ(packet, LargePacket(60000)); // the other holder's bytes untouched

    // damage near the end is still found after the front has been given back
    QByteArray damaged(packet.constData(), packet.size());
    // The cut falls in the closing property map, so the rows themselves are whole. A sink can
    // therefore have received rows from a packet that is refused in the end.
    damaged.chop(3);
    TTraceSink partial;
    EXPECT_THROW(ReadPacketReleasing(damaged, partial), EOrmelError);
}

// A small packet with strings, integers, a decimal, a nested packet and a property.
QByteArray SmallPacket()
{
    // Kept small because the truncation test decodes it once per byte of its length. The ID 300
    // needs more than one byte, so cuts also fall inside an integer.
    TDataPacket p;
    p.FieldDefs = {Def("ID", FT::ftInteger), Def("NAME", FT::ftString), Def("S", FT::ftBCD), Def("DQ", FT::ftDataSet)};
    p.FieldDefs[3].Children = DetailPacket().FieldDefs;
    p.Rows = {{int32_t(1), QStringLiteral("Ёж"), Decimal(15, 1), DetailPacket().Encode()},
        {int32_t(300), Variant::Null(), Decimal(-1, 0), Variant::Null()}};
    p.Props = {{QStringLiteral("MORE"), true}};
    return p.Encode();
}

void ExpectDamaged(const QByteArray& data, const char* what)
{
    try {
        TDataPacket::Decode(data);
        ADD_FAILURE() << "no error: " << what;
    } catch (const EOrmelError& e) {
        // The prefix separates damage from other errors of the same class, such as the one for a
        // newer version. Exceptions of other classes are not caught here and fail the test.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Повреждённый пакет данных: "))) << what << ": " << e.what();
    }
}

TEST(DataPacket, TruncatedAtAnyByteRaises)
{
    const QByteArray full = SmallPacket();
    // The whole packet must decode first; otherwise failing prefixes would prove nothing. The loop
    // starts at 0, so empty input counts as damaged too.
    ASSERT_NO_THROW(TDataPacket::Decode(full));
    for (qsizetype n = 0; n < full.size(); ++n)
        ExpectDamaged(full.left(n), qPrintable(QStringLiteral("cut at %1").arg(n)));
}

TEST(DataPacket, DamagedPacketsRaise)
{
    const QByteArray good = SmallPacket();
    // Four bytes of magic and the version byte at index 4.
    const QByteArray header = good.left(5);
    // field definitions of a one-integer packet, then the given rows and the end
    const QByteArray oneInt = header + QByteArray::fromHex("91 99 a149 a9667449 6e7465676572 00 00 00 00 03 a0 90");
    auto patched = [&](qsizetype at, char byte) {
        QByteArray d = good;
        d[at] = byte;
        return d;
    };
    // Cases built on oneInt append rows, the end marker c0 and a property map, 80 being an empty
    // one. Text in an integer field is refused here even though the writer converts such text:
    // conversion happens only on writing.
    struct Case {
        const char* What;
        QByteArray Data;
    } cases[] = {
        {"wrong magic", patched(0, 'X')},
        {"version 0", patched(4, '\0')},
        {"trailing bytes", good + QByteArray(1, '\0')},
        {"delta given as a packet", QByteArray("ORDL\x01", 5) + good.mid(5)},
        {"field count beyond the data", header + QByteArray::fromHex("ddffffffff")},
        {"field name of 4 GB", header + QByteArray::fromHex("9199dbffffffff")},
        {"unknown field type", header + QByteArray::fromHex("9199a149a56674466f6f000000000003a090c080")},
        {"short field definition", header + QByteArray::fromHex("9192a149a9667449")},
        {"good one-integer packet", oneInt + QByteArray::fromHex("9105 c0 80")},
        {"row too short", oneInt + QByteArray::fromHex("90 c0 80")},
        {"row too long", oneInt + QByteArray::fromHex("920505 c0 80")},
        {"text in an integer field", oneInt + QByteArray::fromHex("91a131 c0 80")},
        {"integer beyond int32", oneInt + QByteArray::fromHex("91ce80000000 c0 80")},
        {"unknown ext in a field", oneInt + QByteArray::fromHex("91d40900 c0 80")},
        {"no end of rows", oneInt + QByteArray::fromHex("9105")},
        {"no properties", oneInt + QByteArray::fromHex("9105 c0")},
        {"property key not a text", oneInt + QByteArray::fromHex("c0 810101")},
        {"properties declared beyond the data", oneInt + QByteArray::fromHex("c0 dfffffffff")},
    };
    for (const Case& c : cases) {
        // The label chooses the expectation: a case whose name starts with "good" must decode.
        // That one shows oneInt itself is valid, so the cases that extend it fail through their
        // own ending.
        if (QByteArray(c.What).startsWith("good"))
            EXPECT_NO_THROW(TDataPacket::Decode(c.Data)) << c.What;
        else
            ExpectDamaged(c.Data, c.What);
    }
}

TEST(DataPacket, NestedValuesAndDefinitionsAreChecked)
{
    TPacketWriter w({Def("DQ", FT::ftDataSet)});
    // The writer accepts any bytes for a dataset field; it is Decode of the outer packet that
    // checks them, without Nested being called.
    w.AddRow({QByteArray("not a packet")});
    ExpectDamaged(w.Finish(), "nested value without a header");

    auto nestedDefs = [](int depth) {
        TPacketFieldDef d = Def("ID", FT::ftInteger);
        // Each pass wraps the definition in one more dataset field: depth 2 gives DQ holding DQ
        // holding ID. Exactly kMaxPackDepth wrappers are accepted and one more is refused, with no
        // rows involved.
        for (int i = 0; i < depth; ++i) {
            TPacketFieldDef up = Def("DQ", FT::ftDataSet);
            up.Children = {d};
            d = up;
        }
        TDataPacket p;
        p.FieldDefs = {d};
        return p.Encode();
    };
    EXPECT_NO_THROW(TDataPacket::Decode(nestedDefs(kMaxPackDepth)));
    ExpectDamaged(nestedDefs(kMaxPackDepth + 1), "fields nested too deep");
}

TEST(DataPacket, NewerVersionIsToldApart)
{
    QByteArray d = SmallPacket();
    d[4] = static_cast<char>(kDataPacketVersion + 1);
    try {
        TDataPacket::Decode(d);
        FAIL();
    } catch (const EOrmelError& e) {
        // The numbers 2 and 1 are written out in the text, so raising kDataPacketVersion means
        // changing this message as well.
        EXPECT_EQ(e.Message(),
            QStringLiteral("Пакет данных записан более новой версией программы (версия формата 2, "
                           "поддерживается до 1)"));
    }
}

} // namespace
