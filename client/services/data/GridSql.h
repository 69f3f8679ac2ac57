#pragma once
// The text a register list runs for the columns its grid view shows.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "db/DataSet.h"

#include <QString>
#include <QStringList>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

// The fields every register query delivers: never made empty for a view.
extern const char* const kReestrFixedFields;

// The text to run for the view (ADataSet: the view's when none): with the constant WithGridOptimization
// "Y" and a query kind other than 10, 20, 21 and 25, the select lines of the columns the view neither
// shows nor groups by (outside the fixed fields and the always-fetched columns) become typed empty
// columns, and those it shows again take their lines back from the system query's Fields section.
QString OptimizeGridQueryFields(
    const QString& ASQL, int AQueryKind, ui::TOrmelGridDBTableView* AView, db::TDataSet* ADataSet = nullptr);
// The key, a column the user may not show or hide, and a column whose field carries a tag are read always.
bool IsColumnAlwaysFetched(ui::TOrmelGridDBTableView& AView, int AColumn);
// The first line naming [AName] takes the reference line of the same index when that one names it, else
// the first reference line that does.
void RestoreSelectFieldLine(QStringList& ALines, const QStringList& AReferenceLines, const QString& AName);

} // namespace ormel::client::services
