#pragma once
// What the main window shows the plug-ins: the open register and its data, its register grid, its
// two menus and its action list. The object belongs to the main window.
#include "client/plugins/PluginGridHost.h"

#include <functional>

class QObject;
class QWidget;

namespace ormel::client::plugins {

struct TPluginMainSite {
    QWidget* Window = nullptr;
    QWidget* MainMenu = nullptr; // the menu bar
    QWidget* GridPopupMenu = nullptr;
    QObject* Actions = nullptr; // the list plug-in actions go into
    std::function<TGridView*()> ActiveView; // nullptr while no register is shown
    std::function<int()> ReestrID; // 0 while none is open
    std::function<int()> RecordReestrID;
};

class TPluginMainFormHost final : public TPluginGridHost<IOPMainForm> {
public:
    explicit TPluginMainFormHost(TPluginMainSite ASite)
        : FSite(std::move(ASite))
    {
    }

    // IOPMainForm
    OPHRESULT ReestrID(int32_t* AResult) override;
    OPHRESULT Data(IOPDataSet** AResult) override;
    OPHRESULT GetHandle(OPWindowId* AResult) override;
    OPHRESULT GetRecordReestrID(int32_t* AResult) override;

private:
    TGridView* View() const override { return FSite.ActiveView ? FSite.ActiveView() : nullptr; }
    QWidget* Menu(int32_t AMenu) const override;
    QObject* ActionList() const override { return FSite.Actions; }
    TPluginMainSite FSite;
};

} // namespace ormel::client::plugins
