#include "db/ClientDataSet.h"
#include "db/PacketReleasingRead.h"
#include "db/TextSharing.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace ormel::db {

namespace {
struct TEntry {
    TUpdateKind Kind = ukModify;
    TRecordId Original = kNoRecord; // the values as read, kept aside (modifications)
    uint64_t Seq = 0; // order of the record's first change
};
// A deleted record stays in the store, out of every cursor, so that restoring it brings it back
// under its own id at its own place.
struct TDeleted {
    TRecordId Original; // the values as read: the record itself when it was not modified
    uint64_t Seq;
    TRecordId Master; // nested rows: the master record
};
// One posted change, with what undoing it needs.
struct TStep {
    enum TOp : uint8_t { Insert, Modify, Delete, Purged } Op;
    TRecordId Id;
    TRecordId Before = kNoRecord; // Modify: the record's values before the change
    bool HadEntry = false;
    TEntry Prev;
    bool AddedDeleted = false; // Delete: the step listed the record in Deleted
    TRecordId Master = kNoRecord; // nested rows: the master of the deleted row
    uint64_t Stamp = 0; // orders the steps of a master and its details
};
// Orders the changes and undo steps of all datasets, so that a master's and its details' can be
// compared; datasets live on more than one thread (the client's totals thread, the server).
std::atomic<uint64_t> gChangeStamp {0};
uint64_t NextStamp()
{
    return gChangeStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool IsBcd(TFieldType t)
{
    return t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd;
}

// Writes every value of a packet straight into new records of the store.
class TLoadSink : public TPacketSink {
public:
    TLoadSink(TRecordStore& store, const TFieldDefs& fieldDefs, const TDataSet* dataSet)
        : FStore(store)
        , FLayout(store.Layout())
        , FFieldDefs(fieldDefs)
        , FDataSet(dataSet)
    {
    }
    std::vector<TRecordId> Loaded;
    TPacketProps Props;

    void OnFieldDefs(const TPacketFieldDefs& defs) override
    {
        FSlots.clear();
        for (const TPacketFieldDef& d : defs) {
            const int i = FFieldDefs.IndexOf(d.Name);
            if (i >= 0 && VarTypeOf(FFieldDefs[i].DataType) != VarTypeOf(d.DataType))
                DatabaseError(QLatin1String(msg::FieldTypeMismatch)
                                  .arg(FFieldDefs[i].Name, FieldTypeName(FFieldDefs[i].DataType), FieldTypeName(d.DataType)),
                    FDataSet);
            FSlots.push_back(i);
        }
        Loaded.reserve(1024);
    }
    void OnRowBegin() override
    {
        FCur = FStore.Allocate();
        FRec = FStore.Buffer(FCur);
        Loaded.push_back(FCur);
    }
    void OnValue(int field, const Variant& v) override
    {
        if (int s = FSlots[static_cast<size_t>(field)]; s >= 0)
            FLayout.Set(FRec, s, v);
    }
    void OnString(int field, const char* utf8, size_t size) override
    {
        int s = FSlots[static_cast<size_t>(field)];
        if (s < 0 || FLayout.Slot(s).Kind != TSlotKind::String)
            return TPacketSink::OnString(field, utf8, size);
        FLayout.SetTextUtf8(FRec, s, utf8, size);
    }
    void OnBytes(int field, const char* data, size_t size) override
    {
        int s = FSlots[static_cast<size_t>(field)];
        if (s < 0 || FLayout.Slot(s).Kind != TSlotKind::Bytes)
            return TPacketSink::OnBytes(field, data, size);
        FLayout.Ref<QByteArray>(FRec, s) = Bytes(data, static_cast<qsizetype>(size));
        FLayout.SetNullBit(FRec, s, false);
    }
    void OnProps(const TPacketProps& props) override { Props = props; }

private:
    // A short value is a view into a block shared by the rows read together, each holding a reference,
    // so the block goes with the last of them: a block of its own cost every row a header and the
    // allocator's rounding, several times the bytes. Shared, a value is copied before it is written.
    QByteArray Bytes(const char* data, qsizetype size)
    {
        constexpr qsizetype kShort = 64, kBlock = 16 * 1024;
        if (size == 0 || size > kShort)
            return QByteArray(data, size);
        if (FBytesBlock.isNull() || FBytesUsed + size + 1 > kBlock) {
            FBytesBlock = QByteArray(kBlock, Qt::Uninitialized);
            FBytesAt = FBytesBlock.data(); // once: the block is shared from the first value on
            FBytesUsed = 0;
        }
        char* at = FBytesAt + FBytesUsed;
        std::memcpy(at, data, static_cast<size_t>(size));
        at[size] = '\0';
        FBytesUsed += size + 1;
        QTypedArrayData<char>* block = FBytesBlock.data_ptr().d_ptr();
        block->ref();
        return QByteArray(QByteArray::DataPointer(block, at, size));
    }

    TRecordStore& FStore;
    const TRecordLayout& FLayout;
    const TFieldDefs& FFieldDefs;
    const TDataSet* FDataSet;
    std::vector<int> FSlots;
    TRecordId FCur = kNoRecord;
    std::byte* FRec = nullptr;
    QByteArray FBytesBlock;
    char* FBytesAt = nullptr;
    qsizetype FBytesUsed = 0;
};

bool SameLayout(const TRecordLayout& a, const TRecordLayout& b)
{
    if (a.SlotCount() != b.SlotCount() || a.RecordSize() != b.RecordSize())
        return false;
    for (int i = 0; i < a.SlotCount(); ++i)
        if (a.Slot(i).Kind != b.Slot(i).Kind || a.Slot(i).Offset != b.Slot(i).Offset)
            return false;
    return true;
}

const QString kChangesProp = QStringLiteral("CHANGES");
const QString kMoreProp = QStringLiteral("MORE");
} // namespace

// The records, the field definitions and the change log every cursor of the data shares.
struct TClientDataSet::TShared {
    TRecordLayout Layout;
    std::unique_ptr<TRecordStore> Store;
    TTextArena Texts; // where the texts of the rows read go (their chunks live on with their texts)
    TPacketFieldDefs Defs; // as read: keeps the nested fields' definitions
    std::vector<TClientDataSet*> Cursors;
    std::unordered_map<TRecordId, TEntry> Live;
    std::unordered_map<TRecordId, TDeleted> Deleted; // by the deleted record
    std::unordered_set<TRecordId> Gone; // deleted records kept in the store (in Deleted or a step)
    // The undo steps, latest last; a step of a record whose changes left the log is only marked
    // purged, so that leaving costs the record's own steps and not a pass over all of them.
    std::vector<TStep> Steps;
    size_t LiveSteps = 0;
    std::unordered_map<TRecordId, std::vector<uint32_t>> StepsOf;
    bool LogChanges = true;
    // nested rows: the master record of each row, the rows of each master, the masters read
    std::unordered_map<TRecordId, TRecordId> RowMaster;
    std::unordered_map<TRecordId, std::vector<TRecordId>> MasterRows;
    std::unordered_set<TRecordId> LoadedMasters;
    // nested changes read from a file, by field and master record, until the detail opens
    std::unordered_map<int, std::unordered_map<TRecordId, QByteArray>> FileNested;

    void AddStep(TStep st)
    {
        st.Stamp = NextStamp();
        StepsOf[st.Id].push_back(static_cast<uint32_t>(Steps.size()));
        Steps.push_back(st);
        ++LiveSteps;
    }
    const TStep* Top()
    {
        while (!Steps.empty() && Steps.back().Op == TStep::Purged)
            Steps.pop_back();
        return Steps.empty() ? nullptr : &Steps.back();
    }
    TStep PopStep() // after Top gave a step
    {
        const TStep st = Steps.back();
        Steps.pop_back();
        --LiveSteps;
        auto it = StepsOf.find(st.Id);
        it->second.pop_back();
        if (it->second.empty())
            StepsOf.erase(it);
        return st;
    }
    // A record still in the data (not a kept copy, not deleted).
    bool Exists(TRecordId id) const { return id < Store->IdCount() && Store->IsLive(id) && !Gone.count(id); }

