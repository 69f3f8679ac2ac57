#include "OrmelBaseDataSet.h"

#include "OrmelError.h"

namespace ormel::shared {

TGetRecordCountFunc GlobalGetRecordCountFunc;

int32_t TOrmelBaseDataSetState::GetRealRecordCount(ormel::db::TDataSet& ds)
{
    if (FRealRecordCount >= 0)
        return FRealRecordCount;
    if (!GlobalGetRecordCountFunc)
        throw EOrmelError(QStringLiteral("Процедура \"GlobalGetRecordCountFunc\" не назначена"));
    FRealRecordCount = GlobalGetRecordCountFunc(ds);
    return FRealRecordCount;
}

} // namespace ormel::shared
