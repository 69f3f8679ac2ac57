/*
 * Answers plug-in calls for the query library window and for its query editor. Each host reads the
 * widgets and callbacks its window put into FSite, and passes buttons and named controls on to
 * shared helper functions. The work runs in HostCall, so an unknown tool bar or menu is reported
 * by throwing from within it. Callbacks are asked anew at each call, so the answers follow the
 * window's current state.
 */
#include "client/plugins/PluginQueryLibraryForm.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginForms.h"
#include "client/plugins/PluginTypes.h"
#include "core/OrmelError.h"

#include <QLabel>
#include <QToolBar>
#include <QWidget>

namespace ormel::client::plugins {

// The body is taken as variadic arguments because commas outside parentheses, as in {AExecuteCode,
// AExecuteData}, would otherwise split it. The macro contains the return, so it has to be the last
// statement of a method.
#define QL_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

namespace {

// Turns a missing tool bar into an error, so the button helpers get a bar that is not null. It
// must be called inside the HostCall body, as it throws.
QToolBar* NeedBar(QToolBar* ABar)
{
    if (!ABar)
        throw EOrmelError(QStringLiteral("Неверный идентификатор панели инструментов"));
    return ABar;
}

} // namespace

// ---- the library

OPHRESULT TPluginQueryLibraryFormHost::GetTypeGUID(OPString* AResult)
{
    // Without a callback the answer is an empty string, not an error.
    QL_CALL("IOPQueryLibraryForm.GetTypeGUID", { SetOut(AResult, FSite.TypeGUID ? FSite.TypeGUID() : QString()); });
}

OPHRESULT TPluginQueryLibraryFormHost::Data(IOPDataSet** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // Each call wraps the current queries in a new TPluginDataSet. With no callback or no data set
    // the result stays null and nothing is thrown.
    QL_CALL("IOPQueryLibraryForm.Data", {
        if (db::TDataSet* queries = FSite.Queries ? FSite.Queries() : nullptr)
            SetOutIntf<IOPDataSet>(AResult, new TPluginDataSet(queries, false));
    });
}

OPHRESULT TPluginQueryLibraryFormHost::AddToolBtn(int32_t, const TOPToolBtnSettings* ASettings, TOPNotifyProc AExecuteCode,
    void* AExecuteData, TOPNotifyProc AUpdateCode, void* AUpdateData, IOPToolBtn* AParentBtn, IOPToolBtn** AResult)
{
    // A missing result address is refused before any work, so no button is created that the caller
    // could not receive.
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    // The result is assigned only after the button exists; if NeedBar throws, the null stored
    // above remains. The code and data pointers travel as pairs, one for execution and one for
    // updating.
    QL_CALL("IOPToolBar.AddToolBtn", {
        *AResult = PluginAddToolBtn(FSite.Actions, NeedBar(FSite.ToolBar), ASettings, {AExecuteCode, AExecuteData},
            {AUpdateCode, AUpdateData}, AParentBtn);
    });
}

OPHRESULT TPluginQueryLibraryFormHost::AddToolBtnAction(
    int32_t, IOPAction* AAction, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn, IOPToolBtn** AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    // The action comes ready from the caller, so FSite.Actions is not needed here, unlike in
    // AddToolBtn.
    QL_CALL("IOPToolBar.AddToolBtnAction",
        { *AResult = PluginAddToolBtnAction(AAction, NeedBar(FSite.ToolBar), ASettings, AParentBtn); });
}

OPHRESULT TPluginQueryLibraryFormHost::AddSeparator(int32_t, IOPToolBtn** AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    QL_CALL("IOPToolBar.AddSeparator", { *AResult = PluginAddToolSeparator(NeedBar(FSite.ToolBar)); });
}

// Throws both for a number other than 1 and for a window without a popup, so the caller never gets
// null.
QWidget* TPluginQueryLibraryFormHost::Menu(int32_t AMenu) const
{
    if (AMenu != 1 || !FSite.GridPopupMenu)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return FSite.GridPopupMenu;
}

// ---- the editor

OPHRESULT TPluginQueryEditorFormHost::AddToolBtn(int32_t AToolBar, const TOPToolBtnSettings* ASettings,
    TOPNotifyProc AExecuteCode, void* AExecuteData, TOPNotifyProc AUpdateCode, void* AUpdateData, IOPToolBtn* AParentBtn,
    IOPToolBtn** AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    // Number 1 picks ToolBar1 and 2 picks ToolBar2. Number 3, or a bar the site left null, ends in
    // the error from NeedBar.
    QL_CALL("IOPToolBar.AddToolBtn", {
        QToolBar* bar = AToolBar == 1 ? FSite.ToolBar1 : AToolBar == 2 ? FSite.ToolBar2 : nullptr;
        *AResult = PluginAddToolBtn(
            FSite.Actions, NeedBar(bar), ASettings, {AExecuteCode, AExecuteData}, {AUpdateCode, AUpdateData}, AParentBtn);
    });
}

OPHRESULT TPluginQueryEditorFormHost::AddToolBtnAction(
    int32_t, IOPAction* AAction, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn, IOPToolBtn** AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    // The tool bar number is ignored: a caller passing 2 still gets the button on ToolBar1.
    QL_CALL("IOPToolBar.AddToolBtnAction",
        { *AResult = PluginAddToolBtnAction(AAction, NeedBar(FSite.ToolBar1), ASettings, AParentBtn); });
}

OPHRESULT TPluginQueryEditorFormHost::AddSeparator(int32_t, IOPToolBtn** AResult)
{
    if (!AResult)
        return OP_E_POINTER;
    *AResult = nullptr;
    QL_CALL("IOPToolBar.AddSeparator", { *AResult = PluginAddToolSeparator(NeedBar(FSite.ToolBar1)); });
}

// The control is looked up by name under FSite.Form, and the helper's yes or no becomes the
// result. The other calls on named controls work the same way, except that GetControlText returns
// text.
OPHRESULT TPluginQueryEditorFormHost::SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult)
{
    QL_CALL("IOPControlsInteraction.SetControlVisible",
        { *AResult = ToOPBool(plgSetControlVisible(FSite.Form, FromOP(AName), FromOPBool(AVisible))); });
}
OPHRESULT TPluginQueryEditorFormHost::SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult)
{
    QL_CALL("IOPControlsInteraction.SetControlEnabled",
        { *AResult = ToOPBool(plgSetControlEnabled(FSite.Form, FromOP(AName), FromOPBool(AEnabled))); });
}
OPHRESULT TPluginQueryEditorFormHost::GetControlText(OPString AName, OPString* AResult)
{
    // There is no flag beside the text; ControlExists is the call that answers whether a name is
    // known.
    QL_CALL("IOPControlsInteraction.GetControlText", { SetOut(AResult, plgGetControlText(FSite.Form, FromOP(AName))); });
}
OPHRESULT TPluginQueryEditorFormHost::SetControlText(OPString AName, OPString AText, OPBool* AResult)
{
    QL_CALL("IOPControlsInteraction.SetControlText",
        { *AResult = ToOPBool(plgSetControlText(FSite.Form, FromOP(AName), FromOP(AText))); });
}
OPHRESULT TPluginQueryEditorFormHost::SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult)
{
    QL_CALL("IOPControlsInteraction.SetControlAction",
        { *AResult = ToOPBool(plgSetControlAction(FSite.Form, FromOP(AName), AAction)); });
}
OPHRESULT TPluginQueryEditorFormHost::ControlExists(OPString AName, OPBool* AResult)
{
    QL_CALL("IOPControlsInteraction.ControlExists", { *AResult = ToOPBool(plgControlExists(FSite.Form, FromOP(AName))); });
}

