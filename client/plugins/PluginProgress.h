#pragma once
// The progress window a plug-in drives during a long operation; the window goes with the object.
#include "client/plugins/PluginObject.h"

#include <memory>

namespace ormel::ui {
class TOrmelProgressForm;
}

namespace ormel::client::plugins {

class TProgressFormObject final : public TOPObject<true, IOPProgressBar, IOPProgressForm> {
public:
    TProgressFormObject();
    ~TProgressFormObject() override;
    ui::TOrmelProgressForm* Form() const { return FProgressForm.get(); }
    int State() const { return FState; }
    int Style() const { return FStyle; }
    int MessageRuns() const { return FMessageRuns; } // times pending events were processed

    OPHRESULT SetMax(int32_t AValue) override;
    OPHRESULT SetPosition(int32_t AValue) override;
    OPHRESULT SetState(int32_t AValue) override;
    OPHRESULT SetStyle(int32_t AValue) override;
    OPHRESULT Show() override;
    OPHRESULT Close() override;
    OPHRESULT GetProgressBar(IOPProgressBar** AResult) override;
    OPHRESULT SetTitle(OPString AValue) override;

private:
    void ProcessMessages();
    std::unique_ptr<ui::TOrmelProgressForm> FProgressForm;
    int FState = 0, FStyle = 0, FMax = 100, FMessageRuns = 0;
};

IOPProgressForm* CreatePluginProgressForm();

} // namespace ormel::client::plugins
