// Writes valid variants, packets and deltas (with the fuzzer's selector byte) into the folder given.
#include "db/DataPacket.h"
#include "db/Delta.h"
#include "db/VariantPack.h"

#include "FuzzSeeds.h"

#include <QDir>

using namespace ormel;
using namespace ormel::db;

namespace {

// Fills in name and type; the other members keep their defaults.
TPacketFieldDef Def(const char* name, TFieldType type)
{
    TPacketFieldDef d;
    d.Name = QString::fromUtf8(name);
    d.DataType = type;
    return d;
}
} // namespace

// Returns 2 when no folder is given. The selectors 0, 1 and 2 match the cases of the packet
// fuzzer's switch.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // QFile does not create missing folders, so the path is made first.
    QDir().mkpath(dir);
    WriteSeed(dir, QStringLiteral("variant"), 0,
        PackVariant(VariantArray {Variant(), Variant::Null(), true, int32_t(-7), int64_t(5), 1.5, Currency::FromUnits(3),
            Decimal(-125, 2), TDateTime(-1.25), QStringLiteral("Дом"), QByteArray("ab"), VariantArray {int32_t(1)}}));
    // A packet of one column and one row, stored as bytes in the ftDataSet cell so the fuzzer's
    // recursion has something to enter.
    TDataPacket detail;
    detail.FieldDefs = {Def("ID", TFieldType::ftInteger)};
    detail.Rows = {{int32_t(1)}};
    TDataPacket p;
    // Runs parallel to row below: eleven types, eleven values, in the same order.
    const TFieldType types[] = {TFieldType::ftString, TFieldType::ftInteger, TFieldType::ftLargeint, TFieldType::ftBoolean,
        TFieldType::ftFloat, TFieldType::ftCurrency, TFieldType::ftFMTBcd, TFieldType::ftDateTime, TFieldType::ftBlob,
        TFieldType::ftUnknown, TFieldType::ftDataSet};
    TPacketRow row = {QStringLiteral("Склад"), int32_t(300), int64_t(-1), false, 2.5, Currency::FromUnits(-10), Decimal(15, 1),
        TDateTime(45000), QByteArray("x"), VariantArray {int32_t(2)}, detail.Encode()};
    for (TFieldType t : types)
        p.FieldDefs.push_back(Def(qPrintable(FieldTypeName(t)), t));
    // Relies on ftDataSet being the last type; changed.back() below does too.
    p.FieldDefs.back().Children = detail.FieldDefs;
    p.Rows = {row, TPacketRow(row.size(), Variant::Null())};
    p.Props = {{QStringLiteral("MORE"), true}};
    WriteSeed(dir, QStringLiteral("packet"), 1, p.Encode());
    TDelta nested;
    nested.FieldDefs = detail.FieldDefs;
    nested.Records = {{ukInsert, 1, {}, {int32_t(2)}}};
    TDelta d;
    d.FieldDefs = p.FieldDefs;
    // Cells start as default Variants, which differ from the explicit Null put into the integer
    // column.
    TPacketRow changed(row.size());
    changed[1] = Variant::Null();
    changed.back() = nested.Encode();
    // A modify carries old and new values, an insert new ones, a delete old ones, so both empty
    // sides occur.
    d.Records = {{ukModify, 1, row, changed}, {ukInsert, 2, {}, row}, {ukDelete, 3, row, {}}};
    WriteSeed(dir, QStringLiteral("delta"), 2, d.Encode());
    return 0;
}
