#pragma once
// The rules of lease and land-lease contracts the cards share: which contract a row stands for,
// closing the previous contract when its successor is saved, closing and reopening a contract
// with its balance, archiving the objects a buy-out sold, the term arithmetic, and copying a
// contract's accrual schemes.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(5, "leases");

#include "core/DateTime.h"
#include "core/Variant.h"
#include "db/DataSet.h"

#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace ormel::client::services {

// Where a contract about to be added belongs (AddKind 1 new, 2 agreement, 3 subordinate, 4 group).
bool GetArCardOpenIDs(db::TDataSet* ADataSet, int AAddKind, int& AMainID, int& AParentID, int& ADopSoglMode);

// Whole years between two dates by their day count: 0 or 1 day 0 years, 2 to 367 days 1 year.
int DateDiffYears(TDateTime ALater, TDateTime AEarlier);
// The end date after a number of years; LAddYearsWithoutDay / AddYearsWithoutDay "Y": a day earlier
// (not for 29 February, which becomes the 28th unless the years are a multiple of 4).
TDateTime LArAddYears(int AYears, TDateTime ADate);
TDateTime ArAddYears(int AYears, TDateTime ADate);
// The same rule with the constant's answer given.
TDateTime AddContractYears(int AYears, TDateTime ADate, bool AWithoutDay);
// An empty date (year 1900 or earlier, no day part) as 01.01.1900 or 01.01.2079.
TDateTime DateOrMinDate(TDateTime ADate);
TDateTime DateOrMaxDate(TDateTime ADate);

// Which contract the cards are editing, for the server's save (0 and 0 without a dataset).
void SetTekArDogID(db::TDataSet* ADataSet);
// A debt of the tenant: warned and True; also True when the server could not tell.
bool CheckSubjDolg(int AObjID, bool AForLand, const QString& ANote);
int FindNextDogID(int AArendaID, bool AActualOnly);
// 1 done, 0 nothing to do or refused, -1 not done (the card asks whether to go on saving).
int ClosePredDogOnSave(db::TDataSet* ADataSet, int AReestr, int AOwnState, bool AShowErrors);
// The day the previous contract closes for a begin date (the day before with NotDecreaseEndDat "Y").
TDateTime PredDogCloseDate(TDateTime ABegDat, bool ANotDecreaseEndDat);

// The debt on a date (negative: an overpayment); an empty date means today.
double GetDolgOnDat(int AUNPReestr, int ASubj, int AArenda, TDateTime ADat, int ASpKBK, int AForNach);
bool IsDogClosed(db::TDataSet* ADataSet);
bool CloseDogWithDebtCheck(db::TDataSet* ADataSet);
bool ReopenClosedDog(db::TDataSet* ADataSet);
QString GetPredArendaIDs(int AArDogID);
QString GetNextArendaIDs(int AArDogID);
// The archive date of a buy-out's objects: the day before the contract's begin (empty when none).
TDateTime ArchiveDateForDog(TDateTime ABegDat);
void OfferArchiveObjectsOfDog(db::TDataSet* ADataSet);

// Offers to move the contract's end date to an agreement's later one; False on cancel or error.
bool UpdateDogEndDatFromDopSogl(db::TDataSet* ADataSet);
// Copies the accrual schemes of one contract to another in the target dataset, all or none.
void CopyUNPThremes(db::TDataSet* ATargetDataSet, int ASourceKeyID, int ATargetKeyID, int ATargetArendaID);
// The rows of ASource appended to the target with keys of ANewID (0: none copied, changes cancelled).
bool CopyUNPThremeRows(db::TDataSet* ATargetDataSet, db::TDataSet* ASource, int ATargetKeyID, int ATargetArendaID,
    const std::function<int32_t()>& ANewID);

// The current accrual scheme of a contract: the history row with the latest BegDat (the later row
// among equal dates) is left current; outside modes 1 and 7 the contract takes its scheme. The
// combo shows it in bold.
void SetArCurUNPThreme(db::TDataSet* AContract, db::TDataSet* AThemeHistory, QWidget* AThemeCombo, int AMode);
// The state of a new contract by its kind (5 for the registers of tax records).
int GetDefArDogState(int AReestrID, bool AForDS);
int GetDefLArDogState(int AReestrID, bool AForDS);

