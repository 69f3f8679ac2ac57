#pragma once
// Opening, reopening and positioning datasets: a reopen keeps the current record, asks before
// unsaved changes are thrown away and turns a server failure into one warning; a locate by key that
// also works in lists fetched packet by packet; copying one row into another.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "db/ClientDataSet.h"

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

bool OpenDataSetIfClosed(db::TDataSet* ADataSet, bool ALocate = false, bool AOpenDetails = false);
bool OpenDataSetWithParam(
    db::TDataSet* ADataSet, const Variant& AValue, const QString& AParamName, bool AForce = false, bool AOpenDetails = false);
// A detail read by its master row's key as the parameter AParamName follows that row: it is read
// again for another row, unless it holds changes (those stay until the card saves them). Nested
// rows come with their master row and are left alone.
void FollowMasterRow(db::TDataSet* ADetail, const QString& AParamName, int AMasterID);
// A card's working copy read by the key AParamName that shows one key's rows at a time (through its filter):
// without changes it is read again for AKey; holding changes, AKey's rows are read once beside them, so that
// the changes of the keys shown before stay until the card saves them.
void ShowRowsOfKey(db::TClientDataSet& ACopy, const QString& AParamName, int AKey);
// Reopens the dataset, back on the record it was on (else on AID). AQueryKind and the grid's part
// (sorting, visible columns) are left to the register lists.
bool RefreshDataSet(db::TDataSet* ADataSet, bool ALocate, int AQueryKind = 0, bool AAskIfModified = true, int AID = 0);
// With the list's grid view: its sorting written into the text as the ORDER BY, its selection
// cleared after the locate. Without one, a list's copy with "Parent" 1 reads its extra fields empty.
bool RefreshDataSet(
    db::TDataSet* ADataSet, bool ALocate, int AQueryKind, ui::TOrmelGridDBTableView* AView, bool AAskIfModified, int AID);
// The view's dataset reopened on its row; when that fails, once more on the provider's own text.
void RefreshGridDataSet(ui::TOrmelGridDBTableView* AView, int AQueryKind);

void SaveDataSetPosition(db::TDataSet* ADataSet, int& AID, QString& AFilterText, bool& AFiltered, bool ADisableControls);
void RestoreDataSetPosition(db::TDataSet* ADataSet, int AID, const QString& AFilterText, bool AFiltered, bool AEnableControls);

// The current row has AID in AKeyField afterwards. In a list fetched by packets at most AMaxSteps
// rows are examined (0: 256, negative: all).
bool LocateByIDPaged(db::TDataSet* ADataSet, int AID, int AMaxSteps = 0, const QString& AKeyField = QStringLiteral("ID"));
// With ATableName the database is asked whether the row exists (names from code only, checked;
// the key as a bound value); else the dataset is positioned on it.
bool FindRecordByID(db::TDataSet* ADataSet, int AID, const QString& AKeyField = QStringLiteral("ID"), bool AShowMessage = true,
    const QString& AMessage = {}, const QString& ATableName = {}, const QString& AWhere = {});
void SetRecNoFromID(db::TDataSet* ADataSet);
// AExceptFields in upper case ("NAME,S").
void CopyRecordFields(db::TDataSet* ASource, db::TDataSet* ATarget, bool AKeepChangeLogOff, bool AOnlyEmpty, bool ACopyMainParent,
    bool ACopyID, const QString& AExceptFields);

} // namespace ormel::client::services
