#pragma once
// The memory dataset of caches and selection lists, with the same shared behaviour as the client
// dataset; its data copy is a memory dataset holding the structure and all records.
#include "db/MemDataSet.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client {

class TOrmelMemDataSet : public ormel::shared::TOrmelBaseDataSetOver<ormel::db::TMemDataSet> {
public:
    TOrmelMemDataSet() = default;

    void CreateDataCopy() override;

    // A post asked for while this dataset posts (from its own before- or after-post handler) is ignored.
    void Post() override
    {
        FBase.GuardedPost([this] { TMemDataSet::Post(); });
    }
};

} // namespace ormel::client
