#pragma once
// An application server inside the process: each provider serves a data packet held in memory and
// applies deltas to it. For tests, tools and working offline. Its providers are the same
// TDataSetProvider the network server publishes, over a dataset that keeps its rows in memory.
#include "db/DataSetProvider.h"
#include "db/Params.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace ormel::db {

class TLocalAppServer : public TProviderAppServer {
public:
    class TProvider : public IProviderDataSet {
    public:
        TDataPacket Data;
        TParams Params; // what AS_GetParams answers
        size_t Position = 0; // the next record AS_GetRecords sends
        QString LastCommandText; // as the last call gave them
        TParams LastParams;
        TDataSetProvider Provider {this};

        QString PSName() const override { return Provider.Name(); }
        // after a statement, the values it gave back; otherwise the declared ones
        TParams PSGetParams() const override { return std::exchange(FExecuted, false) ? LastParams : Params; }
        void PSSetParams(const TParams& params) override { LastParams = params; }
        QString PSGetCommandText() const override { return LastCommandText; }
        void PSSetCommandText(const QString& text) override { LastCommandText = text; }
        TPacketFieldDefs PSOpen() override;
        bool PSActive() const override { return FActive; }
        int64_t PSWriteRows(TPacketWriter& writer, int64_t count, const TRowTailWriter& tail) override;
        bool PSEof() const override { return Position >= Data.Rows.size(); }
        void PSClose() override { FActive = false; }
        TPacketFieldDefs PSDescribe() override { return Data.FieldDefs; }
        void PSExecute() override;
        sql::ISqlConnection* PSConnection() override { return nullptr; }
        std::vector<TUpdateError> PSApplyDelta(const TDelta& delta, int32_t maxErrors, int32_t& errorCount) override;

    private:
        friend class TLocalAppServer;
        TLocalAppServer* FServer = nullptr;
        bool FActive = false;
        mutable bool FExecuted = false;
    };
    // A change about to be applied; raising EOrmelError refuses it with that message.
    std::function<void(const QString& provider, const TDeltaRecord& change)> BeforeUpdateRecord;
    std::function<Variant(const QString& provider, const Variant& data)> OnDataRequest;
    std::function<void(const QString& provider, const QString& commandText, TParams& params)> OnExecute;

    TProvider& AddProvider(const QString& name, TDataPacket data);
    TProvider& Provider(const QString& name); // raises for an unknown name

    // Applies a delta to the rows of a packet (nested deltas to the nested packets); the refused
    // changes are returned; a row whose nested rows were partly refused is kept with the rest, and
    // its error lists the refused ones. A record is found by its key fields (pfInKey), else by every field
    // in the where set (pfInWhere) holding its old value.
    static std::vector<TUpdateError> ApplyDelta(
        TDataPacket& data, const TDelta& delta, const std::function<void(const TDeltaRecord&)>& before = {});

private:
    std::map<QString, std::unique_ptr<TProvider>> FProviders;
};

} // namespace ormel::db
