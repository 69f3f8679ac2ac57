#pragma once
// One question about a record answered from the reference books, the database or the server: the
// default zone of an address, owner types, the last document of a direction, the registers a
// contract card may show, the queue kinds' numbering, an object's emergency, uninhabitable or
// special-stock state, contract sums, a land lease's newest property lease, a card's address text,
// the owners list to reopen, a district that matches a street, and an auction's final sum.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>
#include <vector>

namespace ormel::client::services {

// The settlement's zone, else the town's, the dataset's own DefZona_ID, the area's; Null when none.
void GetAdrDefZonaID(db::TDataSet* AAddress, Variant& AZona);
bool IsOwnerTypeOwner(int AOwnerTypeID);
// The latest DDoc of the documents of the direction (by its work name); 01.01.1900 when none.
TDateTime GetMaxDocDateByNapr(db::TDataSet* ADocs, const QString& ANaprWorkName);
// The first winner's FinalSum into the auction (cleared without a winner).
void SetAuctionWinnerSum(db::TDataSet* AAuction, db::TDataSet* ABidders);
bool CMCKindUsesBarCode(int AKindID);
bool CMCKindUsesNReestr(int AKindID);
// An empty date asks about today.
bool IsObjEmergency(int AObjID, TDateTime ADate = TDateTime());
bool IsObjUninhabitable(int AObjID, TDateTime ADate = TDateTime());
bool IsObjSpecFond(int AObjID, TDateTime ADate = TDateTime());
bool IsObjInZalog(int AObjID);
double GetArDogSum(int AArendaID);
double GetLArDogSum(int ALArendaID);
bool HasSeasonKoef(int AFormulaID);
int GetLastArendaOfLArenda(int ALArendaID);
// The active objects (states 2, 21) included in or attached to the object.
int GetIncludedObjCount(int AObjID);
// An active object stands on the plot today.
bool HasActiveObjOnLand(int ALandID);
bool IsDocsTemplateUsed(int ATemplateID);
// No active object of the contract is one the user may not edit.
bool IsDogObjectsEditable(int AArendaID);
// The plaintiff a new claim of the user starts with, by the constant AutoAddIskPlaintiff: "PREVIOUS"
// the main plaintiff of the user's last claim, else the department (constant VELKO_ID); "VELKO_ID"
// the department. False when neither names a subject.
bool GetAutoIskPlaintiff(int AUserID, int& ASubjID, QString& ASubjName);
// A new mass-operation journal entry of the kind, dated today; raises on failure.
int NewMassOperJournal(int AMassOperKind);
void GetCardAdrStr(int ACardID, int AAdrTypeID, int AResultKind, QString& AText);
// GetCardAdrStr's texts of many cards, in the order of AIDs, read a few thousand at a time instead of
// a call each: a register's hundred thousand rows are a handful of reads.
std::vector<QString> GetCardAdrStrs(const std::vector<int>& AIDs, int AAdrTypeID, int AResultKind);
// Refreshed (keeping its row) when the server asks for it.
void CheckNeedReopenOwners(db::TDataSet* AOwners);
// With the server's setting "Y": the district whose OKTMO (else OKATO) is the street's, asked before
// another district is replaced. AStreetID 0: the address's.
void AutoFillRaiByStreet(db::TDataSet* AAddress, int AStreetID = 0);

// The book row AID may not be chosen (its ChoiceDenied "Y", in any case): "Выбор значения \"name\" запрещен!" is shown.
// False for an empty value, a row the list lacks or a list without the mark.
bool RefuseDeniedChoice(db::TDataSet& AList, const Variant& AID);

// From the fields the dataset has (claims 30, buildings 110, transfers 181, contract types before
// registers ...); ADefault when none tells.
int GetDataSetReestrID(db::TDataSet* ADataSet, int ADefault = 0);

// The server's setting GetAutoFillRaiOnChangeStreet, once read ("Y", "N"; empty while unknown), kept
// with the context.
QString& AutoFillRaiOnChangeStreet();

} // namespace ormel::client::services
