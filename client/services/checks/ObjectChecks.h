#pragma once
// The checks of objects, land plots and lease contracts before they are saved or change state (a
// main address, a cadastral number or a contract number already registered, contracts in force, the
// delimitation of ownership), and the checks of payments with the receipt-administration marks of a
// contract's check list.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(3, "checks");

#include "db/DataSet.h"

namespace ormel::client::services {

bool CheckDogNumUnique(db::TDataSet* AContract, const Variant& ANumber, bool AAsk);
bool CheckObjAdrUnique(db::TDataSet* AObject, db::TDataSet* AAddresses);
bool CheckKNumUnique(db::TDataSet* AObject, const Variant& AKNum, bool AOnlyWhenChanged);
bool CheckObjArhActualDogs(db::TDataSet* AObject);
bool CheckDogObjDelimitation(db::TDataSet* AContract, db::TDataSet* AObjects, int AReestr, bool AAsk, int AObjID = 0);
bool AskCreateTaxPotentialCard(db::TDataSet* AContract);
// The document system's path as found (kept for the run); tests reset it with an empty text.
bool CheckDocSystemPath();
void ResetDocSystemPath();

// ---- payments ----
bool CheckPlatSumAllowed(int APlatID, int APlatDocID, QString& AErrorText, double ASum);
bool CanManualPlatForType(int AUNPTypeID);
bool CheckBuhBlock(int AUNPReestrID);
// The budget check the program set (core/MoneyWindows.h), else CheckBuhBlock.
bool CheckBuhBlockOf(int AReestr);
bool CheckGISGMPTriggerSettings(bool AShowMessage);
bool CheckPlatDatBuhStart(
    QString& AErrorText, int AUNPTypeID, int AUNPReestrID, TDateTime APlatDat, int AUppJournalID, int AKBKID);
bool IsUNPTypeSumSignNegative(int AUNPTypeID);
bool CheckUppJournalIDExists(int AUppJournalID);
void MarkNeedUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce);
void MarkDoneUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract);
bool NeedUNachPlatApplies(int AReestrTypeID);
// The "NeedUNachPlat" mark's ID where it applies to the register type (not deleted, of its types), else 0.
int NeedUNachPlatCheckID(int AReestrTypeID);

} // namespace ormel::client::services