    TRecordId Keep(TRecordId id) { return Store->Clone(id); }
    void Free(TRecordId id)
    {
        if (id != kNoRecord && id < Store->IdCount())
            Store->Release(id);
    }
    TRecordId MasterOf(TRecordId id) const
    {
        auto it = RowMaster.find(id);
        return it == RowMaster.end() ? kNoRecord : it->second;
    }
    bool Shows(const TClientDataSet* c, TRecordId id) const { return !c->FNestedSource || MasterOf(id) == c->FCurMaster; }
    void AddRow(TRecordId id, TRecordId master)
    {
        if (master == kNoRecord)
            return;
        RowMaster[id] = master;
        // in the order of the records: a row that comes back takes its place again
        auto& v = MasterRows[master];
        const uint64_t rank = Store->Rank(id);
        v.insert(std::partition_point(v.begin(), v.end(), [&](TRecordId x) { return Store->Rank(x) < rank; }), id);
    }
    void DropRow(TRecordId id)
    {
        auto it = RowMaster.find(id);
        if (it == RowMaster.end())
            return;
        auto& v = MasterRows[it->second];
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
        RowMaster.erase(it);
    }
    // Each cursor takes the one record in or out, or moves it to its new place; the posting cursor,
    // when given, takes in the record it posts.
    void Attach(TRecordId id, const TClientDataSet* posting = nullptr)
    {
        TScratchSets sets(*this);
        for (TClientDataSet* c : Cursors)
            if (c == posting || Shows(c, id))
                sets.List.push_back(c);
        TDataSet::AttachTogether(id, sets.List, posting);
        for (TDataSet* c : sets.List)
            if (c != posting)
                static_cast<TClientDataSet*>(c)->DataEvent(deDataSetChange);
    }
    void Detach(TRecordId id, const TClientDataSet* except = nullptr)
    {
        for (TClientDataSet* c : Cursors)
            if (c != except) {
                c->DetachRecord(id);
                c->DataEvent(deDataSetChange);
            }
    }
    void DetachAll(const std::vector<TRecordId>& ids)
    {
        for (TClientDataSet* c : Cursors) {
            c->DetachRecords(ids);
            c->DataEvent(deDataSetChange);
        }
    }
    void Place(TRecordId id, const TClientDataSet* except = nullptr)
    {
        for (TClientDataSet* c : Cursors)
            if (c != except) {
                c->PlaceRecord(id);
                c->DataEvent(deDataSetChange);
            }
    }
    // The cursors a change goes to, in a list kept for its room; taken out while in use, as a handler of
    // the events the change fires may change the same records again.
    std::vector<TDataSet*> Scratch;
    struct TScratchSets {
        TShared& Sh;
        std::vector<TDataSet*> List;
        explicit TScratchSets(TShared& sh)
            : Sh(sh)
        {
            List.swap(sh.Scratch);
            List.clear();
        }
        ~TScratchSets()
        {
            if (Sh.Scratch.capacity() < List.capacity())
                List.swap(Sh.Scratch);
        }
    };
    bool Differs(TRecordId a, TRecordId b, int count) const
    {
        const std::byte* ra = Store->Buffer(a);
        const std::byte* rb = Store->Buffer(b);
        for (int s = 0; s < count; ++s)
            if (Layout.Compare(ra, rb, s, false) != 0)
                return true;
        return false;
    }
    // The steps of a record whose changes left the log.
    void PurgeSteps(TRecordId id)
    {
        auto it = StepsOf.find(id);
        if (it == StepsOf.end())
            return;
        for (uint32_t i : it->second) {
            TStep& st = Steps[i];
            Free(st.Before);
            st.Op = TStep::Purged;
            --LiveSteps;
        }
        StepsOf.erase(it);
    }
    void Clear()
    {
        for (auto& [id, e] : Live)
            Free(e.Original);
        for (const auto& [id, d] : Deleted)
            if (d.Original != id)
                Free(d.Original);
        for (const TStep& st : Steps)
            if (st.Op != TStep::Purged)
                Free(st.Before);
        for (TRecordId id : Gone)
            Free(id);
        Live.clear();
        Deleted.clear();
        Gone.clear();
        Steps.clear();
        StepsOf.clear();
        LiveSteps = 0;
        FileNested.clear();
        Texts.Close();
    }
};

class TClientDataSet::TNestedLink : public TDataLink {
public:
    explicit TNestedLink(TClientDataSet* detail)
        : FDetail(detail)
    {
    }

protected:
    void ActiveChanged() override
    {
        if (!Active())
            FDetail->Close();
        else if (!FDetail->Active())
            FDetail->Open();
    }
    void DataSetChanged() override { FDetail->NestedMasterMoved(); }
    void DataSetScrolled(int) override { FDetail->NestedMasterMoved(); }

private:
    TClientDataSet* FDetail;
};

TClientDataSet::TClientDataSet() = default;

TClientDataSet::~TClientDataSet()
{
    for (TClientDataSet* d : FNested) {
        d->FDataSetField = nullptr;
        d->FNestedLink.reset();
        d->FNestedSource.reset();
    }
    if (FNestedLink)
        FNestedLink->SetDataSource(nullptr);
    if (TClientDataSet* m = NestedMaster())
        m->FNested.erase(std::remove(m->FNested.begin(), m->FNested.end(), this), m->FNested.end());
    FDataSetField = nullptr;
    Close();
    DropNextPacket(); // of an opening that failed
}

// ---- the provider ----

Variant TClientDataSet::GetRecords(int count, int options, int32_t* recsOut)
{
    if (!FRemoteServer)
        DatabaseError(QLatin1String(msg::NoProvider), this);
    if (options & grReset)
        DropNextPacket(); // of the read that starts over
    int32_t recs = 0;
    Variant params = PackParams(FParams), owner;
    Variant r = FRemoteServer->AS_GetRecords(FProviderName, count, recs, options, FCommandText, params, owner);
    if (!params.IsEmptyOrNull())
        FParams.AssignValues(UnpackParams(params));
    if (recsOut)
        *recsOut = recs;
    return r;
}

void TClientDataSet::AskNextPacket(int32_t recs, int32_t packet)
{
    // Large packets only: a list read a screen at a time asks for its next one when scrolled, and
    // its other calls would wait behind a packet asked for ahead.
    constexpr int kAheadRows = 1000;
    if (FNextPacket || !FRemoteServer || packet < kAheadRows || recs < packet || FDataSetField)
        return;
    try {
        FNextPacket
            = FRemoteServer->AS_GetRecordsAhead(FProviderName, packet, grNextOnly, FCommandText, PackParams(FParams), Variant());
    } catch (...) {
        FNextPacket = 0; // the next packet is asked for when it is needed, and a broken connection says so then
    }
}

QByteArray TClientDataSet::TakeNextPacket(int32_t& recs)
{
    Variant params, owner;
    const Variant r = FRemoteServer->AS_TakeRecordsAhead(std::exchange(FNextPacket, 0), recs, params, owner);
    if (!params.IsEmptyOrNull())
        FParams.AssignValues(UnpackParams(params));
    return r.AsBytes();
}

void TClientDataSet::DropNextPacket() noexcept
{
    if (FNextPacket && FRemoteServer)
        FRemoteServer->AS_DropRecordsAhead(FNextPacket);
    FNextPacket = 0;
}

std::vector<TRecordId> TClientDataSet::ReadRows(const QByteArray& bytes, TPacketProps* props)
{
    TLoadSink sink(*FShared->Store, FieldDefs(), this);
    TTextSharing sharing(&FShared->Texts); // a text repeated in the packet's rows is stored once
    // Every caller hands its packet over (it reads nothing of it afterwards): a packet held by
    // nobody else gives its bytes back as its rows become records.
    if (bytes.isDetached())
        ReadPacketReleasing(const_cast<QByteArray&>(bytes), sink);
    else
        TPacketReader::Read(bytes, sink);
    if (props)
        *props = std::move(sink.Props);
    // rows read while open (a refresh, another packet, a nested master's rows) get their calculated
    // and look-up values before any list places them; the opening computes its own rows itself
    if (State() != dsInactive && State() != dsOpening)
        CalculateRecords(sink.Loaded);
    return std::move(sink.Loaded);
}

std::vector<TRecordId> TClientDataSet::LoadPacketRows(const QByteArray& bytes, bool attach, TPacketProps* props)
{
    TPacketProps own;
    TPacketProps& p = props ? *props : own;
    std::vector<TRecordId> loaded = ReadRows(bytes, &p);
    auto more = p.find(kMoreProp);
    FProviderEOF = more == p.end() || !more->second.AsBoolean();
    if (!attach) {
        LoadExistingRecords(loaded);
        return loaded;
    }
    // many rows at once: every cursor takes them all, then sorts once
    for (TClientDataSet* c : FShared->Cursors)
        for (TRecordId id : loaded)
            if (FShared->Shows(c, id))
                c->LoadExistingRecord(id);
    SyncCursors(nullptr);
    return loaded;
}

int TClientDataSet::GetNextPacket()
{
    return ReadNextPacket(FPacketRecords);
}

int TClientDataSet::ReadNextPacket(int32_t packet)
{
    CheckActive();
    if (FProviderEOF || !FRemoteServer)
        return 0;
    const size_t before = FShared->Store->IdCount();
    int32_t recs = 0;
    QByteArray bytes = FNextPacket ? TakeNextPacket(recs) : GetRecords(packet > 0 ? packet : -1, 0, &recs).AsBytes();
    AskNextPacket(recs, packet); // the server reads and writes it while this one is decoded
    LoadPacketRows(bytes, true);
    if (FProviderEOF)
        DropNextPacket();
    return static_cast<int>(FShared->Store->IdCount() - before);
}

bool TClientDataSet::InternalFetchMore(bool all)
{
    if (!FFetchOnDemand || FProviderEOF || !FRemoteServer || !FShared)
        return false;
    // Read to the end (moving to the last record, a count, a search) in packets of thousands, each asked for
    // while the one before is decoded: in a list's screen-sized packets a register of 100 000 rows is 1 500
    // round trips, each waiting for its rows.
    constexpr int32_t kRestRows = 5000;
    const int32_t packet = all && FPacketRecords > 0 ? std::max(FPacketRecords, kRestRows) : FPacketRecords;
    int n = 0;
    do
        n += ReadNextPacket(packet);
    while (all && !FProviderEOF);
    return n > 0;
}

void TClientDataSet::FetchParams()
{
    if (!FRemoteServer)
        DatabaseError(QLatin1String(msg::NoProvider), this);
    Variant owner;
    FParams = UnpackParams(FRemoteServer->AS_GetParams(FProviderName, owner));
}

void TClientDataSet::Execute()
{
    if (!FRemoteServer)
        DatabaseError(QLatin1String(msg::NoProvider), this);
    Variant params = PackParams(FParams), owner;
    FRemoteServer->AS_Execute(FProviderName, FCommandText, params, owner);
    if (!params.IsEmptyOrNull())
        FParams.AssignValues(UnpackParams(params));
}

Variant TClientDataSet::DataRequest(const Variant& data)
{
    if (!FRemoteServer)
        DatabaseError(QLatin1String(msg::NoProvider), this);
    return FRemoteServer->AS_DataRequest(FProviderName, data);
}

// ---- opening ----

std::shared_ptr<TRecordStore> TClientDataSet::CreateStore(const TRecordLayout& layout)
{
    if (FShared) { // left from an opening that failed
        auto& c = FShared->Cursors;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    FKeptDefs.Valid = false;
    if (FCloneSource) {
        FShared = FCloneSource->FShared;
        if (!SameLayout(FShared->Layout, layout))
            DatabaseError(QLatin1String(msg::CloneMismatch), this);
    } else {
        FShared = std::make_shared<TShared>();
        FShared->Layout = layout;
        FShared->Store = std::make_unique<TRecordStore>(&FShared->Layout);
    }
    FShared->Cursors.push_back(this);
    return std::shared_ptr<TRecordStore>(FShared, FShared->Store.get());
}

bool TClientDataSet::CalculatesWhenRead() const
{
    return FShared && FShared->Cursors.size() == 1;
}

void TClientDataSet::InternalInitFieldDefs()
{
    if (FCloneSource || FCreating)
        return;
    TPacketFieldDefs defs;
    if (TClientDataSet* m = NestedMaster()) {
        m->CheckActive();
        if (!FDataSetField) {
            TField* f = m->FindField(FDataSetFieldName);
            if (!f || f->DataType() != TFieldType::ftDataSet)
                DatabaseError(QLatin1String(msg::NotNestedField).arg(FDataSetFieldName), this);
            FDataSetField = f;
        }
        const int i = FDataSetField->FieldNo() - 1;
        if (i >= 0 && i < static_cast<int>(m->FShared->Defs.size()))
            defs = m->FShared->Defs[static_cast<size_t>(i)].Children;
    } else {
        if (FPendingPacket.isEmpty()) {
            if (!FRemoteServer)
                return; // a dataset defined by its FieldDefs
            int32_t recs = 0;
            FPendingPacket = GetRecords(FPacketRecords, grMetaData | grReset, &recs).AsBytes();
            AskNextPacket(recs, FPacketRecords);
        }
        defs = TPacketReader::ReadFieldDefs(FPendingPacket);
    }
    FieldDefs().Clear();
    for (const TPacketFieldDef& d : defs) {
        TFieldDef& fd = FieldDefs().Add(d.Name, d.DataType, IsBcd(d.DataType) ? d.Scale : d.Size, d.Required);
        fd.Precision = d.Precision;
        fd.ReadOnly = d.ReadOnly;
    }
    FInitDefs = std::move(defs);
}

void TClientDataSet::InternalLoadRecords()
{
    if (FCloneSource) {
        LoadExistingRecords(FCloneSource->NaturalRecords());
        return;
    }
    TShared& sh = *FShared;
    sh.Defs = FInitDefs.empty() ? CurrentDefs() : std::move(FInitDefs);
    FInitDefs.clear();
    FKeptDefs.Valid = false; // the nested fields' definitions are the read ones from now on
    for (const TPacketFieldDef& d : sh.Defs)
        if (TField* f = FindField(d.Name)) {
            f->SetProviderFlags(d.ProviderFlags);
            f->SetOrigin(d.Origin);
        }
    if (TClientDataSet* m = NestedMaster()) {
        FCurMaster = kNoRecord;
        // the changes a file kept for this detail: the rows of those master records are read now,
        // so that the master's delta has them whichever record is shown
        auto pending = m->FShared->FileNested.find(FDataSetField->FieldNo() - 1);
        if (pending != m->FShared->FileNested.end()) {
            const auto changes = std::move(pending->second);
            m->FShared->FileNested.erase(pending);
            for (const auto& [masterRec, bytes] : changes)
                if (m->FShared->Exists(masterRec))
                    LoadFileChanges(TDelta::Decode(bytes), LoadMasterRows(masterRec), masterRec);
        }
        NestedMasterMoved();
        return;
    }
    FProviderEOF = true;
    if (FCreating || FPendingPacket.isEmpty())
        return;
    QByteArray bytes = std::move(FPendingPacket);
    FPendingPacket.clear();
    TPacketProps props;
    const std::vector<TRecordId> loaded = LoadPacketRows(bytes, false, &props);
    FProviderEOF = FProviderEOF || !FRemoteServer;
    if (FProviderEOF)
        DropNextPacket();
    // Field definitions first, rows on demand: the first need of the rows is the opening itself,
    // else a card's page over such a dataset would show nothing until something scrolled it.
    if (FPacketRecords == 0 && FFetchOnDemand && !FProviderEOF)
        LoadPacketRows(GetRecords(-1, 0).AsBytes(), false);
    // the change log saved with the data: record ids are row numbers, deletes negative
    auto changes = props.find(kChangesProp);
    if (changes == props.end())
        return;
    LoadFileChanges(TDelta::Decode(changes->second.AsBytes()), loaded, kNoRecord);
}

void TClientDataSet::InternalClose()
{
    DropNextPacket();
    if (FShared) {
        auto& c = FShared->Cursors;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        if (c.empty())
            FShared->Clear();
    }
    FShared.reset();
    FKeptDefs.Valid = false;
    FCurMaster = kNoRecord;
    for (TClientDataSet* d : FNested)
        d->Close();
}

void TClientDataSet::InternalEmpty()
{
    if (FShared) {
        FShared->Clear();
        FShared->RowMaster.clear();
        FShared->MasterRows.clear();
        FShared->LoadedMasters.clear();
    }
}

void TClientDataSet::OpenData(const QByteArray& packet)
{
    Close();
    FPendingPacket = packet;
    try {
        Open();
    } catch (...) {
        FPendingPacket.clear();
        throw;
    }
}

void TClientDataSet::CreateDataSet()
{
    Close();
    FCreating = true;
    try {
        Open();
    } catch (...) {
        FCreating = false;
        throw;
    }
    FCreating = false;
}

// ---- data and files ----

const TClientDataSet::TKeptDefs& TClientDataSet::KeptDefs() const
{
    TKeptDefs& k = FKeptDefs;
    bool same = k.Valid && k.Defs.size() == static_cast<size_t>(FieldDefs().Count())
        && std::equal(k.Fields.begin(), k.Fields.end(), Fields().begin(), Fields().end());
    for (size_t i = 0; same && i < k.Fields.size(); ++i)
        same = k.Marks[i].first == k.Fields[i]->ProviderFlags() && k.Marks[i].second == k.Fields[i]->Origin();
    if (same)
        return k;
    k.Defs = MakeCurrentDefs();
    k.Encoded = EncodeFieldDefs(k.Defs);
    k.Fields.assign(Fields().begin(), Fields().end());
    k.Marks.clear();
    for (TField* f : k.Fields)
        k.Marks.emplace_back(f->ProviderFlags(), f->Origin());
    k.Valid = true;
    return k;
}

TPacketFieldDefs TClientDataSet::MakeCurrentDefs() const
{
    TPacketFieldDefs r;
    const TPacketFieldDefs* read = FShared ? &FShared->Defs : nullptr;
    QHash<QString, TField*> byName;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef& d = FieldDefs()[i];
        TPacketFieldDef p;
        p.Name = d.Name;
        p.DataType = d.DataType;
        p.Precision = d.Precision;
        (IsBcd(d.DataType) ? p.Scale : p.Size) = d.Size;
        p.Required = d.Required;
        p.ReadOnly = d.ReadOnly;
        // a search by name for each of a wide record's definitions made every save of a card compare names by
        // the thousand: the field at the definition's place, else the names' index made once
        TField* f = i < Fields().Count() && SameName(Fields()[i]->FieldName(), d.Name) ? Fields()[i] : nullptr;
        if (!f) {
            if (byName.isEmpty())
                for (TField* x : Fields())
                    if (const QString k = x->FieldName().toLower(); !byName.contains(k))
                        byName.insert(k, x); // the first of a name, as a search finds
            f = byName.value(d.Name.toLower());
        }
        if (f) {
            p.ProviderFlags = f->ProviderFlags();
            p.Origin = f->Origin();
        }
        if (read && i < static_cast<int>(read->size()) && SameName((*read)[static_cast<size_t>(i)].Name, d.Name))
            p.Children = (*read)[static_cast<size_t>(i)].Children;
        r.push_back(std::move(p));
    }
    return r;
}

TPacketRow TClientDataSet::RowValues(TRecordId id, bool current) const
{
    const TShared& sh = *FShared;
    TPacketRow row;
    const int n = FieldDefs().Count();
    row.reserve(static_cast<size_t>(n));
    for (int s = 0; s < n; ++s)
        row.push_back(sh.Layout.Get(sh.Store->Buffer(id), s));
    if (current)
        for (TClientDataSet* d : FNested)
            if (d->FShared && d->FShared->LoadedMasters.count(id) && d->FDataSetField)
                row[static_cast<size_t>(d->FDataSetField->FieldNo() - 1)] = Variant(d->NestedPacket(id));
    return row;
}

TDataPacket TClientDataSet::DataPacket() const
{
    CheckActive();
    TDataPacket p;
    p.FieldDefs = CurrentDefs();
    for (TRecordId id : NaturalRecords())
        p.Rows.push_back(RowValues(id, true));
    return p;
}

// Row by row through the packet writer: no second copy of the records as values.
QByteArray TClientDataSet::EncodeData(const TPacketProps& props) const
{
    CheckActive();
    TPacketWriter w(CurrentDefs());
    for (TRecordId id : NaturalRecords())
        w.AddRow(RowValues(id, true));
    for (const auto& [name, value] : props)
        w.SetProp(name, value);
    return w.Finish();
}

Variant TClientDataSet::Data() const
{
    return Variant(EncodeData({}));
}

void TClientDataSet::SetData(const Variant& data)
{
    OpenData(data.AsBytes());
}

void TClientDataSet::SetDataPacket(const TDataPacket& packet)
{
    OpenData(packet.Encode());
}

void TClientDataSet::SaveToFile(const QString& fileName) const
{
    TPacketProps props;
    TDelta d = Delta();
    if (!d.Records.empty()) {
        NumberForFile(d, NaturalRecords().ToVector());
        props[kChangesProp] = Variant(d.Encode());
    }
    const QByteArray bytes = EncodeData(props);
    // a temporary file renamed into place: a save that fails keeps the previous file whole
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(fileName, f.errorString()));
}

