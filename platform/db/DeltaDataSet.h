#pragma once
// A change packet seen as a dataset, the way the server's update handlers read it: one record per
// change, in the order of the changes. A field's Value is the change's new value when it has one and
// its old value otherwise; NewValue is Empty for a field a modify leaves unchanged; OldValue is the
// value as it was read (Null for an insert).
//
// A handler may edit a change: every value it writes becomes the change's new value, and ToDelta
// gives the packet back with those values. Changes cannot be added or removed.
#include "db/Delta.h"
#include "db/MemDataSet.h"

#include <unordered_map>

namespace ormel::db {

class TDeltaDataSet : public TMemDataSet {
public:
    // Opens the dataset on the changes of delta (closing it first when open).
    void SetDelta(TDelta delta);
    TDelta ToDelta() const;
    // The changes as they stand, with what handlers wrote into them.
    const TDelta& Delta() const { return FDelta; }
    // A field's new value in change `change` as the packet brought it, before a handler wrote into it.
    const Variant& SentValue(size_t change, size_t field) const;

    // A field's new value in the change under the cursor where the change keeps it, not copied (a
    // file's changes are many and wide); null where NewValue gives another (a value written in the
    // edit under way, a field of no change).
    const Variant* KeptNewValue(const TField& f) const;

    // The change under the cursor; raises when there is none.
    const TDeltaRecord& CurrentChange() const;
    TUpdateKind UpdateKind() const { return CurrentChange().UpdateKind; }

protected:
    void InternalInitFieldDefs() override;
    void InternalLoadRecords() override;
    void InternalClose() override;
    void DoBeforeInsert() override;
    void DoRecordModifying(TRecordId id) override;
    void DoRecordModified(TRecordId id) override;
    void DoRecordDeleting(TRecordId id) override;
    Variant GetOldValue(const TField& f) const override;
    Variant GetNewValue(const TField& f) const override;

private:
    const TDeltaRecord* ChangeOf(TRecordId id) const;

    TDelta FDelta;
    std::unordered_map<TRecordId, size_t> FIndex; // store record -> change
    std::vector<std::pair<TField*, Variant>> FBefore; // the fields a post under way writes over, as they were
    // by change, (field, new value as sent) of the fields handlers wrote: a few a change, so the
    // packet is not kept twice
    std::vector<std::vector<std::pair<size_t, Variant>>> FSent;
};

} // namespace ormel::db
