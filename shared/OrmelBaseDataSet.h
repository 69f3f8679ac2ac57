#pragma once
// What every dataset of the programs offers whatever its class: a copy of its data taken before
// editing, one counter that switches the application's event handlers and the bound controls off
// and on together, the processing state that guards a post, and the real record count, computed
// once per opening by the program-wide hook and cached.
#include "db/DataSet.h"
#include "shared/OrmelDBCore.h"

#include <QString>
#include <functional>

namespace ormel::shared {

inline constexpr const char* IOrmelBaseDataSetGUID = "{FF216145-BFE9-43F1-9AB8-9CD25D1F426F}";

// The interface does not own the dataset.
class IOrmelBaseDataSet {
public:
    virtual ~IOrmelBaseDataSet() = default;
    virtual void SetAutoDataCopy(bool Value) = 0;
    virtual bool GetAutoDataCopy() const = 0;
    virtual void CreateDataCopy() = 0;
    virtual void ClearDataCopy() = 0;
    virtual ormel::db::TDataSet* DataCopy() const = 0;
    virtual void DisableControlsAndEvents() = 0;
    virtual void EnableControlsAndEvents() = 0;
    virtual bool EventsDisabled() const = 0;
    virtual TOrmelDBProcessingType ProcessignType() const = 0;
    virtual bool ControlsDisabled() const = 0;
    virtual int32_t GetRealRecordCount() = 0;
};

// The state the dataset classes share, with the steps that are the same in all of them.
class TOrmelBaseDataSetState {
public:
    bool FAutoDataCopy = false;
    std::unique_ptr<ormel::db::TDataSet> FDataCopy;
    int32_t FEventsDisableCount = 0;
    TOrmelDBProcessingType FProcessingType = dbpNone;
    int32_t FRealRecordCount = -1;

    void DisableControlsAndEvents(ormel::db::TDataSet& ds)
    {
        ++FEventsDisableCount;
        ds.DisableControls();
    }
    void EnableControlsAndEvents(ormel::db::TDataSet& ds)
    {
        ds.EnableControls();
        if (FEventsDisableCount > 0)
            --FEventsDisableCount;
    }
    // The cached count; the hook asked when it is unknown. A negative answer is not kept.
    int32_t GetRealRecordCount(ormel::db::TDataSet& ds);
    // Runs the post unless one is running already.
    template <typename F> void GuardedPost(F&& post)
    {
        if (FProcessingType == dbpInPosting)
            return;
        FProcessingType = dbpInPosting;
        try {
            post();
        } catch (...) {
            FProcessingType = dbpNone;
            throw;
        }
        FProcessingType = dbpNone;
    }
};

// The interface implemented once over a dataset class: the client datasets derive from this over
// their platform class and add only what differs (the data copy, the post).
template <typename TBase> class TOrmelBaseDataSetOver : public TBase, public IOrmelBaseDataSet {
public:
    ~TOrmelBaseDataSetOver() override { FBase.FDataCopy.reset(); }

    bool AutoDataCopy() const { return FBase.FAutoDataCopy; }
    void SetAutoDataCopy(bool Value) override { FBase.FAutoDataCopy = Value; }
    bool GetAutoDataCopy() const override { return FBase.FAutoDataCopy; }
    void ClearDataCopy() override { FBase.FDataCopy.reset(); }
    ormel::db::TDataSet* DataCopy() const override { return FBase.FDataCopy.get(); }
    void DisableControlsAndEvents() override { FBase.DisableControlsAndEvents(*this); }
    void EnableControlsAndEvents() override { FBase.EnableControlsAndEvents(*this); }
    bool EventsDisabled() const override { return FBase.FEventsDisableCount > 0; }
    TOrmelDBProcessingType ProcessignType() const override { return FBase.FProcessingType; }
    bool ControlsDisabled() const override { return TBase::ControlsDisabled(); }
    int32_t GetRealRecordCount() override { return FBase.GetRealRecordCount(*this); }

protected:
    // The real record count is known for one opening only.
    void DoAfterClose() override
    {
        TBase::DoAfterClose();
        FBase.FRealRecordCount = -1;
    }

    TOrmelBaseDataSetState FBase;
};

} // namespace ormel::shared
