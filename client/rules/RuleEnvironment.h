#pragma once
// What a rule reaches besides its dataset: the data module's datasets and windows, and the services
// it calls. Each service is a member calling the service layer; a rule calls it unconditionally, so
// no rule runs with a service missing. A test stands in for a service by overriding its member.
//
//     if (!AEnv.PeriodsApart(ADataSet, QString()))
//         ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия!"), "BegDatDBEdit");
#include "client/datamodule/DataSetFactory.h"
#include "client/datamodule/OwningWindows.h"
#include "core/DateTime.h"
#include "core/Variant.h"

#include <array>
#include <utility>
#include <vector>

namespace ormel::client::datasets {

class TRuleEnvironment {
public:
    TRuleEnvironment(TCatalogueDataSets& ADataSets, TOwningWindows& AWindows)
        : DataSets(ADataSets)
        , Windows(AWindows)
    {
    }
    virtual ~TRuleEnvironment() = default;
    TRuleEnvironment(const TRuleEnvironment&) = delete;
    TRuleEnvironment& operator=(const TRuleEnvironment&) = delete;

    TCatalogueDataSets& DataSets;
    TOwningWindows& Windows;
    // The next value of a table's generator ("IskPlaintiff"), as the server hands it out.
    virtual int32_t GenValue(const QString& AGenerator);
    // A system constant's value by its work name; empty when unknown.
    virtual QString Constant(const QString& AWorkName);
    // A reference book of the reference-book module by name; null while it is not there.
    virtual db::TDataSet* RefBook(const QString& AName);
    // True when no two rows of the dataset (of one value of the key field, when given) have
    // overlapping periods.
    virtual bool PeriodsApart(db::TDataSet& ADataSet, const QString& AKeyField);
    // The questions: the warning one ("Продолжить" / "Отмена", true to go on) and the confirmation
    // ("Да" / "Нет" with "Да" the default, true for "Да").
    virtual bool AskContinue(const QString& AText);
    // The same warning question with "Продолжить" the default.
    virtual bool AskContinueByDefault(const QString& AText);
    virtual bool AskYesNo(const QString& AText);
    // The warning question "Да" / "Нет" / "Отмена" with "Отмена" the default: true for "Да"; the
    // information question "ОК" / "Отмена" with "Отмена" the default: true for "ОК".
    virtual bool AskYesNoCancel(const QString& AText);
    virtual bool AskOkCancel(const QString& AText);
    // The confirmation question "Ок" / "Отмена" with "Ок" the default: true for "Ок".
    virtual bool AskOkByDefault(const QString& AText);
    // The module's delete of a master row's detail rows, and whether no row of the table refers to a record.
    virtual void DeleteDetails(db::TDataSet& AMaster);
    // The dataset among the master's details (or the module's nested ones) that has the field; null when none.
    virtual db::TDataSet* DetailWithField(db::TDataSet& AMaster, const QString& AField);
    virtual bool CanDeleteRecord(const QString& ATable, const QString& AField, int32_t AID);
    // A reference row no other table's field refers to (the refusal shown), and the question before
    // a built-in row is changed.
    virtual bool SprCanDelete(const QString& ATable, const QString& AField, db::TDataSet& ADataSet);
    virtual bool ConfirmSystemRecordChange(db::TDataSet& ADataSet);
    virtual int32_t CurrentUserID();
    // The payment registers' and operations' services.
    virtual bool IsUNPReestrByDog(int32_t AUNPReestr, db::TDataSet* ACard);
    virtual bool IsUNPTypeSumSignNegative(int32_t AUNPType);
    virtual bool UNPReestrCanActualSaldo(int32_t AUNPReestr);
    // The debt of a register, subject, contract and KBK on a day, for an operation type.
    virtual double DolgOnDat(
        int32_t AUNPReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t ASpKBK, int32_t AForNach);
    virtual void MarkDoneUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract);
    // The services of the object, address, coefficient and contract-subject rules.
    // FillName writes the book's result column of the row the ID field names into the name field.
    virtual void FillName(db::TField& AIDField, db::TDataSet* ABook, const QString& ANameField, const QString& AResultField);
    // False when another row has the field's value (after a post).
    virtual bool ValueUnique(db::TDataSet& ADataSet, const QString& AField);
    // False when the shares of the rows of one kind with overlapping periods add up to more than 1.
    virtual bool SharesAtMostWhole(db::TDataSet& ADataSet, const QString& AKeyField);
    // False (with its own message) when a main subject has no begin date.
    virtual bool TenantBegDat(db::TDataSet& AArSubj);
    // False (with its own message) when accruals still name a main subject that is replaced or deleted.
    virtual bool DogSubjInNachPlat(int32_t AOldSubj, int32_t ANewSubj, db::TDataSet& AArSubj, bool ADeleting);
    // The user may give the row that state.
    virtual bool StateChangeRight(db::TDataSet& ARow, int32_t AReestr, int32_t ANewState);
    // False (with its own message) when an object to be archived is still in actual contracts.
    virtual bool ObjArhActualDogs(db::TDataSet& AObject);
    virtual int32_t ReestrQueryNameID(int32_t AReestr);
    virtual bool ReestrInItem(int32_t AReestr, const QString& AItemWorkName);
    // The client setting that spares persons the missing-INN question.
    virtual bool DisableCheckFizINN();
    // The subject may be archived (asked when its state becomes archived); the check tells why not.
    virtual bool UrFizCanArchive(db::TDataSet& ASubj);
    // An object is being included quietly: the documents' state questions are not asked.
    virtual bool InclusionQuiet();
    // The inspection plans are kept by period (ShowZkPlanPeriodControls with no controls and no register).
    virtual bool ZkPlanPeriodsInUse();
    // The claim stage kind ends the claim work.
    virtual bool IskEtapFinal(int32_t ASpIskEtap);
    // The address type whose work name is "CornerAdr"; 0 when there is none.
    virtual int32_t CornerAdrType();
    // The value valid today among the history rows (those of the key value when a key is given; with
    // ASum their sum) written into the target's field.
    virtual void ActualHistory(db::TDataSet& ATarget, db::TDataSet& AHistory, const QString& ATargetField, bool ASum,
        const QString& AKeyField, const Variant& AKey, const QString& AValueField);
    // The ids of the reference rows found by work name at start-up, by the program's name for them
    // ("CadastrCostByKoef", "QuantityFlats", "ManagementCompany"); 0 when absent.
    virtual int32_t KoefKind(const QString& AWorkName);
    // The main window is there: look-ups open their reference books before a dataset opens (the
    // main window sets it when it is made).
    bool SprBeforeOpen = false;
    // The services of the contract-object, formula, auction and cost rules.
    // The land-lease kind asks for the regional, or the common, land-use purpose.
    virtual bool LArDogTypeRequiresOblNazn(int32_t ALArDogType);
    virtual bool LArDogTypeRequiresLComNazn(int32_t ALArDogType);
    // False when the server forbids removing the contract object (ALand: of a land-lease contract).
    virtual bool CanDelArObj(db::TDataSet& AArObj, bool ALand);
    // The formula has a seasonal coefficient.
    virtual bool HasSeasonKoef(int32_t AFormula);
    // False when a row of the detail (opened for the master's row when closed) names the document in the field.
    virtual bool DocNotReferenced(
        db::TDataSet& ADocs, db::TDataSet& ADetail, db::TDataSet* AMaster, const QString& AField, const QString& AMasterField);
    // The same for a card's rows of a detail: a card that has not read them has them read from the module's
    // dataset ASource for the document's object (AParam its parameter) while they are asked. AOwners: the rows
    // are right holders, whose inclusion and exclusion documents are asked instead of a field.
    virtual bool DocNotReferencedInCard(db::TDataSet& ADocs, db::TDataSet* ADetail, const QString& ASource, const QString& AField,
        const QString& AParam, bool AOwners = false);
    // False when the server says a document of premises is still the basis of a coefficient of its parts.
    virtual bool CanDelPartsKoefDoc(db::TDataSet& ADocs);
    // The register's wording of its numbers in the register (form 1..7); the plain one for no register.
    virtual QString NReestrWording(int32_t AReestr, int AForm);
    // The final price of the first winner copied into the auction when it differs.
    virtual void SetAuctionWinnerSum(db::TDataSet& AAuction, db::TDataSet& ABidders);
    // The statement gives a row; values go as parameters (":Name" in the text).
    virtual bool HasRecords(const QString& ASQL, const std::vector<std::pair<QString, Variant>>& AParams);
    // The payment-identifier journal's constants (SokrFedKazna, GISGMP_TOFK, GISGMP_FOName,
    // GISGMP_LSvFO) as the program read them at start-up and after the identifier settings were saved.
    virtual std::array<QString, 4> UINJournalConstFields();