// A file numbers the records of a delta by their rows in the packet, a nested delta by the rows of
// its master record's nested packet; a delete by its place among the rows and deletes: -(k + 1),
// k the rows and deleted records before it in the records' order.
void TClientDataSet::NumberForFile(TDelta& delta, const std::vector<TRecordId>& rows) const
{
    std::unordered_map<TRecordId, int64_t> row;
    for (size_t i = 0; i < rows.size(); ++i)
        row[rows[i]] = static_cast<int64_t>(i);
    const TRecordStore& store = *FShared->Store;
    std::vector<uint64_t> liveRanks, deletedRanks;
    for (TRecordId id : rows)
        liveRanks.push_back(store.Rank(id));
    for (const TDeltaRecord& r : delta.Records)
        if (r.UpdateKind == ukDelete)
            deletedRanks.push_back(store.Rank(static_cast<TRecordId>(r.RecordId)));
    std::sort(liveRanks.begin(), liveRanks.end());
    std::sort(deletedRanks.begin(), deletedRanks.end());
    auto before = [](const std::vector<uint64_t>& ranks, uint64_t rank) {
        return static_cast<int64_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) - ranks.begin());
    };
    for (TDeltaRecord& r : delta.Records) {
        const auto id = static_cast<TRecordId>(r.RecordId);
        for (TClientDataSet* n : FNested) {
            const auto i = n->FDataSetField ? static_cast<size_t>(n->FDataSetField->FieldNo() - 1) : r.NewValues.size();
            if (!n->FShared || i >= r.NewValues.size() || r.NewValues[i].IsEmptyOrNull())
                continue;
            TDelta nd = TDelta::Decode(r.NewValues[i].AsBytes());
            auto it = n->FShared->MasterRows.find(id);
            n->NumberForFile(nd, it == n->FShared->MasterRows.end() ? std::vector<TRecordId> {} : it->second);
            r.NewValues[i] = Variant(nd.Encode());
        }
        if (r.UpdateKind == ukDelete) {
            const uint64_t rank = store.Rank(id);
            r.RecordId = -(before(liveRanks, rank) + before(deletedRanks, rank) + 1);
        } else {
            r.RecordId = row.at(id);
        }
    }
}

