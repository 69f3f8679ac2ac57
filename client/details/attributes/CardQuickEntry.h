#pragma once
// The quick-entry editors of a card's main tab for the values kept as dated rows (the economic indicators, the
// codes and technical indicators): a typed value adds a row or changes the current one, a cleared editor
// deletes the current row after a question. Each change goes through the rows' form made hidden on the card's
// rows, so that its rights, checks and dates apply as if the user had used it.
#include "core/Variant.h"

namespace ormel::ui {
class TOrmelDBMemo;
class TOrmelDBTextEdit;
} // namespace ormel::ui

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

// The same for a coefficient of the kind (the card's areas): a new row takes the period the rows of the kind
// leave free.
bool ApplyCardKoefValue(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AForSp_ID);
bool AddCardKoefValue(ui::TOrmelDBTextEdit& AEdit, const Variant& AValue, forms::TCardForm& ACard, int AForSp_ID);
bool ChangeCardKoefValue(int AKoefID, const Variant& AValue, forms::TCardForm& ACard, int AForSp_ID);
bool DeleteCardKoefValue(int AKoefID, forms::TCardForm& ACard, int AForSp_ID);

// A description memo of a card kept as the value of a classification category valid today (the land plot's
// description): a typed text adds or changes the value, a cleared memo deletes it after a question.
bool SetClassificationValueFromEdit(ui::TOrmelDBMemo& AEdit, Variant& AValue, forms::TCardForm& ACard, int ASpID);
// The ID of the category's classification row valid today among the card's rows; 0 when none.
int CurrentClassificationRow(forms::TCardForm& ACard, int ASpID);
bool AddClassificationValue(ui::TOrmelDBMemo& AEdit, const Variant& AValue, forms::TCardForm& ACard, int ASpID);
bool ChangeClassificationValue(int ARowID, const Variant& AValue, forms::TCardForm& ACard, int ASpID);
bool DeleteClassificationValue(int ARowID, forms::TCardForm& ACard, int ASpID);

// The same for a right holder of the type (the balance holder, the management company): the code typed is the
// subject's.
bool ValidateCardOwnerEdit(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, forms::TCardForm& ACard, int AOwnerType);
bool AddCardOwner(ui::TOrmelDBTextEdit& AEdit, const Variant& ACode, forms::TCardForm& ACard, int AOwnerType);
bool ChangeCardOwner(int ARowID, const Variant& ACode, forms::TCardForm& ACard, int AOwnerType);
bool DeleteCardOwner(int ARowID, forms::TCardForm& ACard, int AOwnerType);

// The card's rows of the kind in their form, shown modally (the button beside the editor); a pending value of
// the editor is written first, and a refused one or kind 0 opens nothing.
void ShowCardKoefFrm(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int AForSp_ID);
void ShowCardCodeFrm(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int ASpID);
void ShowCardCostFrm(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int AShowForSp_ID);
void ShowCardOwnersOfType(ui::TOrmelDBTextEdit& AEdit, forms::TCardForm& ACard, int AOwnerType);
void ShowClassificationHistory(ui::TOrmelDBMemo& AEdit, forms::TCardForm& ACard, int ASpID);

} // namespace ormel::client::details
