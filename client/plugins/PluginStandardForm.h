#pragma once
// What a window over a plug-in's records (the operations protocol) shows the plug-ins: its type, its
// data, its grid, its menus (1 the main menu, 2 the grid's popup), its action list, the total the
// plug-in counted, the plug-in's double-click procedure and the objects the plug-ins attached to it.
// The object belongs to the window.
#include "client/plugins/PluginGridHost.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::plugins {

// The object a plug-in (by its GUID, compared exactly) gave when it was attached to the form; none
// when it gave none or was not attached there.
TOPRef<IOPUnknown> plgGetPluginObject(const void* AForm, const QString& APluginGUID);

struct TPluginStandardSite {
    const void* Form = nullptr; // the window the plug-ins were attached to
    QWidget *TopMenu = nullptr, *GridPopupMenu = nullptr;
    QObject* Actions = nullptr;
    std::function<TGridView*()> ActiveView;
    std::function<QString()> TypeGUID;
    std::function<db::TDataSet*()> DataSet; // nullptr when the window shows none
    std::function<void(int)> SetTotalRecordCount;
};

class TPluginStandardFormHost final : public TPluginGridHost<IOPStandardForm, IOPForm> {
public:
    explicit TPluginStandardFormHost(TPluginStandardSite ASite)
        : FSite(std::move(ASite))
    {
    }
    // The plug-in's procedure for a double click on the grid; a failure it answers raises.
    void GridDblClick();

    // IOPStandardForm
    OPHRESULT TypeGUID(OPString* AResult) override;
    OPHRESULT Data(IOPDataSet** AResult) override;
    OPHRESULT SetTotalRecordCount(int32_t AValue) override;
    OPHRESULT SetEventDataDblClickEvent(TOPNotifyProc ACode, void* AData) override;
    // IOPForm
    OPHRESULT GetPluginObject(OPString APluginGUID, IOPUnknown** AResult) override;

private:
    TGridView* View() const override { return FSite.ActiveView ? FSite.ActiveView() : nullptr; }
    QWidget* Menu(int32_t AMenu) const override;
    QObject* ActionList() const override { return FSite.Actions; }
    TPluginStandardSite FSite;
    TOPNotifyEvent FGridDblClick {};
};

} // namespace ormel::client::plugins
