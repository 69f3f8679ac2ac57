#pragma once
// Register lists and cards opened as windows of their own (the window classes come from the window
// registry), and the look-ups that check a typed code on the server and leave the record's summary
// in the choice record.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/core/WindowContracts.h"
#include "client/services/data/DataSetHelpers.h"
#include "client/services/rights/ReestrMenu.h"

#include "core/Variant.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

// The list window of the item's kind; other kinds: "Для данного реестра опция не реализована!...".
void ShowReestr(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr);
// The list windows: the choice flag (SprChoice().Choose) afterwards. AParams are the values the condition names
// (":Name"), bound on the list's query and never written into its text.
bool ShowAppartSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr,
    const TSQLParams& AParams = {});
bool ShowLandSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr);
// AFilterKind 2: the subjects' short search (made anew with AIsNewFilter) before a list opened without a subject.
bool ShowUrFizSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr,
    int AFilterKind = 1, bool AIsNewFilter = false, const QString& ACaption = QString());
// The subjects' list ("sUrFiz") opened to choose, standing on ACurrent; the choice in SprChoice(). False when the
// tree has no such item (said) or nothing was chosen.
bool ChooseSubjectFromList(int ACurrent);
// A record's link to a subject, its key and its shown name, written (0: taken away) with the record put into edit.
void WriteSubjectLink(db::TField& AID, db::TField& AName, int ASubject, const Variant& ASubjectName);
bool ShowArSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr);
bool ShowLArSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr);
// A claim of the owner's record chosen in the claims register, opened modally over a working copy of its
// dataset; false when none was chosen.
struct TChosenClaim {
    int ID = 0;
    Variant DeloNum, BegDat;
};
bool ChooseClaim(db::TDataSet* AOwner, TChosenClaim& AChosen);
// What the contract card (TArCardFrm, of a land contract TLArCardFrm) is opened with on ADataSet's row by a list:
// its own buttons, no linking values, no adding flags.
TWindowArgs ContractCardArgs(bool ALand, db::TDataSet* ADataSet, int AReestr, int AItem, int AMode, bool ACanEdit);
// The same lists choosing into AOutDataSet among the contracts of AMainID (0: all), under the caller's caption
// (empty: the register item's).
bool ShowArSpisFor(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AChoose,
    const QString& AWhereSQL, const QString& AFilterStr, const QString& ACaption = QString());
bool ShowLArSpisFor(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AChoose,
    const QString& AWhereSQL, const QString& AFilterStr, const QString& ACaption = QString());
bool ShowCMCSpis(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr);
bool ShowZkMainSpis(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr);

bool ShowBuildSpis(int AReestrID, int AInitID, bool AChoose);
// Table kind 4: the property leases' list, 5 the land leases'; any other raises "Реестр не является
// реестром договоров!...".
bool ShowUArendaSpis(
    const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr);
bool ShowUArendaSpisFor(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AChoose,
    const QString& AWhereSQL, const QString& AFilterStr, const QString& ACaption = QString());
// The journals, each only for a user who may view it (240 and 100 stand for all payment and
// capital-repair registers); the payment journals answer their own choice flag.
bool ShowppJournal(
    int AUNPReestrID, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr, bool AAutoImport);
