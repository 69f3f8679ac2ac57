#pragma once
// The application server as a client dataset sees it: the provider calls, with arguments and results
// as Variants the way the remote interface carries them. Data packets and deltas travel as Bytes
// holding their encoding (TDataPacket::Encode, TDelta::Encode), params as PackParams gives them.
// The remote implementation adapts the rpc layer to this interface; TLocalAppServer serves packets
// held in memory.
#include "db/Delta.h"

#include <QString>
#include <vector>

namespace ormel::db {

// Options of AS_GetRecords. grNextOnly: only the next packet of the provider's open read; once that
// read has ended, an empty packet instead of a new read.
enum TGetRecordOption : int32_t { grMetaData = 1, grReset = 2, grNextOnly = 4 };

class IAppServer {
public:
    virtual ~IAppServer() = default;
    // Applies a delta; the result is Null when every change was applied, otherwise the errors
    // (PackUpdateErrors). More than MaxErrors errors (-1: no limit) undoes the whole delta.
    virtual Variant AS_ApplyUpdates(
        const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData)
        = 0;
    // The next Count records (-1: all, 0: field definitions only) as a data packet; the packet's
    // property "MORE" is true when the provider has further records.
    virtual Variant AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
        const QString& CommandText, Variant& Params, Variant& OwnerData)
        = 0;
    // The same asked now and answered later, while the caller works on the packet before: a ticket
    // for AS_TakeRecordsAhead, 0 where the server is not asked ahead (the caller asks when it needs
    // the rows). An answer not wanted is dropped by AS_DropRecordsAhead.
    virtual uint64_t AS_GetRecordsAhead(const QString& ProviderName, int32_t Count, int32_t Options, const QString& CommandText,
        const Variant& Params, const Variant& OwnerData)
    {
        (void)ProviderName, (void)Count, (void)Options, (void)CommandText, (void)Params, (void)OwnerData;
        return 0;
    }
    virtual Variant AS_TakeRecordsAhead(uint64_t Ticket, int32_t& RecsOut, Variant& Params, Variant& OwnerData)
    {
        (void)Ticket, (void)RecsOut, (void)Params, (void)OwnerData;
        return {};
    }
    virtual void AS_DropRecordsAhead(uint64_t Ticket) noexcept { (void)Ticket; }
    virtual Variant AS_DataRequest(const QString& ProviderName, const Variant& Data) = 0;
    virtual Variant AS_GetProviderNames() = 0; // an array of names
    virtual Variant AS_GetParams(const QString& ProviderName, Variant& OwnerData) = 0;
    virtual Variant AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData) = 0;
    virtual void AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData) = 0;
};

// One change the server could not apply: the delta's record id and kind, the message, a code, and
// the record's values as the server holds them now (empty when unknown or gone).
struct TUpdateError {
    int64_t RecordId = 0;
    TUpdateKind UpdateKind = ukModify;
    QString Message;
    int32_t ErrorCode = 0;
    TPacketRow CurValues;
    // The refused changes of the record's nested rows, by field number (0-based). When there are
    // any, the record's own change and its other nested rows were applied.
    std::vector<std::pair<int32_t, std::vector<TUpdateError>>> Nested;

    bool operator==(const TUpdateError&) const = default;
};

// The errors of AS_ApplyUpdates: an array of [record id, kind, message, code, current values or
// Null] per error, and [field number, errors] pairs as a sixth item when nested rows were refused;
// none is Null. Malformed input raises EOrmelError.
Variant PackUpdateErrors(const std::vector<TUpdateError>& errors);
std::vector<TUpdateError> UnpackUpdateErrors(const Variant& packed);

} // namespace ormel::db
