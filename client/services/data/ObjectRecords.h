#pragma once
// What object cards and their detail forms share of record work: a value from the history row
// valid today, a document link cleared, references remapped to copied rows, a cost row for a date,
// the inclusion, exclusion and database dialogs with their undo, the master of a detail dataset,
// the latest period row, and linking premises to a plot, a building or a parent object.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "core/Variant.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

class ICard;

// The source field of today's history row (the sum of all today's rows with ASum) into the target
// field; Null when no row qualifies.
void SetFieldFromActualHistory(db::TDataSet* AMain, db::TDataSet* AHistory, const QString& ATargetField, bool ASum,
    const Variant& AKeyValue, const QString& AKeyField, const QString& ASourceField);
// Asks, then empties the document link, its number, date and DocType.
void ClearDocLink(db::TDataSet* ADataSet, const QString& ADocField, const QString& ANumField, const QString& ADatField);
// The link rows of the document show its number, date and (where the rows keep it) type, outside the change
// log; each written only where it differs, the current row staying current. A detail whose master is closed
// opens it first.
void UpdateDocLinkRows(db::TDataSet* ALinks, int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc);
// Rows that name the document in a column of their own (ADocField) and show its number and date beside it
// (ANumField, ADatField, and ATypeField where given): each such row takes them, outside the change log, as the
// server gives them.
void UpdateDocShownInRows(db::TDataSet* ARows, const char* ADocField, const char* ANumField, const char* ADatField,
    int32_t ADocID, const QString& ANDoc, const Variant& ADDoc, const char* ATypeField = nullptr, const Variant& ADocType = {});
// The field of the target points to the copy of the row the source's field pointed to.
void RemapFieldToCopiedID(db::TDataSet* ATarget, db::TDataSet* ASource, db::TDataSet* ACopies, const QString& AField);
// The last cost row of the kind on the located row's date; its ID in the choice record.
bool FindCostRowForDate(db::TDataSet* ACosts, int ACostRowID, int ACostKind);
// The exclusion (TArhFrm) and inclusion (TCreateFrm) details and the database (TBaseFrm) of an
// object; a dialog not closed with OK gives back what it changed, except in modes 1 and 7.
// ACard: the card the record is shown in (its "Docs" rows, its save), null for none.
void ShowArhFrm(db::TDataSet* AObject, int AReestr, int AMode, bool AShow, db::TDataSet* ADocLinks, int AInitDocID,
    db::TDataSet* ADocs, ICard* ACard = nullptr);
void ShowCreateFrm(db::TDataSet* AObject, int AReestr, int AMode, bool AShow, db::TDataSet* ADocLinks, int AInitDocID,
    db::TDataSet* ADocs, ICard* ACard = nullptr);
// What the opener of a details dialog was given beyond the record, while the dialog runs.
struct TDetailsDialogContext {
    db::TDataSet* Links = nullptr;
    int InitDocID = 0;
    db::TDataSet* Docs = nullptr;
    ICard* Card = nullptr;
};
const TDetailsDialogContext& CurrentDetailsDialog();
void ShowBaseFrm(db::TDataSet* AObject, int AReestr, int AMode);
db::TDataSet* GetMasterDataSet(db::TDataSet* ADataSet);
bool HasMasterDataSet(db::TDataSet* ADataSet);
bool MasterHasPartsName(db::TDataSet* ADataSet);
bool MasterHasOwnerType(db::TDataSet* ADataSet);
bool HasPartsOrPomType(db::TDataSet* ADataSet);
// The dataset whose record the rights of a coefficient, purpose, improvement or part row look at:
// ADefault for a detail without a master; under a part of premises the open parts form's dataset (the
// dataset of the form it serves when it has IsOsn); under a master without SpOwnerType_ID the
// dataset of the form the master serves. A form that is not there gives ADefault.
db::TDataSet* GetKoefOwnerDataSet(db::TDataSet* ADefault, db::TDataSet* ADetail);
// The open row's ID, else the latest-ending row's; Null for an empty dataset.
Variant GetLatestPeriodRowID(db::TDataSet* ADataSet);
bool ServerChangeLand(int AAppartID, int ALandID, bool AForDel);
bool ServerChangeBuild(int AAppartID, int ABuildID);
bool ServerChangeAppartObj(int AAppartID, int AObjID);
int GetObjReestrIDFromServer(int AObjID);

} // namespace ormel::client::services