bool ShowkrppJournal(int AKrReestrID, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr);
void ShowUINJournal(int AKeyID, int AArendaID);
// The settings of the exchange with the state payment system; true when they were saved.
bool ShowUINSettingsFrm();
// The approved budget assignments (BuhPlanCDS), modal.
void ShowBuhPlanFrm();
// The manual matching of the export journal's current row, with a received payment or without one;
// true when a matching was saved (false too when the row may not be matched).
bool ShowUINUIPFrm(db::TDataSet* ADataSet, bool AWithPlat);
// Closed with OK: the chosen row's ID, UIP (Other) and amounts (Other1, Other2).
bool ShowUIPJournal(const QString& AWhereSQL, const QString& AFilterStr, bool AChoose, tSprCommonRecord& ARecord);
// The main window's list of the register with the objects chosen on a map: the first tree node of
// kind 1001, not a group, whose first register it is; nothing when there is none.
void ShowReestrForMapObjects(int AReestrID, const QString& AObjIDs, const TReestrMenuItem* AMapRM, int AMapSpTypeID);
// The card of any record: its register asked from the server when not given (<= 0); register 0
// warns "Не удалось определить реестр текущего объекта". ID 0 opens nothing unless the mode is 7.
// AParams go to the cards that take opening parameters (the inspection card: "ShowEtapID").
void ShowObjectCard(int AID, int AReestrID, int AMode, int AExtraID = 0, const TCardParams& AParams = {});
// A new land plot made from the object AObjID: the object card of the land plots' register item "sLand"
// in mode 3 on a working copy of the land plots without rows. False when it was not shown.
bool AddObjAsLand(int AObjID);

// Look-ups by code: True when the server found the record; a code that is no number warns
// "КОД не является допустимым кодом объекта!" and asks nothing.
bool FindObjByCode(const QString& ACode);
bool FindObjByID(int AID);
bool FindLandByCode(const QString& ACode, bool AShowMessage);
bool FindLandByID(int AID);
bool FindAppartByCode(const QString& ACode, bool AShowMessage);
bool FindAppartByID(int AID);
bool FindBuildByCode(const QString& ACode);
bool FindBuildByID(int AID);

// The card of a record for viewing, its register asked from the server.
void ShowObjectCardForView(int AID);
// The card of an object given by ID or cadastral number; failures in an error box.
void COMShowCard(const Variant& AID, const Variant& AKNum);
// The tax-potential cards of the contract's objects (the server's CreateNP), then shown by
// ShowCreatedNPCards; a failure warns "Ошибка создания карточки налогового потенциала!" with its text.
void CreateNPCard(db::TDataSet* AContract);
// The cards CreateNP made: one opened in view mode (ShowObjectCard), several as the contract list of the
// register (ShowUArendaSpis) titled "Налоговый потенциал по объектам договора"; a list that is not of
// integers raises.
void ShowCreatedNPCards(int AReestrID, const QString& AIDs);
// A subject's names: "КОД не является допустимым кодом субъекта!" always, not found and errors
// when AShowMessage.
bool FindUrFizByCodeEx(const QString& ACode, QString& AFullName, QString& AName, QString& AINN, QString& AIsSMBusiness,
    int& ASpVidSob_ID, bool AShowMessage);
bool FindUrFizByCode(const QString& ACode, QString& AFullName, QString& AName, QString& AINN, bool AShowMessage);
bool FindUrFizByID(int AID, QString& AFullName, QString& AName, QString& AINN, bool AShowMessage);
bool FindPlatOperByCode(const QString& ACode);
bool FindPlatOperByID(int AID);
// A contract's summary: the row's own for a main contract, else the server's of its main contract.
bool FillArendaCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord, bool AShowMessage);
bool FindArendaByID(int AID, tSprCommonRecord& ARecord, bool AShowMessage);
bool FillLArendaCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord, bool AShowMessage);
bool FindLArendaByID(int AID, tSprCommonRecord& ARecord, bool AShowMessage);
// A contract summary written into a row (the parties and address not for pledges, kinds 7 and 30).
void SetArendaSummaryFields(db::TDataSet* ADataSet, const tSprCommonRecord& ARecord);
void SetLArendaSummaryFields(db::TDataSet* ADataSet, const tSprCommonRecord& ARecord);

// The sub-objects of an object (TTreeFrm over a copy of the object tree) or of a contract (the
// contract list); other register kinds: False. Whether a record was chosen.
bool ShowSubObjTree(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AForChoose);

// Set by a payment journal opened for choosing when a payment was chosen (kept with the context).
bool& PPJournalChoose();

} // namespace ormel::client::services
