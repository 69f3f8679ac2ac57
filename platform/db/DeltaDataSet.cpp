#include "db/DeltaDataSet.h"

#include <algorithm>

namespace ormel::db {

namespace {
bool IsBcd(TFieldType t)
{
    return t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd;
}

// The value a field shows: the new one unless the change left the field alone.
const Variant& Effective(const TDeltaRecord& r, size_t i)
{
    static const Variant null = Variant::Null();
    if (i < r.NewValues.size() && !r.NewValues[i].IsEmpty())
        return r.NewValues[i];
    if (i < r.OldValues.size() && !r.OldValues[i].IsEmpty())
        return r.OldValues[i];
    return null;
}
} // namespace

void TDeltaDataSet::SetDelta(TDelta delta)
{
    Close();
    FDelta = std::move(delta);
    FSent.assign(FDelta.Records.size(), {});
    Open();
}

const Variant& TDeltaDataSet::SentValue(size_t change, size_t field) const
{
    static const Variant none;
    for (const auto& [f, v] : FSent.at(change))
        if (f == field)
            return v;
    const TPacketRow& values = FDelta.Records[change].NewValues;
    return field < values.size() ? values[field] : none;
}

TDelta TDeltaDataSet::ToDelta() const
{
    return FDelta;
}

const TDeltaRecord* TDeltaDataSet::ChangeOf(TRecordId id) const
{
    auto it = FIndex.find(id);
    return it == FIndex.end() ? nullptr : &FDelta.Records[it->second];
}

const TDeltaRecord& TDeltaDataSet::CurrentChange() const
{
    const TDeltaRecord* r = ChangeOf(CurrentRecordId());
    if (!r)
        DatabaseError(QLatin1String(msg::DataSetEmpty), this);
    return *r;
}

void TDeltaDataSet::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    for (const TPacketFieldDef& d : FDelta.FieldDefs) {
        // Required and read-only describe the client's editing; a handler filling in a change on
        // the server must not be stopped by them. ToDelta hands the definitions back unchanged.
        TFieldDef& fd = FieldDefs().Add(d.Name, d.DataType, IsBcd(d.DataType) ? d.Scale : d.Size);
        fd.Precision = d.Precision;
    }
}

void TDeltaDataSet::InternalLoadRecords()
{
    FIndex.clear();
    // the definitions were made from the delta's in its order: a field's number is its place there
    for (TField* f : Fields())
        if (const int no = f->FieldNo(); no > 0 && size_t(no) <= FDelta.FieldDefs.size()) {
            const TPacketFieldDef& d = FDelta.FieldDefs[size_t(no - 1)];
            f->SetProviderFlags(d.ProviderFlags);
            f->SetOrigin(d.Origin);
        }
    for (size_t r = 0; r < FDelta.Records.size(); ++r) {
        const TRecordId id = LoadRecord();
        FIndex.emplace(id, r);
        for (TField* f : Fields())
            if (f->FieldNo() > 0)
                SetRecordValue(id, *f, Effective(FDelta.Records[r], static_cast<size_t>(f->FieldNo() - 1)));
    }
}

void TDeltaDataSet::InternalClose()
{
    FIndex.clear();
}

void TDeltaDataSet::DoBeforeInsert()
{
    DatabaseError(QLatin1String(msg::DeltaFixedRecords), this);
}

void TDeltaDataSet::DoRecordDeleting(TRecordId)
{
    DatabaseError(QLatin1String(msg::DeltaFixedRecords), this);
}

void TDeltaDataSet::DoRecordModifying(TRecordId id)
{
    // only the fields the edit wrote over are read: a handler writes a few fields of a wide change
    FBefore.clear();
    const std::byte* stored = Store().Buffer(id);
    const std::byte* edited = EditBuffer();
    for (TField* f : Fields())
        if (f->FieldNo() > 0 && !Layout().SameStored(stored, edited, f->Slot()))
            FBefore.emplace_back(f, RecordValue(id, *f));
}

void TDeltaDataSet::DoRecordModified(TRecordId id)
{
    auto it = FIndex.find(id);
    if (it == FIndex.end()) {
        FBefore.clear();
        return;
    }
    TDeltaRecord& r = FDelta.Records[it->second];
    for (auto& [f, before] : FBefore) {
        Variant now = RecordValue(id, *f);
        if (now == before)
            continue;
        const size_t i = static_cast<size_t>(f->FieldNo() - 1);
        auto& sent = FSent[it->second];
        if (std::none_of(sent.begin(), sent.end(), [&](const auto& s) { return s.first == i; }))
            sent.emplace_back(i, i < r.NewValues.size() ? r.NewValues[i] : Variant());
        if (r.NewValues.size() < FDelta.FieldDefs.size())
            r.NewValues.resize(FDelta.FieldDefs.size()); // a delete carries no new values until written
        r.NewValues[i] = std::move(now);
    }
    FBefore.clear();
}

Variant TDeltaDataSet::GetOldValue(const TField& f) const
{
    const TDeltaRecord* r = ChangeOf(CurrentRecordId());
    if (!r || f.FieldNo() <= 0)
        return TMemDataSet::GetOldValue(f);
    const size_t i = static_cast<size_t>(f.FieldNo() - 1);
    return i < r->OldValues.size() && r->UpdateKind != ukInsert ? r->OldValues[i] : Variant::Null();
}

const Variant* TDeltaDataSet::KeptNewValue(const TField& f) const
{
    static const Variant none;
    const TRecordId id = CurrentRecordId();
    const TDeltaRecord* r = ChangeOf(id);
    if (!r || f.FieldNo() <= 0)
        return nullptr;
    // a value written in the edit under way is already the new one
    if (State() == dsEdit && !Layout().SameStored(Store().Buffer(id), EditBuffer(), f.Slot())
        && !(f.Value() == RecordValue(id, f)))
        return nullptr;
    const size_t i = static_cast<size_t>(f.FieldNo() - 1);
    return i < r->NewValues.size() ? &r->NewValues[i] : &none;
}

Variant TDeltaDataSet::GetNewValue(const TField& f) const
{
    if (const Variant* kept = KeptNewValue(f))
        return *kept;
    return ChangeOf(CurrentRecordId()) && f.FieldNo() > 0 ? f.Value() : TMemDataSet::GetNewValue(f);
}

} // namespace ormel::db
