#pragma once
// The dataset model every list, card and query is written against: a cursor over records with states,
// events, editing, Locate/Lookup, a filter, an index order, bookmarks, batching of control
// notifications and master-detail. Records live in a TRecordStore; a derived class says where they
// come from (InternalOpen) and may hook into inserts, modifications and deletes to keep a change log.
#include "db/Field.h"
#include "db/RecordList.h"
#include "db/RecordStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace ormel::db {

class TDataSource;
class TMasterDataLink;
class TFilterExpression;

enum TDataSetState : uint8_t {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsOpening
};

enum TDataEvent : uint8_t {
    deFieldChange, // info: the field
    deRecordChange, // the active record was changed as a whole (edit started, cancelled)
    deDataSetChange, // records, order or position changed
    deDataSetScroll, // the cursor moved
    deLayoutChange, // fields added, removed, shown or hidden
    deUpdateRecord, // controls must write their pending values now
    deUpdateState, // the state changed
    deCheckBrowseMode // controls must finish their edit before leaving the record
};

enum TLocateOption : uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = uint8_t;

enum TFilterOption : uint8_t { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = uint8_t;

enum TIndexOption : uint8_t {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8,
    ixExpression = 16,
    ixNonMaintained = 32
};
using TIndexOptions = uint8_t;

enum class TDataAction : uint8_t { daFail, daAbort, daRetry };

struct TIndexDef {
    QString Name;
    QString Fields; // "A;B"
    TIndexOptions Options = 0;
    QString DescFields; // fields ordered descending; with ixDescending and no list, all of them
    QString CaseInsFields; // fields compared ignoring case; with ixCaseInsensitive and no list, all of them
};

// A record address that survives sorting and filtering; invalid once the record is deleted.
class TBookmark {
public:
    TBookmark() = default;
    bool Assigned() const { return FId != kNoRecord; }
    bool operator==(const TBookmark&) const = default;

private:
    friend class TDataSet;
    explicit TBookmark(TRecordId id)
        : FId(id)
    {
    }
    TRecordId FId = kNoRecord;
};

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, const EOrmelError& error, TDataAction& action)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    int Tag = 0; // free for the application (the client marks its working copies with it)

    // Structure. Fields added while closed are persistent; without any, Open makes one per FieldDef.
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    TFields& Fields() { return FFields; }
    const TFields& Fields() const { return FFields; }
    TField& AddField(const QString& name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::fkData);
    // A persistent field defined as Source is (name, kind, type and size, labels, formats, flags, origin,
    // lookup, events), for a copy of another dataset; its value and position are this dataset's.
    TField& AddFieldCopy(const TField& source);
    // True while the fields are the ones Open made from the FieldDefs, not persistent ones.
    bool DefaultFields() const { return FDefaultFields; }
    void ClearFields();
    TField* FindField(const QString& name) const { return FFields.FindField(name); }
    TField* FindField(QLatin1StringView name) const { return FFields.FindField(name); }
    TField& FieldByName(const QString& name) const;
    // Fields of "A;B" in order; raises for an unknown name.
    std::vector<TField*> GetFieldList(const QString& names) const;

    virtual void Open();
    void Close();
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool v) { v ? Open() : Close(); }
    TDataSetState State() const { return FState; }

    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    int RecNo() const; // 1-based position in the visible records; 0 when empty, -1 while inserting
    void SetRecNo(int v);
    int RecordCount() const; // visible records (after filter and master range)
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const;

    void Edit();
    void Insert();
    void Append();
    virtual void Post();
    void Cancel();
    void Delete();
    void AppendRecord(const std::vector<Variant>& values); // Append, values to fields in order, Post
    void InsertRecord(const std::vector<Variant>& values);
    bool Modified() const { return FModified; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool CanModify() const { return Active() && !FReadOnly; }
    void CheckBrowseMode(); // posts a modified edit, cancels an untouched one
    void UpdateRecord(); // controls write their pending values
    void CheckActive() const;

    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = 0);
    Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);

    const QString& Filter() const { return FFilterText; }
    void SetFilter(const QString& v);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool v);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions v);
    TFilterRecordEvent OnFilterRecord; // reassigning it while filtered takes effect at the next Refresh
    virtual void Refresh(); // re-applies filter, order and master range, keeping the current record

    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& v);
    const QString& IndexName() const { return FIndexName; }
    void SetIndexName(const QString& v);
    void AddIndex(const QString& name, const QString& fields, TIndexOptions options = 0, const QString& descFields = {},
        const QString& caseInsFields = {});
    // A missing name raises; the index in force falls back to the natural order first, and a refused
    // fall-back leaves the index and the order as they were.
    void DeleteIndex(const QString& name);
    const std::vector<TIndexDef>& IndexDefs() const { return FIndexDefs; }

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& b);
    bool BookmarkValid(const TBookmark& b) const;
    void FreeBookmark(TBookmark& b) const { b = TBookmark(); }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }
    // Off: the calculated fields of a record being edited are computed once at its post, not after
    // every value set, for fills of many rows that read no calculated field before the post.
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool v) { FAutoCalcFields = v; }

    // Master-detail: the detail shows the records whose DetailFields (by default its first
    // IndexFieldNames) equal the master's MasterFields, and follows the master's cursor.
    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* v);
    const QString& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& v);
    const QString& DetailFields() const { return FDetailFields; }
    void SetDetailFields(const QString& v);
    std::vector<TDataSet*> GetDetailDataSets() const;

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnDeleteError;

    // The store under the cursor, for change logs and packet writers.
    TRecordId CurrentRecordId() const; // kNoRecord when there is none (or while inserting)
    const TRecordStore& Store() const { return *FStore; }
    const TRecordLayout& Layout() const { return FLayout; }
    Variant RecordValue(TRecordId id, const TField& f) const;
    // The records read at the opening get their calculated and look-up values when first read (a grid
    // shows a screenful of thousands). Code reading the store's slots itself settles them first.
    void SettleCalculatedFields() const;
    // Visible records in cursor order.
    const TRecordList& VisibleRecords() const { return View(); }
    size_t BytesUsed() const; // records, lists and heap parts of texts

