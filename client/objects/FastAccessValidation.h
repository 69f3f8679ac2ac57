#pragma once
// The validation of a card's fast-access editor: the card's check runs with the editor marked as the one being
// validated (its own field change waits for the value it accepts); a refused value stays out of the field with
// ARefusal as the editor's word, and the editor's fast-access validation ends.
#include "core/Variant.h"

#include <QString>
#include <functional>

class QWidget;

namespace ormel::ui {
class TOrmelDBTextEdit;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::objects {

void BindFastAccessValidation(ui::TOrmelDBTextEdit* AEdit, std::function<bool(Variant&)> AValidate, const QString& ARefusal,
    std::function<void(ui::TOrmelDBTextEdit*)> AValidating);

// The subjects list opened on ACurrentID; in a choosing mode the subject chosen goes into AEdit as though typed,
// so that the card's row for it follows, with ANoCheckModify held while it does. False when nothing went in.
bool ChooseSubjectAsTyped(ui::TOrmelDBTextEdit* AEdit, int ACurrentID, bool AChoose, bool& ANoCheckModify);
// The book of cadastral quarters; in edit mode its choice goes into AKvartal. True when one was chosen.
bool ChooseKvartal(QWidget* AOwner, bool AEdit, ui::TOrmelDBLookupComboBox* AKvartal);

} // namespace ormel::client::objects
