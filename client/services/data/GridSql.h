#pragma once
// The text a register list runs for the columns its grid view shows.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "db/DataSet.h"

#include <QString>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

// The fields every register query delivers: never made empty for a view.
extern const char* const kReestrFixedFields;

// The text to run for the view: with the constant WithGridOptimization "Y" and a query kind other
// than 10, 20, 21 and 25, the select lines of the columns the view hides (outside the fixed fields)
// become typed empty columns, and those it shows again take their lines from the system query.
QString GetGridOptimizedSQL(const QString& ASQL, int AQueryKind, db::TDataSet& ADataSet, ui::TOrmelGridDBTableView* AView);

} // namespace ormel::client::services
