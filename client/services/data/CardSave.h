#pragma once
// Saving a card's datasets in one server call and one database transaction (ApplyUpdates) with the
// description the server logs (SetUpdateInfo, TekCDSState); the card save and delete routines and the
// record count that the window bases call through their hooks; the counter text of register lists;
// and the client-side cascade of a master row's detail rows.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/services/core/DetailRows.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelCardForm.h"

#include <vector>

namespace ormel::client::services {

// The save kind the server logs: 2 edit (mode 2), 1 add (modes 3 and 4), 3 delete (mode 5), else 0.
int SaveKindOfMode(int AMode);

// True when everything was saved and no dataset of the save still has changes. Without changes
// there is no server call. A refusal shows the server's text and keeps every change.
bool ApplyCDSArray(const std::vector<db::TClientDataSet*>& ACDSArray, int AMode, int ADocs_ID, int AID, int AState);
bool ApplyCDS(db::TClientDataSet* ADataSet, int AID = 0);
// The error a failed save shows (result 1 failed, 2 rolled back on a refused record): the server's
// text, and for 2 the refusals the returned packets carry; a rollback without any reason still
// says the save did not happen.
QString SaveFailureText(int AResult, const QString& AErStr, const Variant& ADeltas);

bool CardApplyCDS(ui::TOrmelCustomCardForm& ACard);
bool CardDelete(ui::TOrmelCustomCardForm& ACard);

// The number of records of a list when the dataset knows it alone (every row it will read is here: no
// "top" cut, the first packet not full); -1 when only the server can count them.
int32_t LocalRecordCount(db::TDataSet& ADataSet);
// The list's text as the server is asked to count it: each ":Name" outside quotes and comments that names a
// whole-number parameter of AParams (or a null integer one) written as its value.
QString WithOwnNumberParams(const QString& AText, const db::TParams& AParams);
// The real number of records of a list: local when all are fetched, else the server's count.
int32_t GetFullRecordCount(db::TDataSet& ADataSet);
// The server's count of the list's provider, asked ahead and answered (TListCountRequest): the next
// GetFullRecordCount of that dataset takes it instead of asking again. One at a time.
void GiveAnsweredCount(db::TDataSet* ADataSet, int32_t ACount);
// Whether GetFullRecordCount asks the server by the list's provider (GetCountCDS): a client dataset
// with a provider, its text without a "top" cut.
bool CountsByProvider(db::TDataSet& ADataSet);
QString GetRecordCountStr(db::TDataSet* ADataSet);

// The card save, card delete, dataset-release and record-count hooks of the window bases.
void InstallServiceHooks();

// Set while several selected records are deleted: the card delete asks nothing (kept with the context).
bool& DeleteSelectedRecordsMode();

} // namespace ormel::client::services
