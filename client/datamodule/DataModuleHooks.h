#pragma once
// What the client data module does to its datasets when it is made, applied to each dataset as the
// catalogue builds it: the dataset's rules, the module's reconcile handler where a dataset has none, the detail rows
// deleted with a master row where the master has no delete handler of its own, and the derived
// contract datasets given the fields of their base dataset.
#include "client/datamodule/DataSetFactory.h"
#include "client/datamodule/RuleRegistry.h"

#include <functional>

namespace ormel::client::datasets {

struct TDataModuleHooks {
    // Deletes the detail rows of the master's current row (the service layer's routine).
    std::function<void(db::TDataSet& AMaster)> OnBeforeDelete_ForMasterCDS;
    // What the rules reach; it outlives the datasets. Null: the datasets get no rules.
    TRuleEnvironment* Rules = nullptr;
    // The rules bound to the datasets (the program's, from the rules library); it outlives them.
    const TRuleRegistry* Registry = nullptr;
};

// Opens AdmReestrMDS and AdmMenuMDS and hooks every dataset built so far and later.
void DataModuleCreate(TCatalogueDataSets& ASets, TDataModuleHooks AHooks);
// The module's own: the server's refusal shown with the dataset's name; the action left as it is.
void ReconcileError(
    db::TClientDataSet& ADataSet, const db::EReconcileError& AError, db::TUpdateKind AKind, db::TReconcileAction& AAction);

} // namespace ormel::client::datasets
