#pragma once
// The windows a dataset rule belongs to. Each open card or sub-form registers under its reference
// name ("Tek_DocFrm", "Tek_KFrm") while it is shown; a rule asks for its window and runs only while
// that window is there, visible, and (where the rule says) listening to dataset events.
#include "db/DataSet.h"

#include <QString>
#include <map>

namespace ormel::client::datasets {

class IOwningWindow {
public:
    virtual ~IOwningWindow() = default;
    virtual bool Visible() const = 0;
    virtual bool IsEvent() const = 0; // the window reacts to dataset events now
    // A Boolean member the rules read by name ("IsUser"); false when the window has none.
    virtual bool Flag(const QString& AName) const = 0;
    // Focuses the editor of that name with its whole text selected; unknown names are ignored.
    virtual void FocusEditor(const QString& AName) = 0;
    // Runs the window's command refresh of that name ("CanEdit", "CanReports", "SetCheck").
    virtual void RefreshCommands(const QString& AName) = 0;
};

class TOwningWindows {
public:
    // The window becomes the reference; the previous one is returned for the window to restore
    // when it is freed.
    IOwningWindow* Register(const QString& AReference, IOwningWindow* AWindow);
    IOwningWindow* Find(const QString& AReference) const;
    void Clear() { FWindows.clear(); }

private:
    std::map<QString, IOwningWindow*> FWindows;
};

// The gate of a window's rule: the reference is set, the window visible, with isEvent its IsEvent
// on, and the dataset's controls enabled (rows filled by code pass no window rule). Null when closed.
IOwningWindow* GateWindow(const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet,
    bool AIsEvent = true, bool AControls = true);

} // namespace ormel::client::datasets
