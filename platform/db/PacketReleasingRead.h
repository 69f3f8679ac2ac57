#pragma once
// Reading a large packet without holding it whole beside the records it fills.
#include "db/DataPacket.h"

namespace ormel::db {

// Reads a packet the caller hands over, as TPacketReader::Read does, and leaves data empty. The
// bytes of the rows already read are given back to the allocator as the read goes on (the rest
// moved to the array's front, the array shrunk in place), so the peak is about the larger of the
// packet and what the sink makes of it rather than their sum. An array shared with another holder
// is read as it stands.
void ReadPacketReleasing(QByteArray& data, TPacketSink& sink);

} // namespace ormel::db
