/*
 * Lends the floor-plan viewer the rows of one main object without giving it a connection.
 * ShowFloorPlanOf creates the host, holds a reference while the viewer runs, then closes and
 * releases it.
 */
#include "client/objects/FloorPlanHost.h"

#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/OutsideLibraries.h"
#include "core/OrmelError.h"

#include <memory>

namespace ormel::client::objects {

TFloorPlanHost::TFloorPlanHost(int AMainID)
    : FMainID(AMainID)
{
}

OPHRESULT TFloorPlanHost::ReadPlanRows(IOPDataSet** AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    // The result is already null here, so a refused caller is not left with a stale pointer.
    if (!FOpen)
        return OP_E_ACCESSDENIED;
    return plugins::HostCall("IOPFloorPlanHost.ReadPlanRows", [&] {
        std::unique_ptr<TOrmelClientDataSet> ds = services::CreateTempDataSet(
            QStringLiteral("select ID, Main_ID, Parent_ID, SpReestr_ID, KNum, Name, Location, NKar from Appart "
                           "where Main_ID = :Main_ID order by ID"),
            true);
        ds->Params().Add(QStringLiteral("Main_ID")).SetValue(Variant(int32_t(FMainID)));
        ds->Open();
        ds->SetReadOnly(true); // the viewer shows the plan; changes go through the card
        // From here the wrapper has the data set; if Open throws earlier, the unique_ptr still
        // frees it.
        auto* rows = new plugins::TPluginDataSet(ds.release(), true);
        rows->AddRef();
        *AResult = rows;
    });
}

OPHRESULT TFloorPlanHost::GetMainID(int32_t* AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    if (!FOpen)
        return OP_E_ACCESSDENIED;
    *AResult = FMainID;
    return OP_S_OK;
}

void ShowFloorPlanOf(quintptr AParent, int AMainID, int AObjectID, bool AReadOnly)
{
    auto* host = new TFloorPlanHost(AMainID);
    host->AddRef();
    try {
        services::ShowFloorPlan(AParent, host, AObjectID, false, AReadOnly);
    } catch (...) {
        // Close must come before Release, because dropping the last reference may destroy the
        // host.
        host->Close();
        host->Release();
        throw;
    }
    host->Close();
    host->Release();
}

} // namespace ormel::client::objects
