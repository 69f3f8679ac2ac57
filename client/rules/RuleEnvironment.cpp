/*
 * Passes the calls of the rules on to the service layer, so that rules depend on one overridable
 * object and not on the services themselves. Most methods only turn references into pointers and
 * hand the answer back unchanged, and a service's exception then reaches the rule. RefBook,
 * CurrentUserID and NReestrWording catch exceptions and give a fallback value instead. The
 * question methods reduce the number of the pressed button to yes or no. The class keeps no
 * results between calls; what it holds is the pair of references to the module's datasets and
 * windows.
 */
#include "client/rules/RuleEnvironment.h"

#include "client/foundation/DSUnit.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/checks/RowRules.h"
#include "client/services/checks/SubjectChecks.h"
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
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/Numbering.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/PlanPeriods.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"

namespace ormel::client::datasets {

int32_t TRuleEnvironment::GenValue(const QString& AGenerator)
{
    return services::GetGenValue(AGenerator);
}

QString TRuleEnvironment::Constant(const QString& AWorkName)
{
    return services::ReadConstValue(AWorkName);
}

// The result must be tested for null before use: a failed search for the book and a failed opening
// both end there.
db::TDataSet* TRuleEnvironment::RefBook(const QString& AName)
{
    // a book the server cannot give leaves the rule's step undone rather than every later check
    try {
        db::TDataSet& book = services::Services().RefBook(AName);
        // The book is opened at its first use and stays open, so later calls skip this step.
        if (!book.Active())
            book.Open();
        return &book;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TRuleEnvironment::PeriodsApart(db::TDataSet& ADataSet, const QString& AKey)
{
    // Despite its name the service answers true when the periods are apart, so the result is
    // passed on without negation. PeriodsOverlap in the rule tools is the negated form.
    return services::CheckPeriodsOverlap(&ADataSet, AKey);
}

bool TRuleEnvironment::AskContinue(const QString& AText)
{
    return services::AskContinue(AText);
}

bool TRuleEnvironment::AskContinueByDefault(const QString& AText)
{
    // Buttons are counted from 1 in the order of the list, both in the default (the last argument)
    // and in the answer. Here 1 is the first button, and any other answer counts as a refusal.
    return services::AskButtons(AText, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 1) == 1;
}

bool TRuleEnvironment::AskYesNo(const QString& AText)
{
    return services::AskYesNo(AText, ui::miConfirmation, true);
}

bool TRuleEnvironment::AskYesNoCancel(const QString& AText)
{
    // The default is button 3. Answers 2 and 3 both give false, so a rule cannot tell «Нет» from
    // «Отмена» and must treat both as not going on.
    return services::AskButtons(AText, ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3)
        == 1;
}

bool TRuleEnvironment::IsUNPReestrByDog(int32_t AReestr, db::TDataSet* ACard)
{
    return services::IsUNPReestrByDog(AReestr, ACard);
}

bool TRuleEnvironment::IsUNPTypeSumSignNegative(int32_t AType)
{
    return services::IsUNPTypeSumSignNegative(AType);
}

bool TRuleEnvironment::UNPReestrCanActualSaldo(int32_t AReestr)
{
    return services::UNPReestrCanActualSaldo(AReestr);
}

double TRuleEnvironment::DolgOnDat(
    int32_t AReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t AKBK, int32_t AForNach)
{
    // The register, subject, contract, KBK and operation type are all plain int32_t, so the
    // compiler does not notice swapped arguments; keep this order when changing the signature.
    return services::GetDolgOnDat(AReestr, ASubj, AArenda, ADat, AKBK, AForNach);
}

void TRuleEnvironment::MarkDoneUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract)
{
    services::MarkDoneUNachPlat(AValue, AChecks, AContract);
}

void TRuleEnvironment::DeleteDetails(db::TDataSet& AMaster)
{
    services::DeleteDetailRecords(&AMaster);
}

db::TDataSet* TRuleEnvironment::DetailWithField(db::TDataSet& AMaster, const QString& AField)
{
    db::TDataSet* found = nullptr;
    // The service reports success by its result and gives the dataset through found. The pointer
    // is passed on only on success, so callers have just null to test.
    return services::FindClientDataSetByField(&AMaster, found, AField) ? found : nullptr;
}

int32_t TRuleEnvironment::ReestrQueryNameID(int32_t AReestr)
{
    return services::GetReestrQueryNameID(AReestr);
}

int32_t TRuleEnvironment::KoefKind(const QString& AName)
{
    // The id comes from the table of work names in GlobalInfo, not from a service call.
    return GlobalInfo().WorkNames.ByName(AName);
}

bool TRuleEnvironment::SharesAtMostWhole(db::TDataSet& ADataSet, const QString& AKey)
{
    // True means the shares fit: 0.5 and 0.5 over the same period pass, 0.5 and 0.75 make 1.25 and
    // do not.
    return services::CheckSubjDoljaSum(&ADataSet, AKey);
}

bool TRuleEnvironment::LArDogTypeRequiresOblNazn(int32_t AKind)
{
    return services::LArDogTypeRequiresOblNazn(AKind);
}

bool TRuleEnvironment::LArDogTypeRequiresLComNazn(int32_t AKind)
{
    return services::LArDogTypeRequiresLComNazn(AKind);
}

bool TRuleEnvironment::CanDelArObj(db::TDataSet& AArObj, bool ALand)
{
    // Land-lease objects have a check of their own, so a wrong ALand asks about the wrong kind of
    // contract object.
    return ALand ? services::CheckCanDelLArObj(&AArObj) : services::CheckCanDelArObj(&AArObj);
}

bool TRuleEnvironment::HasSeasonKoef(int32_t AFormula)
{
    return services::HasSeasonKoef(AFormula);
}

bool TRuleEnvironment::DocNotReferenced(
    db::TDataSet& ADocs, db::TDataSet& ADetail, db::TDataSet* AMaster, const QString& AField, const QString& AMasterField)
{
    return services::CheckDocNotReferenced(&ADocs, &ADetail, AMaster, AField, AMasterField);
}

bool TRuleEnvironment::DocNotReferencedInCard(db::TDataSet& ADocs, db::TDataSet* ADetail, const QString& ASource,
    const QString& AField, const QString& AParam, bool AOwners)
{
    // The module's dataset is resolved in both cases, because the check takes it even when the
    // card brings its own rows.
    db::TDataSet* source = &DataSets.DataSet(ASource);
    std::unique_ptr<TOrmelClientDataSet> read;
    // Null means the card has not read these rows. An empty dataset owned by read takes their
    // place for the length of the check, and ADetail then points into it, so ADetail must not be
    // used after the dataset is freed.
    if (!ADetail) {
        read = std::make_unique<TOrmelClientDataSet>();
        ADetail = read.get();
    }
    // With AOwners the document is looked for among the right holders, and AField and AParam play
    // no part. The answer is taken into a local because the temporary rows are released before the
    // return.
    const bool free = AOwners ? services::CheckOwnerDocNotReferenced(&ADocs, ADetail, source)
                              : services::CheckDocNotReferenced(&ADocs, ADetail, source, AField, AParam);
    if (read)
        services::FreeCDS(read); // the server's copy of the rows goes with them
    return free;
}

bool TRuleEnvironment::CanDelPartsKoefDoc(db::TDataSet& ADocs)
{
    return services::CheckCanDelPartsKoefDoc(&ADocs);
}

QString TRuleEnvironment::NReestrWording(int32_t AReestr, int AForm)
{
    // This is the wording left when the service fails before giving another. Form 5 has a text of
    // its own; the other forms start from an empty one.
    QString words = AForm == 5 ? QStringLiteral("номеров в реестре") : QString();
    try {
        services::TReestrMenuItem item;
        // For a register of 0 or less no menu item is looked up, and the caption is asked for with
        // the item as constructed.
        if (AReestr > 0)
            services::GetReestrItemByReestrID(AReestr, QString(), item);
        // The caption service works on words in place, which is why the default must be set before
        // the call. An exception here or in the lookup above is swallowed, as a wording is no
        // reason to stop a rule.
        services::GetNReestrCaption(&item, AForm, words);
    } catch (const std::exception&) {
    }
    return words;
}

void TRuleEnvironment::SetAuctionWinnerSum(db::TDataSet& AAuction, db::TDataSet& ABidders)
{
    services::SetAuctionWinnerSum(&AAuction, &ABidders);
}

bool TRuleEnvironment::HasRecords(const QString& ASQL, const services::TSQLParams& AParams)
{
    return services::SQLHasRecords(ASQL, AParams);
}

bool TRuleEnvironment::AskOkByDefault(const QString& AText)
{
    // The default is button 1, so accepting the default goes on; AskOkCancel below has the
    // opposite default.
    return services::AskButtons(AText, ui::miConfirmation, {QStringLiteral("Ок"), QStringLiteral("Отмена")}, 1) == 1;
}

// The services of the address, object, coefficient and contract-subject rules.

bool TRuleEnvironment::AskOkCancel(const QString& AText)
{
    // Button 2 is the default here, so going on needs a deliberate choice of the first button.
    return services::AskButtons(AText, ui::miInformation, {QStringLiteral("ОК"), QStringLiteral("Отмена")}, 2) == 1;
}

bool TRuleEnvironment::SprCanDelete(const QString& ATable, const QString& AField, db::TDataSet& ADataSet)
{
    return services::CheckSprCanDelete(ATable, AField, &ADataSet);
}

bool TRuleEnvironment::ConfirmSystemRecordChange(db::TDataSet& ADataSet)
{
    return services::ConfirmSystemRecordChange(&ADataSet);
}

int32_t TRuleEnvironment::CurrentUserID()
{
    // Services() is not touched until it is known to be there. The result 0 stands both for no
    // services and for a failed request, so a rule must not take it for a real user.
    if (!services::HasServices())
        return 0;
    try {
        return services::GetCurrentUserID(services::Services().UserID);
    } catch (const std::exception&) {
        return 0;
    }
}

bool TRuleEnvironment::CanDeleteRecord(const QString& ATable, const QString& AField, int32_t AID)
{
    return services::CheckCanDeleteRecord(ATable, AField, AID);
}

void TRuleEnvironment::FillName(db::TField& AIDField, db::TDataSet* ABook, const QString& ANameField, const QString& AResultField)
{
    // the row is found by the book's own key: the ID fields of these rows are no lookups
    services::FillNameByIDField(AIDField, ABook, ANameField, QStringLiteral("ID"), AResultField);
}

bool TRuleEnvironment::ValueUnique(db::TDataSet& ADataSet, const QString& AField)
{
    // The dataset is passed whole, as the check compares its rows with each other; the value being
    // checked is named only by its field.
    return services::CheckFieldValueUnique(&ADataSet, AField);
}

bool TRuleEnvironment::TenantBegDat(db::TDataSet& AArSubj)
{
    return services::CheckTenantBegDat(&AArSubj);
}

bool TRuleEnvironment::DogSubjInNachPlat(int32_t AOld, int32_t ANew, db::TDataSet& AArSubj, bool ADeleting)
{
    // The old subject goes before the new one. Both are plain numbers, so a swap would compile and
    // ask about the wrong subject.
    return services::CheckDogSubjInNachPlat(AOld, ANew, &AArSubj, ADeleting);
}

bool TRuleEnvironment::StateChangeRight(db::TDataSet& ARow, int32_t AReestr, int32_t AState)
{
    return services::CheckStateChangeRight(&ARow, AReestr, AState, false);
}

bool TRuleEnvironment::ObjArhActualDogs(db::TDataSet& AObject)
{
    return services::CheckObjArhActualDogs(&AObject);
}

bool TRuleEnvironment::DisableCheckFizINN()
{
    // The setting is read from the client configuration at each call and not kept here.
    return GlobalInfo().ClientConfig.DisableCheckFizINN;
}

bool TRuleEnvironment::UrFizCanArchive(db::TDataSet& ASubj)
{
    return services::CheckUrFizCanArchive(&ASubj);
}

bool TRuleEnvironment::InclusionQuiet()
{
    return services::InclusionQuiet();
}

bool TRuleEnvironment::ZkPlanPeriodsInUse()
{
    // With no controls to show or hide and register 0, only the service's answer is used.
    return services::ShowZkPlanPeriodControls(nullptr, nullptr, 0);
}

bool TRuleEnvironment::IskEtapFinal(int32_t ASpIskEtap)
{
    return services::IsIskEtapFinal(ASpIskEtap);
}

bool TRuleEnvironment::ReestrInItem(int32_t AReestr, const QString& AItem)
{
    return services::IsReestrInItem(AReestr, AItem);
}

int32_t TRuleEnvironment::CornerAdrType()
{
    return services::SystemConsts().CornerAdrTypeID;
}

void TRuleEnvironment::ActualHistory(db::TDataSet& ATarget, db::TDataSet& AHistory, const QString& ATargetField, bool ASum,
    const QString& AKeyField, const Variant& AKey, const QString& AValueField)
{
    // The service takes the key's value before the key's field, the reverse of this method's
    // order. An empty AKeyField with an empty AKey means that the history is not narrowed to one
    // key.
    services::SetFieldFromActualHistory(&ATarget, &AHistory, ATargetField, ASum, AKey, AKeyField, AValueField);
}

// The services of the object card, detail and owner rules.

bool TRuleEnvironment::ObjBegDatOnActualize(db::TDataSet& AObject, datasets::IOwningWindow& ACard)
{
    // The callback holds the card by reference, so it may run only while the card exists. It
    // presses the card's own button, and inclusion thus goes the same way as when the user starts
    // it.
    return services::CheckObjBegDatOnActualize(&AObject, [&ACard] { ACard.PressButton(QStringLiteral("CreateBtn")); });
}

void TRuleEnvironment::SyncSubjectCodes(db::TDataSet& ACodes)
{
    services::SyncUrFizCodeFields(&ACodes);
}

// The id of the owner type and the constant are requested at each call and handed to the check,
// which therefore does not have to find them itself.
bool TRuleEnvironment::FutureBalanceHolderFound(db::TDataSet& AOwners, int32_t AReestr)
{
    // which owner row is the municipality's own is not configured here: no row is taken for it
    return services::CheckFutureBalanceHolder(AOwners, AReestr,
        services::SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("FutureBalanceHolder")), false,
        services::ReadConstValue(QStringLiteral("DenyBalansWithoutFuture")));
}

void TRuleEnvironment::CloseFutureBalanceHolders(db::TDataSet& AOwners)
{
    services::CloseFutureBalanceHolders(&AOwners);
}

std::array<QString, 4> TRuleEnvironment::UINJournalConstFields()
{
    const services::TUINJournalConstFields& f = services::SystemConsts().UINJournalConstFields;
    // The values are given by position, so this order is part of the agreement with callers: index
    // 0 is SokrFedKazna and index 3 is GISGMP_LSvFO. The array holds its own strings and does not
    // follow later changes of the constants.
    return std::array<QString, 4> {f.SokrFedKazna, f.GISGMP_TOFK, f.GISGMP_FOName, f.GISGMP_LSvFO};
}

// The services of the lease, land-lease, planned-sum and credit rules.

int32_t TRuleEnvironment::DataSetReestr(db::TDataSet& ARow, int32_t ADefault)
{
    return services::GetDataSetReestrID(&ARow, ADefault);
}

bool TRuleEnvironment::ArDogTypeRequiresArType(int32_t AType)
{
    return services::ArDogTypeRequiresArType(AType);
}

bool TRuleEnvironment::ArDogTypeRequiresArForm(int32_t AType)
{
    return services::ArDogTypeRequiresArForm(AType);
}

int32_t TRuleEnvironment::UNPReestrForArDogType(int32_t AType)
{
    return services::GetUNPReestrForArDogType(AType);
}

bool TRuleEnvironment::UNPReestrWithKBK(int32_t AReestr)
{
    return services::IsUNPReestrWithKBK(AReestr);
}

bool TRuleEnvironment::DogKBKOptional(db::TDataSet& AContract)
{
    return services::IsDogKBKOptional(&AContract);
}

bool TRuleEnvironment::DogTypeCategoryNumbering(db::TDataSet& AContract, int32_t AReestr)
{
    return services::IsDogTypeCategoryNumbering(&AContract, AReestr);
}

bool TRuleEnvironment::SubjDolg(int32_t ASubj, bool AForLand, const QString& ANote)
{
    return services::CheckSubjDolg(ASubj, AForLand, ANote);
}

int32_t TRuleEnvironment::YearsBetween(TDateTime ALater, TDateTime AEarlier)
{
    // The later day goes first; both arguments have the same type, so the compiler does not catch
    // a swap.
    return services::DateDiffYears(ALater, AEarlier);
}

void TRuleEnvironment::NachAfterDat(int32_t AReestr, int32_t AArenda, TDateTime ADat)
{
    services::WarnNachAfterDat(AReestr, AArenda, ADat);
}

void TRuleEnvironment::MarkNeedUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce)
{
    // Counterpart of MarkDoneUNachPlat: it takes the same checks and contract, and AForce besides.
    services::MarkNeedUNachPlat(AValue, AChecks, AContract, AForce);
}

void TRuleEnvironment::CopyRecord(db::TDataSet& ASource, db::TDataSet& ATarget)
{
    // The target's own ID survives the copy, so a caller that adds a row sets the ID itself.
    // CopyIntoCardList does so before this call and posts the row after it.
    services::CopyRecordFields(&ASource, &ATarget, false, false, false, false, {});
}

void TRuleEnvironment::RecNoFromID(db::TDataSet& ADataSet)
{
    services::SetRecNoFromID(&ADataSet);
}

bool TRuleEnvironment::AskContinueError(const QString& AText)
{
    // The same question as AskContinue, but with the icon given explicitly.
    return services::AskContinue(AText, ui::miError);
}

} // namespace ormel::client::datasets
