#pragma once
// The bridge between a dataset and whatever shows it: a data source fans the dataset's notifications
// out to its data links (grids, editors, detail datasets). A link hears of a change once; while the
// dataset's controls are disabled it hears nothing, and one data-changed notice when they come back.
#include "db/DataSet.h"

#include <functional>
#include <vector>

namespace ormel::db {

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* v);
    TDataSet* DataSet() const;
    bool Active() const; // the source has an open dataset and is enabled
    bool Editing() const; // the dataset is in edit or insert state
    bool Edit(); // puts the dataset into edit when the source allows; true when editing
    bool ReadOnly = false;

protected:
    friend class TDataSource;
    // also told when the source's dataset is swapped for another while both are open: a new start
    virtual void ActiveChanged() { }
    virtual void EditingChanged() { }
    virtual void DataSetChanged() { }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void RecordChanged(TField* /*field*/) { }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() { }
    virtual void CheckBrowseMode() { }

private:
    void Notify(TDataEvent ev, TField* info);
    TDataSource* FDataSource = nullptr;
    TDataSet* FLastDataSet = nullptr; // the last dataset the link was shown, kept while there is none
    bool FActive = false, FEditing = false;

protected:
    bool FSwapping = false; // told while the source turns from one dataset to another
};

class TDataSource {
public:
    TDataSource() = default;
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* v);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool AutoEdit = true;
    TDataSetState State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }
    void Edit(); // AutoEdit: puts the dataset into edit from browse

    std::function<void(TDataSource&, TField*)> OnDataChange; // record, position or a field changed
    std::function<void(TDataSource&)> OnStateChange;
    std::function<void(TDataSource&)> OnUpdateData;

    const std::vector<TDataLink*>& DataLinks() const { return FLinks; }

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent ev, TField* info);
    void NotifyLinksActive();
    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    std::vector<TDataLink*> FLinks;
};

// A control bound to one field through a data source.
class TFieldDataLink : public TDataLink {
public:
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v);
    TField* Field() const { return FField; }
    bool Modified() const { return FModified; }
    void Modify() { FModified = true; } // the control changed its text
    void Reset(); // the control takes the field's value again

    std::function<void()> OnDataChange; // the field's value (or the record) changed: show it
    std::function<void()> OnUpdateData; // write the control's value into the field now
    std::function<void()> OnEditingChange;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void DataSetChanged() override { RecordChanged(nullptr); }
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void ResolveField();
    QString FFieldName;
    TField* FField = nullptr;
    bool FModified = false;
};

// The link through which a detail dataset follows its master.
class TMasterDataLink : public TDataLink {
public:
    explicit TMasterDataLink(TDataSet* detail)
        : FDetail(detail)
    {
    }
    TDataSet* Detail() const { return FDetail; }

protected:
    void ActiveChanged() override { FDetail->MasterChanged(); }
    void DataSetChanged() override { FDetail->MasterChanged(); }
    void DataSetScrolled(int) override { FDetail->MasterChanged(); }
    void RecordChanged(TField* field) override;

private:
    TDataSet* FDetail;
};

} // namespace ormel::db
