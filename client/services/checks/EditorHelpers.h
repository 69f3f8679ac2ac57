#pragma once
// Small helpers of card and list windows over their datasets and editors: a quiet field write, the
// free period of a category in a dated detail, the totals rows of a financial-results table, the
// link parameters of a register query, numbered reference values without their number, and editors
// switched between edit and read-only with their colours.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(3, "checks");

#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QColor>
#include <QString>
#include <vector>

class QWidget;

namespace ormel::ui {
class TOrmelDBTreeList;
}

namespace ormel::client::services {

// Writes the field when its value differs, controls and events off; AWithoutLog: change logging off
// for the write (restored also after an error).
void SetFieldValueQuiet(db::TDataSet* ADataSet, const QString& AFieldName, const Variant& AValue, bool AWithoutLog);
// The link parameters arenda_id, obj_id, zkmain_id and subj_id to -1 (no restriction).
void ResetObjLinkParams(db::TDataSet* AQuery);

struct TCategoryPeriod {
    int32_t Sp_ID = 0;
    TDateTime BegDat; // 0: not set
    TDateTime EndDat; // 0: not set (open)
};
using TCategoryPeriodList = std::vector<TCategoryPeriod>;

// The free period (from today, the server's) in which a new row of the category value could start;
// both 0 when none.
void GetCategoryPeriod(
    db::TDataSet* ADataSet, const QString& AFieldName, int AValue, TDateTime& ABegin, TDateTime& AEnd, bool AKeepPosition);
void GetCategoryPeriodList(db::TDataSet* ADataSet, const QString& AFieldName, TCategoryPeriodList& AList);

// The section and category totals rows (IsRazdelTotal / IsCategoryTotal "Y") get the sums of the
// other rows in their AutoSum.
void RecalcBalansTotals(db::TDataSet* ADataSet, int ARazdelID, int ACategoryID);
// Every section of SpBalansRazdelCDS, then every category of SpBalansCategoryCDS.
void RecalcAllBalansTotals(db::TDataSet* ADataSet);

// The tree list's focused node to the dataset's row (by ID; a list without an ID column is left
// alone). Pending edits are posted for it; a row that had unsaved changes is put back into edit.
void SyncDBTreeListFocus(ui::TOrmelDBTreeList* ATreeList);

// "12. Name" shows as "Name" (in a group row "<caption> : Name"); anything else as AText.
QString GetNumberedItemDisplayText(const Variant& AValue, bool AGroupRow, const QString& ACaption, const QString& AText);

// An invalid colour stands for the program-wide one (the skin's; white and the style's window colour
// without one).
QColor GetEditModeColor(bool AEdit, const QColor& AEditColor, const QColor& AReadOnlyColor);
void SetProgramEditColors(const QColor& AEdit, const QColor& AReadOnly);
// The foundation's data editors (a check box keeps its colour) and plain line edits; any other
// control raises "Ошибка установки режима компонента!!!\r\rТип компонента (<class>) не поддерживается.".
void SetComponentEditMode(QWidget* AEditor, bool AEdit, const QColor& AEditColor = {}, const QColor& AReadOnlyColor = {});

} // namespace ormel::client::services
