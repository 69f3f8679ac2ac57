/*
 * Tracks which open window a rule should address, by reference name or by dataset. Each name has a
 * stack of windows whose last entry is the current one, so closing the top window brings the one
 * below back. GateWindow then decides whether the window found may take part in the rule. The
 * pointers are not owned, so a window has to be unregistered before it is destroyed.
 */
#include "client/datamodule/OwningWindows.h"

namespace ormel::client::datasets {

IOwningWindow* TOwningWindows::Register(const QString& AReference, IOwningWindow* AWindow)
{
    std::vector<IOwningWindow*>& open = FWindows[AReference];
    IOwningWindow* previous = open.empty() ? nullptr : open.back();
    if (!AWindow) {
        open.clear(); // no window is the reference now
        return previous;
    }
    // Moves a window registered again to the top instead of listing it twice: with A, B open,
    // registering A gives B, A and returns B.
    std::erase(open, AWindow);
    previous = open.empty() ? nullptr : open.back();
    open.push_back(AWindow);
    return previous;
}

void TOwningWindows::Unregister(const QString& AReference, IOwningWindow* AWindow)
{
    auto it = FWindows.find(AReference);
    if (it != FWindows.end())
        std::erase(it->second, AWindow);
}

void TOwningWindows::UnregisterEverywhere(IOwningWindow* AWindow)
{
    if (!AWindow)
        return;
    for (auto& [reference, open] : FWindows)
        std::erase(open, AWindow);
    // Form links are keyed by dataset, so they are searched by value; one window may serve several
    // datasets.
    std::erase_if(FForms, [AWindow](const auto& AEntry) { return AEntry.second == AWindow; });
}

IOwningWindow* TOwningWindows::Find(const QString& AReference) const
{
    auto it = FWindows.find(AReference);
    return it == FWindows.end() || it->second.empty() ? nullptr : it->second.back();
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
    // The null test comes first because the later ones call the window. AIsEvent and AControls
    // each switch on one further condition.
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
