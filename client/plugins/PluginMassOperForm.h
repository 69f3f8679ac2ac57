#pragma once
// What the mass-operation window shows the plug-ins: its object list, the gauge of its status panel
// (the window's own progress bar object), its grid and its operation menu (menu 1, the only one).
// The object belongs to the window.
#include "client/plugins/PluginGridHost.h"

#include <functional>
#include <memory>

class QObject;
class QProgressBar;
class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::plugins {

struct TPluginMassOperSite {
    QWidget* OperMenu = nullptr;
    QObject* Actions = nullptr;
    QProgressBar* Gauge = nullptr;
    std::function<db::TDataSet*()> List;
    std::function<TGridView*()> View;
};

class TPluginMassOperFormHost final : public TPluginGridHost<IOPMassOperForm> {
public:
    explicit TPluginMassOperFormHost(TPluginMassOperSite ASite);
    ~TPluginMassOperFormHost() override;

    // IOPMassOperForm
    OPHRESULT Data(IOPDataSet** AResult) override;
    OPHRESULT GetProgressBar(IOPProgressBar** AResult) override;
    OPHRESULT SetProgressBarVisible(OPBool AVisible) override;

private:
    TGridView* View() const override { return FSite.View ? FSite.View() : nullptr; }
    QWidget* Menu(int32_t AMenu) const override;
    QObject* ActionList() const override { return FSite.Actions; }
    TPluginMassOperSite FSite;
    std::unique_ptr<TPluginHostObject> FGaugeObject; // the window's own gauge object
    IOPProgressBar* FGauge = nullptr;
};

} // namespace ormel::client::plugins
