#pragma once
// The delta: the changes a client dataset sends to be applied. It holds the field definitions (as
// in the data packet) and one record per change, in the order the changes were made. The byte
// layout is described in docs/data-packet.md.
//
//   ukInsert  NewValues is the inserted row; OldValues is empty.
//   ukDelete  OldValues is the row as it was read; NewValues is empty.
//   ukModify  OldValues is the row as it was read; NewValues holds the new value of every changed
//             field and Empty (Variant()) for every unchanged one. Null is a change to null.
// A nested dataset's changes travel inside its master's record: the ftDataSet field's value in
// NewValues is Bytes holding the nested delta (TDelta::Encode), or Empty when the detail is
// unchanged; its OldValues entry is Empty. A master record changed only through its details is a
// ukModify with every other field unchanged.
// Damaged input raises EOrmelError ("Повреждённый пакет изменений: ...").
#include "db/DataPacket.h"

namespace ormel::db {

constexpr uint8_t kDeltaVersion = 1;

enum TUpdateKind : uint8_t { ukModify, ukInsert, ukDelete };

struct TDeltaRecord {
    TUpdateKind UpdateKind = ukModify;
    int64_t RecordId = 0; // the client dataset's id of the record, unique within the delta's dataset
    TPacketRow OldValues;
    TPacketRow NewValues;

    bool operator==(const TDeltaRecord&) const = default;
};

struct TDelta {
    TPacketFieldDefs FieldDefs;
    std::vector<TDeltaRecord> Records;

    QByteArray Encode() const;
    static TDelta Decode(const QByteArray& data);
    static TDelta Decode(const char* data, size_t size);

    // The nested delta of an ftDataSet field in a record (empty, with the field's Children, when
    // the detail is unchanged).
    TDelta Nested(size_t record, size_t field) const;

    bool operator==(const TDelta&) const = default;
};

// Field definitions encoded once for many deltas (a dataset keeps them between its changes): their bytes and the
// kinds their values are written as.
struct TEncodedFieldDefs {
    std::vector<VarType> Kinds;
    QByteArray Bytes;
};
TEncodedFieldDefs EncodeFieldDefs(const TPacketFieldDefs& defs);
QByteArray EncodeDelta(const TEncodedFieldDefs& defs, const std::vector<TDeltaRecord>& records);

// A delta written change by change, as its changes are made from where they are kept: a file's tens
// of thousands of rows are never held as rows of values all at once.
class TDeltaWriter {
public:
    // `records`: how many Add will give
    TDeltaWriter(const TEncodedFieldDefs& defs, size_t records);
    void Add(const TDeltaRecord& rec);
    QByteArray Finish();

private:
    const std::vector<VarType>& FKinds;
    QByteArray FOut;
    size_t FLeft;
};

} // namespace ormel::db
