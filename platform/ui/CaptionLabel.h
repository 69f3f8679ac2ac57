#pragma once
// A form's caption beside its editor. Every card builds its captions anew, and the same texts come again in the
// same font: measuring one shaped its text twice (on one line and unbroken), a large part of laying out a page.
// A plain one-line caption keeps its sizes for the process; any other (rich text, wrapped, selectable) measures
// itself as any label does.
#include <QLabel>

namespace ormel::ui {

class TCaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    struct TSizes {
        QSize Hint, Minimum;
    };
    TSizes Sizes() const;
};

} // namespace ormel::ui
