#pragma once
// A card's sub-form over its rows shown modally: anything but OK gives the rows back as they were
// before it opened.
#include <QString>
#include <functional>

namespace ormel::ui {
class TOrmelCustomForm;
}

namespace ormel::client::forms {

class TCardForm;

// AMade is given the form once it is made and initialised, before it shows. True when it was closed
// with OK in an edit mode of the card.
bool EditSubFormRows(TCardForm& ACard, const QString& AAlias, const std::function<void(ui::TOrmelCustomForm&)>& AMade = {});

} // namespace ormel::client::forms
