/*
 * Shows a long operation's title and progress in a small fixed-size window. Title and bar are
 * painted by direct repaints, so they change even while the operation keeps the thread busy. A
 * stop click comes through the event loop and merely sets a flag, so the operation has to let
 * events through and ask for the flag itself.
 */
#include "ui/OrmelProgressForm.h"

#include "ui/Hooks.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace ormel::ui {

void TPBExportProgress::OnProgress(int APercent)
{
    if (APercent == value())
        return;
    setValue(APercent);
    ++FRepaints;
    if (parentWidget())
        parentWidget()->repaint();
}

TOrmelProgressForm::TOrmelProgressForm(QWidget* AOwner, TOrmelProgressFormType AFormType)
    : QDialog(AOwner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setFixedSize(280, 55);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setGeometry(0, 0, 280, 55);
    FTitle = new QLabel(panel);
    FTitle->setGeometry(8, 4, 265, 26);
    FTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FTitle->setWordWrap(true);
    QPalette pal = FTitle->palette();
    pal.setColor(QPalette::WindowText, QColor(100, 102, 100));
    FTitle->setPalette(pal);
    ProgressBar = new TPBExportProgress(panel);
    ProgressBar->setGeometry(8, 32, 265, 16);
    ProgressBar->setTextVisible(false);
    if (AFormType == TOrmelProgressFormType::rpftCancelable) {
        // The bar now ends at 8 + 242 = 250, which leaves 6 pixels before the button at 256.
        ProgressBar->setFixedWidth(242);
        FStop = new QToolButton(panel);
        FStop->setGeometry(256, 33, 16, 16);
        FStop->setAutoRaise(true);
        FStop->setCursor(Qt::PointingHandCursor);
        FStop->setToolTip(QStringLiteral("Остановить"));
        connect(FStop, &QToolButton::clicked, this, [this] { FCanceled = true; });
    }
    SetTitle(QStringLiteral("Пожалуйста, подождите..."));
}

QString TOrmelProgressForm::ShownTitle() const
{
    return FTitle->text();
}

void TOrmelProgressForm::SetTitle(const QString& v)
{
    FTitleText = v;
    // two lines at most; what does not fit ends in an ellipsis
    const QFontMetrics fm(FTitle->font());
    // At a line spacing of 15 the box is 30 high; at 12 the label's own 26 is more and counts.
    const QRect box(0, 0, FTitle->width(), qMax(FTitle->height(), 2 * fm.lineSpacing()));
    QString shown = v;
    // The width test catches a single long word, which word wrap cannot break.
    auto fits = [&](const QString& t) {
        return fm.boundingRect(box, Qt::TextWordWrap, t).height() <= box.height()
            && fm.boundingRect(box, Qt::TextWordWrap, t).width() <= box.width();
    };
    if (!fits(shown)) {
        while (!shown.isEmpty() && !fits(shown + QStringLiteral("…")))
            shown.chop(1);
        shown = shown.trimmed() + QStringLiteral("…");
    }
    FTitle->setText(shown);
    repaint();
}

void TOrmelProgressForm::SetStopImageIndex(int v)
{
    FStopImageIndex = v;
    // The number is kept even if no icon can be set; a list assigned later needs another call.
    if (FStop && ImageList && v >= 0 && v < ImageList->size())
        FStop->setIcon(ImageList->at(v));
}

QString RTFExportDescription()
{
    return Hooks().RTFExportDescription;
}

} // namespace ormel::ui
