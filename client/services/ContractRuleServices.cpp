/*
 * Connects the contract rules to the service layer by filling callbacks in the rule environment.
 * Each callback forwards to one service routine, mostly turning the dataset references used by the
 * rules into the pointers the services take. The lambdas capture nothing, so they depend on no
 * object's lifetime, but a rule may call one of these members only after
 * SupplyContractRuleServices has run on its environment.
 */
#include "client/services/RuleServices.h"

#include "client/foundation/DSUnit.h"
#include "client/services/CheckSupport.h"
#include "client/services/ContractRules.h"
#include "client/services/DataSetOpen.h"
#include "client/services/Numbering.h"
#include "client/services/ObjectChecks.h"
#include "client/services/PaymentRegisters.h"
#include "client/services/RecordReestr.h"
#include "ui/Dialogs.h"

namespace ormel::client::services {

void SupplyContractRuleServices(datasets::TRuleEnvironment& AEnv)
{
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
    // Both datasets stay pointers here, so a null from a rule reaches the service as it is.
    AEnv.MarkNeedUNachPlat = [](bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce) {
        MarkNeedUNachPlat(AValue, AChecks, AContract, AForce);
    };
    // The four switches and the last argument are fixed, so rules cannot vary how a record is
    // copied.
    AEnv.CopyRecord = [](db::TDataSet& ASource, db::TDataSet& ATarget) {
        CopyRecordFields(&ASource, &ATarget, false, false, false, false, {});
    };
    AEnv.RecNoFromID = [](db::TDataSet& ADataSet) { SetRecNoFromID(&ADataSet); };
    // The rule supplies only the text; the error kind of the question is set here.
    AEnv.AskContinueError = [](const QString& AText) { return AskContinue(AText, ui::miError); };
}

} // namespace ormel::client::services
