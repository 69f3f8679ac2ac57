/*
 * Fills the rule environment with the service layer's answers, so that the data module's rules can
 * ask questions, read constants and registers, and run checks without calling those services
 * themselves. Each slot gets a lambda that captures nothing and forwards to a service function,
 * adapting arguments on the way: a dataset given by reference goes on mostly as a pointer, some
 * switches are fixed here, and button answers become a bool. Values are looked up when a rule
 * asks, not when the slot is filled. The slots don't depend on one another, so the order of the
 * assignments carries no meaning.
 */
#include "client/services/core/RuleServices.h"

#include "client/foundation/DSUnit.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/checks/RowRules.h"
#include "client/services/contracts/ContractRules.h"
#include "client/services/contracts/Numbering.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetHelpers.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"

namespace ormel::client::services {

// Has to run before a rule uses one of these slots. Since no slot's lambda refers to AEnv or to a
// local of this function, the filled environment may be used long after the call returns. Running
// it again just replaces the same slots.
void SupplyRuleServices(datasets::TRuleEnvironment& AEnv)
{
    // A failed server call comes back as 0 rather than as an exception, after GetGenValue's own
    // handling, so a rule must take 0 as "no key" and not store it.
    AEnv.GenValue = [](const QString& AGenerator) { return GetGenValue(AGenerator); };
    AEnv.Constant = [](const QString& AWorkName) { return ReadConstValue(AWorkName); };
    AEnv.PeriodsApart = [](db::TDataSet& ADataSet, const QString& AKey) { return CheckPeriodsOverlap(&ADataSet, AKey); };
    AEnv.AskContinue = [](const QString& AText) { return AskContinue(AText); };
    AEnv.AskContinueByDefault = [](const QString& AText) {
        // The captions and the comparison belong together: answer 1 is the first caption,
        // "Продолжить", and every other answer reads as a refusal. If the captions are reordered,
        // the number compared must follow.
        return AskButtons(AText, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 1) == 1;
    };
    AEnv.AskYesNo = [](const QString& AText) { return AskYesNo(AText, ui::miConfirmation, true); };
    AEnv.AskYesNoCancel = [](const QString& AText) {
        // Three buttons are folded into one bool: only "Да" gives true, so a rule can't tell "Нет"
        // from "Отмена" here.
        return AskButtons(AText, ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3) == 1;
    };
    AEnv.IsUNPReestrByDog = [](int32_t AReestr, db::TDataSet* ACard) { return IsUNPReestrByDog(AReestr, ACard); };
    AEnv.IsUNPTypeSumSignNegative = [](int32_t AType) { return IsUNPTypeSumSignNegative(AType); };
    AEnv.UNPReestrCanActualSaldo = [](int32_t AReestr) { return UNPReestrCanActualSaldo(AReestr); };
    AEnv.DolgOnDat = [](int32_t AReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t AKBK, int32_t AForNach) {
        return GetDolgOnDat(AReestr, ASubj, AArenda, ADat, AKBK, AForNach);
    };
    AEnv.MarkDoneUNachPlat
        = [](bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract) { MarkDoneUNachPlat(AValue, AChecks, AContract); };
    AEnv.DeleteDetails = [](db::TDataSet& AMaster) { DeleteDetailRecords(&AMaster); };
    AEnv.ReestrQueryNameID = [](int32_t AReestr) { return GetReestrQueryNameID(AReestr); };
    // The kind is looked up by its work name in the global list at each call, so the rules name a
    // kind by text and carry no numeric key.
    AEnv.KoefKind = [](const QString& AName) { return GlobalInfo().WorkNames.ByName(AName); };
    AEnv.SharesAtMostWhole = [](db::TDataSet& ADataSet, const QString& AKey) { return CheckSubjDoljaSum(&ADataSet, AKey); };
    AEnv.LArDogTypeRequiresOblNazn = [](int32_t AKind) { return LArDogTypeRequiresOblNazn(AKind); };
    AEnv.LArDogTypeRequiresLComNazn = [](int32_t AKind) { return LArDogTypeRequiresLComNazn(AKind); };
    // One slot serves both kinds of contract object: ALand picks the land check, otherwise the
    // general one runs. A rule that passes the wrong flag gets the answer of the other check.
    AEnv.CanDelArObj
        = [](db::TDataSet& AArObj, bool ALand) { return ALand ? CheckCanDelLArObj(&AArObj) : CheckCanDelArObj(&AArObj); };
    AEnv.HasSeasonKoef = [](int32_t AFormula) { return HasSeasonKoef(AFormula); };
    AEnv.DocNotReferenced
        = [](db::TDataSet& ADocs, db::TDataSet& ADetail, db::TDataSet* AMaster, const QString& AField,
              const QString& AMasterField) { return CheckDocNotReferenced(&ADocs, &ADetail, AMaster, AField, AMasterField); };
    AEnv.SetAuctionWinnerSum = [](db::TDataSet& AAuction, db::TDataSet& ABidders) { SetAuctionWinnerSum(&AAuction, &ABidders); };
    // The values travel in AParams, apart from the SQL text, so rules should name parameters in
    // the text rather than paste values into it.
    AEnv.HasRecords = [](const QString& ASQL, const TSQLParams& AParams) { return SQLHasRecords(ASQL, AParams); };
    AEnv.AskOkByDefault = [](const QString& AText) {
        return AskButtons(AText, ui::miConfirmation, {QStringLiteral("Ок"), QStringLiteral("Отмена")}, 1) == 1;
    };

    // the services of the address, object, coefficient and contract-subject rules
    AEnv.AskOkCancel = [](const QString& AText) {
        return AskButtons(AText, ui::miInformation, {QStringLiteral("ОК"), QStringLiteral("Отмена")}, 2) == 1;
    };
    AEnv.CanDeleteRecord
        = [](const QString& ATable, const QString& AField, int32_t AID) { return CheckCanDeleteRecord(ATable, AField, AID); };
    // the row is found by the book's own key: the ID fields of these rows are no lookups
    AEnv.FillName = [](db::TField& AIDField, db::TDataSet* ABook, const QString& ANameField, const QString& AResultField) {
        FillNameByIDField(AIDField, ABook, ANameField, QStringLiteral("ID"), AResultField);
    };
    AEnv.ValueUnique = [](db::TDataSet& ADataSet, const QString& AField) { return CheckFieldValueUnique(&ADataSet, AField); };
    AEnv.TenantBegDat = [](db::TDataSet& AArSubj) { return CheckTenantBegDat(&AArSubj); };
    AEnv.DogSubjInNachPlat = [](int32_t AOld, int32_t ANew, db::TDataSet& AArSubj, bool ADeleting) {
        return CheckDogSubjInNachPlat(AOld, ANew, &AArSubj, ADeleting);
    };
    // The last argument of the check is fixed at false, so a rule chooses the row, the register
    // and the state, but not that switch.
    AEnv.StateChangeRight = [](db::TDataSet& ARow, int32_t AReestr, int32_t AState) {
        return CheckStateChangeRight(&ARow, AReestr, AState, false);
    };
    AEnv.ObjArhActualDogs = [](db::TDataSet& AObject) { return CheckObjArhActualDogs(&AObject); };
    AEnv.ReestrInItem = [](int32_t AReestr, const QString& AItem) { return IsReestrInItem(AReestr, AItem); };
    // Read from the system constants at each call, so the slot doesn't keep an older number if the
    // constants are loaded after the environment was filled.
    AEnv.CornerAdrType = [] { return SystemConsts().CornerAdrTypeID; };
    AEnv.ActualHistory = [](db::TDataSet& ATarget, db::TDataSet& AHistory, const QString& ATargetField, bool ASum,
                             const QString& AKeyField, const Variant& AKey, const QString& AValueField) {
        // The key's value and its field name trade places between the slot and the service: the
        // slot takes the field first, the service takes the value first. Keep this in mind when
        // changing either signature.
        SetFieldFromActualHistory(&ATarget, &AHistory, ATargetField, ASum, AKey, AKeyField, AValueField);
    };
    // the services of the object card, detail and owner rules
    AEnv.ObjBegDatOnActualize = [](db::TDataSet& AObject, datasets::IOwningWindow& ACard) {
        // The check gets a way to press the card's "CreateBtn" without knowing the window. The
        // callback holds ACard by reference, so it may be used while the window exists and must
        // not be stored for later.
        return CheckObjBegDatOnActualize(&AObject, [&ACard] { ACard.PressButton(QStringLiteral("CreateBtn")); });
    };
    AEnv.SyncSubjectCodes = [](db::TDataSet& ACodes) { SyncUrFizCodeFields(&ACodes); };
    // which owner row is the municipality's own is not configured here: no row is taken for it
    AEnv.FutureBalanceHolderFound = [](db::TDataSet& AOwners, int32_t AReestr) {
        // The owner type is found by its work name and the constant is read at each call, so a
        // change in either takes effect at the next check without refilling the environment.
        return CheckFutureBalanceHolder(AOwners, AReestr,
            SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("FutureBalanceHolder")), false,
            ReadConstValue(QStringLiteral("DenyBalansWithoutFuture")));
    };
    AEnv.CloseFutureBalanceHolders = [](db::TDataSet& AOwners) { CloseFutureBalanceHolders(&AOwners); };
    AEnv.UINJournalConstFields = [] {
        const TUINJournalConstFields& f = SystemConsts().UINJournalConstFields;
        // The four texts are told apart by position alone: index 0 is SokrFedKazna, 1 GISGMP_TOFK,
        // 2 GISGMP_FOName and 3 GISGMP_LSvFO. A change of order here would put values into the
        // wrong fields of whoever reads the array, with no compile error. The strings are copied,
        // so the result doesn't depend on the constants record afterwards.
        return std::array<QString, 4> {f.SokrFedKazna, f.GISGMP_TOFK, f.GISGMP_FOName, f.GISGMP_LSvFO};
    };
    // the services of the lease, land-lease, planned-sum and credit rules
    AEnv.DataSetReestr = [](db::TDataSet& ARow, int32_t ADefault) { return GetDataSetReestrID(&ARow, ADefault); };
    AEnv.ArDogTypeRequiresArType = [](int32_t AType) { return ArDogTypeRequiresArType(AType); };
    AEnv.ArDogTypeRequiresArForm = [](int32_t AType) { return ArDogTypeRequiresArForm(AType); };
    AEnv.UNPReestrForArDogType = [](int32_t AType) { return GetUNPReestrForArDogType(AType); };
    AEnv.UNPReestrWithKBK = [](int32_t AReestr) { return IsUNPReestrWithKBK(AReestr); };
    AEnv.DogKBKOptional = [](db::TDataSet& AContract) { return IsDogKBKOptional(&AContract); };
    AEnv.DogTypeCategoryNumbering
        = [](db::TDataSet& AContract, int32_t AReestr) { return IsDogTypeCategoryNumbering(&AContract, AReestr); };
    AEnv.SubjDolg = [](int32_t ASubj, bool AForLand, const QString& ANote) { return CheckSubjDolg(ASubj, AForLand, ANote); };
    AEnv.YearsBetween = [](TDateTime ALater, TDateTime AEarlier) { return DateDiffYears(ALater, AEarlier); };
    AEnv.NachAfterDat = [](int32_t AReestr, int32_t AArenda, TDateTime ADat) { WarnNachAfterDat(AReestr, AArenda, ADat); };
    AEnv.MarkNeedUNachPlat = [](bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce) {
        MarkNeedUNachPlat(AValue, AChecks, AContract, AForce);
    };
    AEnv.CopyRecord = [](db::TDataSet& ASource, db::TDataSet& ATarget) {
        // The four switches and the empty list are fixed, so all rules get the same kind of copy.
        // A rule that needs another variant needs a slot of its own.
        CopyRecordFields(&ASource, &ATarget, false, false, false, false, {});
    };
    AEnv.RecNoFromID = [](db::TDataSet& ADataSet) { SetRecNoFromID(&ADataSet); };
    // The same question as AskContinue, differing only in the error icon; the meaning of the
    // answer is the same.
    AEnv.AskContinueError = [](const QString& AText) { return AskContinue(AText, ui::miError); };
}

} // namespace ormel::client::services
