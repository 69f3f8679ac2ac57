#pragma once
// What a register filter window shows the filter plug-ins: pages of their own before its "SQL" page,
// each page's texts written by the plug-in. The objects belong to the window; a window that does not
// answer one of the three other calls leaves its function empty and the plug-in gets OP_E_NOTIMPL.
#include "client/plugins/PluginObject.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace ormel::client::plugins {

// The page's side: where the plug-in's texts go.
struct TPluginFilterTabSite {
    std::function<void(const QString&)> SetWhereSQLText, SetDescText, SetExistsSQLText;
    std::function<void(QAction*)> SetFilterButtonAction;
};

class TPluginFilterTabHost final : public TOPObject<false, IOPFilterTab> {
public:
    explicit TPluginFilterTabHost(TPluginFilterTabSite ASite)
        : FSite(std::move(ASite))
    {
    }
    OPHRESULT SetWhereSQLText(OPString AValue) override;
    OPHRESULT SetDescText(OPString AValue) override;
    OPHRESULT SetExistsSQLText(OPString AValue) override;
    OPHRESULT SetFilterButtonAction(IOPAction* AAction) override;

private:
    TPluginFilterTabSite FSite;
};

struct TPluginFilterSite {
    std::function<TPluginFilterTabSite(const QString& ACaption, bool AShowExistsPanel)> CreateTab; // raises on failure
    std::function<int()> ShowForSpecialFilteringConditions;
    std::function<QString()> WhereFilterSQL, FilterStr;
};

class TPluginFilterFormHost final : public TOPObject<false, IOPFilterForm> {
public:
    explicit TPluginFilterFormHost(TPluginFilterSite ASite)
        : FSite(std::move(ASite))
    {
    }
    OPHRESULT CreateNewTab(IOPUnknown* AReserved, OPString ACaption, OPBool AShowExistsPanel, IOPFilterTab** AResult) override;
    OPHRESULT ShowForSpecialFilteringConditions(int32_t* AResult) override;
    OPHRESULT GetWhereFilterSQL(OPString* AResult) override;
    OPHRESULT GetFilterStr(OPString* AResult) override;
    int TabCount() const { return int(FTabs.size()); }

private:
    TPluginFilterSite FSite;
    std::vector<std::unique_ptr<TPluginFilterTabHost>> FTabs;
};

// A filter window that offers itself to the plug-ins; the program hands its form out when a plug-in
// asks for a filter window of its kind.
class IPluginFilterWindow {
public:
    virtual ~IPluginFilterWindow() = default;
    virtual TPluginFilterFormHost* PluginHost() const = 0;
};

} // namespace ormel::client::plugins
