#pragma once
// The rules of the client data module's datasets: each handler is a named function, registered once
// by name; bindings attach a handler to a dataset's event or to a field's change. A dataset shares
// a handler by naming it in its own binding.
//
//     registry.Handler("SetDocDisplayStrNoType", &SetDocDisplayStrNoType);
//     registry.On("_OwnersDLCDS", deOnCalcFields, "SetDocDisplayStrNoType");
//     registry.On("_ChangesDLCDS", deOnCalcFields, "SetDocDisplayStrNoType");
//     registry.Hook(env); // every bound dataset of env.DataSets gets its events
#include "client/datamodule/DataSetFactory.h"
#include "client/datamodule/OwningWindows.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace ormel::client::datasets {

enum TDataSetEventKind : uint8_t {
    deBeforeOpen,
    deAfterOpen,
    deBeforeInsert,
    deAfterInsert,
    deBeforeEdit,
    deBeforePost,
    deAfterPost,
    deBeforeDelete,
    deAfterDelete,
    deBeforeScroll,
    deAfterScroll,
    deOnCalcFields,
    deOnNewRecord,
};

// What a rule reaches besides its dataset.
struct TRuleEnvironment {
    TCatalogueDataSets& DataSets;
    TOwningWindows& Windows;
    // The next value of a table's generator ("IskPlaintiff"), as the server hands it out.
    std::function<int32_t(const QString& AGenerator)> GenValue;
    // A system constant's value by its work name; empty when unknown.
    std::function<QString(const QString& AWorkName)> Constant;
    // A reference book of the reference-book module by name; null while it is not there.
    std::function<db::TDataSet*(const QString& AName)> RefBook;
    // True when no two rows of the dataset (of one value of the key field, when given) have
    // overlapping periods (the service layer's check); unset: not checked.
    std::function<bool(db::TDataSet& ADataSet, const QString& AKeyField)> PeriodsApart;
    // The questions: the warning one ("Продолжить" / "Отмена", true to go on) and the confirmation
    // ("Да" / "Нет" with "Да" the default, true for "Да"). Unset: no question is asked and the rule goes on.
    std::function<bool(const QString& AText)> AskContinue;
    // The same warning question with "Продолжить" the default.
    std::function<bool(const QString& AText)> AskContinueByDefault;
    std::function<bool(const QString& AText)> AskYesNo;
    // The warning question "Да" / "Нет" / "Отмена" with "Отмена" the default: true for "Да"; the
    // information question "ОК" / "Отмена" with "Отмена" the default: true for "ОК".
    std::function<bool(const QString& AText)> AskYesNoCancel;
    std::function<bool(const QString& AText)> AskOkCancel;
    // The confirmation question "Ок" / "Отмена" with "Ок" the default: true for "Ок".
    std::function<bool(const QString& AText)> AskOkByDefault;
    // The module's delete of a master row's detail rows, and whether no row of the table refers to a record.
    std::function<void(db::TDataSet& AMaster)> DeleteDetails;
    std::function<bool(const QString& ATable, const QString& AField, int32_t AID)> CanDeleteRecord;
    // The payment registers' and operations' services; a rule skips a step whose service is unset.
    std::function<bool(int32_t AUNPReestr, db::TDataSet* ACard)> IsUNPReestrByDog;
    std::function<bool(int32_t AUNPType)> IsUNPTypeSumSignNegative;
    std::function<bool(int32_t AUNPReestr)> UNPReestrCanActualSaldo;
    // The debt of a register, subject, contract and KBK on a day, for an operation type.
    std::function<double(int32_t AUNPReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t ASpKBK, int32_t AForNach)>
        DolgOnDat;
    std::function<void(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract)> MarkDoneUNachPlat;
    // The services of the object, address, coefficient and contract-subject rules.
    // FillName writes the book's result column of the row the ID field names into the name field.
    std::function<void(db::TField& AIDField, db::TDataSet* ABook, const QString& ANameField, const QString& AResultField)>
        FillName;
    // False when another row has the field's value (after a post).
    std::function<bool(db::TDataSet& ADataSet, const QString& AField)> ValueUnique;
    // False when the shares of the rows of one kind with overlapping periods add up to more than 1.
    std::function<bool(db::TDataSet& ADataSet, const QString& AKeyField)> SharesAtMostWhole;
    // False (with its own message) when a main subject has no begin date.
    std::function<bool(db::TDataSet& AArSubj)> TenantBegDat;
    // False (with its own message) when accruals still name a main subject that is replaced or deleted.
    std::function<bool(int32_t AOldSubj, int32_t ANewSubj, db::TDataSet& AArSubj, bool ADeleting)> DogSubjInNachPlat;
    // The user may give the row that state.
    std::function<bool(db::TDataSet& ARow, int32_t AReestr, int32_t ANewState)> StateChangeRight;
    // False (with its own message) when an object to be archived is still in actual contracts.
    std::function<bool(db::TDataSet& AObject)> ObjArhActualDogs;
    std::function<int32_t(int32_t AReestr)> ReestrQueryNameID;
    std::function<bool(int32_t AReestr, const QString& AItemWorkName)> ReestrInItem;
    // The address type whose work name is "CornerAdr"; 0 when there is none.
    std::function<int32_t()> CornerAdrType;
    // The value valid today among the history rows (those of the key value when a key is given; with
    // ASum their sum) written into the target's field.
    std::function<void(db::TDataSet& ATarget, db::TDataSet& AHistory, const QString& ATargetField, bool ASum,
        const QString& AKeyField, const Variant& AKey, const QString& AValueField)>
        ActualHistory;
    // The ids of the reference rows found by work name at start-up, by the program's name for them
    // ("CadastrCostByKoef", "QuantityFlats", "ManagementCompany"); 0 when absent.
    std::function<int32_t(const QString& AWorkName)> KoefKind;
    // The main window is there: look-ups open their reference books before a dataset opens.
    std::function<bool()> SprBeforeOpen;
    // The services of the contract-object, formula, auction and cost rules.
    // The land-lease kind asks for the regional, or the common, land-use purpose.
    std::function<bool(int32_t ALArDogType)> LArDogTypeRequiresOblNazn;
    std::function<bool(int32_t ALArDogType)> LArDogTypeRequiresLComNazn;
    // False when the server forbids removing the contract object (ALand: of a land-lease contract).
    std::function<bool(db::TDataSet& AArObj, bool ALand)> CanDelArObj;
    // The formula has a seasonal coefficient.
    std::function<bool(int32_t AFormula)> HasSeasonKoef;
    // False when a row of the detail (opened for the master's row when closed) names the document in the field.
    std::function<bool(
        db::TDataSet& ADocs, db::TDataSet& ADetail, db::TDataSet* AMaster, const QString& AField, const QString& AMasterField)>
        DocNotReferenced;
    // The final price of the first winner copied into the auction when it differs.
    std::function<void(db::TDataSet& AAuction, db::TDataSet& ABidders)> SetAuctionWinnerSum;
    // The statement gives a row; values go as parameters (":Name" in the text).
    std::function<bool(const QString& ASQL, const std::vector<std::pair<QString, Variant>>& AParams)> HasRecords;
    // The payment-identifier journal's constants (SokrFedKazna, GISGMP_TOFK, GISGMP_FOName,
    // GISGMP_LSvFO) as the program read them at start-up and after the identifier settings were saved.
    std::function<std::array<QString, 4>()> UINJournalConstFields;

