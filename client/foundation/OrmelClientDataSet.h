#pragma once
// The client dataset of every list and card bound to a server provider.
#include "db/ClientDataSet.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client {

class TOrmelClientDataSet : public ormel::shared::TOrmelBaseDataSetOver<ormel::db::TClientDataSet> {
public:
    TOrmelClientDataSet() = default;

    void CreateDataCopy() override; // not available for client datasets: raises

    // Posts unless the processing state says a post is running; this class never sets it.
    void Post() override;

protected:
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoAfterPost() override;
};

} // namespace ormel::client
