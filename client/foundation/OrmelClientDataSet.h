#pragma once
// The client dataset of every list and card bound to a server provider.
#include "ClientDataSet.h"
#include "OrmelBaseDataSet.h"

namespace ormel::client {

class TOrmelClientDataSet : public ormel::db::TClientDataSet, public ormel::shared::IOrmelBaseDataSet {
public:
    TOrmelClientDataSet() = default;
    ~TOrmelClientDataSet() override { ClearDataCopy(); }

    bool AutoDataCopy() const { return FBase.FAutoDataCopy; }
    void SetAutoDataCopy(bool Value) override { FBase.FAutoDataCopy = Value; }
    bool GetAutoDataCopy() const override { return FBase.FAutoDataCopy; }
    void CreateDataCopy() override; // not available for client datasets: raises
    void ClearDataCopy() override { FBase.FDataCopy.reset(); }
    ormel::db::TDataSet* DataCopy() const override { return FBase.FDataCopy.get(); }
    void DisableControlsAndEvents() override { FBase.DisableControlsAndEvents(*this); }
    void EnableControlsAndEvents() override { FBase.EnableControlsAndEvents(*this); }
    bool EventsDisabled() const override { return FBase.FEventsDisableCount > 0; }
    ormel::shared::TOrmelDBProcessingType ProcessignType() const override { return FBase.FProcessingType; }
    bool ControlsDisabled() const override { return TClientDataSet::ControlsDisabled(); }
    int32_t GetRealRecordCount() override { return FBase.GetRealRecordCount(*this); }

    // Posts unless the processing state says a post is running; this class never sets it.
    void Post() override;

protected:
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoAfterPost() override;
    void DoAfterClose() override;

private:
    ormel::shared::TOrmelBaseDataSetState FBase;
};

} // namespace ormel::client
