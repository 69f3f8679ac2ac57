#pragma once
// The client dataset: records in memory read from a provider of an application server in data
// packets, with a change log of every insert, modification and delete posted since the data was read
// or last merged. The log gives the delta to apply, is reconciled with the server's answer, and can
// be undone step by step, to a save point or whole.
//
// Cursor clones share the records and the change log of their source. A nested dataset (the detail
// of a master's ftDataSet field) keeps the rows of every master record it has shown; its changes go
// into the master's delta as nested deltas.
#include "db/AppServer.h"
#include "db/DataPacket.h"
#include "db/DataSource.h"
#include "db/Delta.h"
#include "db/MemDataSet.h"
#include "db/Params.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace ormel::db {

enum TUpdateStatus : uint8_t { usUnmodified, usModified, usInserted, usDeleted };
enum TReconcileAction : uint8_t { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

// A change the server refused, as OnReconcileError receives it.
class EReconcileError : public EDatabaseError {
public:
    EReconcileError(const QString& message, int32_t errorCode)
        : EDatabaseError(message)
        , FErrorCode(errorCode)
    {
    }
    int32_t ErrorCode() const { return FErrorCode; }

private:
    int32_t FErrorCode;
};

class TClientDataSet;
// The dataset is positioned on the record when it is still present (not for deletes).
using TReconcileErrorEvent = std::function<void(
    TClientDataSet& dataSet, const EReconcileError& error, TUpdateKind updateKind, TReconcileAction& action)>;

class TClientDataSet : public TMemDataSet {
public:
    using TFirstChanges = std::unordered_map<TRecordId, uint64_t>;
    TClientDataSet();
    ~TClientDataSet() override;

    // ---- the provider ----
    const QString& ProviderName() const { return FProviderName; }
    void SetProviderName(const QString& v) { FProviderName = v; }
    IAppServer* RemoteServer() const { return FRemoteServer; }
    void SetRemoteServer(IAppServer* v) { FRemoteServer = v; }
    TParams& Params() { return FParams; }
    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& v) { FCommandText = v; }
    // Records per packet: -1 all at once, 0 field definitions only.
    int PacketRecords() const { return FPacketRecords; }
    void SetPacketRecords(int v) { FPacketRecords = v; }
    // When on, moving past the last read record, Last and Locate read the next packets.
    bool FetchOnDemand() const { return FFetchOnDemand; }
    void SetFetchOnDemand(bool v) { FFetchOnDemand = v; }
    bool ProviderEOF() const { return FProviderEOF; }
    int GetNextPacket(); // records read
    void FetchParams(); // the provider's params into Params
    void Execute(); // the provider runs CommandText with Params; output params come back
    Variant DataRequest(const Variant& data);

    // ---- the data ----
    // All records as they are now (pending changes included), field definitions with them. Setting
    // it opens the dataset on that data with an empty change log.
    Variant Data() const;
    void SetData(const Variant& data);
    TDataPacket DataPacket() const;
    void SetDataPacket(const TDataPacket& packet);
    void CreateDataSet(); // empty, from FieldDefs
    // Saves the data with its pending changes, the nested datasets' too; loading restores both (undo
    // steps are not kept). The nested changes come back into a detail when it opens.
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

    // ---- the change log ----
    int ChangeCount() const; // records the delta would carry
    TDelta Delta() const;
    Variant DeltaVariant() const;
    // Sends the delta and reconciles the answer; the number of errors.
    int ApplyUpdates(int MaxErrors);
    // Takes the server's answer: applied changes leave the log, refused ones go to OnReconcileError
    // (a nested row's to its detail's handler, else to its master's, with the detail positioned).
    // True when nothing is left in the log.
    bool Reconcile(const Variant& results);
    void CancelUpdates();
    void MergeChangeLog();
    void RevertRecord(); // the current record's changes
    bool UndoLastChange(bool followChange);
    TUpdateStatus UpdateStatus() const; // of the current record
    bool LogChanges() const;
    void SetLogChanges(bool v);
    // Undo reaches the nested datasets' changes too, latest first.
    // The number of undo steps (nested datasets' included); setting a smaller number undoes every
    // change made after it.
    int SavePoint() const;
    void SetSavePoint(int v);
    TReconcileErrorEvent OnReconcileError;

    // Reads the data again from the provider, keeping the current record when it is still there;
    // without a provider it re-applies filter and order. Pending changes must be applied first.
    void Refresh() override;
    // This dataset becomes a second cursor over source's records and change log. Reset drops
    // source's filter, order and master range; otherwise they are taken over.
    void CloneCursor(TClientDataSet& source, bool reset, bool keepSettings = false);

    // Nested dataset: the detail rows of the master's current record in its ftDataSet field. Bound
    // to a default field, the detail finds the master's new field of that name when it reopens.
    TField* DataSetField() const { return FDataSetField; }
    void SetDataSetField(TField* field);
    std::vector<TClientDataSet*> NestedDataSets() const { return FNested; }

protected:
    void InternalInitFieldDefs() override;
    void InternalLoadRecords() override;
    void InternalClose() override;
    void InternalEmpty() override;
    void DoBeforeInsert() override;
    void DoAfterClose() override;
    void DoRecordInserted(TRecordId id) override;
    void PlaceNewRecord(TRecordId id) override;
    void DoRecordModifying(TRecordId id) override;
    void DoRecordModified(TRecordId id) override;
    void DoRecordDeleting(TRecordId id) override;
    bool KeepsDeletedRecords() const override;
    std::shared_ptr<TRecordStore> CreateStore(const TRecordLayout& layout) override;
    bool CalculatesWhenRead() const override;
    bool InternalFetchMore(bool all) override;
    Variant GetOldValue(const TField& f) const override;
    Variant GetCurValue(const TField& f) const override;

private:
    struct TShared;
    class TNestedLink;
    friend struct TShared;

