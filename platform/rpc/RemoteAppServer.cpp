/*
 * Carries each provider call of the dataset layer to the application server as a call of the same
 * name and passes what comes back to the caller. Plain calls ask FConnection for the connection
 * anew and wait for the answer. Fetching records can also be split in two: one method sends the
 * request and returns a ticket, and another later takes the answer or drops it. FAheadTicket and
 * FAheadConnection hold that single outstanding request and are set and cleared together.
 */
#include "rpc/RemoteAppServer.h"

#include "rpc/DispatchConnection.h"

namespace ormel::rpc {

namespace {

// An out argument of the wire comes back as a variant; the interface's own type is an integer.
int32_t IntOf(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
}

} // namespace

Variant TRemoteAppServer::AS_ApplyUpdates(
    const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData)
{
    Variant errors;
    const Variant r
        = FConnection().AppServer().Call(QStringLiteral("AS_ApplyUpdates"), ProviderName, Delta, MaxErrors, errors, OwnerData);
    ErrorCount = IntOf(errors);
    return r;
}

Variant TRemoteAppServer::AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
    const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    Variant recs;
    const Variant r = FConnection().AppServer().Call(
        QStringLiteral("AS_GetRecords"), ProviderName, Count, recs, Options, CommandText, Params, OwnerData);
    RecsOut = IntOf(recs);
    return r;
}

uint64_t TRemoteAppServer::AS_GetRecordsAhead(const QString& ProviderName, int32_t Count, int32_t Options,
    const QString& CommandText, const Variant& Params, const Variant& OwnerData)
{
    // A second request ahead is refused with 0 while one is outstanding, so 0 never counts as a
    // ticket when taking or dropping.
    if (FAheadTicket)
        return 0;
    TDispatchConnection& c = FConnection();
    // The order is that of AS_GetRecords, with an empty slot 2 for the record count; the take
    // reads slots 2, 5 and 6 back.
    const VariantArray args {
        Variant(ProviderName), Variant(Count), Variant(), Variant(Options), Variant(CommandText), Params, OwnerData};
    FAheadTicket = c.AppServer().InvokeAhead(TRequestKind::Call, QStringLiteral("AS_GetRecords"), args);
    // Remembered because FConnection may return another connection by the time the answer is
    // taken.
    FAheadConnection = FAheadTicket ? &c : nullptr;
    return FAheadTicket;
}

Variant TRemoteAppServer::AS_TakeRecordsAhead(uint64_t Ticket, int32_t& RecsOut, Variant& Params, Variant& OwnerData)
{
    if (!Ticket || Ticket != FAheadTicket)
        throw EOrmelError(QStringLiteral("Нет соединения с сервером приложений"));
    // Both fields are cleared before the answer is read, so a take that throws still leaves room
    // for a new request ahead.
    TDispatchConnection& c = *std::exchange(FAheadConnection, nullptr);
    FAheadTicket = 0;
    VariantArray args {Variant(), Variant(), Variant(), Variant(), Variant(), Params, OwnerData};
    Variant r;
    try {
        r = c.AppServer().TakeAhead(Ticket, TRequestKind::Call, QStringLiteral("AS_GetRecords"), args);
    } catch (...) {
        c.DropAhead(Ticket); // an answer not read off the stream yet is read and dropped later
        throw;
    }
    // Reached only on success: after an exception the caller's RecsOut, Params and OwnerData are
    // unchanged.
    RecsOut = IntOf(args[2]);
    Params = std::move(args[5]);
    OwnerData = std::move(args[6]);
    return r;
}

void TRemoteAppServer::AS_DropRecordsAhead(uint64_t Ticket) noexcept
{
    // A zero ticket, or one already taken or dropped, is ignored.
    if (!Ticket || Ticket != FAheadTicket)
        return;
    FAheadConnection->DropAhead(Ticket);
    FAheadTicket = 0;
    FAheadConnection = nullptr;
}

Variant TRemoteAppServer::AS_DataRequest(const QString& ProviderName, const Variant& Data)
{
    return FConnection().AppServer().Call(QStringLiteral("AS_DataRequest"), ProviderName, Data);
}

Variant TRemoteAppServer::AS_GetProviderNames()
{
    return FConnection().AppServer().Call(QStringLiteral("AS_GetProviderNames"));
}

Variant TRemoteAppServer::AS_GetParams(const QString& ProviderName, Variant& OwnerData)
{
    return FConnection().AppServer().Call(QStringLiteral("AS_GetParams"), ProviderName, OwnerData);
}

Variant TRemoteAppServer::AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData)
{
    return FConnection().AppServer().Call(QStringLiteral("AS_RowRequest"), ProviderName, Row, RequestType, OwnerData);
}

void TRemoteAppServer::AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    FConnection().AppServer().Call(QStringLiteral("AS_Execute"), ProviderName, CommandText, Params, OwnerData);
}

} // namespace ormel::rpc
