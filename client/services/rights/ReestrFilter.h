#pragma once
// The register lists' filter as the services use it: a list opened on its system query with the
// register's own condition, the user's view restriction and the caller's WHERE text; the grid-fetch
// rewrite that leaves the columns a view hides empty; the client filter of a dataset removed keeping
// its row; and the filter text of a status panel.
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

#include <QString>

class QLabel;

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

struct TReestrFilterOptions {
    QString WhereSQL; // the caller's condition; empty: none
    QString NewFilterStr; // its readable text
    bool OnDataSetSQL = false; // the condition joins the dataset's own text, not the system query's
    ui::TOrmelGridDBTableView* View = nullptr;
};

// Opens the register's dataset on the system query of the item's kind (kind 26 and OnDataSetSQL: the
// dataset's own text) with the item's condition, the user's view restriction and the caller's; the
// filter text is the caller's readable text, led by the restriction's mark. False when the user may
// not view the list or the open failed (both shown).
bool ApplyReestrMenuFilter(
    const TReestrMenuItem* AItem, db::TDataSet* ADataSet, QString& AFilterText, const TReestrFilterOptions& AOptions = {});
// A register's dataset opened through the filter of its item (the subjects on system query 85) with
// the condition; "1=0" opens it without rows.
bool ApplyRegisterFilter(int AReestrID, db::TDataSet* ADataSet, const QString& ACondition, QString& AFilterText);
// The list again without the caller's conditions; AFilterText "ОШИБКА!" when that failed (shown as
// "Ошибка снятия фильтра!" and the cause).
void ClearReestrMenuFilter(
    db::TDataSet* ADataSet, const TReestrMenuItem* AItem, ui::TOrmelGridDBTableView* AView, QString& AFilterText);
// The client filter off, the current record kept (found again by its ID).
void ClearDataSetFilter(db::TDataSet* ADataSet);
// "Фильтр: НЕТ" for no text, else "Фильтр: " + the text.
void ShowFilterStatus(QLabel* APanel, const QString& AText);

} // namespace ormel::client::services
