#include "shared/OrmelBaseDataSet.h"

namespace ormel::shared {

int32_t TOrmelBaseDataSetState::GetRealRecordCount(ormel::db::TDataSet& ds)
{
    return GetRealRecordCountCached(ds, FRealRecordCount);
}

} // namespace ormel::shared
