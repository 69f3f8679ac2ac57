#pragma once
// The application server's provider calls over a client connection: the client side of the wire for
// the dataset layer. A TClientDataSet given one as its RemoteServer is fed by a real ormhost.
//
//   TSocketConnection c(IDMInterface());
//   c.SetAddress(QStringLiteral("server:8211"));
//   c.Open();
//   TRemoteAppServer server(c);
//   cds.SetRemoteServer(&server);
//   cds.SetProviderName(QStringLiteral("rUsersProv"));
//   cds.Open();
//
// The rpc layer knows the dataset layer, never the reverse. Errors are the connection's: the server's
// error answer raises EOrmelError with its text, a broken connection ESocketConnectionError.
#include "db/AppServer.h"

#include <functional>

namespace ormel::rpc {

class TDispatchConnection;

class TRemoteAppServer : public db::IAppServer {
public:
    // The connection outlives this object.
    explicit TRemoteAppServer(TDispatchConnection& connection)
        : FConnection([&connection]() -> TDispatchConnection& { return connection; })
    {
    }
    // The connection asked for before each call (one that connects on demand, or the current one of
    // a broker that switches connections).
    explicit TRemoteAppServer(std::function<TDispatchConnection&()> connection)
        : FConnection(std::move(connection))
    {
    }

    Variant AS_ApplyUpdates(
        const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData) override;
    Variant AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
        const QString& CommandText, Variant& Params, Variant& OwnerData) override;
    uint64_t AS_GetRecordsAhead(const QString& ProviderName, int32_t Count, int32_t Options, const QString& CommandText,
        const Variant& Params, const Variant& OwnerData) override;
    Variant AS_TakeRecordsAhead(uint64_t Ticket, int32_t& RecsOut, Variant& Params, Variant& OwnerData) override;
    void AS_DropRecordsAhead(uint64_t Ticket) noexcept override;
    Variant AS_DataRequest(const QString& ProviderName, const Variant& Data) override;
    Variant AS_GetProviderNames() override;
    Variant AS_GetParams(const QString& ProviderName, Variant& OwnerData) override;
    Variant AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData) override;
    void AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData) override;

private:
    std::function<TDispatchConnection&()> FConnection;
    // the connection that carries the request ahead, by its ticket
    uint64_t FAheadTicket = 0;
    TDispatchConnection* FAheadConnection = nullptr;
};

} // namespace ormel::rpc