    // The services of the contract and planned-sum rules; a check whose service is unset is skipped.
    // The register of the row by its fields, else the default.
    std::function<int32_t(db::TDataSet& ARow, int32_t ADefault)> DataSetReestr;
    std::function<bool(int32_t AArDogType)> ArDogTypeRequiresArType;
    std::function<bool(int32_t AArDogType)> ArDogTypeRequiresArForm;
    std::function<int32_t(int32_t AArDogType)> UNPReestrForArDogType;
    std::function<bool(int32_t AUNPReestr)> UNPReestrWithKBK;
    std::function<bool(db::TDataSet& AContract)> DogKBKOptional;
    // The contract's number will be given by its category's numbering.
    std::function<bool(db::TDataSet& AContract, int32_t AReestr)> DogTypeCategoryNumbering;
    // True (after its own message, with the note) when the subject is a debtor or the server cannot tell.
    std::function<bool(int32_t ASubj, bool AForLand, const QString& ANote)> SubjDolg;
    // Whole years between two days as the contracts count them.
    std::function<int32_t(TDateTime ALater, TDateTime AEarlier)> YearsBetween;
    // Warns when the contract has accruals after the day.
    std::function<void(int32_t AUNPReestr, int32_t AArenda, TDateTime ADat)> NachAfterDat;
    std::function<void(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce)> MarkNeedUNachPlat;
    // The source's current row into the target's (put in edit); the target's ID, Main_ID and Parent_ID kept.
    std::function<void(db::TDataSet& ASource, db::TDataSet& ATarget)> CopyRecord;
    std::function<void(db::TDataSet& ADataSet)> RecNoFromID;
    // The question with the error icon: "Продолжить" / "Отмена", "Отмена" the default; true to go on.
    std::function<bool(const QString& AText)> AskContinueError;
    // False (with its own message) when an object being made actual has no inclusion date; the
    // card's inclusion may be run through its button.
    std::function<bool(db::TDataSet& AObject, IOwningWindow& ACard)> ObjBegDatOnActualize;
    // The subject codes of an indicator list copied into the open subject card.
    std::function<void(db::TDataSet& ACodes)> SyncSubjectCodes;
    // False when a treasury owner row that makes a balance holder lacks the operation of intention
    // (its future balance holder) in the card of that register.
    std::function<bool(db::TDataSet& AOwners, int32_t AReestr)> FutureBalanceHolderFound;
    // The rows of the future balance holder type ended by the new balance holder.
    std::function<void(db::TDataSet& AOwners)> CloseFutureBalanceHolders;
};

