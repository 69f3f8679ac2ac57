/*
 * Maps reference names to windows and decides from that map, the window's state and the dataset's
 * controls whether a rule may run.
 */
#include "client/startup/datasets/rules/OwningWindows.h"

namespace ormel::client::datasets {

IOwningWindow* TOwningWindows::Register(const QString& AReference, IOwningWindow* AWindow)
{
    // Indexing creates a null slot for a new name, so the first registration returns null.
    // Registering null makes Find answer as if the name were absent.
    IOwningWindow*& slot = FWindows[AReference];
    IOwningWindow* previous = slot;
    slot = AWindow;
    return previous;
}

IOwningWindow* TOwningWindows::Find(const QString& AReference) const
{
    auto it = FWindows.find(AReference);
    return it == FWindows.end() ? nullptr : it->second;
}

IOwningWindow* GateWindow(
    const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet, bool AIsEvent, bool AControls)
{
    IOwningWindow* w = AWindows.Find(AReference);
    if (!w || !w->Visible() || (AIsEvent && !w->IsEvent()) || (AControls && ADataSet.ControlsDisabled()))
        return nullptr;
    return w;
}

} // namespace ormel::client::datasets
