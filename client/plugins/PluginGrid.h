#pragma once
// The grid routines behind the plug-ins' IOPGrid: movement through the filtered records and the
// selected rows of a list grid, the focus by record and by row, grouping and update locks. Records are
// the dataset's rows, rows the displayed lines (group lines included, collapsed groups' lines not).
#include <QString>
#include <vector>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::plugins {

using TGridView = ui::TOrmelGridDBTableView;

bool plgGoToFirst(TGridView* AView);
bool plgGoToLast(TGridView* AView);
bool plgGoToPrev(TGridView* AView);
bool plgGoToNext(TGridView* AView);
bool plgGoToFirstSelected(TGridView* AView);
bool plgGoToLastSelected(TGridView* AView);
bool plgGoToPrevSelected(TGridView* AView);
bool plgGoToNextSelected(TGridView* AView);
int plgGetFilteredRecordIndex(TGridView* AView);
int plgGetFocusedRecordIndex(TGridView* AView);
int plgGetFocusedRowIndex(TGridView* AView);
int plgGetFocusedDataRowIndex(TGridView* AView);
bool plgSetFocusedRecordIndex(TGridView* AView, int AIndex);
bool plgSetFocusedRowIndex(TGridView* AView, int AIndex);
void plgClearGrouping(TGridView* AView);
void plgBeginUpdate(TGridView* AView);
void plgEndUpdate(TGridView* AView);
// these raise; the interface method reports
void plgSetMultiSelect(TGridView* AView, bool AValue);
bool plgGetMultiSelect(TGridView* AView);
int plgGetSelectedCount(TGridView* AView);
int plgRowsCount(TGridView* AView);
int plgFilteredRecordCount(TGridView* AView);

} // namespace ormel::client::plugins
