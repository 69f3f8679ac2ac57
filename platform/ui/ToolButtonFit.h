#pragma once
// A row of tool buttons kept whole in a narrow window: from the last, a button shows only its icon (its
// caption stays its hint) until the row fits; as the window widens the buttons take their captions back.
// A squeezed button would cut its caption to "Очис…льтр".
class QWidget;

namespace ormel::ui {

// ARow holds the buttons in its layout; AContainer is the widget whose width the row shares with the rest.
void FitToolButtonsToWidth(QWidget& AContainer, QWidget& ARow);

} // namespace ormel::ui