void TClientDataSet::LoadFileChanges(const TDelta& delta, const std::vector<TRecordId>& loaded, TRecordId master)
{
    TShared& sh = *FShared;
    const int n = FieldDefs().Count();
    auto bad = [this](const char* what) {
        DatabaseError(QStringLiteral("Повреждённый пакет изменений: ") + QString::fromUtf8(what), this);
    };
    auto keep = [&](const TPacketRow& values) {
        TRecordId id = sh.Store->Allocate();
        for (int s = 0; s < n && s < static_cast<int>(values.size()); ++s)
            sh.Layout.Set(sh.Store->Buffer(id), s, values[static_cast<size_t>(s)]);
        return id;
    };
    std::unordered_set<int64_t> seen;
    std::vector<std::pair<int64_t, TRecordId>> deletes; // place number, record
    for (const TDeltaRecord& r : delta.Records) {
        const uint64_t stamp = NextStamp();
        if (!seen.insert(r.RecordId).second)
            bad("запись указана дважды");
        if (r.UpdateKind == ukDelete) {
            const TRecordId id = keep(r.OldValues);
            sh.Deleted[id] = {id, stamp, master};
            sh.Gone.insert(id);
            deletes.emplace_back(-r.RecordId - 1, id);
            continue;
        }
        if (r.RecordId < 0 || r.RecordId >= static_cast<int64_t>(loaded.size()))
            bad("неверный номер записи");
        const TRecordId id = loaded[static_cast<size_t>(r.RecordId)];
        if (r.UpdateKind == ukInsert) {
            sh.Live[id] = TEntry {ukInsert, kNoRecord, stamp};
        } else {
            const TRecordId original = keep(r.OldValues);
            // a delta has no old nested rows: the record's own stand for them
            for (int s = 0; s < n; ++s)
                if (FieldDefs()[s].DataType == TFieldType::ftDataSet)
                    sh.Layout.Set(sh.Store->Buffer(original), s, sh.Layout.Get(sh.Store->Buffer(id), s));
            sh.Live[id] = TEntry {ukModify, original, stamp};
        }
        for (int s = 0; s < n && s < static_cast<int>(r.NewValues.size()); ++s)
            if (FieldDefs()[s].DataType == TFieldType::ftDataSet && !r.NewValues[static_cast<size_t>(s)].IsEmptyOrNull())
                sh.FileNested[s][id] = r.NewValues[static_cast<size_t>(s)].AsBytes();
    }
    // each deleted record ranks where it stood, so that a cancel puts it back in its place
    std::sort(deletes.begin(), deletes.end());
    TRecordId prev = kNoRecord;
    int64_t prevPlace = -1;
    for (size_t i = 0; i < deletes.size(); ++i) {
        const auto [k, id] = deletes[i];
        const int64_t place = std::clamp<int64_t>(k - static_cast<int64_t>(i), 0, static_cast<int64_t>(loaded.size()));
        const TRecordId after = place < static_cast<int64_t>(loaded.size()) ? loaded[static_cast<size_t>(place)] : kNoRecord;
        const TRecordId before = place == prevPlace ? prev : place > 0 ? loaded[static_cast<size_t>(place - 1)] : kNoRecord;
        if (after != kNoRecord)
            sh.Store->SetRank(id, sh.Store->RankBetween(before, after));
        else if (before != kNoRecord)
            sh.Store->SetRank(id, std::max(sh.Store->Rank(id), sh.Store->Rank(before) + 1));
        prev = id;
        prevPlace = place;
    }
}

