/*
 * Forwards a plug-in's calls on a filter window to the callbacks the window supplied. The form
 * object makes pages and keeps their host objects, and a page object passes texts and the button's
 * action on to its own page. Bodies run inside HostCall, so an exception from the window comes
 * back as a status.
 */
#include "client/plugins/PluginFilterForm.h"

#include "client/plugins/PluginError.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginTypes.h"

namespace ormel::client::plugins {

// Variadic because commas in the body would otherwise split it into several macro arguments.
#define FF_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

OPHRESULT TPluginFilterTabHost::SetWhereSQLText(OPString AValue)
{
    // A page without this callback ignores the text and the call still succeeds.
    FF_CALL("IOPFilterTab.SetWhereSQLText", {
        if (FSite.SetWhereSQLText)
            FSite.SetWhereSQLText(FromOP(AValue));
    });
}

OPHRESULT TPluginFilterTabHost::SetDescText(OPString AValue)
{
    FF_CALL("IOPFilterTab.SetDescText", {
        if (FSite.SetDescText)
            FSite.SetDescText(FromOP(AValue));
    });
}

OPHRESULT TPluginFilterTabHost::SetExistsSQLText(OPString AValue)
{
    FF_CALL("IOPFilterTab.SetExistsSQLText", {
        if (FSite.SetExistsSQLText)
            FSite.SetExistsSQLText(FromOP(AValue));
    });
}

OPHRESULT TPluginFilterTabHost::SetFilterButtonAction(IOPAction* AAction)
{
    // A null action is passed on as null; only a non-null action of foreign origin is refused.
    FF_CALL("IOPFilterTab.SetFilterButtonAction", {
        // only an action the host made for a plug-in
        auto* action = TPluginHostObject::As<TPluginAction>(AAction);
        if (AAction && !action)
            throw EOrmelError(QStringLiteral("Действие не создано программой"));
        if (FSite.SetFilterButtonAction)
            FSite.SetFilterButtonAction(action);
    });
}

OPHRESULT TPluginFilterFormHost::CreateNewTab(
    IOPUnknown* /*AReserved*/, OPString ACaption, OPBool AShowExistsPanel, IOPFilterTab** AResult)
{
    // Cleared before anything can fail, so a failed call leaves no stale pointer.
    if (AResult)
        *AResult = nullptr;
    // Both checks come before CreateTab, so a refused call adds no page. FTabs holds the hosts by
    // unique_ptr, which keeps their addresses valid when the vector grows.
    FF_CALL("IOPFilterForm.CreateNewTab", {
        if (!AResult)
            throw EOrmelError(QStringLiteral("Нет места для ответа"));
        if (!FSite.CreateTab)
            throw EOrmelError(QStringLiteral("Окно не добавляет страниц модулей расширения"));
        FTabs.push_back(std::make_unique<TPluginFilterTabHost>(FSite.CreateTab(FromOP(ACaption), FromOPBool(AShowExistsPanel))));
        SetOutIntf<IOPFilterTab>(AResult, FTabs.back().get());
    });
}

OPHRESULT TPluginFilterFormHost::ShowForSpecialFilteringConditions(int32_t* AResult)
{
    // Tested outside the frame, because HostCall can answer only OP_S_OK or OP_E_UNEXPECTED.
    if (!FSite.ShowForSpecialFilteringConditions)
        return OP_E_NOTIMPL;
    FF_CALL("IOPFilterForm.ShowForSpecialFilteringConditions", {
        const int r = FSite.ShowForSpecialFilteringConditions();
        if (AResult)
            *AResult = r;
    });
}

OPHRESULT TPluginFilterFormHost::GetWhereFilterSQL(OPString* AResult)
{
    if (!FSite.WhereFilterSQL)
        return OP_E_NOTIMPL;
    FF_CALL("IOPFilterForm.GetWhereFilterSQL", { SetOut(AResult, FSite.WhereFilterSQL()); });
}

OPHRESULT TPluginFilterFormHost::GetFilterStr(OPString* AResult)
{
    if (!FSite.FilterStr)
        return OP_E_NOTIMPL;
    FF_CALL("IOPFilterForm.GetFilterStr", { SetOut(AResult, FSite.FilterStr()); });
}

} // namespace ormel::client::plugins
