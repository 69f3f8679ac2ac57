#include "client/datamodule/OwningWindows.h"

namespace ormel::client::datasets {

IOwningWindow* TOwningWindows::Register(const QString& AReference, IOwningWindow* AWindow)
{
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

void TOwningWindows::RegisterForm(const db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    if (AWindow)
        FForms[&ADataSet] = AWindow;
    else
        FForms.erase(&ADataSet);
}

IOwningWindow* TOwningWindows::FormOf(const db::TDataSet& ADataSet) const
{
    auto it = FForms.find(&ADataSet);
    return it == FForms.end() ? nullptr : it->second;
}

IOwningWindow* GateWindow(IOwningWindow* AWindow, const db::TDataSet& ADataSet, bool AIsEvent, bool AControls)
{
    if (!AWindow || !AWindow->Visible() || (AIsEvent && !AWindow->IsEvent()) || (AControls && ADataSet.ControlsDisabled()))
        return nullptr;
    return AWindow;
}

IOwningWindow* GateWindow(
    const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet, bool AIsEvent, bool AControls)
{
    return GateWindow(AWindows.Find(AReference), ADataSet, AIsEvent, AControls);
}

} // namespace ormel::client::datasets