    // The services of the contract and planned-sum rules.
    // The register of the row by its fields, else the default.
    virtual int32_t DataSetReestr(db::TDataSet& ARow, int32_t ADefault);
    virtual bool ArDogTypeRequiresArType(int32_t AArDogType);
    virtual bool ArDogTypeRequiresArForm(int32_t AArDogType);
    virtual int32_t UNPReestrForArDogType(int32_t AArDogType);
    virtual bool UNPReestrWithKBK(int32_t AUNPReestr);
    virtual bool DogKBKOptional(db::TDataSet& AContract);
    // The contract's number will be given by its category's numbering.
    virtual bool DogTypeCategoryNumbering(db::TDataSet& AContract, int32_t AReestr);
    // True (after its own message, with the note) when the subject is a debtor or the server cannot tell.
    virtual bool SubjDolg(int32_t ASubj, bool AForLand, const QString& ANote);
    // Whole years between two days as the contracts count them.
    virtual int32_t YearsBetween(TDateTime ALater, TDateTime AEarlier);
    // Warns when the contract has accruals after the day.
    virtual void NachAfterDat(int32_t AUNPReestr, int32_t AArenda, TDateTime ADat);
    virtual void MarkNeedUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce);
    // The source's current row into the target's (put in edit); the target's ID, Main_ID and Parent_ID kept.
    virtual void CopyRecord(db::TDataSet& ASource, db::TDataSet& ATarget);
    virtual void RecNoFromID(db::TDataSet& ADataSet);
    // The question with the error icon: "Продолжить" / "Отмена", "Отмена" the default; true to go on.
    virtual bool AskContinueError(const QString& AText);
    // False (with its own message) when an object being made actual has no inclusion date; the
    // card's inclusion may be run through its button.
    virtual bool ObjBegDatOnActualize(db::TDataSet& AObject, IOwningWindow& ACard);
    // The subject codes of an indicator list copied into the open subject card.
    virtual void SyncSubjectCodes(db::TDataSet& ACodes);
    // False when a treasury owner row that makes a balance holder lacks the operation of intention
    // (its future balance holder) in the card of that register.
    virtual bool FutureBalanceHolderFound(db::TDataSet& AOwners, int32_t AReestr);
    // The rows of the future balance holder type ended by the new balance holder.
    virtual void CloseFutureBalanceHolders(db::TDataSet& AOwners);
};

} // namespace ormel::client::datasets
