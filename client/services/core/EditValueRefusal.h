#pragma once
// The refusal of a value typed into a card's editor, from the editor's validation.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <QString>

class QWidget;

namespace ormel::client::services {

// Shows AText as an error (when given), gives the control the focus and refuses the value without a
// text of its own (AValid false, AError empty): the editor puts its field's value back without a
// second message.
void RejectEditValue(QWidget* AControl, const QString& AText, bool& AValid, QString& AError);

} // namespace ormel::client::services
