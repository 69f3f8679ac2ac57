#pragma once

namespace ormel::ui {
class TOrmelCustomCardForm;
}

namespace ormel::client::forms {

// Takes what a new card holds now as its unchanged state (the end of its init).
void CardMarkUnchanged(ui::TOrmelCustomCardForm& ACard);
// True while the new card's record is still being inserted and nothing differs from that state: closing it asks
// nothing.
bool CardIsUntouchedNew(ui::TOrmelCustomCardForm& ACard);

} // namespace ormel::client::forms
