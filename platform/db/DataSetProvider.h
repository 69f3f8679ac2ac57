#pragma once
// A provider publishes one dataset to client datasets: it answers the provider calls of the
// application server (rows as a data packet, parameters, a client's command text, statements) and
// writes a client's delta back, record by record, in the caller's transaction (or one of its own
// when none is open). For each change the BeforeUpdateRecord handler runs first with the delta
// positioned on that change; when it leaves the change unapplied the resolver writes it with a
// generated INSERT, UPDATE or DELETE (SQLResolver.h); a dataset held in memory applies it itself.
//
//   TDataSetProvider prov(query);             // query: an IProviderDataSet
//   prov.SetName("SpTelTypeProv");
//   prov.Options = poPropagateChanges | poAllowCommandText;
//   prov.Events.BeforeUpdateRecord = [](auto& sender, auto& source, TDeltaDataSet& delta, TUpdateKind kind, bool& applied) {...};
//   TProviderAppServer server;  server.Register(prov);   // IAppServer by provider name
#include "db/DeltaDataSet.h"
#include "db/ProviderDataSet.h"

#include <QHash>
#include <chrono>
#include <map>
#include <memory>

namespace ormel::db {

enum TProviderOption : uint32_t {
    poFetchBlobsOnDemand = 1,
    poFetchDetailsOnDemand = 2,
    poIncFieldProps = 4,
    poCascadeDeletes = 8,
    poCascadeUpdates = 16,
    poReadOnly = 32,
    poAllowMultiRecordUpdates = 64,
    poDisableInserts = 128,
    poDisableEdits = 256,
    poDisableDeletes = 512,
    poNoReset = 1024,
    poAutoRefresh = 2048,
    poPropagateChanges = 4096,
    poAllowCommandText = 8192,
    poRetainServerOrder = 16384,
    poUseQuoteChar = 32768,
};
using TProviderOptions = uint32_t;

// How the resolver finds the row of a modify or delete: by every in-where field, by the key and the
// changed fields, or by the key alone. The key is always part of it.
enum class TUpdateMode : uint8_t { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum class TResolverResponse : uint8_t { rrSkip, rrAbort, rrMerge, rrApply, rrIgnore };

class TDataSetProvider;

// The handlers a provider calls; a copy of a provider takes them all.
struct TProviderEvents {
    std::function<void(TDataSetProvider&, IProviderDataSet&, TDeltaDataSet&, TUpdateKind, bool& Applied)> BeforeUpdateRecord;
    std::function<void(TDataSetProvider&, IProviderDataSet&, TDeltaDataSet&, TUpdateKind)> AfterUpdateRecord;
    // Raising here ends the whole apply with that error; otherwise the response decides (rrSkip:
    // the change is reported in the error packet and the apply goes on while MaxErrors allows).
    std::function<void(TDataSetProvider&, TDeltaDataSet&, const EOrmelError&, TUpdateKind, TResolverResponse&)> OnUpdateError;
    std::function<void(TDataSetProvider&, IProviderDataSet&, QString& TableName)> OnGetTableName;
    std::function<void(TDataSetProvider&, Variant&OwnerData)> BeforeApplyUpdates, AfterApplyUpdates, BeforeGetRecords,
        AfterGetRecords, BeforeExecute, AfterExecute, BeforeGetParams, AfterGetParams, BeforeRowRequest, AfterRowRequest;
    std::function<Variant(TDataSetProvider&, const Variant& Input)> OnDataRequest;
    // The fields as the dataset gives them, for the owner to declare flags and origins of its own.
    std::function<void(TDataSetProvider&, TPacketFieldDefs&)> OnGetFieldDefs;
    // The client's parameters of a read or an execution before the dataset takes them (empty when none
    // came), for the owner to set values a client may not choose; when assigned they are always set.
    std::function<void(TDataSetProvider&, TParams&)> OnClientParams;
    // The whole delta, before any handler runs or anything of it is written; raising refuses it all.
    std::function<void(TDataSetProvider&, const TDelta&)> BeforeApplyDelta;
    // The table new rows written together go to instead of the update table (empty: that table), asked
    // before each batch; it must have the update table's columns.
    std::function<QString(TDataSetProvider&)> BatchInsertTable;
};

class TDataSetProvider {
public:
    explicit TDataSetProvider(IProviderDataSet* dataSet = nullptr)
        : FDataSet(dataSet)
    {
    }
    virtual ~TDataSetProvider() = default;

    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    IProviderDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(IProviderDataSet* v);

    TProviderOptions Options = poPropagateChanges | poAllowCommandText;
    TUpdateMode UpdateMode = TUpdateMode::upWhereAll;
    bool Exported = true;
    bool Constraints = true;
    // New rows are written together, one statement a batch, after their handlers have all run: for a
    // provider whose handlers read nothing the delta's earlier rows wrote, and with no AfterUpdateRecord.
    bool BatchInserts = false;
    int Tag = 0;
    TProviderEvents Events;
    // Whether a client's command text may run now (the server allows it for a logged-in session only);
    // unset: always, as far as the options allow.
    std::function<bool()> CommandTextAllowed;
    // Runs the reading of a client's command text (the dataset holds it); unset: RunReadOnly. A read
    // the dataset left held (PSHoldsRead) keeps only when the read's own transaction is committed.
    std::function<void(IProviderDataSet&, const std::function<void()>& Read)> ClientTextRead;
    // Runs the reading of the provider's own text (no command text from the client); unset: the read
    // alone.
    std::function<void(IProviderDataSet&, const std::function<void()>& Read)> OwnTextRead;

