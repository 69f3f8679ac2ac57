#pragma once
// The rules of the client data module's datasets: each handler is a named function, registered once
// by name; bindings attach a handler to a dataset's event or to a field's change. A dataset shares
// a handler by naming it in its own binding.
//
//     registry.Handler("SetDocDisplayStrNoType", &SetDocDisplayStrNoType);
//     registry.On("_OwnersDLCDS", deOnCalcFields, "SetDocDisplayStrNoType");
//     registry.On("_ChangesDLCDS", deOnCalcFields, "SetDocDisplayStrNoType");
//     registry.Hook(env); // every bound dataset of env.DataSets gets its events
#include "client/startup/datasets/DataSetFactory.h"
#include "client/startup/datasets/rules/OwningWindows.h"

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
    // True when no two rows of the dataset have overlapping periods (the service layer's check);
    // unset: not checked.
    std::function<bool(db::TDataSet& ADataSet)> PeriodsApart;
    // The questions: the warning one ("Продолжить" / "Отмена", true to go on) and the confirmation
    // ("Да" / "Нет" with "Да" the default, true for "Да"). Unset: no question is asked and the rule goes on.
    std::function<bool(const QString& AText)> AskContinue;
    std::function<bool(const QString& AText)> AskYesNo;
    // The payment registers' and operations' services; a rule skips a step whose service is unset.
    std::function<bool(int32_t AUNPReestr, db::TDataSet* ACard)> IsUNPReestrByDog;
    std::function<bool(int32_t AUNPType)> IsUNPTypeSumSignNegative;
    std::function<bool(int32_t AUNPReestr)> UNPReestrCanActualSaldo;
    // The debt of a register, subject, contract and KBK on a day, for an operation type.
    std::function<double(int32_t AUNPReestr, int32_t ASubj, int32_t AArenda, TDateTime ADat, int32_t ASpKBK, int32_t AForNach)>
        DolgOnDat;
    std::function<void(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract)> MarkDoneUNachPlat;
    // The payment-identifier journal's constants (SokrFedKazna, GISGMP_TOFK, GISGMP_FOName,
    // GISGMP_LSvFO), read at start-up and after the identifier settings are saved.
    std::array<Variant, 4> UINJournalConstFields;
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

// Every area's rules, registered once.
void RegisterAllRules(TRuleRegistry& ARegistry);
// A registry holding every area's rules, made on first use.
const TRuleRegistry& AllRules();
void RegisterAdminRules(TRuleRegistry& ARegistry);
void RegisterDisplayTextRules(TRuleRegistry& ARegistry);
void RegisterObjectCalcRules(TRuleRegistry& ARegistry);
void RegisterObjectDetailRules(TRuleRegistry& ARegistry);
void RegisterAuctionRules(TRuleRegistry& ARegistry);
void RegisterClaimRules(TRuleRegistry& ARegistry);
void RegisterPaymentRules(TRuleRegistry& ARegistry);
void RegisterLandControlRules(TRuleRegistry& ARegistry);
void RegisterSubjectRules(TRuleRegistry& ARegistry);

} // namespace ormel::client::datasets
