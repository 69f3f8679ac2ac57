#pragma once
// What every dataset class of the system shares, whatever it is built on: the two database
// dialects, the processing state that guards a post, and the program-wide hook that counts a
// dataset's real records (assigned by the client's service layer at start-up).
#include "db/DataSet.h"

#include <cstdint>
#include <functional>

namespace ormel::shared {

enum TOrmelDBType : uint8_t {
    sqlDefault = 0, // Microsoft SQL Server: the dialect every query is first written in
    sqlPostgreSQL = 1,
};

enum TOrmelDBProcessingType : uint8_t { dbpNone = 0, dbpInPosting = 1 };

using TGetRecordCountFunc = std::function<int32_t(db::TDataSet&)>;
extern TGetRecordCountFunc GlobalGetRecordCountFunc;

// The cached count of a dataset: asks the hook while the cache is below 0 and keeps its answer.
// Raises when the hook is not assigned; nothing is cached when the hook fails.
int32_t GetRealRecordCountCached(db::TDataSet& ADataSet, int32_t& ACache);

} // namespace ormel::shared
