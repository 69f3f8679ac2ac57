#pragma once
// Pieces the data packet and the delta share: the header, the field definitions and the values typed
// by their field. Used by DataPacket.cpp and Delta.cpp only.
#include "db/DataPacket.h"
#include "db/MsgPackReader.h"
#include "db/VariantPackMsgpack.h"

namespace ormel::db::packcodec {

using TPacker = msgpack::packer<TByteArrayBuffer>;

struct TFormat {
    const char* Magic; // 4 bytes
    uint8_t Version;
    const char* ErrorPrefix; // "Повреждённый пакет данных: "
    const char* NewerVersion; // message with %1 (found) and %2 (supported)
};
extern const TFormat kPacketFormat;
extern const TFormat kDeltaFormat;

void WriteHeader(QByteArray& out, const TFormat& format);
// Checks magic and version; a newer version raises a message of its own.
void ReadHeader(TMsgPackReader& r, const TFormat& format);
bool HasMagic(std::string_view data, const TFormat& format);

void WriteFieldDefs(TPacker& pk, const TPacketFieldDefs& defs);
TPacketFieldDefs ReadFieldDefs(TMsgPackReader& r, int depth = 0);

std::vector<VarType> KindsOf(const TPacketFieldDefs& defs);

// A value in its field's kind; nested is the format of an ftDataSet field's value.
void WriteValue(TPacker& pk, VarType kind, const Variant& v);
Variant ReadValue(TMsgPackReader& r, VarType kind, const TPacketFieldDef& def, const TFormat& nested);

// Empty is written as ext 1 with no data: always these three bytes.
bool TryReadEmpty(TMsgPackReader& r);

// kind Bytes stands for both binary fields and ftDataSet; this tells them apart.
inline bool IsNestedField(const TPacketFieldDef& def)
{
    return def.DataType == TFieldType::ftDataSet;
}

} // namespace ormel::db::packcodec