OPHRESULT TPluginQueryEditorFormHost::GetTypeGUID(OPString* AResult)
{
    QL_CALL("IOPQueryLibraryEditorForm.GetTypeGUID", { SetOut(AResult, FSite.TypeGUID ? FSite.TypeGUID() : QString()); });
}

OPHRESULT TPluginQueryEditorFormHost::GetRecordID(int32_t* AResult)
{
    // A null address is thrown as an error with a message here, where the button methods return
    // OP_E_POINTER. Without a callback the key is 0.
    QL_CALL("IOPQueryLibraryEditorForm.GetRecordID", {
        if (!AResult)
            throw EOrmelError(QStringLiteral("Не задан адрес результата"));
        *AResult = FSite.RecordID ? FSite.RecordID() : 0;
    });
}

OPHRESULT TPluginQueryEditorFormHost::ShowWarningPanel(OPString AText)
{
    // The text is set before the panel is shown, so the panel does not appear with an earlier
    // warning. Either widget may be absent, and the other is still handled.
    QL_CALL("IOPQueryLibraryEditorForm.ShowWarningPanel", {
        if (FSite.WarningText)
            FSite.WarningText->setText(FromOP(AText));
        if (FSite.WarningPanel)
            FSite.WarningPanel->show();
    });
}

#undef QL_CALL

} // namespace ormel::client::plugins
