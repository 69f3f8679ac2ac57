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
    std::function<int32_t(const QString& generator)> GenValue;
    // A system constant's value by its work name; empty when unknown.
    std::function<QString(const QString& workName)> Constant;
    // A reference book of the reference-book module by name; null while it is not there.
    std::function<db::TDataSet*(const QString& name)> RefBook;
};

using TDataSetRule = void (*)(TRuleEnvironment& env, db::TDataSet& ds);
using TFieldRule = void (*)(TRuleEnvironment& env, db::TField& field);

class TRuleRegistry {
public:
    // A name registered twice raises EOrmelError.
    void Handler(const char* name, TDataSetRule rule);
    void FieldHandler(const char* name, TFieldRule rule);
    // A (dataset, event) or (dataset, field) bound twice raises; an unknown handler name raises.
    void On(const char* dataSet, TDataSetEventKind event, const char* handler);
    void OnChange(const char* dataSet, const char* field, const char* handler);
    // A handler of one dataset's event: registered and bound at once.
    void Own(const char* dataSet, TDataSetEventKind event, const char* handler, TDataSetRule rule)
    {
        Handler(handler, rule);
        On(dataSet, event, handler);
    }

    // Assigns the bound events of every dataset of the set, building those not built yet.
    void Hook(TRuleEnvironment& env) const;

    struct TBinding {
        QString DataSet;
        TDataSetEventKind Event;
        QString Field; // field changes only
        QString Handler;
    };
    const std::vector<TBinding>& Bindings() const { return FBindings; }
    TDataSetRule FindHandler(const QString& name) const;

private:
    std::map<QString, TDataSetRule> FRules;
    std::map<QString, TFieldRule> FFieldRules;
    std::vector<TBinding> FBindings;
};

// Every area's rules, registered once.
void RegisterAllRules(TRuleRegistry& registry);
void RegisterAdminRules(TRuleRegistry& registry);
void RegisterDisplayTextRules(TRuleRegistry& registry);
void RegisterObjectCalcRules(TRuleRegistry& registry);
void RegisterObjectDetailRules(TRuleRegistry& registry);
void RegisterAuctionRules(TRuleRegistry& registry);
void RegisterClaimRules(TRuleRegistry& registry);
void RegisterPaymentRules(TRuleRegistry& registry);
void RegisterLandControlRules(TRuleRegistry& registry);

} // namespace ormel::client::datasets
