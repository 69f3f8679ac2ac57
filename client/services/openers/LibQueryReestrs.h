#pragma once
// Registers of the user-defined kind whose rows come from a query of the query library: the text
// with the values of its parameters spliced in where the library marks them, and the grid's columns
// from the "Fields" section of the query ("{[FIELD]=Caption}" per field).
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

// The data module's list of entered values (Id, StrPos, Value), made when needed and emptied.
void ClearQueryParamValues();
// AQueryID -1: the query already open. Silent: every parameter becomes the SQL word null; else the
// query-parameter window fills the values. False when the user cancelled.
bool ShowQueryParams(int AQueryID, bool ASilent);
// The values in ascending StrPos, each put before the character at its (1-based) position.
QString InsertQueryParamValues(const QString& AText);
// The register's library query with its values, the system query 26 when the register names none;
// empty when the user cancelled.
void GetReestrQueryText(const TReestrMenuItem* AItem, bool ASilent, QString& ASQL);
// Kind 26 with a register of the library: its query's text (the user asked for the values); else the
// reference text of the registered system query, raising for a kind not registered.
QString GetSysQuerySQL(int AQueryKind, const TReestrMenuItem* AItem = nullptr);
// A register of the library: its query's text; else the dataset's text for the register's kind.
QString GetReestrItemSQL(db::TDataSet* ADataSet, const TReestrMenuItem* AItem);
// A column per field a line of the "Fields" section names (hidden when its caption is empty, which
// only SpState_ID may be), 150 wide, offered in the customisation when visible; no group box.
void BuildQueryGridColumns(const TReestrMenuItem* AItem, db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView);
// The fields and captions of the "Fields" lines: a field not named stays out (Visible off).
void ApplyQueryFieldCaptions(const QString& AFieldsText, db::TDataSet* ADataSet);

} // namespace ormel::client::services
