#pragma once
// The save points of a dataset with its nested details, and the delete of a master row's detail
// rows that goes back to them when it fails: the data module binds the delete to its masters.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "db/ClientDataSet.h"

#include <vector>

namespace ormel::client::services {

struct TCDSSavePoint {
    db::TClientDataSet* CDS = nullptr;
    int CDSSavePoint = 0;
};
using TCDSSavePointArray = std::vector<TCDSSavePoint>;

// With AWithOwn the dataset's own point first, then its nested details depth first. Always True.
bool GetCDSSavePoints(db::TDataSet* ADataSet, TCDSSavePointArray& APoints, bool AWithOwn);

// Cancels pending edits and goes back to each stored point; the array is emptied. Always True.
bool RestoreCDSSavePoints(TCDSSavePointArray& APoints);

void DeleteDetailRecords(db::TDataSet* ADataSet);

} // namespace ormel::client::services
