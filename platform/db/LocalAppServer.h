#pragma once
// An application server inside the process: each provider serves a data packet held in memory and
// applies deltas to it. For tests, tools and working offline; the network server has providers of
// its own over the database.
#include "db/AppServer.h"
#include "db/Params.h"

#include <functional>
#include <map>

namespace ormel::db {

class TLocalAppServer : public IAppServer {
public:
    struct TProvider {
        TDataPacket Data;
        TParams Params; // what AS_GetParams answers
        size_t Position = 0; // the next record AS_GetRecords sends
        QString LastCommandText; // as the last call gave them
        TParams LastParams;
    };
    // A change about to be applied; raising EOrmelError refuses it with that message.
    std::function<void(const QString& provider, const TDeltaRecord& change)> BeforeUpdateRecord;
    std::function<Variant(const QString& provider, const Variant& data)> OnDataRequest;
    std::function<void(const QString& provider, const QString& commandText, TParams& params)> OnExecute;

    TProvider& AddProvider(const QString& name, TDataPacket data);
    TProvider& Provider(const QString& name); // raises for an unknown name

    Variant AS_ApplyUpdates(
        const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData) override;
    Variant AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
        const QString& CommandText, Variant& Params, Variant& OwnerData) override;
    Variant AS_DataRequest(const QString& ProviderName, const Variant& Data) override;
    Variant AS_GetProviderNames() override;
    Variant AS_GetParams(const QString& ProviderName, Variant& OwnerData) override;
    Variant AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData) override;
    void AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData) override;

    // Applies a delta to the rows of a packet (nested deltas to the nested packets); the refused
    // changes are returned; a row whose nested rows were partly refused is kept with the rest, and
    // its error lists the refused ones. A record is found by its key fields (pfInKey), else by every field
    // in the where set (pfInWhere) holding its old value.
    static std::vector<TUpdateError> ApplyDelta(
        TDataPacket& data, const TDelta& delta, const std::function<void(const TDeltaRecord&)>& before = {});

private:
    std::map<QString, TProvider> FProviders;
};

} // namespace ormel::db