protected:
    // Fill FieldDefs when the dataset defines its own structure (from a packet, a query result).
    virtual void InternalInitFieldDefs() { }
    // Load the records after the store exists: LoadRecord() and SetRecordValue() per value.
    virtual void InternalLoadRecords() { }
    virtual void InternalClose() { }
    virtual void InternalEmpty() { }
    // The store for the records of this layout; a dataset sharing its records with others (cursor
    // clones) hands out the one they all use, built on a layout equal to this one.
    virtual std::shared_ptr<TRecordStore> CreateStore(const TRecordLayout& layout);
    // Asked when the cursor would pass the last record, by Last and by Locate: records not read yet
    // are read now (all of them, or at least one more packet). True when records were added.
    virtual bool InternalFetchMore(bool all)
    {
        (void)all;
        return false;
    }

    // The steps around the events of the same names; a derived dataset adds its own work there.
    virtual void DoBeforeEdit();
    virtual void DoBeforeInsert();
    virtual void DoAfterPost();
    virtual void DoAfterClose();

    // Hooks for a change log around every posted change. Modifying runs before the stored record takes
    // the new values (the record still holds the old ones); Deleting before its values are released.
    virtual void DoRecordInserted(TRecordId) { }
    virtual void DoRecordModifying(TRecordId) { }
    virtual void DoRecordModified(TRecordId) { }
    virtual void DoRecordDeleting(TRecordId) { }
    // Puts a record just posted into the cursor's lists; one sharing its records with other cursors
    // puts it into theirs too (AttachTogether).
    virtual void PlaceNewRecord(TRecordId id) { PlaceInserted(id); }
    // True when a deleted record stays in the store (out of every list) to be restored later.
    virtual bool KeepsDeletedRecords() const { return false; }
    // OldValue of a field: by default the stored record's value while editing.
    virtual Variant GetOldValue(const TField& f) const;
    // NewValue of a field: by default its value in the active record.
    virtual Variant GetNewValue(const TField& f) const;
    virtual Variant GetCurValue(const TField&) const { return Variant(); }

    TRecordStore& MutableStore() { return *FStore; }
    // The record being edited or inserted, as the fields have written it so far (before its post).
    const std::byte* EditBuffer() const { return FEditBuf.Data(); }
    TRecordId LoadRecord(); // a new record appended to the natural order (only while loading)
    void SetRecordValue(TRecordId id, const TField& f, const Variant& v);
    TRecordId CloneRecord(TRecordId id) { return FStore->Clone(id); } // kept aside, not visible
    // The cursor stays on its record through these three.
    void AttachRecord(TRecordId id); // makes a kept record visible again at its place in the natural order
    // AttachRecord for several cursors of the same records at once: at millions of records each keyed
    // search waits on memory, and theirs wait together. The cursor posting the record, if one is,
    // takes it in as a new record.
    static void AttachTogether(TRecordId id, std::span<TDataSet* const> sets, const TDataSet* posting = nullptr);
    void DetachRecord(TRecordId id); // takes a record out of this cursor's lists; the store keeps it
    void DetachRecords(const std::vector<TRecordId>& ids); // as DetachRecord for each, in one pass a list
    void PlaceRecord(TRecordId id); // the record's values changed under the cursor: it takes its new place
    void LoadExistingRecord(TRecordId id); // a stored record, only while loading
    void LoadExistingRecords(const std::vector<TRecordId>& ids); // the same for many, their places taken at once
    void LoadExistingRecords(const TRecordList& records); // stored records in their natural order, the same
    const TRecordList& NaturalRecords() const { return FNatural; } // all records, unfiltered
    bool GotoRecord(TRecordId id) // false when the record is not visible
    {
        TBookmark b(id);
        if (!BookmarkValid(b))
            return false;
        GotoBookmark(b);
        return true;
    }
    // The calculated and look-up fields of records just read, computed in one go; a dataset reading
    // more rows while open does it for those (Open leaves its own to be computed when read).
    void CalculateRecords(const std::vector<TRecordId>& ids);
    // False when the records' calculated values must all be computed at the opening: a cursor on records
    // another cursor computes too (the last to compute a record gives its values to both).
    virtual bool CalculatesWhenRead() const { return true; }
    void EmptyRecords(); // drops all records, stays open
    void Resync(); // after records changed under the cursor

    void DataEvent(TDataEvent ev, TField* info = nullptr);
    void SetState(TDataSetState s);

