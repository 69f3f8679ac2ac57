#pragma once
// What a form adds to a built page itself goes where the build put the page's rows: in the page's
// scrolling content, not in the page's own layout (which holds only the scroll area).

class QWidget;

namespace ormel::client::forms {

// Puts ANew where the build placed AOld, in the layout of AOld's own container, keeping its stretch;
// false when AOld is in no layout.
bool ReplaceInLayout(QWidget& AOld, QWidget& ANew);
// The widget holding a built page's rows, where a form adds what it makes itself; APage when it has none.
QWidget* PageRows(QWidget& APage);

} // namespace ormel::client::forms
