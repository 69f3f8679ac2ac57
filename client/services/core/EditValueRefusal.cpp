#include "client/services/core/EditValueRefusal.h"

#include "client/services/core/Services.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QWidget>

namespace ormel::client::services {

void RejectEditValue(QWidget* AControl, const QString& AText, bool& AValid, QString& AError)
{
    // through the program's boxes, as every other error of a window
    if (!AText.isEmpty()) {
        if (HasServices())
            ShowError(AText);
        else
            ui::ShowErrorMsg(AText);
    }
    if (AControl && AControl->isEnabled() && AControl->isVisible()) {
        auto* editor = dynamic_cast<ui::TOrmelDataEditor*>(AControl);
        QWidget* target = editor && editor->InnerWidget() ? editor->InnerWidget() : AControl;
        if (target->focusPolicy() != Qt::NoFocus)
            target->setFocus();
    }
    // the old value comes back through the editor itself: a key sent to a card could close its window
    AValid = false;
    AError.clear();
}

} // namespace ormel::client::services
