/*
 * Keeps a dataset's records as ids into a store and shows them through a cursor. Opening binds the
 * fields to slots of a record layout, loads the ids in natural order and derives two more lists:
 * the order by index keys and the view left by filter and master range. The cursor is a position
 * in what is visible, so code that changes a list has to settle the cursor again. Edits go into a
 * separate buffer and reach the store on Post. The state decides which record a field reads, and
 * calculation and filter handlers switch it for a moment to a record of their own.
 */
#include "db/DataSet.h"

#include "db/DataSource.h"
#include "db/FilterExpression.h"
#include "db/IndexKeyCode.h"
#include "db/TextSharing.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

namespace ormel::db {

namespace {
// The position of the first record of a list that passes test, walking the list by its iterator;
// fetch is given the record kAhead places on, near the one half as far.
template <typename Test, typename Fetch, typename Near> int ScanList(const TRecordList& v, Test test, Fetch fetch, Near near)
{
    // In a list of 20 the first turn fetches record 16 and gives record 8 to near, then both move
    // on by one. From record 16 on, near sees a record 8 turns after its fetch was asked for. A
    // list of 16 or fewer is scanned without any fetch.
    constexpr int kAhead = 16;
    const auto end = v.end();
    auto ahead = v.begin(), half = v.begin();
    for (int k = 0; k < kAhead && ahead != end; ++k, ++ahead)
        if (k < kAhead / 2)
            ++half;
    int i = 0;
    for (auto it = v.begin(); it != end; ++it, ++i) {
        if (ahead != end) {
            fetch(*ahead);
            ++ahead;
        }
        if (half != end) {
            near(*half);
            ++half;
        }
        if (test(*it))
            return i;
    }
    return -1;
}

bool IsEditing(TDataSetState s)
{
    return s == dsEdit || s == dsInsert;
}

void Fire(const TDataSetNotifyEvent& ev, TDataSet& ds)
{
    if (ev)
        ev(ds);
}
} // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet()
{
    // The links are cut on both sides before the members go: first to its own master, then from
    // the sources that show it. The loop runs over a copy because SetDataSet may change
    // FDataSources.
    if (FMasterLink)
        FMasterLink->SetDataSource(nullptr);
    for (TDataSource* s : std::vector<TDataSource*>(FDataSources))
        s->SetDataSet(nullptr);
}

// ---- structure ----

TField& TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    if (Active())
        DatabaseError(QLatin1String(msg::DataSetOpen), this);
    // Fields made from the definitions and fields added by hand do not mix: the first field added
    // drops the generated set, and references to those fields end with it.
    if (FDefaultFields)
        ClearFields();
    if (FindField(name))
        DatabaseError(QLatin1String(msg::DuplicateFieldName).arg(name), this);
    FOwnedFields.push_back(std::make_unique<TField>(this, name, type, size, kind));
    TField* f = FOwnedFields.back().get();
    // The index is the field's place in the list; BindFields tries the definition at this place
    // first.
    f->FIndex = static_cast<int>(FFields.FList.size());
    FFields.Add(f);
    return *f;
}

TField& TDataSet::AddFieldCopy(const TField& source)
{
    TField& f = AddField(source.FFieldName, source.FDataType, source.FSize, source.FFieldKind);
    // the members as set, not as read: an unset label or width stays unset
    f.FDisplayLabel = source.FDisplayLabel;
    f.FDisplayFormat = source.FDisplayFormat;
    f.FEditFormat = source.FEditFormat;
    f.FEditMask = source.FEditMask;
    f.FOrigin = source.FOrigin;
    f.FKeyFields = source.FKeyFields;
    f.FLookupKeyFields = source.FLookupKeyFields;
    f.FLookupResultField = source.FLookupResultField;
    f.FLookupDataSet = source.FLookupDataSet;
    f.FProviderFlags = source.FProviderFlags;
    f.FRequired = source.FRequired;
    f.FReadOnly = source.FReadOnly;
    f.FVisible = source.FVisible;
    f.FPrecision = source.FPrecision;
    f.FCurrency = source.FCurrency;
    f.FDisplayWidth = source.FDisplayWidth;
    f.Tag = source.Tag;
    f.OnValidate = source.OnValidate;
    f.OnChange = source.OnChange;
    f.OnGetText = source.OnGetText;
    f.OnSetText = source.OnSetText;
    return f;
}

void TDataSet::ClearFields()
{
    if (Active())
        DatabaseError(QLatin1String(msg::DataSetOpen), this);
    // The list goes before the owners, since it refers to the fields that FOwnedFields destroys.
    FFields.Clear();
    FOwnedFields.clear();
    FDefaultFields = false;
}

TField& TDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        DatabaseError(QLatin1String(msg::FieldNotFound).arg(name), this);
    return *f;
}

namespace {
// The fields of a list of names, as last found: the calculated and look-up fields of every record and
// each Lookup ask for the same few lists again, and parsing one costs more than the look-up itself. An
// entry is used only while each field it names is still at its place in the dataset under that name,
// so a changed or rebuilt field list finds its fields afresh.
struct TFieldListMemo {
    QStringList Split;
    std::vector<int> Index;
    std::vector<TField*> Fields;
};
using TFieldListKey = std::pair<const TDataSet*, QString>;
struct TFieldListKeyHash {
    size_t operator()(const TFieldListKey& k) const { return qHash(k.second) ^ std::hash<const void*>()(k.first); }
};
constexpr size_t kFieldListMemoSize = 4096; // forgotten all at once beyond this
thread_local std::unordered_map<TFieldListKey, TFieldListMemo, TFieldListKeyHash> FieldListMemo;
} // namespace

std::vector<TField*> TDataSet::GetFieldList(const QString& names) const
{
    TFieldListKey key {this, names};
    // A hit is checked field by field: the place must exist, hold the same pointer and still carry
    // the name asked for. After a rename or removal the names are searched afresh and the entry is
    // overwritten.
    if (auto it = FieldListMemo.find(key); it != FieldListMemo.end()) {
        const TFieldListMemo& m = it->second;
        bool valid = true;
        for (size_t i = 0; valid && i < m.Fields.size(); ++i)
            valid = m.Index[i] < FFields.Count() && FFields[m.Index[i]] == m.Fields[i]
                && SameName(m.Fields[i]->FieldName(), m.Split[static_cast<qsizetype>(i)]);
        if (valid)
            return m.Fields;
    }
    std::vector<TField*> r;
    const QStringList split = SplitFieldNames(names);
    // An unknown name raises here, before anything is stored, so a failed list is not remembered.
    for (const QString& n : split)
        r.push_back(&FieldByName(n));
    if (FieldListMemo.size() >= kFieldListMemoSize)
        FieldListMemo.clear();
    TFieldListMemo& m = FieldListMemo[std::move(key)];
    m.Split = split;
    m.Fields = r;
    m.Index.clear();
    for (TField* f : r)
        m.Index.push_back(static_cast<int>(std::find(FFields.begin(), FFields.end(), f) - FFields.begin()));
    return r;
}

// Settles fields against definitions, whichever side is given: without fields they are made from
// the definitions, without definitions these are made from the data fields, and with neither it
// raises. Then the fields get their slots, and the store and the edit buffer are created for the
// finished layout.
void TDataSet::BindFields()
{
    InternalInitFieldDefs();
    if (FFields.Count() == 0) {
        if (FFieldDefs.Count() == 0)
            DatabaseError(QLatin1String(msg::NoFieldDefs), this);
        // the definitions refuse a second name already: a search per field would make a wide record's
        // opening quadratic (every change a server applies opens one)
        FFields.Reserve(static_cast<size_t>(FFieldDefs.Count()));
        for (int i = 0; i < FFieldDefs.Count(); ++i) {
            const TFieldDef& d = FFieldDefs[i];
            FOwnedFields.push_back(std::make_unique<TField>(this, d.Name, d.DataType, d.Size, TFieldKind::fkData));
            TField& f = *FOwnedFields.back();
            f.FIndex = static_cast<int>(FFields.FList.size());
            FFields.Add(&f);
            f.SetPrecision(d.Precision);
            f.SetRequired(d.Required);
            f.SetReadOnly(d.ReadOnly);
        }
        FDefaultFields = true;
    } else if (FFieldDefs.Count() == 0) {
        // a dataset built from its persistent fields
        for (TField* f : FFields)
            if (f->FieldKind() == TFieldKind::fkData) {
                TFieldDef& d = FFieldDefs.Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
                d.Precision = f->Precision();
            }
    }
    // The definitions are added first and in order, so slot number and definition number agree and
    // a data field can take i as its slot. Computed fields follow: with 5 definitions the first of
    // them gets slot 5.
    FLayout = TRecordLayout();
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        FLayout.Add(SlotKindOf(FFieldDefs[i].DataType));
    FHasCalc = FHasLookup = false;
    for (TField* f : FFields) {
        if (f->FieldKind() == TFieldKind::fkData) {
            // fields made from the definitions stand at their places: a wide record's fields need no search each
            int i = f->FIndex < FFieldDefs.Count() && SameName(FFieldDefs[f->FIndex].Name, f->FieldName())
                ? f->FIndex
                : FFieldDefs.IndexOf(f->FieldName());
            if (i < 0)
                DatabaseError(QLatin1String(msg::FieldNotFound).arg(f->FieldName()), this);
            // The types need not be equal, but their value kinds must be: the slot was laid out
            // from the definition's type, and the field reads it by its own.
            if (VarTypeOf(f->DataType()) != VarTypeOf(FFieldDefs[i].DataType))
                DatabaseError(QLatin1String(msg::FieldTypeMismatch)
                                  .arg(f->FieldName(), FieldTypeName(f->DataType()), FieldTypeName(FFieldDefs[i].DataType)),
                    this);
            f->FSlot = i;
            f->FFieldNo = i + 1;
        } else {
            f->FSlot = FLayout.Add(SlotKindOf(f->DataType()));
            f->FFieldNo = 0;
            FHasCalc = true;
            FHasLookup = FHasLookup || f->Lookup();
        }
    }
    // The store and the edit buffer take the address of FLayout and build their records by it, so
    // it must be finished before either is made.
    FLayout.Finish();
    FStore = CreateStore(FLayout);
    FEditBuf = TRecordBuffer(&FLayout);
}

