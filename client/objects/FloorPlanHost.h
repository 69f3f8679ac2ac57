#pragma once
// What the object card gives the floor-plan viewer in place of a database connection: the rows of
// the card's main object, read over the user's session as any read of the card. The host answers only
// while the viewer is open; Close stops it, so a viewer that keeps the pointer gets refusals.
#include "client/plugins/PluginObject.h"

#include <QtGlobal>

namespace ormel::client::objects {

class TFloorPlanHost final : public plugins::TOPObject<true, IOPFloorPlanHost> {
public:
    explicit TFloorPlanHost(int AMainID);
    void Close() { FOpen = false; }

    OPHRESULT ReadPlanRows(IOPDataSet** AResult) override;
    OPHRESULT GetMainID(int32_t* AResult) override;

private:
    int FMainID;
    bool FOpen = true;
};

// Shows the plan of the main object AMainID around the object AObjectID through the viewer library.
void ShowFloorPlanOf(quintptr AParent, int AMainID, int AObjectID, bool AReadOnly);

} // namespace ormel::client::objects
