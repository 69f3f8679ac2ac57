#pragma once
// One Variant as MessagePack, keeping its kind exactly (the format is described in
// docs/data-packet.md, "Values"):
//   Empty    ext 1, no data           Null      nil
//   Boolean  true / false             Int32     an integer of any width inside the int32 range
//   Int64    an integer outside the int32 range; inside it, ext 2 with 8 bytes (big-endian int64)
//   Double   float 64 (NaN and infinities travel bit for bit)
//   Currency ext 3, 8 bytes: big-endian int64 count of ten-thousandths
//   Decimal  ext 4: scale (1 byte, 0..38), then the 128-bit mantissa as big-endian two's complement
//            in its shortest form (1..16 bytes)
//   DateTime ext 5, 8 bytes: big-endian IEEE double, days since 30.12.1899
//   String   str (UTF-8)               Bytes     bin              Array   array of values
// Remote calls use it for arguments and results, packets for their properties.
// The msgpack-level forms (packer, msgpack::object) are in VariantPackMsgpack.h.
#include "core/Variant.h"

#include <QByteArray>

namespace ormel::db {

// The ext type numbers of the formats.
enum TPackExtType : int8_t {
    extEmpty = 1,
    extInt64 = 2,
    extCurrency = 3,
    extDecimal = 4,
    extDateTime = 5,
};

QByteArray PackVariant(const Variant& value);
void PackVariant(QByteArray& out, const Variant& value); // appends
// The data must hold exactly one value; damaged data raises EOrmelError ("Повреждённое значение: ...").
Variant UnpackVariant(const QByteArray& data);
Variant UnpackVariant(const char* data, size_t size);

} // namespace ormel::db