void TDataSet::DoBeforeEdit()
{
    Fire(BeforeEdit, *this);
}
void TDataSet::DoBeforeInsert()
{
    Fire(BeforeInsert, *this);
}
void TDataSet::DoAfterPost()
{
    Fire(AfterPost, *this);
}
void TDataSet::DoAfterClose()
{
    Fire(AfterClose, *this);
}

namespace {

// A look-up field's key fields and the answers it had while one dataset's records are computed in
// one go, valid while the look-up dataset keeps the same state and rows. Keys of a look-up are few
// (types, states, codes); a field whose keys keep differing stops remembering.
struct TLookupCache {
    static constexpr size_t kMaxKeys = 64;
    struct TEntry {
        const TField* Field = nullptr;
        std::vector<TField*> Keys;
        const TDataSet* Source = nullptr;
        TDataSetState SourceState = dsInactive;
        size_t SourceRows = 0;
        std::vector<std::pair<Variant, Variant>> Answers;
        size_t Last = 0;
        bool Off = false;
    };
    const TDataSet* Owner = nullptr;
    std::vector<TEntry> Entries;

    // The reference holds until For adds another entry, as Entries may then move its elements.
    TEntry& For(const TField& AField)
    {
        for (TEntry& e : Entries)
            if (e.Field == &AField)
                return e;
        TEntry& e = Entries.emplace_back();
        e.Field = &AField;
        e.Keys = Owner->GetFieldList(AField.KeyFields());
        return e;
    }
};

// The cache of the open under way on this thread, lent to its CalculateFields.
thread_local TLookupCache* GLookupCache = nullptr;

} // namespace

void TDataSet::CalculateRecords(const std::vector<TRecordId>& ids)
{
    if (!FHasCalc || ids.empty())
        return;
    TLookupCache cache {this, {}};
    // the values computed repeat across the records (a type's name, a period): each is stored once;
    // a few records are not worth the look-up's table
    std::optional<TTextSharing> sharing;
    if (ids.size() >= 64)
        sharing.emplace();
    // Lent for the time of the loop and put back on both ways out, because calculations can nest:
    // another dataset computed in between on this thread lends its own cache the same way. Without
    // look-up fields none is lent.
    TLookupCache* const outer = std::exchange(GLookupCache, FHasLookup ? &cache : nullptr);
    try {
        for (TRecordId id : ids)
            CalculateFields(FStore->Buffer(id));
    } catch (...) {
        GLookupCache = outer;
        throw;
    }
    GLookupCache = outer;
}

void TDataSet::SettleCalculatedFields() const
{
    if (!FCalcPending)
        return;
    std::vector<TRecordId> ids;
    // Records that were computed when they were shown carry the mark and are left out, so their
    // handlers do not run a second time.
    for (TRecordId id : FNatural)
        if (!FLayout.IsCalculated(FStore->Buffer(id)))
            ids.push_back(id);
    auto* self = const_cast<TDataSet*>(this);
    // Cleared before the work, so that a handler which needs settled fields does not start it
    // again. A failure sets it back, and the records still unmarked are taken up at the next call.
    self->FCalcPending = false;
    try {
        self->CalculateRecords(ids);
    } catch (...) {
        self->FCalcPending = true;
        throw;
    }
}

// ---- open and close ----

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen, *this);
    try {
        BindFields();
        FState = dsOpening;
        InternalLoadRecords();
        if (FHasCalc) {
            // When deferred, a record is computed as it is shown, and SettleCalculatedFields does
            // the rest once an order, a filter or a search needs the computed values of all
            // records.
            if (CalculatesWhenRead())
                FCalcPending = true;
            else
                CalculateRecords(FNatural.ToVector());
        }
        FState = dsInactive;
        RebuildAll(kNoRecord);
        // the first record is shown at once: a calculation that fails fails the opening
        if (!View().empty())
            EnsureCalculated(View()[0]);
    } catch (...) {
        // ClearFields refuses an open dataset, so the state goes back first. The lists and the
        // edit buffer are emptied before the store is released, and the dataset can then be opened
        // again.
        FState = dsInactive;
        FCalcPending = false;
        FNatural.clear();
        FOrder.clear();
        FView.clear();
        FEditBuf = TRecordBuffer();
        FStore.reset();
        if (FDefaultFields)
            ClearFields();
        throw;
    }
    FCursor = View().empty() ? -1 : 0;
    FBof = true;
    FEof = View().empty();
    // Comes after the cursor and the end marks, since SetState tells the linked sources at once
    // and they may read the current record during the call.
    SetState(dsBrowse);
    Fire(AfterOpen, *this);
    if (!IsEmpty())
        Fire(AfterScroll, *this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose, *this);
    // closed while the controls are off: its fields may be new ones when they are on again (no state
    // stays "opening", so the mark cannot be mistaken)
    if (FDisableCount > 0)
        FDisableState = dsOpening;
    // The sources are told while the records still exist. A control that reads a field now gets no
    // buffer, as ActiveBuffer returns null for this state.
    SetState(dsInactive);
    InternalClose();
    FNatural.clear();
    FOrder.clear();
    FView.clear();
    FViewActive = FRangeActive = false;
    FCalcPending = false;
    FFilterExpr.reset();
    FCursor = -1;
    FBof = FEof = true;
    FEditId = kNoRecord;
    FEditBuf = TRecordBuffer();
    FStore.reset();
    if (FDefaultFields)
        ClearFields();
    DoAfterClose();
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QLatin1String(msg::DataSetClosed), this);
}

// ---- buffers and fields ----

const std::byte* TDataSet::ActiveBuffer() const
{
    // The state chooses the record a field reads: the edit buffer while editing, the record lent
    // by SetTempState inside a calculation or filter handler, the stored record under the cursor
    // while browsing. Null stands for no record, as on an empty view or a closed dataset.
    switch (FState) {
    case dsEdit:
    case dsInsert: return FEditBuf.Data();
    case dsCalcFields:
    case dsFilter: return FTempBuf;
    case dsBrowse: {
        const auto& v = View();
        if (FCursor < 0 || FCursor >= static_cast<int>(v.size()))
            return nullptr;
        const TRecordId id = v[static_cast<size_t>(FCursor)];
        EnsureCalculated(id);
        return FStore->Buffer(id);
    }
    default: return nullptr;
    }
}

std::byte* TDataSet::WritableBuffer(const TField& f)
{
    if (f.FSlot < 0 || FState == dsInactive)
        DatabaseError(QLatin1String(msg::DataSetClosed), this);
    // Inside OnCalcFields the handler writes straight into the record being computed. Data fields
    // are refused there, for a stored value would otherwise change without an edit.
    if (FState == dsCalcFields) {
        if (f.FieldKind() == TFieldKind::fkData)
            DatabaseError(QLatin1String(msg::NotEditing), this);
        return FTempBuf;
    }
    if (!IsEditing(FState))
        DatabaseError(QLatin1String(msg::NotEditing), this);
    // Outside a calculation computed fields are refused like read-only ones, as the next
    // calculation would overwrite what was set.
    if (f.ReadOnly() || f.FieldKind() == TFieldKind::fkCalculated || f.FieldKind() == TFieldKind::fkLookup)
        DatabaseError(QLatin1String(msg::FieldReadOnly).arg(f.DisplayLabel()), this);
    return FEditBuf.Data();
}

void TDataSet::FieldChanged(TField& f)
{
    // Writes made by a calculation handler stop here; going on would mark the record as modified
    // and notify the controls in the middle of a calculation.
    if (FState == dsCalcFields)
        return;
    FModified = true;
    // A computed field's own change does not call for a calculation. The controls and OnChange
    // come after this step, so they see computed values that match the new one.
    if (FHasCalc && FAutoCalcFields && !f.Calculated() && !f.Lookup())
        CalculateFields(FEditBuf.Data());
    DataEvent(deFieldChange, &f);
    if (f.OnChange)
        f.OnChange(f);
}

// Switches the state without telling the linked sources, for the length of one calculation or
// filter call. The caller keeps both old values and must restore them on success and on failure,
// as CalculateFields and Passes do; this is what lets such calls nest.
void TDataSet::SetTempState(TDataSetState s, std::byte* buf, TDataSetState& saved, std::byte*& savedBuf)
{
    saved = FState;
    savedBuf = FTempBuf;
    FState = s;
    FTempBuf = buf;
}

