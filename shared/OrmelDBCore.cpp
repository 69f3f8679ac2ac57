/*
 * Answers a dataset's record count from the caller's cache, and asks one program-wide hook only
 * while that cache holds a negative value.
 */
#include "shared/OrmelDBCore.h"

#include "core/OrmelError.h"

namespace ormel::shared {

TGetRecordCountFunc GlobalGetRecordCountFunc;

int32_t GetRealRecordCountCached(db::TDataSet& ADataSet, int32_t& ACache)
{
    if (ACache >= 0)
        return ACache;
    if (!GlobalGetRecordCountFunc)
        throw EOrmelError(QStringLiteral("Процедура \"GlobalGetRecordCountFunc\" не назначена"));
    ACache = GlobalGetRecordCountFunc(ADataSet);
    return ACache;
}

} // namespace ormel::shared
