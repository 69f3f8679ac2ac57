#pragma once
// What a list window of registers shows the plug-ins: its register and its data, its grid, its grid's
// popup (menu 1, the only one) and its action list. The object belongs to the list window.
#include "client/plugins/PluginGridHost.h"

#include <functional>

class QObject;
class QWidget;

namespace ormel::client::plugins {

struct TPluginSpisSite {
    QWidget* GridPopupMenu = nullptr;
    QObject* Actions = nullptr; // the list plug-in actions go into
    std::function<TGridView*()> ActiveView; // nullptr without a grid
    std::function<int()> ReestrID; // the register of the current record for the list's item
    std::function<int()> RecordReestrID; // the register of the current record
};

class TPluginSpisFormHost final : public TPluginGridHost<IOPSpisForm> {
public:
    explicit TPluginSpisFormHost(TPluginSpisSite ASite)
        : FSite(std::move(ASite))
    {
    }

    // IOPSpisForm
    OPHRESULT ReestrID(int32_t* AResult) override;
    OPHRESULT Data(IOPDataSet** AResult) override;
    OPHRESULT GetRecordReestrID(int32_t* AResult) override;

private:
    TGridView* View() const override { return FSite.ActiveView ? FSite.ActiveView() : nullptr; }
    QWidget* Menu(int32_t AMenu) const override;
    QObject* ActionList() const override { return FSite.Actions; }
    TPluginSpisSite FSite;
};

} // namespace ormel::client::plugins
