#pragma once
// The rules dataset handlers apply to the rows of detail datasets: periods that do not overlap
// (the previous open value closed the day before), shares that add up to at most one, unique
// values, reference values that may not be chosen, the lease-contract subject rules; and the guards
// that keep a record from being deleted while something refers to it.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(3, "checks");

#include "db/DataSet.h"

#include <vector>

namespace ormel::client::services {

bool CheckPeriodsOverlap(db::TDataSet* ADataSet, const QString& AKeyFieldName = {});
bool CheckSubjDoljaSum(db::TDataSet* ADataSet, const QString& AKeyFieldName = {});
bool CheckFieldValueUnique(db::TDataSet* ADataSet, const QString& AFieldName);
// The ID of the row at which CheckFieldValueUnique stopped.
int LastDuplicateID();
bool CheckTenantBegDat(db::TDataSet* AArSubj);
bool CheckTenantChangeAllowed(int ASubjTypeID);
bool CheckDogSubjInNachPlat(int AOldSubj, int ANewSubj, db::TDataSet* AArSubj, bool ADeleting);

// The same tests over plain rows (the dataset walk's baseline in the benchmarks).
struct TDatedRow {
    int64_t Key = 0;
    int64_t Beg = 0, End = 0; // day numbers, 0 and kOpenEnd for open ends
    double Up = 0, Down = 1;
};
bool PeriodsOverlapInRows(const std::vector<TDatedRow>& ARows, size_t ARow);
bool DoljaSumInRows(const std::vector<TDatedRow>& ARows, size_t ARow);

// ---- delete guards ----
bool CheckCanDeleteRecord(const QString& ATableName, const QString& AFieldName, int AValue);
bool CheckSprCanDelete(const QString& ATableName, const QString& AFieldName, db::TDataSet* ADataSet);
bool CheckDocNotReferenced(
    db::TDataSet* ADocs, db::TDataSet* ADetail, db::TDataSet* ASource, const QString& ARefFieldName, const QString& AParamName);
bool CheckOwnerDocNotReferenced(db::TDataSet* ADocs, db::TDataSet* AOwners, db::TDataSet* ASource);
bool CheckCanDelPartsKoefDoc(db::TDataSet* ADocs);
bool CheckCanDelArObj(db::TDataSet* AArObj);
bool CheckCanDelLArObj(db::TDataSet* ALArObj);

} // namespace ormel::client::services
