#pragma once
// The quick-entry editors of a card's main tab for the values kept as dated rows (the economic indicators, the
// codes and technical indicators): a typed value adds a row or changes the current one, a cleared editor
// deletes the current row after a question. Each change goes through the rows' form made hidden on the card's
// rows, so that its rights, checks and dates apply as if the user had used it.
#include "core/Variant.h"

namespace ormel::ui {
class TOrmelDBTextEdit;
}

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::details {

// The validation of an indicator editor (its kind in OrmelFastAccessSpID, its row in OrmelFastAccessID); true
// accepts the value.
bool ValidateCardCostEdit(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID);
bool AddCardCost(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID);
bool ChangeCardCost(int ACostID, const Variant& AValue, forms::TCardForm& ACard, int AShowForSp_ID);
bool DeleteCardCost(int ACostID, forms::TCardForm& ACard, int AShowForSp_ID);

// The same for a code or technical indicator.
bool ConfirmDeleteCardCode(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int ASpID);
bool AddCardCode(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int ASpID);
bool ChangeCardCode(int ARowID, const Variant& AValue, forms::TCardForm& ACard, int ASpID);
bool DeleteCardCode(int ARowID, forms::TCardForm& ACard, int ASpID);

} // namespace ormel::client::details