private:
    void SetOrder(const QString& fieldNames, const QString& indexName);
    friend class TField;
    friend class TDataSource;
    friend class TMasterDataLink;
    struct TIndexKey {
        int Slot;
        bool Desc;
        bool CaseIns;
    };
    // How a key value is matched: typed where the value has the slot's own kind, so that a scan
    // compares raw values and never builds a Variant.
    enum class TKeyMatch : uint8_t { Compare, Null, Text, Partial, Int32, Int64, Real };
    struct TLocateKey {
        int Slot;
        Variant Value;
        TKeyMatch Match = TKeyMatch::Compare;
        int64_t Int = 0;
        double Real = 0;
    };

    const std::byte* ActiveBuffer() const;
    std::byte* WritableBuffer(const TField& f); // raises unless the field may be written now
    void FieldChanged(TField& f);
    void BindFields();
    void CalculateFields(std::byte* rec);
    bool HasCalcFields() const { return FHasCalc; }
    // The stored record's calculated values, computed now unless they are already (logically const:
    // they are what the record would show).
    void EnsureCalculated(TRecordId id) const
    {
        if (FCalcPending && !FLayout.IsCalculated(FStore->Buffer(id)))
            const_cast<TDataSet*>(this)->CalculateFields(FStore->Buffer(id));
    }
    bool IsCalcSlot(int slot) const { return slot >= FFieldDefs.Count(); }
    void SetTempState(TDataSetState s, std::byte* buf, TDataSetState& saved, std::byte*& savedBuf);

    void BeginInsertAppend(bool append);
    void PostRecord(const std::vector<Variant>& values, bool append);
    void InternalPost();
    void InternalDelete();
    void CheckRequiredFields();
    void RunWithErrorEvent(const TDataSetErrorEvent& ev, const std::function<void()>& op);
    void CheckEditable();
    void DoScrollTo(int pos, bool toFirst, bool toLast);

    const TRecordList& Base() const { return FIndexKeys.empty() ? FNatural : FOrder; }
    const TRecordList& View() const { return FViewActive ? FView : Base(); }
    bool LessByIndex(TRecordId a, TRecordId b) const; // the index keys, then the natural order
    void InsertInOrder(TRecordList& list, TRecordId id) const; // by the index, or else the natural order
    // Where a record goes in a keyed list of the index: the codes in the list decide most steps, and a
    // record of the list is read only where they cannot.
    struct TIndexLess {
        const TDataSet* Set = nullptr;
        TRecordId Id = kNoRecord;
        TListKey Code;
        TSlotKind Kind {};
        bool Desc = false, Alone = false, RanksLast = false;
        bool operator()(const TRecordId& x, const TListKey& xCode) const; // x is read only on a tie
    };
    // Records of the record's value in the group a search ends in: their ranks decide, asked for together.
    struct TSameValueRanks {
        const TDataSet* Set = nullptr; // null: the ranks are not compared
        TListKey Code;
        TSlotKind Kind {};
        explicit operator bool() const { return Set != nullptr; }
        void operator()(TRecordId x, const TListKey& xCode) const;
    };
    using TKeyedInsert = TRecordList::TKeyedInsert<TIndexLess, TSameValueRanks>;
    TKeyedInsert KeyedInsertOf(TRecordList& list, TRecordId id) const; // a keyed list, with index keys
    // The record put into each cursor's lists, the keyed searches of all of them stepped together (at
    // most four cursors).
    static void PlaceInsertedTogether(std::span<TDataSet* const> sets, TRecordId id);
    void TouchKeys(TRecordId id, int ahead) const; // fetches what a search will compare
    void KeepCursorOn(TRecordId cur);
    void BuildIndexKeys();
    void RebuildOrder();
    void RebuildView();
    void RebuildAll(TRecordId keep);
    bool Passes(TRecordId id);
    bool PassesRange(const std::byte* rec) const;
    void RankInserted(TRecordId id, TRecordId anchor);
    void PlaceInserted(TRecordId id);
    void PlaceModified(TRecordId id, bool keyChanged);
    void RemoveFromLists(TRecordId id);
    void SetCursorTo(TRecordId id, int fallbackPos);
    void PrepareFilter();
    void MasterChanged();
    void UpdateRange();
    bool BuildLocateKeys(const QString& keyFields, const Variant& keyValues, TLocateOptions options,
        std::vector<TLocateKey>& keys, bool& canBinary) const;
    int FindRecord(const std::vector<TLocateKey>& keys, TLocateOptions options, bool canBinary) const;
    bool MatchKeys(const std::byte* rec, const std::vector<TLocateKey>& keys, TLocateOptions options) const;

    QString FName;
    TFieldDefs FFieldDefs;
    std::vector<std::unique_ptr<TField>> FOwnedFields;
    TFields FFields;
    bool FDefaultFields = false, FHasCalc = false, FHasLookup = false;
    bool FCalcPending = false; // some records of the opening have not computed their calculated values yet
    TRecordLayout FLayout;
    std::shared_ptr<TRecordStore> FStore;

    TDataSetState FState = dsInactive;
    TRecordList FNatural, FOrder, FView;
    bool FViewActive = false;
    int FCursor = -1;
    bool FBof = true, FEof = true;
    TRecordBuffer FEditBuf;
    TRecordId FEditId = kNoRecord; // the record being edited
    TRecordId FInsertAnchor = kNoRecord; // insert before this record; none: at the end
    bool FModified = false, FReadOnly = false, FCalculating = false, FPosting = false, FAutoCalcFields = true;
    std::byte* FTempBuf = nullptr; // the record of dsCalcFields / dsFilter

    QString FFilterText;
    bool FFiltered = false;
    TFilterOptions FFilterOptions = 0;
    std::unique_ptr<TFilterExpression> FFilterExpr;

    QString FIndexFieldNames, FIndexName;
    std::vector<TIndexDef> FIndexDefs;
    std::vector<TIndexKey> FIndexKeys;

    int FDisableCount = 0;
    TDataSetState FDisableState = dsInactive;
    bool FDisabledChange = false;
    std::vector<TDataSource*> FDataSources;

    std::unique_ptr<TMasterDataLink> FMasterLink;
    QString FMasterFields, FDetailFields;
    bool FRangeActive = false;
    std::vector<int> FRangeSlots;
    std::vector<Variant> FRangeValues;
};

} // namespace ormel::db
