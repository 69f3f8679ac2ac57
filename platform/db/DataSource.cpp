/*
 * Passes a dataset's events through a source to its links and keeps both ends of each connection
 * registered with each other. Ordinary events enter at TDataSource::DataEvent, go on to Notify of
 * the links and end in a virtual handler that the field and master links override. A state event
 * works differently: the link works out its active and editing flags again from the source and
 * calls a handler when one of them changed. Attaching, detaching, swapping the dataset and
 * switching Enabled all end in such a state event.
 */
#include "db/DataSource.h"

#include <algorithm>

namespace ormel::db {

TDataLink::~TDataLink()
{
    // The derived part is already destroyed here, so the notification this causes reaches the
    // empty base handlers, not those of a field or master link.
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* v)
{
    if (v == FDataSource)
        return;
    if (FDataSource)
        std::erase(FDataSource->FLinks, this);
    FDataSource = v;
    if (FDataSource)
        FDataSource->FLinks.push_back(this);
    Notify(deUpdateState, nullptr);
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

bool TDataLink::Active() const
{
    return FActive;
}

bool TDataLink::Editing() const
{
    return FEditing;
}

bool TDataLink::Edit()
{
    if (!ReadOnly && FDataSource && !FEditing)
        FDataSource->Edit();
    // FEditing is not set here. It changes when the dataset's state event comes back through
    // Notify, so the result tells whether the edit really began.
    return FEditing;
}

void TDataLink::Notify(TDataEvent ev, TField* info)
{
    if (ev == deUpdateState) {
        // A disabled source also reports dsInactive, so to a link disabling looks the same as the
        // dataset closing.
        const TDataSetState st = FDataSource ? FDataSource->State() : dsInactive;
        const bool active = st != dsInactive;
        TDataSet* ds = DataSet();
        const bool swapped = ds && FLastDataSet && ds != FLastDataSet;
        // Not cleared while there is no dataset: after A, then none, then an open B, the last one
        // is still A and B counts as a swap.
        if (ds)
            FLastDataSet = ds;
        // another open dataset in place of an open one leaves the state alone, but not what the link shows
        if (active != FActive || (active && swapped)) {
            FActive = active;
            FSwapping = swapped;
            ActiveChanged();
            FSwapping = false;
        }
        const bool editing = st == dsEdit || st == dsInsert;
        if (editing != FEditing) {
            FEditing = editing;
            EditingChanged();
        }
        return;
    }
    // Tested after the state event, which is the one that can make an inactive link active.
    if (!FActive)
        return;
    switch (ev) {
    case deFieldChange:
    case deRecordChange: RecordChanged(info); break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(0); break;
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateRecord: UpdateData(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    default: break;
    }
}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // A copy, because SetDataSource(nullptr) erases the link from FLinks during the loop.
    for (TDataLink* l : std::vector<TDataLink*>(FLinks))
        l->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* v)
{
    if (v == FDataSet)
        return;
    // Climbs from v through its master sources. If source S is the master of detail D, giving D to
    // S would make D follow itself. The check comes before any pointer changes.
    for (TDataSource* s = v && v->MasterSource() ? v->MasterSource() : nullptr; s;
         s = s->FDataSet ? s->FDataSet->MasterSource() : nullptr)
        if (s == this)
            DatabaseError(QLatin1String(msg::CircularDataLink));
    if (FDataSet)
        std::erase(FDataSet->FDataSources, this);
    FDataSet = v;
    if (FDataSet)
        FDataSet->FDataSources.push_back(this);
    NotifyLinksActive();
}

void TDataSource::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    NotifyLinksActive();
}

void TDataSource::NotifyLinksActive()
{
    for (TDataLink* l : std::vector<TDataLink*>(FLinks))
        l->Notify(deUpdateState, nullptr);
    if (OnStateChange)
        OnStateChange(*this);
}

void TDataSource::Edit()
{
    // State() is dsBrowse only with a dataset present, so FDataSet needs no null test.
    if (AutoEdit && State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::DataEvent(TDataEvent ev, TField* info)
{
    if (!FEnabled)
        return;
    // a copy: a link may detach itself while it is told
    for (TDataLink* l : std::vector<TDataLink*>(FLinks))
        l->Notify(ev, info);
    switch (ev) {
    case deUpdateState:
        if (OnStateChange)
            OnStateChange(*this);
        break;
    case deFieldChange:
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(*this, ev == deFieldChange ? info : nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    default: break;
    }
}

void TFieldDataLink::SetFieldName(const QString& v)
{
    FFieldName = v;
    UpdateField();
}

void TFieldDataLink::ResolveField()
{
    TDataSet* ds = DataSet();
    // a field name the dataset lacks is a fault, unless the dataset came in place of one that had it
    FField = !Active() || !ds || FFieldName.isEmpty() ? nullptr
        : FSwapping                                   ? ds->FindField(FFieldName)
                                                      : &ds->FieldByName(FFieldName);
}

void TFieldDataLink::UpdateField()
{
    ResolveField();
    Reset();
}

void TFieldDataLink::Reset()
{
    FModified = false;
    if (OnDataChange)
        OnDataChange();
}

void TFieldDataLink::ActiveChanged()
{
    // a handler of the change shows the field itself: telling it of a data change first showed every
    // editor's value twice as its dataset opened
    if (!OnActiveChange) {
        UpdateField();
        return;
    }
    ResolveField();
    FModified = false;
    OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange)
        OnEditingChange();
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (field == nullptr || field == FField)
        Reset();
}

void TFieldDataLink::UpdateData()
{
    if (FModified) {
        if (FField && OnUpdateData)
            OnUpdateData();
        // Cleared after the handler returns: if it throws, the control still counts as modified
        // and the next deUpdateRecord writes it again.
        FModified = false;
    }
}

void TMasterDataLink::RecordChanged(TField* field)
{
    // a whole-record change (edit cancelled) may put back other key values; a field only when it is a key
    if (field == nullptr)
        FDetail->MasterChanged();
    else
        for (TField* f : DataSet()->GetFieldList(FDetail->MasterFields()))
            if (f == field) {
                FDetail->MasterChanged();
                break;
            }
}

} // namespace ormel::db