void TClientDataSet::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(fileName, f.errorString()));
    OpenData(f.readAll());
}

// ---- change log hooks ----

void TClientDataSet::DoBeforeInsert()
{
    // a new master record is posted before rows are added under it
    if (TClientDataSet* m = NestedMaster(); m && m->State() == dsInsert)
        m->Post();
    TMemDataSet::DoBeforeInsert();
}

void TClientDataSet::DoRecordInserted(TRecordId id)
{
    TShared& sh = *FShared;
    if (FDataSetField) {
        if (FCurMaster == kNoRecord)
            DatabaseError(QLatin1String(msg::NestedMasterNotPosted), this);
        sh.AddRow(id, FCurMaster);
    }
    if (sh.LogChanges) {
        sh.Live[id] = {ukInsert, kNoRecord, NextStamp()};
        sh.AddStep({TStep::Insert, id});
    }
}

void TClientDataSet::PlaceNewRecord(TRecordId id)
{
    const std::shared_ptr<TShared> keep = FShared; // an event handler may close this cursor
    keep->Attach(id, this);
}

void TClientDataSet::DoRecordModifying(TRecordId id)
{
    TShared& sh = *FShared;
    if (!sh.LogChanges)
        return;
    TStep st {TStep::Modify, id, sh.Keep(id)};
    auto it = sh.Live.find(id);
    st.HadEntry = it != sh.Live.end();
    if (st.HadEntry)
        st.Prev = it->second;
    else
        sh.Live[id] = {ukModify, sh.Keep(id), NextStamp()};
    sh.AddStep(st);
}

void TClientDataSet::DoRecordModified(TRecordId id)
{
    FShared->Place(id, this);
}

bool TClientDataSet::KeepsDeletedRecords() const
{
    return FShared && FShared->LogChanges;
}

void TClientDataSet::DoRecordDeleting(TRecordId id)
{
    TShared& sh = *FShared;
    auto it = sh.Live.find(id);
    const bool had = it != sh.Live.end();
    const TEntry prev = had ? it->second : TEntry {};
    if (had)
        sh.Live.erase(it);
    const TRecordId master = sh.MasterOf(id);
    if (sh.LogChanges) {
        // the record itself is kept, out of every cursor, with its values before the delete
        TStep st {TStep::Delete, id, kNoRecord, had, prev};
        st.Master = master;
        if (!had || prev.Kind == ukModify) {
            sh.Deleted[id] = {had ? prev.Original : id, had ? prev.Seq : NextStamp(), master};
            st.AddedDeleted = true;
        }
        sh.Gone.insert(id);
        sh.AddStep(st);
    } else if (had) {
        sh.Free(prev.Original);
    }
    sh.Detach(id, this);
    sh.DropRow(id);
}

void TClientDataSet::SyncCursors(TClientDataSet* except)
{
    if (!FShared)
        return;
    for (TClientDataSet* c : std::vector<TClientDataSet*>(FShared->Cursors))
        if (c != except && c->Active())
            c->Resync();
}

// ---- the change log ----

bool TClientDataSet::LogChanges() const
{
    return FShared ? FShared->LogChanges : FLogChanges;
}

void TClientDataSet::SetLogChanges(bool v)
{
    FLogChanges = v;
    if (FShared)
        FShared->LogChanges = v;
}

namespace {
void KeepFirst(TClientDataSet::TFirstChanges& r, TRecordId id, uint64_t stamp)
{
    auto [it, added] = r.emplace(id, stamp);
    if (!added)
        it->second = std::min(it->second, stamp);
}
} // namespace

TClientDataSet::TFirstChanges TClientDataSet::NestedChangedMasters() const
{
    TFirstChanges r;
    if (!FShared)
        return r;
    const TShared& sh = *FShared;
    const int n = FieldDefs().Count();
    const auto nested = ChangedThroughNested();
    for (const auto& [id, e] : sh.Live) {
        auto through = nested.find(id);
        if (through != nested.end())
            KeepFirst(r, sh.MasterOf(id), std::min(e.Seq, through->second));
        else if (e.Kind == ukInsert || sh.Differs(id, e.Original, n))
            KeepFirst(r, sh.MasterOf(id), e.Seq);
    }
    for (const auto& [id, stamp] : nested)
        if (!sh.Live.count(id))
            KeepFirst(r, sh.MasterOf(id), stamp);
    for (const auto& [id, d] : sh.Deleted)
        KeepFirst(r, d.Master, d.Seq);
    return r;
}

TClientDataSet::TFirstChanges TClientDataSet::ChangedThroughNested() const
{
    TFirstChanges r;
    for (TClientDataSet* d : FNested)
        for (const auto& [m, stamp] : d->NestedChangedMasters())
            if (m != kNoRecord)
                KeepFirst(r, m, stamp);
    return r;
}

bool TClientDataSet::HasNestedChanges(TRecordId masterRec) const
{
    for (TClientDataSet* d : FNested)
        if (d->NestedChangedMasters().count(masterRec))
            return true;
    return false;
}

int TClientDataSet::ChangeCount() const
{
    if (!FShared)
        return 0;
    const TShared& sh = *FShared;
    const int n = FieldDefs().Count();
    const auto nested = ChangedThroughNested();
    int count = static_cast<int>(sh.Deleted.size());
    for (const auto& [id, e] : sh.Live)
        if (e.Kind == ukInsert || nested.count(id) || sh.Differs(id, e.Original, n))
            ++count;
    for (const auto& [m, stamp] : nested)
        if (sh.Exists(m) && !sh.Live.count(m))
            ++count;
    return count;
}

void TClientDataSet::EachChange(
    TRecordId masterRec, const std::function<void(size_t)>& count, const std::function<void(const TDeltaRecord&)>& take) const
{
    const TShared& sh = *FShared;
    const int n = FieldDefs().Count();
    std::vector<std::pair<TClientDataSet*, TFirstChanges>> nestedChanged;
    for (TClientDataSet* d : FNested)
        if (d->FDataSetField)
            nestedChanged.emplace_back(d, d->NestedChangedMasters());
    const auto nested = ChangedThroughNested();
    auto nestedNew = [&](TRecordId id, TPacketRow& row) {
        for (auto& [d, m] : nestedChanged)
            row[static_cast<size_t>(d->FDataSetField->FieldNo() - 1)] = m.count(id) ? Variant(d->EncodedDelta(id)) : Variant();
    };
    auto wanted = [&](TRecordId id) { return masterRec == kNoRecord || sh.MasterOf(id) == masterRec; };
    // the old rows of nested datasets travel inside the nested deltas
    auto oldRow = [&](TRecordId id) {
        TPacketRow row = RowValues(id, false);
        for (int s = 0; s < n; ++s)
            if (FieldDefs()[s].DataType == TFieldType::ftDataSet)
                row[static_cast<size_t>(s)] = Variant();
        return row;
    };
    // which changes there are, in the order made; their rows are read only as each is written
    enum class TFrom : uint8_t { Inserted, Modified, Deleted, ThroughNested };
    struct TChange {
        uint64_t Seq;
        TFrom From;
        TRecordId Id, Original;
    };
    std::vector<TChange> changes;
    for (const auto& [id, e] : sh.Live) {
        if (!wanted(id))
            continue;
        if (e.Kind == ukInsert)
            changes.push_back({e.Seq, TFrom::Inserted, id, id});
        else if (nested.count(id) || sh.Differs(id, e.Original, n))
            changes.push_back({e.Seq, TFrom::Modified, id, e.Original});
    }
    for (const auto& [id, del] : sh.Deleted)
        if (masterRec == kNoRecord || del.Master == masterRec)
            changes.push_back({del.Seq, TFrom::Deleted, id, del.Original});
    // master records changed only through their details, at their details' first change
    for (const auto& [m, stamp] : nested)
        if (sh.Exists(m) && !sh.Live.count(m) && wanted(m))
            changes.push_back({stamp, TFrom::ThroughNested, m, m});
    std::stable_sort(changes.begin(), changes.end(), [](const TChange& a, const TChange& b) { return a.Seq < b.Seq; });
    count(changes.size());
    TDeltaRecord d;
    for (const TChange& c : changes) {
        d.RecordId = c.Id;
        d.OldValues.clear();
        d.NewValues.clear();
        switch (c.From) {
        case TFrom::Inserted:
            d.UpdateKind = ukInsert;
            d.NewValues = oldRow(c.Id);
            nestedNew(c.Id, d.NewValues);
            break;
        case TFrom::Modified: {
            d.UpdateKind = ukModify;
            d.OldValues = oldRow(c.Original);
            d.NewValues.resize(static_cast<size_t>(n));
            const std::byte* cur = sh.Store->Buffer(c.Id);
            const std::byte* old = sh.Store->Buffer(c.Original);
            for (int s = 0; s < n; ++s)
                if (FieldDefs()[s].DataType != TFieldType::ftDataSet && sh.Layout.Compare(cur, old, s, false) != 0)
                    d.NewValues[static_cast<size_t>(s)] = sh.Layout.Get(cur, s);
            nestedNew(c.Id, d.NewValues);
            break;
        }
        case TFrom::Deleted:
            d.UpdateKind = ukDelete;
            d.OldValues = oldRow(c.Original);
            break;
        case TFrom::ThroughNested:
            d.UpdateKind = ukModify;
            d.OldValues = oldRow(c.Id);
            d.NewValues.resize(static_cast<size_t>(n));
            nestedNew(c.Id, d.NewValues);
            break;
        }
        take(d);
    }
}

