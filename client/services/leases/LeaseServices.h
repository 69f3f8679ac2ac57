#pragma once
// The operations the lease cards call on their accruals and payments (types moved with the contract
// type, a testator's rows moved to the heir), their lock state, their tax-potential cards and their
// subject, document and object rows.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(5, "leases");

#include "client/services/core/CardInterfaces.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/DateTime.h"
#include "db/DataSet.h"

namespace ormel::client::services {

void MoveFinOperOnDogTypeChange(int ANewType, int AOldType, ICard* ACard);
// Raises "Не определен класс карточки договора." for a card that is no lease card.
void MoveTestatorFinInfo(ICard* ACard);
// The lock state of the lock rows on the day: locked, from when and why (the last row holding it).
struct TCardLockState {
    QString Locked = QStringLiteral("N");
    Variant BegDat = Variant::Null(), Reason = Variant::Null();
};
TCardLockState ComputeCardLockState(db::TDataSet* ALocks, TDateTime ADay);
// The lock window (TCardLockFrm) over the contract's locks; on OK the contract's lock fields follow them.
void ShowCardLockFrm(
    ILeaseCard* ACard, db::TDataSet* AContract, db::TDataSet* ALocks, db::TDataSet* ADocs, int AReestr, int AMode);
void UpdateTekArLgotSum(db::TDataSet* AContract);
void ShowKBKChangeWarning();

// The ID of the subject type of work name "Liquidated", looked up once a run (0: none).
void InitLiquidatedSubjTypeID();
int LiquidatedSubjTypeID();
void SetLiquidatedSubjTypeID(int AID); // tests set it
void SetArSubjTestatorFlags(db::TDataSet* AArSubj, int ASubjTypeID);
bool CanChooseUrFizForGPrivat(db::TDataSet* AContract, int ASubjID, bool AAsk);
void FillDogDocsText(db::TDataSet* AContract, const QString& ATextField, const QString& AListField, db::TDataSet* ADocs);
void FillDocsBuildOnZUList(db::TDataSet* AContract, db::TDataSet* ADocs);
void SendArSubObjToArh(db::TDataSet* AContract);
void SetMainDogDateField(const QString& AValue, db::TDataSet* AContract, const QString& AFieldName);
int CountActiveDoljaObjects(db::TDataSet* AShares);
// The archive reasons window (T_NPArhReasonFrm); on OK the contract goes to state 3.
bool ShowNPArhReasonFrm(db::TDataSet* AContract);

// The windows of the lease cards and lists (their classes from the window registry).
// The assignment of rights (TAssignmentRightsWizardFrm); the card is flagged while it runs. True on OK.
bool ShowAssignmentRightsWizard(ICard* ACard, db::TDataSet* AContract, db::TDataSet* ASubjects);
// The instalment parameters (T_CreditPayParamsFrm): a card that must be recalculated first is saved
// after asking (0 when not); a window not closed with OK takes back its changes, except in modes 1
// and 7. The modal result.
int ShowCreditPayParamsFrm(db::TDataSet* AContract, int AMode, ICard* ACard, TDateTime ARefinancingRateDate);
// The instalment accrual run (TAutoNachCreditPlatFrm): whether it was started.
bool ShowAutoNachCreditPlatFrm(int AUNPReestr, db::TDataSet* ADataSet, TDateTime ARefinancingRateDate);
// The parts of premises of the contract's objects (T_ApArPartsFrm): whether a part was chosen.
bool ShowApArParts(db::TDataSet* AArObj, int AInitID, bool AForChoose);

} // namespace ormel::client::services