// Fills the computed slots of one record in place. Look-up fields are resolved in field order and
// OnCalcFields runs after them, so the handler can use what was looked up. The record is marked as
// calculated at the very end, and a call made while one is running returns at once.
void TDataSet::CalculateFields(std::byte* rec)
{
    TLookupCache* const cache = GLookupCache && GLookupCache->Owner == this ? GLookupCache : nullptr;
    if (!FHasCalc || FCalculating)
        return;
    TDataSetState saved;
    std::byte* savedBuf;
    SetTempState(dsCalcFields, rec, saved, savedBuf);
    FCalculating = true;
    try {
        for (TField* f : FFields) {
            // Emptied first, so that a field the handler leaves alone shows nothing rather than
            // the value of an earlier calculation.
            if (f->FieldKind() == TFieldKind::fkCalculated)
                FLayout.Clear(rec, f->FSlot);
            if (f->Lookup() && f->LookupDataSet() && f->LookupDataSet()->Active()) {
                TDataSet* source = f->LookupDataSet();
                TLookupCache::TEntry* e = cache ? &cache->For(*f) : nullptr;
                std::vector<TField*> own;
                const std::vector<TField*>& keys = e ? e->Keys : (own = GetFieldList(f->KeyFields()));
                Variant key;
                // One key field goes to Lookup as its bare value, several as an array, which
                // BuildLocateKeys takes apart again and counts against its field list.
                if (keys.size() == 1) {
                    key = FLayout.Get(rec, keys[0]->FSlot);
                } else {
                    VariantArray a;
                    for (TField* k : keys)
                        a.push_back(FLayout.Get(rec, k->FSlot));
                    key = Variant(std::move(a));
                }
                // A new entry has no Source yet and is set up here. Later a change in the look-up
                // dataset's state or number of visible rows drops the answers.
                if (e
                    && (e->Source != source || e->SourceState != source->State()
                        || e->SourceRows != source->VisibleRecords().size())) {
                    e->Source = source;
                    e->SourceState = source->State();
                    e->SourceRows = source->VisibleRecords().size();
                    e->Answers.clear();
                    e->Last = 0;
                }
                const Variant* known = nullptr;
                // Neighbouring records often share a key, so the last hit is tried before the list
                // is searched. A null key is neither searched nor remembered, since its answer is
                // null without a look-up.
                if (e && !e->Off && !key.IsNull()) {
                    if (e->Last < e->Answers.size() && e->Answers[e->Last].first == key)
                        known = &e->Answers[e->Last].second;
                    else
                        for (size_t i = 0; i < e->Answers.size(); ++i)
                            if (e->Answers[i].first == key) {
                                e->Last = i;
                                known = &e->Answers[i].second;
                                break;
                            }
                }
                if (known) {
                    FLayout.Set(rec, f->FSlot, *known);
                } else {
                    Variant r
                        = key.IsNull() ? Variant::Null() : source->Lookup(f->LookupKeyFields(), key, f->LookupResultField());
                    Variant value = f->Convert(r);
                    if (e && !e->Off && !key.IsNull()) {
                        // With 64 answers kept, the next new key turns the memory off, and from
                        // then on the look-up dataset is asked for each record again.
                        if (e->Answers.size() >= TLookupCache::kMaxKeys)
                            e->Off = true;
                        else {
                            e->Last = e->Answers.size();
                            e->Answers.emplace_back(std::move(key), value);
                        }
                    }
                    FLayout.Set(rec, f->FSlot, std::move(value));
                }
            } else if (f->Lookup()) {
                // The look-up dataset is missing or closed: the field is emptied, not left with a
                // value from before.
                FLayout.Clear(rec, f->FSlot);
            }
        }
        if (OnCalcFields)
            OnCalcFields(*this);
        FLayout.SetCalculated(rec, true);
    } catch (...) {
        FCalculating = false;
        FState = saved;
        FTempBuf = savedBuf;
        throw;
    }
    FCalculating = false;
    FState = saved;
    FTempBuf = savedBuf;
}

Variant TDataSet::GetOldValue(const TField& f) const
{
    // While a record is edited its old values are still in the store, as Edit copied them to the
    // edit buffer. A new record has no old values, and in other states old and current are the
    // same.
    if (FState == dsEdit && f.FSlot >= 0)
        return FLayout.Get(FStore->Buffer(FEditId), f.FSlot);
    if (FState == dsInsert)
        return Variant::Null();
    return f.Value();
}

Variant TDataSet::GetNewValue(const TField& f) const
{
    return f.Value();
}

Variant TDataSet::RecordValue(TRecordId id, const TField& f) const
{
    // Data fields skip this, so that reading them does not set off a deferred calculation.
    if (f.FieldKind() != TFieldKind::fkData)
        EnsureCalculated(id);
    return FLayout.Get(FStore->Buffer(id), f.FSlot);
}

TRecordId TDataSet::LoadRecord()
{
    TRecordId id = FStore->Allocate();
    // Appending keeps FNatural sorted by rank, since a newly allocated record ranks last.
    FNatural.push_back(id);
    return id;
}

void TDataSet::SetRecordValue(TRecordId id, const TField& f, const Variant& v)
{
    Variant converted;
    FLayout.Set(FStore->Buffer(id), f.FSlot, f.Stored(v, converted));
}

// ---- notifications ----

void TDataSet::DataEvent(TDataEvent ev, TField* info)
{
    // While the controls are off, events are dropped and one flag remembers that data changed. A
    // change of state needs no flag, because EnableControls compares the state with the one kept
    // at the start.
    if (ControlsDisabled()) {
        if (ev != deUpdateState && ev != deUpdateRecord && ev != deCheckBrowseMode)
            FDisabledChange = true;
        return;
    }
    // A copy is walked because a receiver may link or unlink a source during the call.
    for (TDataSource* s : std::vector<TDataSource*>(FDataSources))
        s->DataEvent(ev, info);
}

void TDataSet::SetState(TDataSetState s)
{
    if (FState == s)
        return;
    FState = s;
    // Edit relies on this to start with an unmodified record; the flag then tells CheckBrowseMode
    // whether to post or to cancel.
    FModified = false;
    DataEvent(deUpdateState);
}

void TDataSet::DisableControls()
{
    if (FDisableCount++ == 0) {
        FDisableState = FState;
        FDisabledChange = false;
    }
}

void TDataSet::EnableControls()
{
    // A call without a matching DisableControls does nothing, and of nested calls the last one
    // sends the events.
    if (FDisableCount == 0 || --FDisableCount > 0)
        return;
    const bool reopened = FDisableState == dsOpening;
    // A dataset closed and reopened stands at dsBrowse, perhaps just as it did at the start. The
    // mark dsOpening left by Close still makes the two states differ, so the sources are told.
    if (FDisableState != FState)
        DataEvent(deUpdateState);
    // closed and opened again: the links find their fields anew before they show the records
    if (reopened && Active())
        DataEvent(deLayoutChange);
    if (FDisabledChange && Active()) {
        FDisabledChange = false;
        DataEvent(deDataSetChange);
    }
}

// ---- navigation ----

int TDataSet::RecordCount() const
{
    return Active() ? static_cast<int>(View().size()) : 0;
}

bool TDataSet::IsEmpty() const
{
    // A dataset without visible records does not count as empty while a new record is being
    // inserted.
    return !Active() || (View().empty() && FState != dsInsert);
}

int TDataSet::RecNo() const
{
    // Numbers count from 1. A record being inserted has no place yet and gives -1; a closed
    // dataset gives 0, as does an open one without records, whose cursor is -1.
    if (!Active() || FState == dsInsert)
        return Active() ? -1 : 0;
    return FCursor + 1;
}

void TDataSet::DoScrollTo(int pos, bool toFirst, bool toLast)
{
    CheckActive();
    // An edit under way is posted or cancelled before the size is taken, because posting may
    // change the number of visible records.
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    const int n = static_cast<int>(View().size());
    // A position out of range is drawn to the nearest record: with 10 records, 25 becomes 9 and -3
    // becomes 0.
    FCursor = n == 0 ? -1 : std::clamp(pos, 0, n - 1);
    FBof = toFirst || n == 0;
    FEof = toLast || n == 0;
    if (FHasCalc && FCursor >= 0)
        CalculateFields(FStore->Buffer(View()[static_cast<size_t>(FCursor)]));
    DataEvent(toFirst || toLast ? deDataSetChange : deDataSetScroll);
    Fire(AfterScroll, *this);
}

void TDataSet::First()
{
    DoScrollTo(0, true, false);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    // More records are asked for before the size is taken, so that the last position counts those
    // that have just arrived.
    InternalFetchMore(true);
    DoScrollTo(static_cast<int>(View().size()) - 1, false, true);
}

void TDataSet::SetRecNo(int v)
{
    CheckActive();
    if (v - 1 != FCursor)
        DoScrollTo(v - 1, false, false);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    int moved = 0;
    // With 50 records loaded, the cursor at 48 and a distance of 5, position 53 is past the end,
    // so more records are asked for until the target exists or a fetch reports none.
    while (distance > 0 && FCursor + distance >= static_cast<int>(View().size()) && InternalFetchMore(false)) { }
    const int n = static_cast<int>(View().size());
    if (n == 0) {
        FBof = FEof = true;
    } else if ((distance > 0 && !FEof) || (distance < 0 && !FBof)) {
        // At the first record with FBof off, a step of -1 gives target -1: the cursor stays at 0,
        // FBof goes on and the result is 0. A second such step no longer gets in here. Loops that
        // walk until an end mark depend on this extra step.
        FBof = FEof = false;
        int target = FCursor + distance;
        if (target >= n) {
            target = n - 1;
            FEof = true;
        } else if (target < 0) {
            target = 0;
            FBof = true;
        }
        moved = target - FCursor;
        FCursor = target;
        // A step that merely met an end sends no scroll event, as the same record is still shown;
        // AfterScroll fires in either case.
        if (moved != 0) {
            if (FHasCalc)
                CalculateFields(FStore->Buffer(View()[static_cast<size_t>(FCursor)]));
            DataEvent(deDataSetScroll);
        }
    }
    Fire(AfterScroll, *this);
    return moved;
}

TRecordId TDataSet::CurrentRecordId() const
{
    if (!Active() || FState == dsInsert || FCursor < 0)
        return kNoRecord;
    // The id fixed by Edit is the record Post will write back, so it is used here instead of the
    // one under the cursor.
    if (FState == dsEdit)
        return FEditId;
    const auto& v = View();
    return FCursor < static_cast<int>(v.size()) ? v[static_cast<size_t>(FCursor)] : kNoRecord;
}