using TDataSetRule = void (*)(TRuleEnvironment& AEnv, db::TDataSet& ADataSet);
using TFieldRule = void (*)(TRuleEnvironment& AEnv, db::TField& AField);

class TRuleRegistry {
public:
    // A name registered twice raises EOrmelError.
    void Handler(const char* AName, TDataSetRule ARule);
    void FieldHandler(const char* AName, TFieldRule ARule);
    // A (dataset, event) or (dataset, field) bound twice raises; an unknown handler name raises.
    void On(const char* ADataSet, TDataSetEventKind AEvent, const char* AHandler);
    void OnChange(const char* ADataSet, const char* AField, const char* AHandler);
    // A handler of one dataset's event: registered and bound at once.
    void Own(const char* ADataSet, TDataSetEventKind AEvent, const char* AHandler, TDataSetRule ARule)
    {
        Handler(AHandler, ARule);
        On(ADataSet, AEvent, AHandler);
    }

    // Assigns the bound events of every dataset of the set, building those not built yet.
    void Hook(TRuleEnvironment& AEnv) const;
    // Assigns the bound events of one dataset (by its name).
    void HookDataSet(TRuleEnvironment& AEnv, db::TDataSet& ADataSet) const;

    struct TBinding {
        QString DataSet;
        TDataSetEventKind Event;
        QString Field; // field changes only
        QString Handler;
    };
    const std::vector<TBinding>& Bindings() const { return FBindings; }
    TDataSetRule FindHandler(const QString& AName) const;

private:
    std::map<QString, TDataSetRule> FRules;
    std::map<QString, TFieldRule> FFieldRules;
    std::vector<TBinding> FBindings;
};

} // namespace ormel::client::datasets
