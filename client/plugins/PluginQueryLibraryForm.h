#pragma once
// What the query library and its query editor show the plug-ins. The library: its query type, its list
// of queries, its grid, its grid popup (menu 1), its action list and its tool bar. The editor: its query
// type and key, its warning panel, its two tool bars and its named controls. Each object belongs to its
// window.
#include "client/plugins/PluginGridHost.h"

#include <QString>
#include <functional>

class QLabel;
class QObject;
class QToolBar;
class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::plugins {

struct TPluginQueryLibrarySite {
    QWidget* GridPopupMenu = nullptr;
    QObject* Actions = nullptr;
    QToolBar* ToolBar = nullptr;
    std::function<TGridView*()> View;
    std::function<QString()> TypeGUID;
    std::function<db::TDataSet*()> Queries;
};

class TPluginQueryLibraryFormHost final : public TPluginGridHost<IOPQueryLibraryForm, IOPToolBar> {
public:
    explicit TPluginQueryLibraryFormHost(TPluginQueryLibrarySite ASite)
        : FSite(std::move(ASite))
    {
    }
    // IOPQueryLibraryForm
    OPHRESULT GetTypeGUID(OPString* AResult) override;
    OPHRESULT Data(IOPDataSet** AResult) override;
    // IOPToolBar: the window has one tool bar, whatever number is given
    OPHRESULT AddToolBtn(int32_t AToolBar, const TOPToolBtnSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
        TOPNotifyProc AUpdateCode, void* AUpdateData, IOPToolBtn* AParentBtn, IOPToolBtn** AResult) override;
    OPHRESULT AddToolBtnAction(int32_t AToolBar, IOPAction* AAction, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn,
        IOPToolBtn** AResult) override;
    OPHRESULT AddSeparator(int32_t AToolBar, IOPToolBtn** AResult) override;

private:
    TGridView* View() const override { return FSite.View ? FSite.View() : nullptr; }
    QWidget* Menu(int32_t AMenu) const override;
    QObject* ActionList() const override { return FSite.Actions; }
    TPluginQueryLibrarySite FSite;
};

struct TPluginQueryEditorSite {
    QWidget* Form = nullptr; // the controls are found among its widgets
    QObject* Actions = nullptr; // where the buttons' own actions go
    QToolBar *ToolBar1 = nullptr, *ToolBar2 = nullptr;
    QWidget* WarningPanel = nullptr;
    QLabel* WarningText = nullptr;
    std::function<QString()> TypeGUID;
    std::function<int()> RecordID;
};

class TPluginQueryEditorFormHost final : public TOPObject<false, IOPToolBar, IOPControlsInteraction, IOPQueryLibraryEditorForm> {
public:
    explicit TPluginQueryEditorFormHost(TPluginQueryEditorSite ASite)
        : FSite(std::move(ASite))
    {
    }
    // IOPToolBar: AddToolBtn takes tool bar 1 or 2; the action buttons and separators go to tool bar 1
    OPHRESULT AddToolBtn(int32_t AToolBar, const TOPToolBtnSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
        TOPNotifyProc AUpdateCode, void* AUpdateData, IOPToolBtn* AParentBtn, IOPToolBtn** AResult) override;
    OPHRESULT AddToolBtnAction(int32_t AToolBar, IOPAction* AAction, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn,
        IOPToolBtn** AResult) override;
    OPHRESULT AddSeparator(int32_t AToolBar, IOPToolBtn** AResult) override;
    // IOPControlsInteraction
    OPHRESULT SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult) override;
    OPHRESULT SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult) override;
    OPHRESULT GetControlText(OPString AName, OPString* AResult) override;
    OPHRESULT SetControlText(OPString AName, OPString AText, OPBool* AResult) override;
    OPHRESULT SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult) override;
    OPHRESULT ControlExists(OPString AName, OPBool* AResult) override;
    // IOPQueryLibraryEditorForm
    OPHRESULT GetTypeGUID(OPString* AResult) override;
    OPHRESULT GetRecordID(int32_t* AResult) override;
    OPHRESULT ShowWarningPanel(OPString AText) override;

private:
    TPluginQueryEditorSite FSite;
};

} // namespace ormel::client::plugins
