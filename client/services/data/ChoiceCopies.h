#pragma once
// What cards copy from the choice record a choosing window filled (address, object, land plot,
// register), the records of the rows selected in a grid, and the rows of a history valid today
// (owners, zones, coefficients).
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/core/SprCommonRecord.h"
#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>
#include <vector>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

using TSpRecArray = std::vector<tSprCommonRecord>;

// Each copy writes only the fields the dataset has; an error ends it, the fields after it keep
// their values.
void SetAdrFieldsFromChoice(db::TDataSet* ADataSet);
void SetObjFieldsFromChoice(db::TDataSet* ADataSet);
void SetLandFieldsFromChoice(db::TDataSet* ADataSet);
void SetReestrFieldsFromChoice(db::TDataSet* ADataSet);
void CopyAddressFields(db::TDataSet* ASource, db::TDataSet* ATarget);

// One record per selected row (the current row when none is selected); a row that cannot be found
// gives an empty record.
void GetSelectedSprRecords(TSpRecArray& ARecords, db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView);
// The records a chooser with several selected rows chose, beside the one of SprChoice.
TSpRecArray& SprChoiceRecords();
int GridColumnIndexByField(ui::TOrmelGridDBTableView* AView, const QString& AFieldName);

// The first row (of the key's rows when a key field is given) whose BegDat..EndDat holds today.
bool LocateActualRow(db::TDataSet* ADataSet, const QString& AKeyField, const Variant& AKeyValue);
// That row into the choice record, its SpOwner_ID as ID and SpZona_ID as Other; the dataset's
// filter and row are put back.
bool FillChoiceFromActualRow(db::TDataSet* ADataSet, const QString& AKeyField, const Variant& AKeyValue);
// The coefficient of the master's row valid today from its history.
bool GetCurrentKoefVal(
    db::TDataSet* AMaster, db::TDataSet* AHistory, int AID, Variant& AVal, TDateTime& ABegDat, TDateTime& AEndDat);
// The coefficient of today of the purpose (SpNazn) ANaznID: from the book's history where it holds the
// purpose's rows, else from the server; false when the purpose has none valid today.
bool GetCurrentNaznVal(int ANaznID, Variant& AVal, TDateTime& ABegDat, TDateTime& AEndDat);
// The area from a coefficient row of kind 1 valid today.
bool SetSFromKoef(db::TDataSet* ADataSet, db::TDataSet* AKoef);

} // namespace ormel::client::services
