// Feeds arbitrary bytes to the variant, packet and delta decoders. The first byte picks the decoder,
// the rest is its input. Whatever decodes must encode again and decode to the same bytes.
#include "core/OrmelError.h"
#include "db/DataPacket.h"
#include "db/Delta.h"
#include "db/VariantPack.h"

#include <cstdint>
#include <cstdlib>

using namespace ormel;
using namespace ormel::db;

namespace {

// Aborts rather than throws: the handlers below swallow EOrmelError, while an abort reaches the
// fuzzer as a crash, in release builds too.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void Packet(const QByteArray& data, int depth)
{
    const TDataPacket p = TDataPacket::Decode(data);
    const QByteArray again = p.Encode();
    // Compares the second encoding with the first, not with the input, so input written in another
    // accepted form is no failure.
    Check(TDataPacket::Decode(again).Encode() == again);
    // Tested after the round trip, so depths 0 to 4 are checked and nothing deeper is entered.
    if (depth > 3)
        return;
    for (size_t f = 0; f < p.FieldDefs.size(); ++f)
        if (p.FieldDefs[f].DataType == TFieldType::ftDataSet)
            for (size_t r = 0; r < p.Rows.size(); ++r)
                if (!p.Rows[r][f].IsEmptyOrNull()) {
                    // A damaged nested packet ends here and the remaining cells are still tried.
                    try {
                        Packet(p.Rows[r][f].AsBytes(), depth + 1);
                    } catch (const EOrmelError&) {
                    }
                }
}

void DeltaOf(const QByteArray& data, int depth)
{
    const TDelta d = TDelta::Decode(data);
    const QByteArray again = d.Encode();
    Check(TDelta::Decode(again).Encode() == again);
    if (depth > 3)
        return;
    // Walks the new values; a record without them, such as a delete, must be passed over before
    // indexing by field.
    for (size_t f = 0; f < d.FieldDefs.size(); ++f)
        if (d.FieldDefs[f].DataType == TFieldType::ftDataSet)
            for (size_t r = 0; r < d.Records.size(); ++r)
                if (!d.Records[r].NewValues.empty() && !d.Records[r].NewValues[f].IsEmptyOrNull()) {
                    try {
                        DeltaOf(d.Records[r].NewValues[f].AsBytes(), depth + 1);
                    } catch (const EOrmelError&) {
                    }
                }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Without a selector byte there is nothing to choose by, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    const QByteArray data(reinterpret_cast<const char*>(bytes) + 1, static_cast<qsizetype>(size - 1));
    try {
        // The remainder lets any first byte pick a decoder: 7 % 3 = 1 goes to Packet.
        switch (bytes[0] % 3) {
        case 0: {
            const Variant v = UnpackVariant(data);
            const QByteArray again = PackVariant(v);
            Check(PackVariant(UnpackVariant(again)) == again);
            break;
        }
        case 1: Packet(data, 0); break;
        case 2: DeltaOf(data, 0); break;
        }
    } catch (const EOrmelError&) {
        // damaged input is expected to end here
    }
    return 0;
}