// A contract into or out of a group of contracts; the server's text in AErrStr on failure.
bool ServerInGroupDog(const QString& ATableName, int AOldGroupID, int AGroupArDogID, int& ANewGroupID, QString& AErrStr);
bool ServerOutGroupDog(const QString& ATableName, int AOldGroupID, int AMainID, int& ANewGroupID, QString& AErrStr);
// The cadastral-value factor of a land-purpose row from its quarter (taken from the plot when it
// has one); ALKNaznID -1: the row's own purpose. True when the factor was written or nothing changed.
bool RefreshKvartalNaznVal(
    db::TDataSet* APlot, db::TDataSet* ANazn, bool AOnlyWhenChanged, int ALKNaznID, const QString& ATargetField);

// A land-lease sum rounded to whole units (constant LRoundS "Y") or to kopecks; money exactly.
void LRoundSumVariant(const Variant& ASum, Variant& AOut);
// A new contract number and date into the detail rows of the contract (DeliveryDat always).
void PropagateArDogNumDat(db::TDataSet* AContract, db::TDataSet* ADetail, const Variant& ANumber, const Variant& ADate);
int FindNextDogIDOfCDS(db::TDataSet* ADataSet, bool AActualOnly);
// Accruals after the date: told, and True.
bool WarnNachAfterDat(int AUNPReestr, int AArendaID, TDateTime ADat);
bool ObjExistsOnServer(int AID);
// PlanEndDat into DogPlanEndDat when that is empty or earlier.
void ExtendDogPlanEndDat(db::TDataSet* AContract);
// The newest property-lease contract made for the land contract ALArendaID (its LArenda_ID); 0 when none.
int GetLinkedArendaID(int ALArendaID);
// Whether another main contract of the current row's block (its Group_ID among the rows) is signed;
// False for an agreement. The current row stays current.
bool HasOtherSignedDogInGroup(db::TDataSet* AContracts);
// The latest description and land-use type over the current rows of a land-lease contract.
void GetLatestLArDescriptAndType(db::TDataSet* AContract, QString& ADescript, int& ASpLArTypeID);
bool ArchiveDogOnFactEndDat(db::TDataSet* AContract);
// The subject (type 1) whose row begins first after the current row's end; 0 when none.
int GetNextSubjAfterEndDat(db::TDataSet* ASubjects);
bool IsArDogTypeWithoutMoney(int AArDogType);
// The contract needs no KBK: registers 159 and 161, kinds without money, query kinds 7 and 30.
bool IsDogKBKOptional(db::TDataSet* AContract);
// Contract-type questions of cards and lists.
bool IsNPDogType(db::TDataSet* ADataSet); // a tax-potential contract (constant EnableNPForm "Y")
bool IsMenaDog(db::TDataSet* ADataSet); // an exchange: register 183 or a kind of work name "MENA"
bool IsMenaLikeDog(db::TDataSet* ADataSet); // register 184 or an exchange
bool IsReassignRightsAllowed(int AArDogType); // a type neither book has: false
bool IsArDogTypeWithDolja(int AArDogType);
bool IsDogKBKVisible(db::TDataSet* AContract);
// The document kinds a contract type offers for new registration / base documents: the list without
// blanks ("" for a type the book lacks), or its first number (Null when it has none). A type of
// neither lease table raises a message naming the routine.
void GetDocRegNaprIDForAdd(int AArDogType, QString& AList);
void GetDocRegNaprIDForAdd(int AArDogType, Variant& AFirst);
void GetDocOsnNaprIDForAdd(int AArDogType, QString& AList);
void GetDocOsnNaprIDForAdd(int AArDogType, Variant& AFirst);
// The contract type a payment register defaults to for a family (1 property lease, 2 land lease):
// its only type, or the one the user may accrue on, else 115 / 170; 0 when it has none.
int GetUNPReestrDefaultDogType(int AUNPReestr, int AFamily);
// ArReestr and LArReestr of every payment register row, from the defaults above.
void FillUNPReestrLinks();
// Every register of the item's list is a kind without money (an empty list too).
bool ReestrMenuItemAllWithoutMoney(const std::vector<int32_t>& AReestrIDList);
int GetArDogTypeFormulaID(int AArDogType);

// The add menu of contract lists and cards ("Добавить новый договор", "... доп.соглашение ...",
// "... подчиненный договор" first): its default item by the row, agreements refused on an empty list.
void SetArAddMenuDefault(QMenu* AMenu, db::TDataSet* ADataSet);

} // namespace ormel::client::services
