#pragma once
// The design of the main page's register views: the columns each view shows before the user changes
// anything, in their order, with their captions and widths. The other fields of the dataset stay in
// the view hidden, so the column chooser can still show them.
#include <QString>
#include <span>

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client {

struct TMainGridColumn {
    const char* View;
    const char* Field;
    const char* Caption; // UTF-8; null: the field's own (a caption the constants or the open register give)
    int Width;
};

// The design columns of a view in their order; empty for a view without a design.
std::span<const TMainGridColumn> MainGridColumns(const QString& AViewName);

// Lays the view out as designed: captions, order, widths, the rest hidden. A view without a design
// is left as it is.
void DesignMainGridView(ui::TOrmelGridDBTableView& AView);

} // namespace ormel::client
