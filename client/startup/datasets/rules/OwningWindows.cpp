#include "client/startup/datasets/rules/OwningWindows.h"

namespace ormel::client::datasets {

IOwningWindow* TOwningWindows::Register(const QString& reference, IOwningWindow* window)
{
    IOwningWindow*& slot = FWindows[reference];
    IOwningWindow* previous = slot;
    slot = window;
    return previous;
}

IOwningWindow* TOwningWindows::Find(const QString& reference) const
{
    auto it = FWindows.find(reference);
    return it == FWindows.end() ? nullptr : it->second;
}

IOwningWindow* GateWindow(
    const TOwningWindows& windows, const QString& reference, const db::TDataSet& ds, bool isEvent, bool controls)
{
    IOwningWindow* w = windows.Find(reference);
    if (!w || !w->Visible() || (isEvent && !w->IsEvent()) || (controls && ds.ControlsDisabled()))
        return nullptr;
    return w;
}

} // namespace ormel::client::datasets