// ---- editing ----

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (IsEditing(FState)) {
        // The controls hand over their pending input first, because that input may be what sets
        // FModified. An edit without any change is then cancelled, so no post events run for it.
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (!IsEditing(FState))
        DatabaseError(QLatin1String(msg::NotEditing), this);
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckEditable()
{
    if (!CanModify())
        DatabaseError(QLatin1String(Active() ? msg::DataSetReadOnly : msg::DataSetClosed), this);
}

void TDataSet::Edit()
{
    CheckActive();
    if (IsEditing(FState))
        return;
    // With no record to edit a new one is begun; the indexing by FCursor below needs a view that
    // is not empty.
    if (View().empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckEditable();
    DoBeforeEdit();
    FEditId = View()[static_cast<size_t>(FCursor)];
    // The computed slots must be filled before the copy, or the edit buffer would start without
    // them.
    EnsureCalculated(FEditId);
    FLayout.Copy(FEditBuf.Data(), FStore->Buffer(FEditId));
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit, *this);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::BeginInsertAppend(bool append)
{
    CheckActive();
    CheckBrowseMode();
    CheckEditable();
    DoBeforeInsert();
    Fire(BeforeScroll, *this);
    const auto& v = View();
    // The anchor is the record the new one will stand in front of. Its id is kept, not its
    // position, since positions may shift before Post uses it.
    FInsertAnchor = append || FCursor < 0 ? kNoRecord : v[static_cast<size_t>(FCursor)];
    std::byte* buf = FEditBuf.Data();
    FLayout.Destroy(buf);
    FLayout.Init(buf);
    // Under a master's range the new record starts with the range values, so a detail record
    // belongs to its master from the start and passes the range when posted.
    if (FRangeActive)
        for (size_t i = 0; i < FRangeSlots.size(); ++i)
            FLayout.Set(buf, FRangeSlots[i], FRangeValues[i]);
    FEditId = kNoRecord;
    SetState(dsInsert);
    try {
        if (FAutoCalcFields)
            CalculateFields(buf);
        Fire(OnNewRecord, *this);
    } catch (...) {
        // A failing calculation or OnNewRecord handler takes the insertion back: the cursor has
        // not moved, so returning to dsBrowse shows the former record again.
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    FModified = false; // defaults alone do not make the new record worth keeping
    DataEvent(deDataSetChange);
    Fire(AfterInsert, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::CheckRequiredFields()
{
    // Read-only fields are passed over because WritableBuffer would not let a user fill them, and
    // an auto-increment field may still lack its number at this point.
    for (TField* f : FFields)
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == TFieldKind::fkData && f->DataType() != TFieldType::ftAutoInc
            && f->IsNull())
            DatabaseError(QLatin1String(msg::FieldRequired).arg(f->DisplayLabel()), this);
}

// Runs op until it succeeds or the handler gives up. The action starts as daFail, so a handler
// that sets nothing lets the error pass on; an answer other than daFail and daAbort runs op again.
// A failing op must therefore leave no half-done work behind.
void TDataSet::RunWithErrorEvent(const TDataSetErrorEvent& ev, const std::function<void()>& op)
{
    for (;;) {
        try {
            op();
            return;
        } catch (const EOrmelError& e) {
            if (!ev)
                throw;
            TDataAction action = TDataAction::daFail;
            ev(*this, e, action);
            if (action == TDataAction::daFail)
                throw;
            if (action == TDataAction::daAbort)
                Abort();
        }
    }
}

void TDataSet::Post()
{
    CheckActive();
    // UpdateRecord raises outside dsEdit and dsInsert. InternalPost depends on that, as it treats
    // any state but dsEdit as an insertion.
    UpdateRecord();
    // With automatic calculation off, the computed fields are brought up to date here, before
    // BeforePost and the checks see the record.
    if (!FAutoCalcFields && IsEditing(FState))
        CalculateFields(FEditBuf.Data());
    DataEvent(deCheckBrowseMode);
    Fire(BeforePost, *this);
    // The check for required fields runs inside, so OnPostError hears of a missing value too and
    // can fill it and ask for another try.
    RunWithErrorEvent(OnPostError, [this] {
        CheckRequiredFields();
        InternalPost();
    });
    FEditId = kNoRecord;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoAfterPost();
}

void TDataSet::InternalPost()
{
    std::byte* buf = FEditBuf.Data();
    if (FState == dsEdit) {
        const TRecordId id = FEditId;
        std::byte* rec = FStore->Buffer(id);
        // Compared before the copy, which overwrites the old values. The comparison regards case
        // even for a case-insensitive key: "abc" changed to "ABC" counts as changed, and the
        // record is placed again.
        bool keyChanged = false;
        for (const TIndexKey& k : FIndexKeys)
            keyChanged = keyChanged || FLayout.Compare(rec, buf, k.Slot, false) != 0;
        // Called while the record still holds its old values, so an override can keep them, or
        // refuse by raising and leave the record untouched.
        DoRecordModifying(id);
        FLayout.Copy(rec, buf);
        DoRecordModified(id);
        PlaceModified(id, keyChanged);
        SetCursorTo(id, FCursor);
    } else {
        const TRecordId id = FStore->Allocate();
        FLayout.Copy(FStore->Buffer(id), buf);
        // The rank is settled before the record enters a list, since the lists place it by rank
        // where no key decides.
        RankInserted(id, FInsertAnchor);
        try {
            DoRecordInserted(id);
        } catch (...) {
            // Gives the record back, so that another try from OnPostError allocates a new one and
            // no unlisted record is left over.
            FStore->Release(id);
            throw;
        }
        PlaceNewRecord(id);
        SetCursorTo(id, FCursor);
    }
}

void TDataSet::Cancel()
{
    if (!IsEditing(FState))
        return;
    DataEvent(deCheckBrowseMode);
    Fire(BeforeCancel, *this);
    FEditId = kNoRecord;
    SetState(dsBrowse);
    const int n = static_cast<int>(View().size());
    FCursor = n == 0 ? -1 : std::clamp(FCursor, 0, n - 1);
    DataEvent(deDataSetChange);
    Fire(AfterCancel, *this);
}

void TDataSet::Delete()
{
    CheckActive();
    // A record being inserted is in no list yet, so deleting it means giving up the insertion.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (View().empty())
        DatabaseError(QLatin1String(msg::DataSetEmpty), this);
    CheckEditable();
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete, *this);
    Fire(BeforeScroll, *this);
    RunWithErrorEvent(OnDeleteError, [this] { InternalDelete(); });
    FEditId = kNoRecord;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    Fire(AfterDelete, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::InternalDelete()
{
    const TRecordId id = FState == dsEdit ? FEditId : View()[static_cast<size_t>(FCursor)];
    // Runs while the record is whole and still listed. The lists then let go of the id before the
    // store takes it back, so that no list holds a released record.
    DoRecordDeleting(id);
    RemoveFromLists(id);
    if (!KeepsDeletedRecords())
        FStore->Release(id);
    const int n = static_cast<int>(View().size());
    // The position stays, so the record after the deleted one becomes current: with 10 records,
    // deleting position 3 leaves the cursor at 3, and deleting the last, 9, moves it to 8.
    FCursor = n == 0 ? -1 : std::min(FCursor, n - 1);
    FBof = FEof = n == 0;
}

void TDataSet::AppendRecord(const std::vector<Variant>& values)
{
    PostRecord(values, true);
}

void TDataSet::InsertRecord(const std::vector<Variant>& values)
{
    PostRecord(values, false);
}

void TDataSet::PostRecord(const std::vector<Variant>& values, bool append)
{
    CheckActive();
    // Checked before the insertion begins, so a list that is too long leaves no new record half
    // filled.
    if (values.size() > FFields.FList.size())
        DatabaseError(
            QLatin1String(msg::TooManyValues).arg(QString::number(values.size()), QString::number(FFields.FList.size())), this);
    BeginInsertAppend(append);
    // An Empty value leaves the field as the new record has it, with its default or range value,
    // whereas Null is written like any other value. A read-only field still takes up its place in
    // the list, but its value is skipped.
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].IsEmpty() && !FFields.FList[i]->ReadOnly())
            FFields.FList[i]->SetValue(values[i]);
    Post();
}

// ---- record lists: natural order, index order, visible view ----

bool TDataSet::LessByIndex(TRecordId a, TRecordId b) const
{
    const std::byte* ra = FStore->Buffer(a);
    const std::byte* rb = FStore->Buffer(b);
    for (const TIndexKey& k : FIndexKeys) {
        int c = FLayout.Compare(ra, rb, k.Slot, k.CaseIns);
        if (c != 0)
            return k.Desc ? c > 0 : c < 0;
    }
    // Ranks tell equal keys apart, so a record has one definite place. The binary searches rely on
    // that, and it agrees with the stable sort in RebuildOrder, which leaves equal keys in natural
    // order.
    return FStore->Rank(a) < FStore->Rank(b);
}

// The records of a search's later steps are fetched ahead, their texts one step ahead, when the
// record itself has come.
void TDataSet::TouchKeys(TRecordId id, int ahead) const
{
    const std::byte* rec = FStore->Buffer(id);
    if (ahead > 1) {
        __builtin_prefetch(rec);
        return;
    }
    for (const TIndexKey& k : FIndexKeys)
        if (FLayout.Slot(k.Slot).Kind == TSlotKind::String) {
            if (const TTextBlock* b = FLayout.TextBlock(rec, k.Slot))
                __builtin_prefetch(b);
            break;
        }
}

bool TDataSet::TIndexLess::operator()(const TRecordId& x, const TListKey& xCode) const
{
    // Codes that differ settle the order without reading a record. Equal codes may leave it open:
    // where a lone key's codes prove the values the same, the ranks decide; otherwise the records
    // are compared in full.
    if (const int c = CompareKeyCodes(Kind, xCode, Code))
        return Desc ? c > 0 : c < 0;
    if (Alone && SameValueByCodes(Kind, xCode, Code)) // the same value: the natural order decides
        return RanksLast || Set->FStore->Rank(x) < Set->FStore->Rank(Id);
    return Set->LessByIndex(x, Id);
}

void TDataSet::TSameValueRanks::operator()(TRecordId x, const TListKey& xCode) const
{
    if (SameValueByCodes(Kind, xCode, Code))
        Set->FStore->FetchRank(x);
}

TDataSet::TKeyedInsert TDataSet::KeyedInsertOf(TRecordList& list, TRecordId id) const
{
    // Both callers make sure that there is an index key. A new record must stand in FNatural
    // before the call, because ranksLast is read off the end of that list.
    const TIndexKey& lead = FIndexKeys.front();
    const TSlotKind kind = FLayout.Slot(lead.Slot).Kind;
    const TListKey code = IndexKeyCode(FLayout, FStore->Buffer(id), lead.Slot);
    const bool alone = FIndexKeys.size() == 1;
    // a record just added ranks after every other: among equal values it goes last, unread
    const bool ranksLast = !FNatural.empty() && FNatural[FNatural.size() - 1] == id;
    TKeyedInsert in {&list, {this, id, code, kind, lead.Desc, alone, ranksLast}, id, code};
    // records of the same value are ordered by rank, each a miss in a long list: those of the group
    // the search ends in are asked for together
    if (alone && !ranksLast)
        in.OnGroup = {this, code, kind};
    return in;
}

void TDataSet::InsertInOrder(TRecordList& list, TRecordId id) const
{
    // Finds the place by rank when there is no index, by the kept codes when the list has them,
    // and by comparing records otherwise. The search takes the list as sorted by that same order,
    // so a listed record whose key changed must be taken out first.
    if (FIndexKeys.empty()) {
        const uint64_t rank = FStore->Rank(id);
        list.insert(list.partition_point([&](TRecordId x) { return FStore->Rank(x) < rank; }), id);
    } else if (list.Keyed()) {
        const TKeyedInsert in = KeyedInsertOf(list, id);
        list.insert_keyed(in.Less, id, in.Key, in.OnGroup);
    } else {
        list.insert(list.partition_point(
                        [&](TRecordId x) { return LessByIndex(x, id); }, [&](TRecordId x, int ahead) { TouchKeys(x, ahead); }),
            id);
    }
}

void TDataSet::BuildIndexKeys()
{
    FIndexKeys.clear();
    QStringList fields, desc, ci;
    bool allDesc = false, allCi = false;
    if (!FIndexName.isEmpty()) {
        auto it = std::find_if(
            FIndexDefs.begin(), FIndexDefs.end(), [&](const TIndexDef& d) { return SameName(d.Name, FIndexName); });
        if (it == FIndexDefs.end())
            DatabaseError(QLatin1String(msg::IndexNotFound).arg(FIndexName), this);
        fields = SplitFieldNames(it->Fields);
        desc = SplitFieldNames(it->DescFields);
        ci = SplitFieldNames(it->CaseInsFields);
        // An index's own list of descending fields overrules the option: with ixDescending and
        // DescFields "A", an index on "A;B" sorts A downwards and B upwards.
        allDesc = (it->Options & ixDescending) && desc.isEmpty();
        allCi = (it->Options & ixCaseInsensitive) && ci.isEmpty();
    } else {
        fields = SplitFieldNames(FIndexFieldNames);
    }
    auto listed = [](const QStringList& l, const QString& n) {
        return std::any_of(l.begin(), l.end(), [&](const QString& x) { return SameName(x, n); });
    };
    // An unknown field raises with FIndexKeys partly filled; SetOrder answers that by building the
    // previous order again.
    for (const QString& n : fields)
        FIndexKeys.push_back({FieldByName(n).FSlot, allDesc || listed(desc, n), allCi || listed(ci, n)});
}

namespace {
// One key of a sort, taken out of the records once: the comparisons then read a flat array instead
// of a record each, and a text compares by its collation key.
struct TSortColumn {
    TSlotKind Kind;
    bool Desc;
    std::vector<uint8_t> Nulls;
    std::vector<int64_t> Ints;
    std::vector<double> Reals;
    std::vector<Decimal> Decimals;
    std::vector<TTextSortKey> Texts;
    std::vector<TListKey> Codes; // of the texts: most comparisons need no collation key

    int Compare(uint32_t a, uint32_t b) const
    {
        if (Kind == TSlotKind::String) {
            // A difference between the codes is final. Equal codes may hide a difference further
            // on in the text, which the collation key settles.
            if (const int c = CompareKeyCodes(Kind, Codes[a], Codes[b]))
                return c;
            return Texts[a].Compare(Texts[b]); // nulls are in the key
        }
        // Nulls sort before values: a null against 5 gives -1. The caller turns the result round
        // for a descending key, so nulls come last there.
        if (Nulls[a] || Nulls[b])
            return Nulls[a] == Nulls[b] ? 0 : (Nulls[a] ? -1 : 1);
        switch (Kind) {
        case TSlotKind::Double:
        case TSlotKind::DateTime: return Reals[a] < Reals[b] ? -1 : (Reals[b] < Reals[a] ? 1 : 0);
        case TSlotKind::Decimal: return Decimals[a].Compare(Decimals[b]);
        default: return Ints[a] < Ints[b] ? -1 : (Ints[b] < Ints[a] ? 1 : 0);
        }
    }
};
} // namespace

void TDataSet::RebuildOrder()
{
    FOrder.clear();
    if (FIndexKeys.empty())
        return;
    // A deferred calculation has to be done before the keys are read, or records not yet computed
    // would be sorted by slots nobody has filled.
    if (std::any_of(FIndexKeys.begin(), FIndexKeys.end(), [this](const TIndexKey& k) { return IsCalcSlot(k.Slot); }))
        SettleCalculatedFields();
    const std::vector<TRecordId> natural = FNatural.ToVector();
    const size_t n = natural.size();
    std::vector<const std::byte*> recs(n);
    for (size_t i = 0; i < n; ++i)
        recs[i] = FStore->Buffer(natural[i]);
    std::vector<TSortColumn> columns;
    bool byRecord = false; // a binary key is compared in the records themselves
    for (const TIndexKey& key : FIndexKeys) {
        const TSlotKind kind = FLayout.Slot(key.Slot).Kind;
        if (kind == TSlotKind::Bytes) {
            // One binary key makes the whole sort compare records. The columns gathered so far
            // then serve merely to lend a leading text key its codes.
            byRecord = true;
            break;
        }
        TSortColumn& c = columns.emplace_back(TSortColumn {kind, key.Desc, {}, {}, {}, {}, {}, {}});
        if (kind == TSlotKind::String) {
            c.Texts.reserve(n);
            c.Codes.reserve(n);
            for (const std::byte* rec : recs) {
                c.Texts.emplace_back(FLayout.TextBlock(rec, key.Slot), key.CaseIns, FLayout.IsNull(rec, key.Slot));
                c.Codes.push_back(IndexKeyCode(FLayout, rec, key.Slot));
            }
            continue;
        }
        c.Nulls.resize(n);
        for (size_t i = 0; i < n; ++i)
            c.Nulls[i] = FLayout.IsNull(recs[i], key.Slot);
        switch (kind) {
        case TSlotKind::Double:
        case TSlotKind::DateTime:
            c.Reals.resize(n);
            for (size_t i = 0; i < n; ++i)
                c.Reals[i] = c.Nulls[i] ? 0 : FLayout.Ref<double>(recs[i], key.Slot);
            break;
        case TSlotKind::Decimal:
            c.Decimals.resize(n);
            for (size_t i = 0; i < n; ++i)
                if (!c.Nulls[i])
                    c.Decimals[i] = FLayout.GetDecimal(recs[i], key.Slot);
            break;
        default:
            c.Ints.resize(n);
            for (size_t i = 0; i < n; ++i) {
                if (c.Nulls[i])
                    continue;
                switch (kind) {
                case TSlotKind::Int32: c.Ints[i] = FLayout.Ref<int32_t>(recs[i], key.Slot); break;
                case TSlotKind::Bool: c.Ints[i] = FLayout.Ref<bool>(recs[i], key.Slot); break;
                default: c.Ints[i] = FLayout.Ref<int64_t>(recs[i], key.Slot); break;
                }
            }
            break;
        }
    }
    // The leading key's codes, which the index keeps, decide most comparisons of the sort too where
    // its values are slow to compare (a decimal; a text column compares by its codes first); a
    // number compares faster in its own column than its code does.
    const TIndexKey& lead = FIndexKeys.front();
    const TSlotKind leadKind = FLayout.Slot(lead.Slot).Kind;
    const bool coded = leadKind != TSlotKind::Bytes;
    const bool sortByCode = leadKind == TSlotKind::Decimal;
    std::vector<TListKey> codes;
    if (coded && !columns.empty() && leadKind == TSlotKind::String)
        codes = columns.front().Codes;
    else if (coded)
        for (const std::byte* rec : recs)
            codes.push_back(IndexKeyCode(FLayout, rec, lead.Slot));
    // Zero passes the decision on to the full comparison, and for a lead that is not a decimal the
    // result is zero throughout.
    const auto byCode = [&](uint32_t a, uint32_t b) {
        const int c = sortByCode ? CompareKeyCodes(leadKind, codes[a], codes[b]) : 0;
        return lead.Desc ? -c : c;
    };
    // Positions are sorted, not ids, so that records, columns and codes can all be reached by the
    // same number during the sort and lined up by it afterwards.
    std::vector<uint32_t> at(n);
    for (size_t i = 0; i < n; ++i)
        at[i] = static_cast<uint32_t>(i);
    if (byRecord) {
        std::stable_sort(at.begin(), at.end(), [&](uint32_t a, uint32_t b) {
            if (const int c = byCode(a, b))
                return c < 0;
            for (const TIndexKey& key : FIndexKeys)
                if (const int c = FLayout.Compare(recs[a], recs[b], key.Slot, key.CaseIns))
                    return key.Desc ? c > 0 : c < 0;
            return false;
        });
    } else {
        std::stable_sort(at.begin(), at.end(), [&](uint32_t a, uint32_t b) {
            if (const int c = byCode(a, b))
                return c < 0;
            for (const TSortColumn& c : columns)
                if (const int r = c.Compare(a, b))
                    return c.Desc ? r > 0 : r < 0;
            return false; // the natural order decides, which the stable sort keeps
        });
    }
    std::vector<TRecordId> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = natural[at[i]];
    // An order led by a binary key is stored without codes, and later insertions then have to
    // compare the records.
    if (!coded) {
        FOrder.assign(order);
        return;
    }
    // The list pairs ids and codes by position, so the codes are put into the same new order.
    std::vector<TListKey> inOrder(n);
    for (size_t i = 0; i < n; ++i)
        inOrder[i] = codes[at[i]];
    FOrder.assign(order, inOrder);
}

bool TDataSet::PassesRange(const std::byte* rec) const
{
    // A null range value matches no record, not even one whose own field is null: a master without
    // a key value shows no details.
    for (size_t i = 0; i < FRangeSlots.size(); ++i)
        if (FRangeValues[i].IsEmptyOrNull() || FLayout.CompareValue(rec, FRangeSlots[i], FRangeValues[i], false) != 0)
            return false;
    return true;
}

bool TDataSet::Passes(TRecordId id)
{
    std::byte* rec = FStore->Buffer(id);
    // The tests run from cheap to dear: range, filter text, handler. The range applies with the
    // filter switched off too. The handler sees the record as the current one through dsFilter,
    // and a handler that sets nothing lets it through.
    if (FRangeActive && !PassesRange(rec))
        return false;
    if (!FFiltered)
        return true;
    if (FFilterExpr && !FFilterExpr->Evaluate(rec))
        return false;
    if (OnFilterRecord) {
        TDataSetState saved;
        std::byte* savedBuf;
        SetTempState(dsFilter, rec, saved, savedBuf);
        bool accept = true;
        try {
            OnFilterRecord(*this, accept);
        } catch (...) {
            FState = saved;
            FTempBuf = savedBuf;
            throw;
        }
        FState = saved;
        FTempBuf = savedBuf;
        return accept;
    }
    return true;
}

void TDataSet::RebuildView()
{
    // Filtering switched on with neither a text nor a handler narrows nothing. Then, and without a
    // range, no view list is kept and the records show in their base order.
    FViewActive = FRangeActive || (FFiltered && (FFilterExpr || OnFilterRecord));
    FView.clear();
    if (!FViewActive)
        return;
    // a filter may ask any field; a master's range asks its own fields only
    if ((FFiltered && (FFilterExpr || OnFilterRecord))
        || std::any_of(FRangeSlots.begin(), FRangeSlots.end(), [this](int slot) { return IsCalcSlot(slot); }))
        SettleCalculatedFields();
    const TRecordList& base = Base();
    size_t first = 0, last = base.size();
    // the master range on leading ascending index fields is one contiguous run of the order
    size_t lead = 0;
    // The binary search below compares upwards and by case, so it can use only leading keys sorted
    // that way. For an index "A;B" and range fields "A;C" lead is 1: the search narrows by A, and
    // Passes tests C on the records of that run.
    if (FRangeActive)
        while (lead < FRangeSlots.size() && lead < FIndexKeys.size() && FIndexKeys[lead].Slot == FRangeSlots[lead]
            && !FIndexKeys[lead].Desc && !FIndexKeys[lead].CaseIns)
            ++lead;
    if (FRangeActive && lead > 0) {
        auto cmp = [&](const std::byte* rec) {
            for (size_t i = 0; i < lead; ++i)
                if (int c = FLayout.CompareValue(rec, FRangeSlots[i], FRangeValues[i], false))
                    return c;
            return 0;
        };
        // first is the first record not below the range values and last the first one above them,
        // so the positions from first up to but not including last hold the equal ones.
        first = base.partition_point([&](TRecordId id) { return cmp(FStore->Buffer(id)) < 0; });
        last = base.partition_point([&](TRecordId id) { return cmp(FStore->Buffer(id)) <= 0; });
    }
    std::vector<TRecordId> view;
    for (size_t i = first; i < last; ++i)
        if (const TRecordId id = base[i]; Passes(id))
            view.push_back(id);
    // The ids were gathered in base order, so the view needs no sort of its own.
    FView.assign(view);
}

void TDataSet::PrepareFilter()
{
    FFilterExpr.reset();
    if (FFiltered && !FFilterText.trimmed().isEmpty())
        FFilterExpr = std::make_unique<TFilterExpression>(FFilterText, *this, FFilterOptions);
}

void TDataSet::RebuildAll(TRecordId keep)
{
    // The steps build on one another: the order needs the keys, the range may take its detail
    // fields from the index, the view needs order, filter and range, and the cursor needs the
    // finished view.
    BuildIndexKeys();
    RebuildOrder();
    PrepareFilter();
    UpdateRange();
    RebuildView();
    SetCursorTo(keep, 0);
}

void TDataSet::SetCursorTo(TRecordId id, int fallbackPos)
{
    const auto& v = View();
    const int n = static_cast<int>(v.size());
    const int pos = id != kNoRecord ? v.find(id) : -1;
    // If the wanted record is not visible, the fallback position is drawn into the list. On an
    // empty view the cursor is -1 and both end marks are set.
    FCursor = pos >= 0 ? pos : (n == 0 ? -1 : std::clamp(fallbackPos, 0, n - 1));
    FBof = FEof = n == 0;
}

// A record inserted before anchor (no index) ranks between anchor and the record before it; otherwise
// a new record ranks last.
void TDataSet::RankInserted(TRecordId id, TRecordId anchor)
{
    // With an index the keys place the record and the anchor is ignored. Without one, an anchor at
    // position 3 gives a rank between those of 2 and 3; an anchor at 0 has no lower neighbour, so
    // kNoRecord is passed.
    if (anchor != kNoRecord && FIndexKeys.empty())
        if (const int at = FNatural.find(anchor); at >= 0)
            FStore->SetRank(id, FStore->RankBetween(at > 0 ? FNatural[static_cast<size_t>(at) - 1] : kNoRecord, anchor));
}

void TDataSet::PlaceInserted(TRecordId id)
{
    TDataSet* self = this;
    PlaceInsertedTogether(std::span(&self, 1), id);
}

void TDataSet::PlaceInsertedTogether(std::span<TDataSet* const> sets, TRecordId id)
{
    Q_ASSERT_X(sets.size() <= 4, "TDataSet::PlaceInsertedTogether", "more cursors than the searches kept");
    // Four cursors with two lists each, order and view, can fill all eight places.
    std::array<TKeyedInsert, 8> keyed;
    size_t n = 0;
    for (TDataSet* ds : sets) {
        // the natural order first: whether the record ranks last there decides how it is compared
        const uint64_t rank = ds->FStore->Rank(id);
        TRecordList& natural = ds->FNatural;
        if (natural.empty() || ds->FStore->Rank(natural[natural.size() - 1]) < rank) // a new record ranks last
            natural.push_back(id);
        else
            natural.insert(natural.partition_point([&](TRecordId x) { return ds->FStore->Rank(x) < rank; }), id);
        // Insertions into lists that keep codes are collected and carried out in one joint search
        // at the end; the other lists take the record at once.
        const auto place = [&](TRecordList& list) {
            if (!ds->FIndexKeys.empty() && list.Keyed())
                keyed[n++] = ds->KeyedInsertOf(list, id);
            else
                ds->InsertInOrder(list, id);
        };
        if (!ds->FIndexKeys.empty())
            place(ds->FOrder);
        if (ds->FViewActive && ds->Passes(id))
            place(ds->FView);
    }
    TRecordList::insert_keyed_together(std::span<const TKeyedInsert>(keyed.data(), n));
}

void TDataSet::PlaceModified(TRecordId id, bool keyChanged)
{
    const bool indexed = !FIndexKeys.empty();
    if (indexed && keyChanged) {
        // Taken out before the search, because the list is out of order as long as it holds the
        // record with its new key at the old place.
        FOrder.remove(id);
        InsertInOrder(FOrder, id);
    }
    if (!FViewActive)
        return;
    const int at = FView.find(id);
    const bool passes = Passes(id);
    // The record leaves the view if it no longer passes, or if its key changed; in the second case
    // it is put back below at its new place. A record that still passes with the same key stays
    // where it is.
    if (at >= 0 && (!passes || (keyChanged && indexed)))
        FView.erase(static_cast<size_t>(at));
    if (passes && (at < 0 || (keyChanged && indexed)))
        InsertInOrder(FView, id);
}

void TDataSet::RemoveFromLists(TRecordId id)
{
    FNatural.remove(id);
    if (!FIndexKeys.empty())
        FOrder.remove(id);
    if (FViewActive)
        FView.remove(id);
}

void TDataSet::KeepCursorOn(TRecordId cur)
{
    const int n = static_cast<int>(View().size());
    if (cur != kNoRecord && View().contains(cur))
        SetCursorTo(cur, FCursor);
    else
        FCursor = n == 0 ? -1 : std::clamp(FCursor, 0, n - 1);
    FBof = FEof = n == 0;
}

void TDataSet::AttachRecord(TRecordId id)
{
    TDataSet* self = this;
    AttachTogether(id, std::span(&self, 1));
}

// The cursors in groups of four, each group's keyed searches stepped together. Each cursor stays on its
// record, except the one posting: it goes to the new record next.
void TDataSet::AttachTogether(TRecordId id, std::span<TDataSet* const> sets, const TDataSet* posting)
{
    std::array<TDataSet*, 4> group;
    std::array<TRecordId, 4> cur {};
    size_t n = 0;
    const auto place = [&] {
        PlaceInsertedTogether(std::span(group.data(), n), id);
        for (size_t i = 0; i < n; ++i)
            if (group[i] != posting)
                group[i]->KeepCursorOn(cur[i]);
        n = 0;
    };
    for (TDataSet* ds : sets) {
        if (ds != posting && ds->FNatural.contains(id))
            continue;
        // Taken before the lists change, as the insertion shifts positions. The posting cursor
        // gets no record to return to, because its caller moves it.
        cur[n] = ds == posting ? kNoRecord : ds->CurrentRecordId();
        group[n++] = ds;
        if (n == group.size())
            place();
    }
    // Six cursors make one group of four and, here, a last one of two.
    if (n != 0)
        place();
}

void TDataSet::DetachRecord(TRecordId id)
{
    // Read before the removal, after which the position would belong to a neighbour. If the
    // current record itself goes, the cursor keeps its position and so shows the next record, or
    // the last one at the end.
    const TRecordId cur = CurrentRecordId();
    RemoveFromLists(id);
    KeepCursorOn(cur == id ? kNoRecord : cur);
}

void TDataSet::DetachRecords(const std::vector<TRecordId>& ids)
{
    const TRecordId cur = CurrentRecordId();
    FNatural.remove_all(ids);
    if (!FIndexKeys.empty())
        FOrder.remove_all(ids);
    if (FViewActive)
        FView.remove_all(ids);
    KeepCursorOn(std::find(ids.begin(), ids.end(), cur) != ids.end() ? kNoRecord : cur);
}

void TDataSet::PlaceRecord(TRecordId id)
{
    if (!FNatural.contains(id))
        return;
    const TRecordId cur = CurrentRecordId();
    // No old values are at hand to compare, so the key is taken as changed and the record is
    // searched a new place.
    PlaceModified(id, true);
    KeepCursorOn(cur);
}

void TDataSet::LoadExistingRecord(TRecordId id)
{
    const uint64_t rank = FStore->Rank(id);
    // Records that arrive in rank order are appended without a search.
    if (FNatural.empty() || FStore->Rank(FNatural[FNatural.size() - 1]) < rank)
        FNatural.push_back(id);
    else
        FNatural.insert(FNatural.partition_point([&](TRecordId x) { return FStore->Rank(x) < rank; }), id);
}

void TDataSet::LoadExistingRecords(const std::vector<TRecordId>& ids)
{
    if (ids.empty())
        return;
    const auto byRank = [&](TRecordId a, TRecordId b) { return FStore->Rank(a) < FStore->Rank(b); };
    if (FNatural.empty() && std::is_sorted(ids.begin(), ids.end(), byRank)) {
        FNatural.assign(ids); // in one piece, the places taken once
        return;
    }
    LoadExistingRecord(ids.front()); // an empty list's first record starts it anew, room and all
    // Room is reserved by id, not by number of records: with 99 as the largest id the count asked
    // for is 100.
    FNatural.ReserveIds(size_t {*std::max_element(ids.begin(), ids.end())} + 1);
    for (size_t i = 1; i < ids.size(); ++i)
        LoadExistingRecord(ids[i]);
}

void TDataSet::LoadExistingRecords(const TRecordList& records)
{
    if (!FNatural.empty()) {
        for (TRecordId id : records)
            LoadExistingRecord(id);
        return;
    }
    FNatural.assign(records.ToVector()); // in one piece
}

std::shared_ptr<TRecordStore> TDataSet::CreateStore(const TRecordLayout& layout)
{
    return std::make_shared<TRecordStore>(&layout);
}

void TDataSet::EmptyRecords()
{
    CheckActive();
    // The edit is dropped, not posted, since its record is about to be removed with the others.
    if (IsEditing(FState)) {
        FEditId = kNoRecord;
        SetState(dsBrowse);
    }
    InternalEmpty();
    FNatural.clear();
    if (!FOrder.Keyed())
        FOrder.clear();
    else
        FOrder.assign({}, {}); // the records put in next keep their codes
    FView.clear();
    FStore->Clear();
    FCalcPending = false;
    FCursor = -1;
    FBof = FEof = true;
    DataEvent(deDataSetChange);
}

void TDataSet::Resync()
{
    CheckActive();
    RebuildAll(CurrentRecordId());
    DataEvent(deDataSetChange);
}

void TDataSet::Refresh()
{
    // An edit under way is settled first, as Resync rebuilds the lists from the stored records and
    // takes no account of the edit buffer.
    CheckBrowseMode();
    Resync();
}

size_t TDataSet::BytesUsed() const
{
    size_t r = FStore ? FStore->BytesUsed() : 0;
    return r + (FNatural.capacity() + FOrder.capacity() + FView.capacity()) * sizeof(TRecordId);
}

// ---- filter and index properties ----

void TDataSet::SetFilter(const QString& v)
{
    if (v == FFilterText)
        return;
    if (Active() && FFiltered) {
        CheckBrowseMode();
        std::unique_ptr<TFilterExpression> e;
        if (!v.trimmed().isEmpty())
            e = std::make_unique<TFilterExpression>(v, *this, FFilterOptions); // a bad text leaves the old filter
        FFilterText = v;
        FFilterExpr = std::move(e);
        RebuildView();
        First();
        return;
    }
    FFilterText = v;
}

void TDataSet::SetFiltered(bool v)
{
    if (v == FFiltered)
        return;
    if (Active()) {
        CheckBrowseMode();
        FFiltered = v;
        try {
            PrepareFilter();
        } catch (...) {
            // Parsing the text may raise; the switch goes back to its former value before the
            // error passes on, so it still agrees with the view that was left as it was.
            FFiltered = !v;
            throw;
        }
        RebuildView();
        First();
        return;
    }
    FFiltered = v;
}

void TDataSet::SetFilterOptions(TFilterOptions v)
{
    if (v == FFilterOptions)
        return;
    FFilterOptions = v;
    if (Active() && FFiltered) {
        CheckBrowseMode();
        PrepareFilter();
        RebuildView();
        First();
    }
}

void TDataSet::SetIndexFieldNames(const QString& v)
{
    SetOrder(v, QString());
}

void TDataSet::SetIndexName(const QString& v)
{
    SetOrder(QString(), v);
}

// One of the two ways to order is in force at a time; a failed rebuild restores the previous one.
void TDataSet::SetOrder(const QString& fieldNames, const QString& indexName)
{
    if (Active())
        CheckBrowseMode();
    const QString oldFields = FIndexFieldNames, oldName = FIndexName;
    FIndexFieldNames = fieldNames;
    FIndexName = indexName;
    if (Active()) {
        try {
            RebuildAll(CurrentRecordId());
        } catch (...) {
            FIndexFieldNames = oldFields;
            FIndexName = oldName;
            // The failed rebuild may have left keys and lists half changed, so they are built
            // again from the restored settings before the error goes on.
            RebuildAll(CurrentRecordId());
            throw;
        }
        DataEvent(deDataSetChange);
    }
}

void TDataSet::AddIndex(
    const QString& name, const QString& fields, TIndexOptions options, const QString& descFields, const QString& caseInsFields)
{
    TIndexDef d {name, fields, options, descFields, caseInsFields};
    // A definition of the same name is replaced in its place. This does not rebuild the order, so
    // a changed definition of the index in use shows at the next rebuild.
    auto it = std::find_if(FIndexDefs.begin(), FIndexDefs.end(), [&](const TIndexDef& x) { return SameName(x.Name, name); });
    if (it != FIndexDefs.end())
        *it = d;
    else
        FIndexDefs.push_back(d);
}

void TDataSet::DeleteIndex(const QString& name)
{
    // The search is needed twice: SetOrder below sends events whose handlers may change
    // FIndexDefs, so an iterator taken before it may no longer hold.
    auto found = [&] {
        return std::find_if(FIndexDefs.begin(), FIndexDefs.end(), [&](const TIndexDef& x) { return SameName(x.Name, name); });
    };
    if (found() == FIndexDefs.end())
        DatabaseError(QLatin1String(msg::IndexNotFound).arg(name), this);
    // An index in use is put out of force first, or the next rebuild would look for a definition
    // that is gone.
    if (SameName(FIndexName, name))
        SetOrder(QString(), QString());
    FIndexDefs.erase(found());
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const
{
    return TBookmark(CurrentRecordId());
}

bool TDataSet::BookmarkValid(const TBookmark& b) const
{
    // The id is checked against IdCount before IsLive looks it up in the store. A record that
    // lives but is hidden by the filter or the range makes the bookmark invalid as well.
    return Active() && b.Assigned() && b.FId < FStore->IdCount() && FStore->IsLive(b.FId) && View().contains(b.FId);
}

void TDataSet::GotoBookmark(const TBookmark& b)
{
    // Done before the bookmark is checked, as posting an edit may take the record out of the view.
    CheckBrowseMode();
    if (!BookmarkValid(b))
        DatabaseError(QLatin1String(msg::BookmarkNotFound), this);
    Fire(BeforeScroll, *this);
    FCursor = View().find(b.FId);
    FBof = FEof = false;
    if (FHasCalc)
        CalculateFields(FStore->Buffer(b.FId));
    DataEvent(deDataSetChange);
    Fire(AfterScroll, *this);
}

// ---- locate and lookup ----

bool TDataSet::BuildLocateKeys(const QString& keyFields, const Variant& keyValues, TLocateOptions options,
    std::vector<TLocateKey>& keys, bool& canBinary) const
{
    const std::vector<TField*> fields = GetFieldList(keyFields);
    // An empty list raises here, which is why FindRecord can take keys.front() without a test.
    if (fields.empty())
        DatabaseError(QLatin1String(msg::FieldCountMismatch), this);
    std::vector<Variant> values;
    if (keyValues.Type() == VarType::Array)
        values = keyValues.AsArray();
    else
        values.push_back(keyValues);
    if (values.size() != fields.size())
        DatabaseError(QLatin1String(msg::FieldCountMismatch), this);
    // The search reads the slots directly, so if a key field is computed, the deferred
    // calculations must be done first.
    if (std::any_of(fields.begin(), fields.end(), [](const TField* f) { return f->FieldKind() != TFieldKind::fkData; }))
        SettleCalculatedFields();
    keys.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField* f = fields[i];
        TLocateKey k {f->FSlot, Variant::Null()};
        if (!values[i].IsEmptyOrNull()) {
            if (SlotKindOf(f->DataType()) == TSlotKind::String) {
                k.Value = values[i].AsString();
                k.Match = (options & loPartialKey) ? TKeyMatch::Partial : TKeyMatch::Text;
            } else if (!KeepsExactness(*f, k.Value = values[i])) {
                try {
                    // k.Value already holds the value as given; it is converted to the field's
                    // type unless KeepsExactness lets it stand.
                    k.Value = f->Convert(values[i]);
                } catch (const EDatabaseError&) {
                    return false; // a key that cannot be the field's value matches nothing
                }
            }
        }
        // A value of the slot's own kind gets a direct comparison in MatchKeys. Where the two
        // differ, such as an Int64 value for an Int32 slot, Match stays as it was and CompareValue
        // does the work.
        const TSlotKind kind = FLayout.Slot(k.Slot).Kind;
        const VarType vt = k.Value.Type();
        if (k.Value.IsNull())
            k.Match = TKeyMatch::Null;
        else if (kind == TSlotKind::Int32 && vt == VarType::Int32) {
            k.Match = TKeyMatch::Int32;
            k.Int = k.Value.Get<int32_t>();
        } else if (kind == TSlotKind::Int64 && vt == VarType::Int64) {
            k.Match = TKeyMatch::Int64;
            k.Int = k.Value.Get<int64_t>();
        } else if (kind == TSlotKind::Currency && vt == VarType::Currency) {
            k.Match = TKeyMatch::Int64;
            // A Currency is compared by its whole units, the form in which MatchKeys reads the
            // slot as an int64_t.
            k.Int = k.Value.Get<Currency>().Units();
        } else if (kind == TSlotKind::Double && vt == VarType::Double) {
            k.Match = TKeyMatch::Real;
            k.Real = k.Value.Get<double>();
        } else if (kind == TSlotKind::DateTime && vt == VarType::DateTime) {
            k.Match = TKeyMatch::Real;
            k.Real = k.Value.Get<TDateTime>().Value();
        }
        keys.push_back(std::move(k));
    }
    // A binary search needs whole values for the leading index fields in the same sequence: an
    // index "A;B" serves the keys "A" and "A;B", but not "B" or "B;A". For text the case rule of
    // index and search must agree too, as each rule gives an order of its own.
    canBinary = !(options & loPartialKey) && FIndexKeys.size() >= keys.size();
    for (size_t i = 0; canBinary && i < keys.size(); ++i)
        canBinary = FIndexKeys[i].Slot == keys[i].Slot
            && (FIndexKeys[i].CaseIns == ((options & loCaseInsensitive) != 0)
                || FLayout.Slot(keys[i].Slot).Kind != TSlotKind::String);
    return true;
}

bool TDataSet::MatchKeys(const std::byte* rec, const std::vector<TLocateKey>& keys, TLocateOptions options) const
{
    const bool ci = options & loCaseInsensitive;
    for (const TLocateKey& k : keys) {
        const bool null = FLayout.IsNull(rec, k.Slot);
        // A null key matches a null field and nothing else, and a null field matches no other key.
        if (k.Match == TKeyMatch::Null) {
            if (!null)
                return false;
            continue;
        }
        if (null)
            return false;
        switch (k.Match) {
        case TKeyMatch::Int32:
            if (FLayout.Ref<int32_t>(rec, k.Slot) != k.Int)
                return false;
            break;
        case TKeyMatch::Int64:
            if (FLayout.Ref<int64_t>(rec, k.Slot) != k.Int)
                return false;
            break;
        case TKeyMatch::Real: {
            const double v = FLayout.Ref<double>(rec, k.Slot);
            if (v < k.Real || k.Real < v)
                return false;
            break;
        }
        case TKeyMatch::Text:
            if (!SameText(FLayout.TextView(rec, k.Slot), k.Value.Get<QString>(), ci))
                return false;
            break;
        case TKeyMatch::Partial:
            if (!FLayout.TextView(rec, k.Slot).startsWith(k.Value.Get<QString>(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive))
                return false;
            break;
        default:
            if (FLayout.CompareValue(rec, k.Slot, k.Value, ci) != 0)
                return false;
            break;
        }
    }
    return true;
}

int TDataSet::FindRecord(const std::vector<TLocateKey>& keys, TLocateOptions options, bool canBinary) const
{
    const TRecordList& v = View();
    if (canBinary) {
        const bool ci = options & loCaseInsensitive;
        // Finds the first record that does not sort before the keys, with the direction of each
        // index field. It must still be checked by MatchKeys, since the search may also end at a
        // greater record or past the last one.
        const size_t at = v.partition_point([&](TRecordId id) {
            const std::byte* rec = FStore->Buffer(id);
            for (size_t i = 0; i < keys.size(); ++i) {
                int c = FLayout.CompareValue(rec, keys[i].Slot, keys[i].Value, ci);
                if (c != 0)
                    return FIndexKeys[i].Desc ? c > 0 : c < 0;
            }
            return false;
        });
        if (at < v.size() && MatchKeys(FStore->Buffer(v[at]), keys, options))
            return static_cast<int>(at);
        return -1;
    }
    // A scan waits on memory: records a few places ahead are fetched while this one is compared,
    // and for a text key the characters of the nearer ones, whose records are in by then. One key
    // of a number kind is compared in place, without the general match.
    const auto fetch = [&](TRecordId id) { __builtin_prefetch(FStore->Buffer(id)); };
    const auto none = [](TRecordId) {};
    if (keys.size() == 1) {
        const TLocateKey& k = keys.front();
        const int s = k.Slot;
        // equal as MatchKeys compares: neither is below the other
        const auto scanFor = [&](auto x) {
            using T = decltype(x);
            return ScanList(
                v,
                [&](TRecordId id) {
                    const std::byte* rec = FStore->Buffer(id);
                    if (FLayout.IsNull(rec, s))
                        return false;
                    const T value = FLayout.Ref<T>(rec, s);
                    return !(value < x || x < value);
                },
                fetch, none);
        };
        switch (k.Match) {
        case TKeyMatch::Int32: return scanFor(static_cast<int32_t>(k.Int));
        case TKeyMatch::Int64: return scanFor(k.Int);
        case TKeyMatch::Real: return scanFor(k.Real);
        default: break;
        }
    }
    // Texts are fetched ahead for a first key compared as whole text. Their address is read from a
    // record whose own fetch ScanList asked for 8 turns before.
    const int textSlot = keys.front().Match == TKeyMatch::Text ? keys.front().Slot : -1;
    const auto test = [&](TRecordId id) { return MatchKeys(FStore->Buffer(id), keys, options); };
    if (textSlot < 0)
        return ScanList(v, test, fetch, none);
    return ScanList(
        v, test, fetch, [&](TRecordId id) { __builtin_prefetch(FLayout.Ref<const TTextBlock*>(FStore->Buffer(id), textSlot)); });
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    InternalFetchMore(true);
    std::vector<TLocateKey> keys;
    bool canBinary = false;
    if (!BuildLocateKeys(keyFields, keyValues, options, keys, canBinary))
        return false;
    const int pos = FindRecord(keys, options, canBinary);
    // Without a match the cursor and the end marks stay as they are and no scroll event fires,
    // though an edit under way has been settled by then.
    if (pos < 0)
        return false;
    Fire(BeforeScroll, *this);
    FCursor = pos;
    FBof = FEof = false;
    if (FHasCalc)
        CalculateFields(FStore->Buffer(View()[static_cast<size_t>(pos)]));
    DataEvent(deDataSetChange);
    Fire(AfterScroll, *this);
    return true;
}

Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields)
{
    CheckActive();
    // In other states, such as an edit or a handler's call, the search makes do with the records
    // already there. Lookup does not set the cursor, so it can serve another dataset's look-up
    // fields.
    if (FState == dsBrowse)
        InternalFetchMore(true);
    std::vector<TLocateKey> keys;
    bool canBinary = false;
    if (!BuildLocateKeys(keyFields, keyValues, 0, keys, canBinary))
        return Variant::Null();
    const int pos = FindRecord(keys, 0, canBinary);
    if (pos < 0)
        return Variant::Null();
    const TRecordId found = View()[static_cast<size_t>(pos)];
    const std::vector<TField*> result = GetFieldList(resultFields);
    if (std::any_of(result.begin(), result.end(), [](const TField* f) { return f->FieldKind() != TFieldKind::fkData; }))
        EnsureCalculated(found);
    const std::byte* rec = FStore->Buffer(found);
    // One result field gives its bare value, several give an array in the order they were named.
    if (result.size() == 1)
        return FLayout.Get(rec, result[0]->FSlot);
    VariantArray a;
    for (TField* f : result)
        a.push_back(FLayout.Get(rec, f->FSlot));
    return Variant(std::move(a));
}

// ---- master-detail ----

TDataSource* TDataSet::MasterSource() const
{
    return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

void TDataSet::SetMasterSource(TDataSource* v)
{
    if (v == MasterSource())
        return;
    // Walks up from the new source through the masters. If A is the master of B, making B the
    // master of A leads from B to A and raises before anything is linked.
    for (TDataSet* m = v ? v->DataSet() : nullptr; m; m = m->MasterSource() ? m->MasterSource()->DataSet() : nullptr)
        if (m == this)
            DatabaseError(QLatin1String(msg::CircularDataLink), this);
    if (!FMasterLink)
        FMasterLink = std::make_unique<TMasterDataLink>(this);
    FMasterLink->SetDataSource(v);
    MasterChanged();
}

void TDataSet::SetMasterFields(const QString& v)
{
    FMasterFields = v;
    MasterChanged();
}

void TDataSet::SetDetailFields(const QString& v)
{
    FDetailFields = v;
    MasterChanged();
}

void TDataSet::UpdateRange()
{
    FRangeActive = false;
    FRangeSlots.clear();
    FRangeValues.clear();
    TDataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
    // Without an open master or without master fields there is no range, and the detail's records
    // are not narrowed by it.
    if (!master || !master->Active() || FMasterFields.trimmed().isEmpty())
        return;
    const std::vector<TField*> mf = master->GetFieldList(FMasterFields);
    std::vector<TField*> df;
    if (!FDetailFields.trimmed().isEmpty()) {
        df = GetFieldList(FDetailFields);
    } else {
        QStringList idx;
        if (!FIndexName.isEmpty()) {
            for (const TIndexDef& d : FIndexDefs)
                if (SameName(d.Name, FIndexName))
                    idx = SplitFieldNames(d.Fields);
        } else {
            idx = SplitFieldNames(FIndexFieldNames);
        }
        // With no detail fields named, the leading index fields are paired with the master's:
        // master fields "A;B" and an index "X;Y;Z" pair A with X and B with Y. An index with fewer
        // fields than the master list raises below.
        for (int i = 0; i < idx.size() && df.size() < mf.size(); ++i)
            df.push_back(&FieldByName(idx[i]));
    }
    if (df.size() != mf.size())
        DatabaseError(QLatin1String(msg::FieldCountMismatch), this);
    for (size_t i = 0; i < mf.size(); ++i) {
        // A master value that cannot be converted to the detail field's type stays null, and
        // PassesRange then lets no record through.
        Variant v = Variant::Null();
        try {
            v = df[i]->Convert(mf[i]->Value());
        } catch (const EDatabaseError&) {
        }
        FRangeSlots.push_back(df[i]->FSlot);
        FRangeValues.push_back(v);
    }
    FRangeActive = true;
}

void TDataSet::MasterChanged()
{
    if (!Active())
        return;
    const std::vector<Variant> oldValues = FRangeValues;
    const bool wasActive = FRangeActive;
    UpdateRange();
    if (wasActive == FRangeActive && oldValues == FRangeValues)
        return; // the master moved within the same key: nothing to show anew
    if (IsEditing(FState))
        CheckBrowseMode();
    // The index order does not depend on the master's values, so the view alone is built anew
    // before the cursor goes to its first record.
    RebuildView();
    DoScrollTo(0, true, false);
}

std::vector<TDataSet*> TDataSet::GetDetailDataSets() const
{
    // Details are found through the sources that show this dataset: a link of the master kind
    // names its detail, and links of other kinds are passed over.
    std::vector<TDataSet*> r;
    for (TDataSource* s : FDataSources)
        for (TDataLink* l : s->DataLinks())
            if (auto* m = dynamic_cast<TMasterDataLink*>(l))
                r.push_back(m->Detail());
    return r;
}

} // namespace ormel::db