    // A nested detail: its rows go into the ftDataSet field FieldName of every master row, with the
    // detail's parameters taken from the master row's fields of the same names, or of the names
    // ParamFields gives ("Key_ID=ID;Formula_ID=ID": parameter=master field); its changes are applied
    // after their master record.
    void AddDetail(const QString& fieldName, IProviderDataSet* detail, const QString& paramFields = {});
    // The nested details in the order added: field name, dataset, parameter links as given.
    struct TDetailInfo {
        QString FieldName;
        IProviderDataSet* DataSet;
        QString ParamFields;
    };
    std::vector<TDetailInfo> Details() const;

    // The provider calls (IAppServer gives their meaning).
    Variant GetRecords(
        int32_t Count, int32_t& RecsOut, int32_t Options, const QString& CommandText, Variant& Params, Variant& OwnerData);
    Variant ApplyUpdates(const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData);
    Variant GetParams(Variant& OwnerData);
    Variant DataRequest(const Variant& Input);
    Variant RowRequest(const Variant& Row, int32_t RequestType, Variant& OwnerData);
    void Execute(const QString& CommandText, Variant& Params, Variant& OwnerData);

    // A read left open for the next packet: a request without grReset continues it while its text
    // is the same (the client sends its text with every packet); CloseRead ends it, and the next
    // packet asked of the read so ended is refused.
    bool ReadOpen() const { return FDataSet && FDataSet->PSActive(); }
    std::chrono::steady_clock::time_point LastRead() const { return FLastRead; }
    void CloseRead();

    // The fields as the server declares them (flags, origins, nested details); read once.
    const TPacketFieldDefs& FieldDefs();
    // The place of each of those fields by its case-folded name (of two of a name the last), made once for the
    // definitions: every change applied asks it for each of its fields.
    const QHash<QString, int>& FieldIndex();
    // The table the resolver writes to (OnGetTableName, else the origin of the fields).
    QString UpdateTableName();

private:
    struct TDetail {
        QString FieldName;
        IProviderDataSet* DataSet;
        QString ParamFields;
        QHash<QString, QString> MasterFieldOf; // parameter in lower case -> master field
    };
    void CheckDataSet() const;
    void SetClientParams(IProviderDataSet& ds, const Variant& Params);
    void UseCommandText(const QString& text);
    TPacketFieldDefs WithDetails(TPacketFieldDefs defs); // declared by OnGetFieldDefs, the details added
    void SetFieldDefs(TPacketFieldDefs defs); // known from now on, their index made again when asked
    int64_t WriteRows(TPacketWriter& w, int64_t count);
    std::vector<TUpdateError> ApplyDelta(IProviderDataSet& ds, const TPacketFieldDefs& serverDefs, TDelta delta,
        int32_t maxErrors, int32_t& errorCount, bool propagate);

    QString FName;
    IProviderDataSet* FDataSet = nullptr;
    std::vector<TDetail> FDetails;
    TPacketFieldDefs FFieldDefs;
    bool FFieldDefsKnown = false;
    QHash<QString, int> FFieldIndex; // empty until asked for the definitions held
    bool FCommandTextUsed = false; // the dataset runs a client's text
    QString FOpenText; // the client's text of the open read
    bool FReadCut = false; // the open read was closed before its end
    std::chrono::steady_clock::time_point FLastRead {};
};

// The application server of a set of providers, found by name ("Provider not exported: X" for an
// unknown or unexported one). The providers are not owned.
class TProviderAppServer : public IAppServer {
public:
    void Register(TDataSetProvider& provider);
    void Unregister(const QString& name);
    // A derived server may make providers on first use.
    virtual TDataSetProvider* FindProvider(const QString& name);
    TDataSetProvider& ProviderByName(const QString& name); // raises for an unknown name

    Variant AS_ApplyUpdates(
        const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData) override;
    Variant AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
        const QString& CommandText, Variant& Params, Variant& OwnerData) override;
    Variant AS_DataRequest(const QString& ProviderName, const Variant& Data) override;
    Variant AS_GetProviderNames() override;
    Variant AS_GetParams(const QString& ProviderName, Variant& OwnerData) override;
    Variant AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData) override;
    void AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData) override;

    // Reads left open for their next packet hold their results: at most MaxOpenReads at a time (the
    // one read longest ago is closed first), and none past OpenReadIdle without a request.
    int MaxOpenReads = 16;
    std::chrono::milliseconds OpenReadIdle {std::chrono::minutes(10)};
    void CloseIdleReads(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    int OpenReadCount() const;

private:
    std::map<QString, TDataSetProvider*> FProviders; // by the name in lower case
};

// Runs f where nothing can be written: in a read-only transaction of its own, or inside the open
// transaction in a read-only savepoint rolled back afterwards. Without a connection f just runs.
void RunReadOnly(sql::ISqlConnection* connection, const std::function<void()>& f);

// The errors among the results of an apply: a refused nested row counts on its own; the records
// only passed back with the values the database gave them (code 0, no message) are none.
int32_t CountUpdateErrors(const std::vector<TUpdateError>& results);

// The platform's texts that callers compare against.
QString ProviderNotExportedText(const QString& name);
QString RecordChangedText();

} // namespace ormel::db
