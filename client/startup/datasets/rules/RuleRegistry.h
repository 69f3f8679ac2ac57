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