    Variant GetRecords(int count, int options, int32_t* recsOut = nullptr);
    // A packet as large as the one just read (recs rows) is followed by the next one asked for at once,
    // before this one is decoded; TakeNextPacket gives it, DropNextPacket drops it unread.
    void AskNextPacket(int32_t recs, int32_t packet);
    int ReadNextPacket(int32_t packet);
    QByteArray TakeNextPacket(int32_t& recs);
    void DropNextPacket() noexcept;
    std::vector<TRecordId> ReadRows(const QByteArray& bytes, TPacketProps* props = nullptr);
    std::vector<TRecordId> LoadPacketRows(const QByteArray& bytes, bool attach, TPacketProps* props = nullptr);
    TPacketFieldDefs CurrentDefs() const { return KeptDefs().Defs; }
    // The definitions as a packet gives them, with their encoding, kept while the dataset's fields are the same
    // objects with the same flags and origins: a card's record has a hundred and more of them to copy at each change
    struct TKeptDefs {
        TPacketFieldDefs Defs;
        TEncodedFieldDefs Encoded;
        std::vector<TField*> Fields;
        std::vector<std::pair<TProviderFlags, QString>> Marks;
        bool Valid = false;
    };
    const TKeptDefs& KeptDefs() const;
    TPacketFieldDefs MakeCurrentDefs() const;
    QByteArray EncodeData(const TPacketProps& props) const;
    TPacketRow RowValues(TRecordId id, bool nestedAsDelta) const;
    void ReleaseAll();
    void SyncCursors(TClientDataSet* except);
    void OpenData(const QByteArray& packet);
    bool DoReconcile(const Variant& results, bool mergeApplied);
    // Takes over the values the server wrote for applied records (defaults, triggers, generated
    // ids) and leaves only the refusals in errors.
    void TakeServerValues(std::vector<TUpdateError>& errors);
    void MergeApplied(const std::vector<TUpdateError>& errors, const std::function<bool(TRecordId master)>& scope);
    bool ReconcileErrors(const std::vector<TUpdateError>& errors, const TReconcileErrorEvent& inherited);
    void MergeWhere(const std::function<bool(TRecordId id, TRecordId master)>& pred);
    void RevertLive(TRecordId id);
    void MergeServerRow(TRecordId id, TRecordId original, const TPacketRow& server);
    void RevertDeleted(TRecordId original);
    void RevertMasterRows(TRecordId masterRec);
    TClientDataSet* LastStepOwner();
    bool UndoOwnStep(bool followChange);
    void NumberForFile(TDelta& delta, const std::vector<TRecordId>& rows) const;
    void LoadFileChanges(const TDelta& delta, const std::vector<TRecordId>& loaded, TRecordId master);
    std::vector<TRecordId> LoadMasterRows(TRecordId masterRec);

    // nested datasets
    TClientDataSet* NestedMaster() const;
    void NestedMasterMoved();
    bool HasNestedChanges(TRecordId masterRec) const;
    // withDefs false: the records only, for encoding with the kept definitions
    TDelta NestedDelta(TRecordId masterRec, bool withDefs = true) const;
    // The changes of NestedDelta one by one, in the order they were made, after their number: each
    // record is made from where the change is kept when its turn comes and given to `take`.
    void EachChange(TRecordId masterRec, const std::function<void(size_t)>& count,
        const std::function<void(const TDeltaRecord&)>& take) const;
    QByteArray EncodedDelta(TRecordId masterRec) const;
    QByteArray NestedPacket(TRecordId masterRec) const;
    // master record -> the stamp of the first change among its rows here (their details' included)
    TFirstChanges NestedChangedMasters() const;
    // record -> the stamp of the first change among its nested rows
    TFirstChanges ChangedThroughNested() const;

    QString FProviderName, FCommandText;
    IAppServer* FRemoteServer = nullptr;
    TParams FParams;
    int FPacketRecords = -1;
    bool FFetchOnDemand = true, FProviderEOF = true;
    QByteArray FPendingPacket; // data to open on instead of the provider
    uint64_t FNextPacket = 0; // the next packet asked for ahead (IAppServer::AS_GetRecordsAhead)
    TPacketFieldDefs FInitDefs;
    bool FCreating = false, FLogChanges = true;
    TClientDataSet* FCloneSource = nullptr;
    std::shared_ptr<TShared> FShared;
    mutable TKeptDefs FKeptDefs;

    TField* FDataSetField = nullptr; // null while a master's default fields are gone (it is closed)
    QString FDataSetFieldName;
    std::unique_ptr<TDataSource> FNestedSource;
    std::unique_ptr<TNestedLink> FNestedLink;
    TRecordId FCurMaster = kNoRecord;
    std::vector<TClientDataSet*> FNested;
    const TPacketRow* FReconcileCur = nullptr; // the server's row while OnReconcileError runs
};

} // namespace ormel::db