TDelta TClientDataSet::NestedDelta(TRecordId masterRec, bool withDefs) const
{
    TDelta r;
    if (withDefs)
        r.FieldDefs = CurrentDefs();
    EachChange(
        masterRec, [&](size_t n) { r.Records.reserve(n); }, [&](const TDeltaRecord& d) { r.Records.push_back(d); });
    return r;
}

TDelta TClientDataSet::Delta() const
{
    CheckActive();
    return NestedDelta(kNoRecord);
}

QByteArray TClientDataSet::EncodedDelta(TRecordId masterRec) const
{
    const TKeptDefs& k = KeptDefs();
    std::optional<TDeltaWriter> w;
    EachChange(
        masterRec, [&](size_t n) { w.emplace(k.Encoded, n); }, [&](const TDeltaRecord& d) { w->Add(d); });
    return w->Finish();
}

Variant TClientDataSet::DeltaVariant() const
{
    CheckActive();
    return Variant(EncodedDelta(kNoRecord));
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    const TRecordId id = CurrentRecordId();
    if (!FShared || id == kNoRecord)
        return State() == dsInsert ? usInserted : usUnmodified;
    auto it = FShared->Live.find(id);
    if (it != FShared->Live.end()) {
        if (it->second.Kind == ukInsert)
            return usInserted;
        if (FShared->Differs(id, it->second.Original, FieldDefs().Count()))
            return usModified;
    }
    return HasNestedChanges(id) ? usModified : usUnmodified;
}

int TClientDataSet::SavePoint() const
{
    int n = FShared ? static_cast<int>(FShared->LiveSteps) : 0;
    for (const TClientDataSet* d : FNested)
        n += d->SavePoint();
    return n;
}

void TClientDataSet::SetSavePoint(int v)
{
    CheckActive();
    Cancel();
    while (SavePoint() > std::max(v, 0))
        if (!UndoLastChange(false))
            break;
}

// The dataset (this or a nested one, at any depth) whose step was taken last.
TClientDataSet* TClientDataSet::LastStepOwner()
{
    const TStep* top = FShared ? FShared->Top() : nullptr;
    TClientDataSet* best = top ? this : nullptr;
    uint64_t stamp = top ? top->Stamp : 0;
    for (TClientDataSet* d : FNested)
        if (TClientDataSet* o = d->LastStepOwner(); o && (!best || o->FShared->Top()->Stamp > stamp)) {
            best = o;
            stamp = o->FShared->Top()->Stamp;
        }
    return best;
}

