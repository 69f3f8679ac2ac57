#pragma once
// The rows of the reference books as the services read them: the choice record the last book or
// list window filled, a field of a book's row by its ID, the ID of a row by a field's value, and the
// numbering category of a register.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/core/SprCommonRecord.h"
#include "db/DataSet.h"

#include <QString>
#include <functional>

namespace ormel::client::services {

// The ID a value holds: 0 for an empty value or a text that is not a number.
int SprIDOf(const Variant& AValue);

// The row the user chose in the last reference-book or list window (kept with the context).
tSprCommonRecord& SprChoice();
void ClearSprCommonRecord(tSprCommonRecord& ARecord);

// The current row of the dataset into the record (Choose: it had one).
void FillSprCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord);

// A field of the book's row with the ID (Null unless found; ID 0 only in the cities and states).
Variant GetSprFieldValue(db::TDataSet* ADataSet, const Variant& AID, const QString& AFieldName);
QString GetSprName(db::TDataSet* ADataSet, const Variant& AID);
QString GetSprWorkName(db::TDataSet* ADataSet, const Variant& AID);

// The numbering category of the sub-register when given and it has one, else of the register (0: none).
int GetReestrCategoryID(int AReestrID, int APodReestrID);

// The ID of the row whose field holds the value (letter case ignored); Null when none.
Variant GetSprIDByField(db::TDataSet* ADataSet, const QString& AValue, const QString& AFieldName);

// The row of the key read with the dataset's filter off meanwhile (put back on every path); AOnRow
// runs on the row when it is found.
bool LocateUnfiltered(db::TDataSet* ADataSet, const QString& AKey, int AValue, const std::function<void()>& AOnRow = {});
// A field of the row with the ID; false (and nothing, an empty text, 0) when there is no such row.
bool BookRowValue(db::TDataSet* ADataSet, int AID, const char* AField, Variant& AValue);
QString BookRowText(db::TDataSet* ADataSet, int AID, const char* AField, bool* AFound = nullptr);
int BookRowInt(db::TDataSet* ADataSet, int AID, const char* AField, bool* AFound = nullptr);

} // namespace ormel::client::services
