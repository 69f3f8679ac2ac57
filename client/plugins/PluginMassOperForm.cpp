/*
 * Gives plug-ins the mass operation form's record list, menu and progress bar, all taken from
 * FSite. The progress bar is wrapped in a small adapter that the host creates and owns, so
 * plug-ins drive it through IOPProgressBar without touching the widget.
 */
#include "client/plugins/PluginMassOperForm.h"

#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginTypes.h"
#include "core/OrmelError.h"

#include <QProgressBar>
#include <QWidget>

namespace ormel::client::plugins {

namespace {

// The status panel's gauge as the plug-ins drive it; state and style have no look of their own here.
class TMassOperGauge final : public TOPObject<false, IOPProgressBar> {
public:
    // The widget is borrowed and may be null, in which case the setters do nothing.
    explicit TMassOperGauge(QProgressBar* AGauge)
        : FGauge(AGauge)
    {
    }
    OPHRESULT SetMax(int32_t AValue) override
    {
        return HostCall("IOPProgressBar.SetMax", [&] {
            if (FGauge) {
                FGauge->setMaximum(AValue);
                // repaint draws at once instead of waiting for the event loop, so progress shows
                // even while an operation keeps the main thread busy.
                FGauge->repaint();
            }
        });
    }
    OPHRESULT SetPosition(int32_t AValue) override
    {
        return HostCall("IOPProgressBar.SetPosition", [&] {
            if (FGauge) {
                // QProgressBar ignores a value outside its range, so the maximum has to be set
                // first: 150 has no effect while the maximum is 100.
                FGauge->setValue(AValue);
                FGauge->repaint();
            }
        });
    }
    OPHRESULT SetState(int32_t) override { return OP_S_OK; }
    OPHRESULT SetStyle(int32_t) override { return OP_S_OK; }

private:
    QProgressBar* FGauge;
};

} // namespace

TPluginMassOperFormHost::TPluginMassOperFormHost(TPluginMassOperSite ASite)
    : FSite(std::move(ASite))
{
    // Reads FSite and not ASite, which has already been moved from. The raw pointer is taken
    // before ownership passes to FGaugeObject.
    auto gauge = std::make_unique<TMassOperGauge>(FSite.Gauge);
    FGauge = gauge.get();
    FGaugeObject = std::move(gauge);
}

TPluginMassOperFormHost::~TPluginMassOperFormHost() = default;

OPHRESULT TPluginMassOperFormHost::Data(IOPDataSet** AResult)
{
    if (AResult)
        *AResult = nullptr;
    return HostCall("IOPMassOperForm.Data", [&] {
        if (db::TDataSet* list = FSite.List ? FSite.List() : nullptr)
            SetOutIntf<IOPDataSet>(AResult, new TPluginDataSet(list, false));
    });
}

OPHRESULT TPluginMassOperFormHost::GetProgressBar(IOPProgressBar** AResult)
{
    // The pointer given out refers to the host's own adapter, so it is valid only while the host
    // lives.
    if (!AResult)
        return OP_E_POINTER;
    *AResult = FGauge;
    return OP_S_OK;
}

OPHRESULT TPluginMassOperFormHost::SetProgressBarVisible(OPBool AVisible)
{
    return HostCall("IOPMassOperForm.SetProgressBarVisible", [&] {
        if (FSite.Gauge)
            FSite.Gauge->setVisible(AVisible != 0);
    });
}

QWidget* TPluginMassOperFormHost::Menu(int32_t AMenu) const
{
    // Identifier 1 is the only menu here; a missing widget raises the same error, so the result is
    // never null.
    if (AMenu != 1 || !FSite.OperMenu)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return FSite.OperMenu;
}

} // namespace ormel::client::plugins
