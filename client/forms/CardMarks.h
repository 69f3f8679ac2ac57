#pragma once

namespace ormel::ui {
class TOrmelCustomCardForm;
}

namespace ormel::client::forms {

// Takes what a new card holds now as its unchanged state (the end of its init): until its new record leaves the
// insert state, the card counts as changed only by a difference from it.
void CardMarkUnchanged(ui::TOrmelCustomCardForm& ACard);

} // namespace ormel::client::forms
