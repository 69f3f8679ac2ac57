#pragma once
// The name column of a reference ID field, the
// future balance holder of a treasury object's owners, and named card parameters.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/core/DetailRows.h"
#include "core/DateTime.h"
#include "db/ClientDataSet.h"

#include <vector>

namespace ormel::client::services {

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
// The parameters as one value for a window's argument (a list of name-value pairs) and back; a value that
// is no such list gives none.
Variant CardParamsValue(const TCardParams& AParams);
TCardParams CardParamsOf(const Variant& AValue);

} // namespace ormel::client::services
