/*
 * Connects a window over a plug-in's records with the plug-ins, in both directions. Plug-in calls
 * are answered from the callbacks in FSite, and a double click on the grid goes back to the
 * procedure a plug-in registered through SetEventDataDblClickEvent. Objects attached to the window
 * are found through the plug-in manager.
 */
#include "client/plugins/PluginStandardForm.h"

#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginTypes.h"

#include <QWidget>

namespace ormel::client::plugins {

// The form's address serves as a key, so it must be the same pointer the plug-ins were attached
// with.
TOPRef<IOPUnknown> plgGetPluginObject(const void* AForm, const QString& APluginGUID)
{
    return GetPluginManager().GetFormPluginObj(AForm, APluginGUID);
}

#define ST_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

// Called by the window, so it runs outside HostCall. Until a procedure is registered it does
// nothing; afterwards the procedure receives this object as its IOPStandardForm.
void TPluginStandardFormHost::GridDblClick()
{
    if (Assigned(FGridDblClick))
        CallNotify(FGridDblClick, Intf<IOPStandardForm>());
}

OPHRESULT TPluginStandardFormHost::TypeGUID(OPString* AResult)
{
    ST_CALL("IOPStandardForm.TypeGUID", { SetOut(AResult, FSite.TypeGUID ? FSite.TypeGUID() : QString()); });
}
OPHRESULT TPluginStandardFormHost::Data(IOPDataSet** AResult)
{
    if (AResult)
        *AResult = nullptr;
    ST_CALL("IOPStandardForm.Data", {
        if (db::TDataSet* ds = FSite.DataSet ? FSite.DataSet() : nullptr)
            SetOutIntf<IOPDataSet>(AResult, new TPluginDataSet(ds, false));
    });
}
OPHRESULT TPluginStandardFormHost::SetTotalRecordCount(int32_t AValue)
{
    ST_CALL("IOPStandardForm.SetTotalRecordCount", {
        if (FSite.SetTotalRecordCount)
            FSite.SetTotalRecordCount(AValue);
    });
}
OPHRESULT TPluginStandardFormHost::SetEventDataDblClickEvent(TOPNotifyProc ACode, void* AData)
{
    // There is one slot, so a later registration replaces the earlier one. AData is kept as a bare
    // pointer and must stay valid while registered.
    ST_CALL("IOPStandardForm.SetEventDataDblClickEvent", { FGridDblClick = {ACode, AData}; });
}
OPHRESULT TPluginStandardFormHost::GetPluginObject(OPString APluginGUID, IOPUnknown** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // The local reference holds the object until SetOutIntf has handed it over.
    ST_CALL("IOPForm.GetPluginObject", {
        TOPRef<IOPUnknown> obj = plgGetPluginObject(FSite.Form, FromOP(APluginGUID));
        SetOutIntf<IOPUnknown>(AResult, obj.get());
    });
}

QWidget* TPluginStandardFormHost::Menu(int32_t AMenu) const
{
    // An unknown number and a menu the window lacks both end as null here, and so in the same
    // error.
    QWidget* m = AMenu == 1 ? FSite.TopMenu : AMenu == 2 ? FSite.GridPopupMenu : nullptr;
    if (!m)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return m;
}

#undef ST_CALL

} // namespace ormel::client::plugins
