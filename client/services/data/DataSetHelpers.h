#pragma once
// Save points of a dataset with its nested details, the name column of a reference ID field, the
// future balance holder of a treasury object's owners, and named card parameters.
#include "core/DateTime.h"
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

// The change handler of a reference ID field: writes the reference's name into the name column
// (given, or derived: "SpDocType_ID" → "DOCTYPE"); a dataset without changes keeps none.
void FillNameByIDField(db::TField& AIDField, db::TDataSet* ALookupDataSet = nullptr, const QString& ANameFieldName = {},
    const QString& AKeyFieldName = {}, const QString& AResultFieldName = {});
QString NameFieldOfIDField(const QString& AIDFieldName);

// False when a balance holder row lacks the future balance holder of the same owner that ends at
// most a day before it begins. AFutureTypeID: the owner type "FutureBalanceHolder" (0: none);
// AIsMunicipalRow: the current row is the municipal owner's.
bool CheckFutureBalanceHolder(
    db::TDataSet& AOwners, int AReestr, int AFutureTypeID, bool AIsMunicipalRow, const QString& ADenyBalansWithoutFuture);

struct TCardParam {
    QString Name;
    Variant Value;
};
using TCardParams = std::vector<TCardParam>;
// The first parameter of that name, letter case ignored; Null when none.
Variant GetCardParamValue(const QString& AName, const TCardParams& AParams);

} // namespace ormel::client::services
