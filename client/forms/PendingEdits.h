#pragma once
// A window's edits still pending (the focused editor's value, then the rows APost posts) go in before
// the window moves on; a refusal is told and the window stays where it is.
#include "core/OrmelError.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QWidget>
#include <exception>

namespace ormel::client::forms {

// False when a rule refused (EAbort, already told) or a post failed (shown in the error box).
template <typename F> bool PostPendingEdits(const QWidget& AWindow, F&& APost)
{
    try {
        ui::FinishFocusedEditing(AWindow);
        APost();
    } catch (const EAbort&) {
        return false;
    } catch (const EOrmelError& e) {
        ui::ShowErrorMsg(e.Message());
        return false;
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace ormel::client::forms
