#pragma once
// The memory dataset of caches and selection lists, with the same shared behaviour as the client
// dataset; its data copy is a memory dataset holding the structure and all records.
#include "MemDataSet.h"
#include "OrmelBaseDataSet.h"

namespace ormel::client {

class TOrmelMemDataSet : public ormel::db::TMemDataSet, public ormel::shared::IOrmelBaseDataSet {
public:
    TOrmelMemDataSet() = default;
    ~TOrmelMemDataSet() override { ClearDataCopy(); }

    bool AutoDataCopy() const { return FBase.FAutoDataCopy; }
    void SetAutoDataCopy(bool Value) override { FBase.FAutoDataCopy = Value; }
    bool GetAutoDataCopy() const override { return FBase.FAutoDataCopy; }
    void CreateDataCopy() override;
    void ClearDataCopy() override { FBase.FDataCopy.reset(); }
    ormel::db::TDataSet* DataCopy() const override { return FBase.FDataCopy.get(); }
    void DisableControlsAndEvents() override { FBase.DisableControlsAndEvents(*this); }
    void EnableControlsAndEvents() override { FBase.EnableControlsAndEvents(*this); }
    bool EventsDisabled() const override { return FBase.FEventsDisableCount > 0; }
    ormel::shared::TOrmelDBProcessingType ProcessignType() const override { return FBase.FProcessingType; }
    bool ControlsDisabled() const override { return TMemDataSet::ControlsDisabled(); }
    int32_t GetRealRecordCount() override { return FBase.GetRealRecordCount(*this); }

    // A post asked for while this dataset posts (from its own before- or after-post handler) is ignored.
    void Post() override
    {
        FBase.GuardedPost([this] { TMemDataSet::Post(); });
    }

protected:
    void DoAfterClose() override
    {
        TMemDataSet::DoAfterClose();
        FBase.FRealRecordCount = -1;
    }

private:
    ormel::shared::TOrmelBaseDataSetState FBase;
};

} // namespace ormel::client
