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

#include <functional>
#include <map>
#include <memory>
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

// What a rule reaches besides its dataset (the rules library defines it: the registry only passes it on).
class TRuleEnvironment;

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
    void Hook(TCatalogueDataSets& ASets, TRuleEnvironment& AEnv) const;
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

// The rules a data module's datasets get: the registry and the maker of the environment over the
// module's datasets and windows. The program hands the rules library's to the services' context.
struct TProgramRules {
    const TRuleRegistry* Registry = nullptr;
    std::function<std::shared_ptr<TRuleEnvironment>(TCatalogueDataSets& ASets, TOwningWindows& AWindows)> MakeEnvironment;
};

} // namespace ormel::client::datasets
