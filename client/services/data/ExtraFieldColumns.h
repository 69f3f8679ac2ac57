#pragma once
// The extra fields administrators define for the register lists: persistent fields "MoreField<ID>"
// of a list's dataset (and a grid column each, through the caller), and their replacement by typed
// empty columns in a query text that does not need them.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "db/DataSet.h"

#include <QColor>

#include <functional>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

// A grid column for an extra field: the field, its column kind (2 shows the value as a colour)
// and whether it is shown.
using TMoreFieldColumn = std::function<void(db::TField* AField, int AColumnKind, bool AVisible)>;

// The fields of the definitions of a system query (SpMoreFieldsCDS, left filtered by the query).
void CreateCDSMoreFields(int ASysQueryCode, db::TDataSet* ADataSet, const TMoreFieldColumn& AColumn = {});
// The same over a given definitions dataset.
void CreateMoreFields(
    db::TDataSet* ADefinitions, int ASysQueryCode, db::TDataSet* ADataSet, const TMoreFieldColumn& AColumn = {});
// The grid column of an extra field: width 150, shown or hidden, kind 2 painted as the colour of
// its integer value; kept through the view's reloads.
void CreateMoreFieldColumn(ui::TOrmelGridDBTableView& AView, db::TField* AField, int AColumnKind, bool AVisible);
// The columns of a list window's view for the extra fields of its system query that its reference
// dataset has.
void SetupMoreFieldColumns(ui::TOrmelGridDBTableView& AView, int ASysQueryCode);
// The colour of a colour column's value (the value's low bytes red, green, blue).
QColor MoreFieldColor(const Variant& AValue);

// Every "MoreField..." field of the dataset becomes an empty column of its type in its SQL text.
void NullMoreFieldsInSQL(db::TDataSet* ADataSet);

} // namespace ormel::client::services
