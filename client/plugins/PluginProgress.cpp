/*
 * Drives one progress window for a plug-in, with the same object answering as both the form and
 * its bar. The work of the interface calls runs inside HostCall, which supplies the result code.
 * Setters that change what the user sees end in ProcessMessages, so the window keeps up while the
 * plug-in is busy. SetMax and SetStyle share FMax and FStyle, so that a maximum set in moving mode
 * is kept until the bar shows positions again.
 */
#include "client/plugins/PluginProgress.h"

#include "client/plugins/PluginError.h"
#include "client/plugins/PluginTypes.h"
#include "ui/OrmelProgressForm.h"

#include <QCoreApplication>

namespace ormel::client::plugins {

TProgressFormObject::TProgressFormObject()
    : FProgressForm(std::make_unique<ui::TOrmelProgressForm>(nullptr, ui::TOrmelProgressFormType::rpftSimple))
{
}

TProgressFormObject::~TProgressFormObject() = default;

// Dispatches pending events on the spot, so other handlers of the program may run before a setter
// returns.
void TProgressFormObject::ProcessMessages()
{
    ++FMessageRuns;
    QCoreApplication::processEvents();
}

OPHRESULT TProgressFormObject::SetMax(int32_t AValue)
{
    return HostCall("IOPProgressBar.SetMax", [&] {
        if (FMax == AValue)
            return;
        FMax = AValue;
        // In style 1 the range is 0..0, and a new maximum would end the movement, so it waits in
        // FMax. SetStyle(1), SetMax(250), SetStyle(0) ends with the range 0..250.
        if (FStyle != 1)
            FProgressForm->ProgressBar->setMaximum(AValue);
        ProcessMessages();
    });
}

OPHRESULT TProgressFormObject::SetPosition(int32_t AValue)
{
    return HostCall("IOPProgressBar.SetPosition", [&] {
        // Compares with the bar's own value, since Qt ignores a value outside the range: at a
        // maximum of 100, SetPosition(150) leaves the bar as it was.
        if (FProgressForm->ProgressBar->value() == AValue)
            return;
        FProgressForm->ProgressBar->setValue(AValue);
        ProcessMessages();
    });
}

OPHRESULT TProgressFormObject::SetState(int32_t AValue)
{
    return HostCall("IOPProgressBar.SetState", [&] {
        // Anything but 1 or 2 becomes 0, which keeps the index into colours within its three
        // entries; 7 gives 0.
        FState = AValue == 1 || AValue == 2 ? AValue : 0;
        static const char* const colours[]
            = {"", "QProgressBar::chunk { background: #d8b600; }", "QProgressBar::chunk { background: #c42b1c; }"};
        FProgressForm->ProgressBar->setStyleSheet(QString::fromLatin1(colours[FState]));
        ProcessMessages();
    });
}

OPHRESULT TProgressFormObject::SetStyle(int32_t AValue)
{
    return HostCall("IOPProgressBar.SetStyle", [&] {
        FStyle = AValue == 1 ? 1 : 0;
        if (FStyle == 1)
            FProgressForm->ProgressBar->setRange(0, 0); // moving, no position
        else
            FProgressForm->ProgressBar->setRange(0, FMax);
        ProcessMessages();
    });
}

OPHRESULT TProgressFormObject::Show()
{
    return HostCall("IOPProgressForm.Show", [&] {
        FProgressForm->show();
        // Paints at once instead of waiting for the event loop, and without counting as a message
        // run.
        FProgressForm->repaint();
    });
}

// Only hides the window. The form lives as long as this object, so Show can bring it back.
OPHRESULT TProgressFormObject::Close()
{
    return HostCall("IOPProgressForm.Close", [&] {
        FProgressForm->hide();
        FProgressForm->repaint();
    });
}

OPHRESULT TProgressFormObject::GetProgressBar(IOPProgressBar** AResult)
{
    // Cleared before the call, so a failure inside leaves the caller with null and not an old
    // pointer.
    if (AResult)
        *AResult = nullptr;
    return HostCall("IOPProgressForm.GetProgressBar", [&] { SetOutIntf<IOPProgressBar>(AResult, this); });
}

OPHRESULT TProgressFormObject::SetTitle(OPString AValue)
{
    return HostCall("IOPProgressForm.SetTitle", [&] {
        const QString title = FromOP(AValue);
        if (FProgressForm->Title() == title)
            return;
        FProgressForm->SetTitle(title);
        ProcessMessages();
    });
}

IOPProgressForm* CreatePluginProgressForm()
{
    return (new TProgressFormObject)->Intf<IOPProgressForm>();
}

} // namespace ormel::client::plugins
