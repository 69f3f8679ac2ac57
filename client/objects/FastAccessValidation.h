#pragma once
// The validation of a card's fast-access editor: the card's check runs with the editor marked as the one being
// validated (its own field change waits for the value it accepts); a refused value stays out of the field with
// ARefusal as the editor's word, and the editor's fast-access validation ends.
#include "core/Variant.h"

#include <QString>
#include <functional>

namespace ormel::ui {
class TOrmelDBTextEdit;
}

namespace ormel::client::objects {

void BindFastAccessValidation(ui::TOrmelDBTextEdit* AEdit, std::function<bool(Variant&)> AValidate, const QString& ARefusal,
    std::function<void(ui::TOrmelDBTextEdit*)> AValidating);

} // namespace ormel::client::objects