bool TClientDataSet::UndoLastChange(bool followChange)
{
    CheckActive();
    Cancel();
    for (TClientDataSet* d : FNested)
        d->Cancel();
    TClientDataSet* owner = LastStepOwner();
    if (!owner)
        return false;
    if (owner != this && followChange) {
        // the masters come to the record the detail row belongs to, so that it can be shown
        std::vector<std::pair<TClientDataSet*, TRecordId>> path;
        const TStep& st = *owner->FShared->Top();
        TRecordId master = st.Op == TStep::Delete ? st.Master : owner->FShared->MasterOf(st.Id);
        for (TClientDataSet* d = owner; d != this && d->NestedMaster(); d = d->NestedMaster()) {
            path.emplace_back(d->NestedMaster(), master);
            master = d->NestedMaster()->FShared->MasterOf(master);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            if (it->second != kNoRecord && it->first->FShared->Exists(it->second))
                it->first->GotoRecord(it->second);
    }
    owner->Cancel();
    return owner->UndoOwnStep(followChange);
}

// Each step puts back only the record it changed, in every cursor.
bool TClientDataSet::UndoOwnStep(bool followChange)
{
    TShared& sh = *FShared;
    if (!sh.Top())
        return false;
    const TStep st = sh.PopStep();
    TRecordId target = kNoRecord;
    switch (st.Op) {
    case TStep::Insert:
        sh.Live.erase(st.Id);
        sh.Detach(st.Id);
        sh.DropRow(st.Id);
        sh.Free(st.Id);
        break;
    case TStep::Modify:
        sh.Layout.Copy(sh.Store->Buffer(st.Id), sh.Store->Buffer(st.Before));
        sh.Free(st.Before);
        if (st.HadEntry) {
            sh.Live[st.Id] = st.Prev;
        } else {
            sh.Free(sh.Live[st.Id].Original);
            sh.Live.erase(st.Id);
        }
        sh.Place(st.Id);
        target = st.Id;
        break;
    case TStep::Delete:
        // the record comes back as it was before the delete, under its own id, at its own place
        if (st.AddedDeleted)
            sh.Deleted.erase(st.Id);
        if (st.HadEntry)
            sh.Live[st.Id] = st.Prev;
        sh.Gone.erase(st.Id);
        sh.AddRow(st.Id, st.Master);
        sh.Attach(st.Id);
        target = st.Id;
        break;
    case TStep::Purged: break;
    }
    if (followChange && target != kNoRecord)
        GotoRecord(target);
    return true;
}

void TClientDataSet::RevertLive(TRecordId id)
{
    TShared& sh = *FShared;
    auto it = sh.Live.find(id);
    if (it == sh.Live.end())
        return;
    const TEntry e = it->second;
    sh.Live.erase(it);
    sh.PurgeSteps(id);
    if (e.Kind == ukInsert) {
        sh.Detach(id);
        sh.DropRow(id);
        sh.Free(id);
    } else {
        sh.Layout.Copy(sh.Store->Buffer(id), sh.Store->Buffer(e.Original));
        sh.Free(e.Original);
        sh.Place(id);
    }
}

void TClientDataSet::RevertDeleted(TRecordId id)
{
    TShared& sh = *FShared;
    auto it = sh.Deleted.find(id);
    if (it == sh.Deleted.end())
        return;
    const TDeleted d = it->second;
    sh.Deleted.erase(it);
    sh.PurgeSteps(id);
    if (d.Original != id) { // it was modified before the delete: the values as read come back
        sh.Layout.Copy(sh.Store->Buffer(id), sh.Store->Buffer(d.Original));
        sh.Free(d.Original);
    }
    sh.Gone.erase(id);
    sh.AddRow(id, d.Master);
    sh.Attach(id);
}

void TClientDataSet::RevertMasterRows(TRecordId masterRec)
{
    if (!FShared)
        return;
    TShared& sh = *FShared;
    std::vector<TRecordId> live, deleted;
    for (const auto& [id, e] : sh.Live)
        if (sh.MasterOf(id) == masterRec)
            live.push_back(id);
    for (const auto& [id, d] : sh.Deleted)
        if (d.Master == masterRec)
            deleted.push_back(id);
    for (TRecordId id : live) {
        for (TClientDataSet* n : FNested)
            n->RevertMasterRows(id);
        RevertLive(id);
    }
    for (TRecordId id : deleted)
        RevertDeleted(id);
}

void TClientDataSet::RevertRecord()
{
    CheckActive();
    Cancel();
    const TRecordId id = CurrentRecordId();
    if (id == kNoRecord)
        return;
    for (TClientDataSet* d : FNested)
        d->RevertMasterRows(id);
    RevertLive(id);
}

// Every record goes back to its values as read; the undo steps are not walked one by one.
void TClientDataSet::CancelUpdates()
{
    CheckActive();
    Cancel();
    for (TClientDataSet* d : FNested)
        if (d->Active())
            d->CancelUpdates();
    TShared& sh = *FShared;
    std::vector<TRecordId> inserted, live, deleted;
    for (const auto& [id, e] : sh.Live)
        (e.Kind == ukInsert ? inserted : live).push_back(id);
    for (const auto& [id, d] : sh.Deleted)
        deleted.push_back(id);
    DisableControls();
    // the inserted records leave every list together: many of them cost a pass over each list, not
    // a removal each, and the lists come back as they were read
    for (TRecordId id : inserted) {
        sh.Live.erase(id);
        sh.PurgeSteps(id);
        sh.DropRow(id);
    }
    sh.DetachAll(inserted);
    for (TRecordId id : inserted)
        sh.Free(id);
    for (TRecordId id : live)
        RevertLive(id);
    for (TRecordId id : deleted)
        RevertDeleted(id);
    sh.Clear();
    EnableControls();
}

void TClientDataSet::MergeChangeLog()
{
    CheckActive();
    for (TClientDataSet* d : FNested)
        if (d->Active())
            d->MergeChangeLog();
    FShared->Clear();
}

void TClientDataSet::MergeWhere(const std::function<bool(TRecordId id, TRecordId master)>& pred)
{
    if (!FShared)
        return;
    TShared& sh = *FShared;
    for (auto it = sh.Live.begin(); it != sh.Live.end();) {
        if (pred(it->first, sh.MasterOf(it->first))) {
            sh.Free(it->second.Original);
            sh.PurgeSteps(it->first);
            it = sh.Live.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sh.Deleted.begin(); it != sh.Deleted.end();) {
        const TRecordId id = it->first;
        if (pred(id, it->second.Master)) {
            sh.PurgeSteps(id);
            if (it->second.Original != id)
                sh.Free(it->second.Original);
            sh.Free(id);
            sh.Gone.erase(id);
            it = sh.Deleted.erase(it);
        } else {
            ++it;
        }
    }
}

int TClientDataSet::ApplyUpdates(int MaxErrors)
{
    CheckBrowseMode();
    if (ChangeCount() == 0)
        return 0;
    if (!FRemoteServer)
        DatabaseError(QLatin1String(msg::NoProvider), this);
    int32_t errors = 0;
    Variant owner;
    Variant result = FRemoteServer->AS_ApplyUpdates(FProviderName, DeltaVariant(), MaxErrors, errors, owner);
    // past MaxErrors the server undid the whole delta: nothing it reported as done may leave the log
    DoReconcile(result, MaxErrors < 0 || errors <= MaxErrors);
    return errors;
}

bool TClientDataSet::Reconcile(const Variant& results)
{
    return DoReconcile(results, true);
}

namespace {
// A record the server applied and passes back as it wrote it: no message, code 0.
bool IsServerValues(const TUpdateError& e)
{
    return e.ErrorCode == 0 && e.Message.isEmpty() && e.Nested.empty();
}

// The records whose change the server refused (not those where only nested rows were refused).
std::unordered_set<TRecordId> Refused(const std::vector<TUpdateError>& errors)
{
    std::unordered_set<TRecordId> r;
    for (const TUpdateError& e : errors)
        if (e.Nested.empty() && e.RecordId >= 0 && e.RecordId < static_cast<int64_t>(kNoRecord))
            r.insert(static_cast<TRecordId>(e.RecordId));
    return r;
}

// The refused nested rows of one field, of every master record.
std::vector<TUpdateError> NestedErrors(const std::vector<TUpdateError>& errors, int field)
{
    std::vector<TUpdateError> r;
    for (const TUpdateError& e : errors)
        for (const auto& [f, list] : e.Nested)
            if (f == field)
                r.insert(r.end(), list.begin(), list.end());
    return r;
}
} // namespace

bool TClientDataSet::DoReconcile(const Variant& results, bool mergeApplied)
{
    CheckActive();
    CheckBrowseMode();
    std::vector<TUpdateError> errors = UnpackUpdateErrors(results);
    TakeServerValues(errors);
    if (mergeApplied)
        MergeApplied(errors, [](TRecordId) { return true; });
    ReconcileErrors(errors, OnReconcileError);
    return ChangeCount() == 0;
}

void TClientDataSet::TakeServerValues(std::vector<TUpdateError>& errors)
{
    if (!FShared) {
        std::erase_if(errors, IsServerValues);
        return;
    }
    TShared& sh = *FShared;
    for (const TUpdateError& e : errors) {
        if (!IsServerValues(e) || e.RecordId < 0 || e.RecordId >= static_cast<int64_t>(sh.Store->IdCount()))
            continue;
        const TRecordId id = static_cast<TRecordId>(e.RecordId);
        if (!sh.Store->IsLive(id))
            continue;
        for (int s = 0; s < FieldDefs().Count() && s < static_cast<int>(e.CurValues.size()); ++s)
            if (!e.CurValues[static_cast<size_t>(s)].IsEmpty() && FieldDefs()[s].DataType != TFieldType::ftDataSet)
                sh.Layout.Set(sh.Store->Buffer(id), s, e.CurValues[static_cast<size_t>(s)]);
    }
    std::erase_if(errors, IsServerValues);
}

// What the server took leaves the log: the rows in scope (by their master record) it did not refuse,
// with the nested rows of those records it did not refuse.
void TClientDataSet::MergeApplied(const std::vector<TUpdateError>& errors, const std::function<bool(TRecordId master)>& scope)
{
    if (!FShared)
        return;
    const auto refused = Refused(errors);
    auto taken = [&](TRecordId id) { return scope(FShared->MasterOf(id)) && !refused.count(id); };
    for (TClientDataSet* d : FNested)
        if (d->FDataSetField)
            d->MergeApplied(NestedErrors(errors, d->FDataSetField->FieldNo() - 1), taken);
    MergeWhere([&](TRecordId id, TRecordId master) { return scope(master) && !refused.count(id); });
}

// True when the handler asked to abort.
bool TClientDataSet::ReconcileErrors(const std::vector<TUpdateError>& errors, const TReconcileErrorEvent& inherited)
{
    if (!FShared)
        return false;
    const TReconcileErrorEvent& handler = OnReconcileError ? OnReconcileError : inherited;
    TShared& sh = *FShared;
    auto writeValues = [&](TRecordId id, const TPacketRow& values) {
        for (int s = 0; s < FieldDefs().Count() && s < static_cast<int>(values.size()); ++s)
            sh.Layout.Set(sh.Store->Buffer(id), s, values[static_cast<size_t>(s)]);
    };
    for (const TUpdateError& e : errors) {
        const TRecordId id = static_cast<TRecordId>(e.RecordId);
        if (!e.Nested.empty()) {
            // the detail shows the rows of its master's current record
            if (e.RecordId >= 0 && sh.Exists(id))
                GotoRecord(id);
            for (const auto& [field, list] : e.Nested)
                for (TClientDataSet* d : FNested)
                    if (d->FDataSetField && d->FDataSetField->FieldNo() - 1 == field) {
                        if (d->ReconcileErrors(list, handler))
                            return true;
                    }
            continue;
        }
        auto live = sh.Live.find(id);
        const bool isLive = live != sh.Live.end();
        auto deleted = sh.Deleted.find(id);
        const bool isDeleted = deleted != sh.Deleted.end();
        if (!isLive && !isDeleted && !(sh.Exists(id) && HasNestedChanges(id)))
            continue;
        TReconcileAction action = raSkip;
        if (handler) {
            if (!isDeleted)
                GotoRecord(id);
            FReconcileCur = e.CurValues.empty() ? nullptr : &e.CurValues;
            try {
                handler(*this, EReconcileError(e.Message, e.ErrorCode), e.UpdateKind, action);
            } catch (...) {
                FReconcileCur = nullptr;
                throw;
            }
            FReconcileCur = nullptr;
        }
        if (action == raAbort)
            return true;
        switch (action) {
        case raCancel:
        case raRefresh:
            for (TClientDataSet* d : FNested)
                d->RevertMasterRows(id);
            if (isDeleted)
                RevertDeleted(id);
            else
                RevertLive(id);
            if (action == raRefresh && !e.CurValues.empty() && sh.Exists(id)) {
                writeValues(id, e.CurValues);
                sh.Place(id);
            }
            break;
        case raMerge:
            // the server's row becomes what the change is based on: the fields the user changed keep
            // the user's values, every other field takes the server's, so the next apply carries
            // only the user's changes
            if (!e.CurValues.empty()) {
                if (isLive && live->second.Kind == ukModify) {
                    MergeServerRow(id, live->second.Original, e.CurValues);
                    sh.Place(id);
                } else if (isDeleted) {
                    writeValues(deleted->second.Original, e.CurValues);
                }
            }
            break;
        default: // raSkip, raCorrect: the change stays as the dataset now holds it
            break;
        }
    }
    return false;
}

void TClientDataSet::MergeServerRow(TRecordId id, TRecordId original, const TPacketRow& server)
{
    TShared& sh = *FShared;
    std::byte* cur = sh.Store->Buffer(id);
    std::byte* old = sh.Store->Buffer(original);
    for (int s = 0; s < FieldDefs().Count() && s < static_cast<int>(server.size()); ++s) {
        if (FieldDefs()[s].DataType == TFieldType::ftDataSet)
            continue; // nested rows are reconciled by their own dataset
        const Variant& v = server[static_cast<size_t>(s)];
        if (sh.Layout.Compare(cur, old, s, false) == 0)
            sh.Layout.Set(cur, s, v);
        sh.Layout.Set(old, s, v);
    }
}

Variant TClientDataSet::GetOldValue(const TField& f) const
{
    // the value as read: the change log keeps it until the change is merged
    if (FShared && f.FieldKind() == TFieldKind::fkData && f.Slot() >= 0) {
        if (State() == dsInsert)
            return Variant::Null();
        const TRecordId id = CurrentRecordId();
        if (auto it = FShared->Live.find(id); id != kNoRecord && it != FShared->Live.end())
            return it->second.Kind == ukInsert ? Variant::Null() : RecordValue(it->second.Original, f);
        if (id != kNoRecord)
            return RecordValue(id, f);
    }
    return TMemDataSet::GetOldValue(f);
}

Variant TClientDataSet::GetCurValue(const TField& f) const
{
    if (!FReconcileCur || f.FieldKind() != TFieldKind::fkData || f.FieldNo() < 1
        || f.FieldNo() > static_cast<int>(FReconcileCur->size()))
        return Variant();
    return (*FReconcileCur)[static_cast<size_t>(f.FieldNo() - 1)];
}

// ---- refresh and clones ----

void TClientDataSet::Refresh()
{
    if (!FRemoteServer || FNestedSource || !Active()) {
        TDataSet::Refresh();
        return;
    }
    CheckBrowseMode();
    if (ChangeCount() > 0)
        DatabaseError(QLatin1String(msg::MustApplyUpdates), this);
    // the current record is found again by its key, else by its position
    QStringList keyNames;
    for (TField* f : Fields())
        if (f->FieldKind() == TFieldKind::fkData && (f->ProviderFlags() & pfInKey))
            keyNames << f->FieldName();
    VariantArray keys;
    for (const QString& k : keyNames)
        keys.push_back(FieldByName(k).Value());
    const int recNo = RecNo();
    QByteArray bytes = GetRecords(FPacketRecords, grReset).AsBytes();
    for (TClientDataSet* c : std::vector<TClientDataSet*>(FShared->Cursors))
        c->EmptyRecords();
    LoadPacketRows(bytes, true);
    bool found = false;
    if (!keyNames.isEmpty() && !IsEmpty())
        found = Locate(keyNames.join(QLatin1Char(';')), keys.size() == 1 ? keys[0] : Variant(keys));
    if (!found && !IsEmpty())
        SetRecNo(std::min(std::max(recNo, 1), RecordCount()));
}

void TClientDataSet::CloneCursor(TClientDataSet& source, bool reset, bool keepSettings)
{
    source.CheckActive();
    Close();
    ClearFields();
    FieldDefs() = source.FieldDefs();
    // the clone's records are the source's: its fields give the same record structure
    for (TField* f : source.Fields()) {
        TField& g = AddField(f->FieldName(), f->DataType(), f->Size(), f->FieldKind());
        g.SetPrecision(f->Precision());
        g.SetRequired(f->Required());
        g.SetReadOnly(f->ReadOnly());
        g.SetVisible(f->Visible());
        g.SetDisplayLabel(f->DisplayLabel());
        g.SetDisplayFormat(f->DisplayFormat());
        g.SetProviderFlags(f->ProviderFlags());
        g.SetOrigin(f->Origin());
        g.SetLookupDataSet(f->LookupDataSet());
        g.SetKeyFields(f->KeyFields());
        g.SetLookupKeyFields(f->LookupKeyFields());
        g.SetLookupResultField(f->LookupResultField());
    }
    OnCalcFields = source.OnCalcFields;
    FRemoteServer = source.FRemoteServer;
    FProviderName = source.FProviderName;
    if (keepSettings && !reset) {
        OnReconcileError = source.OnReconcileError;
        SetReadOnly(source.ReadOnly());
    }
    if (!reset) {
        SetIndexFieldNames(source.IndexFieldNames());
        SetFilterOptions(source.FilterOptions());
        SetFilter(source.Filter());
        SetFiltered(source.Filtered());
        OnFilterRecord = source.OnFilterRecord;
    }
    FCloneSource = &source;
    try {
        Open();
    } catch (...) {
        FCloneSource = nullptr;
        throw;
    }
    FCloneSource = nullptr;
    FProviderEOF = true;
}

// ---- nested datasets ----

TClientDataSet* TClientDataSet::NestedMaster() const
{
    return FNestedSource ? dynamic_cast<TClientDataSet*>(FNestedSource->DataSet()) : nullptr;
}

void TClientDataSet::DoAfterClose()
{
    // the default fields died with the closing: the details must not keep pointing at them
    for (TClientDataSet* d : FNested)
        if (d->FDataSetField && std::find(Fields().begin(), Fields().end(), d->FDataSetField) == Fields().end())
            d->FDataSetField = nullptr;
    TMemDataSet::DoAfterClose();
}

void TClientDataSet::SetDataSetField(TField* field)
{
    if (field == FDataSetField)
        return;
    Close();
    if (TClientDataSet* m = NestedMaster())
        m->FNested.erase(std::remove(m->FNested.begin(), m->FNested.end(), this), m->FNested.end());
    FNestedLink.reset();
    FNestedSource.reset();
    FDataSetField = nullptr;
    FDataSetFieldName.clear();
    if (!field)
        return;
    auto* master = dynamic_cast<TClientDataSet*>(field->DataSet());
    if (field->DataType() != TFieldType::ftDataSet || !master)
        DatabaseError(QLatin1String(msg::NotNestedField).arg(field->FieldName()), this);
    FDataSetField = field;
    FDataSetFieldName = field->FieldName();
    master->FNested.push_back(this);
    FNestedSource = std::make_unique<TDataSource>();
    FNestedSource->SetDataSet(master);
    FNestedLink = std::make_unique<TNestedLink>(this);
    FNestedLink->SetDataSource(FNestedSource.get());
    if (master->Active())
        Open();
}

QByteArray TClientDataSet::NestedPacket(TRecordId masterRec) const
{
    TDataPacket p;
    p.FieldDefs = CurrentDefs();
    auto it = FShared->MasterRows.find(masterRec);
    if (it != FShared->MasterRows.end())
        for (TRecordId id : it->second)
            p.Rows.push_back(RowValues(id, true));
    return p.Encode();
}

std::vector<TRecordId> TClientDataSet::LoadMasterRows(TRecordId masterRec)
{
    TShared& sh = *FShared;
    if (!sh.LoadedMasters.insert(masterRec).second)
        return {};
    QByteArray bytes = NestedMaster()->RecordValue(masterRec, *FDataSetField).AsBytes();
    if (bytes.isEmpty())
        return {};
    std::vector<TRecordId> loaded = ReadRows(bytes);
    for (TRecordId id : loaded)
        sh.AddRow(id, masterRec);
    return loaded;
}

void TClientDataSet::NestedMasterMoved()
{
    TClientDataSet* m = NestedMaster();
    if (!m)
        return;
    if (!m->Active()) {
        Close();
        return;
    }
    if (!Active()) {
        if (State() == dsInactive && FShared == nullptr)
            Open();
        return;
    }
    const TRecordId cur = m->CurrentRecordId();
    if (cur == FCurMaster && State() != dsOpening)
        return;
    if (State() != dsOpening)
        CheckBrowseMode();
    TShared& sh = *FShared;
    const bool loading = State() == dsOpening;
    for (TRecordId id : NaturalRecords().ToVector())
        DetachRecord(id);
    FCurMaster = cur;
    if (cur != kNoRecord)
        LoadMasterRows(cur);
    if (cur != kNoRecord)
        if (auto it = sh.MasterRows.find(cur); it != sh.MasterRows.end())
            for (TRecordId id : it->second)
                loading ? LoadExistingRecord(id) : AttachRecord(id);
    if (!loading) {
        Resync();
        First();
    }
}

} // namespace ormel::db
