/*
 * Draws and drags a small framed window inside a form and lends its client area to a real dialog.
 * FScroll, with FClient inside, is the one thing that travels: MakeForm reparents it into FForm
 * and TakeBack returns it, so a live FForm means the controls are away. ShowModal ends by itself
 * in TakeBack, a shown form through Close, while Hide leaves the controls in the hidden form.
 * Mouse work starts in HitTest, whose answer is kept in FDrag from press to release.
 */
#include "ui/SpeedForm.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ormel::ui {

namespace {
constexpr int kMargin = 4, kCaption = 23, kBottom = 27; // panel at (4, 23), 8 narrower, 27 lower
}

TTaskBarForm::TTaskBarForm(QWidget* AParent)
    : QDialog(AParent)
{
}

// Changing a window flag hides a window already on the screen, so MakeForm calls this before the
// form is shown.
void TTaskBarForm::SetShowOnTaskBar(bool v)
{
    if (v == FShowOnTaskBar)
        return;
    FShowOnTaskBar = v;
    // a window of its own on the task bar, or a tool window of the program
    setWindowFlag(Qt::Tool, !v);
}

TSpeedForm::TSpeedForm(QWidget* AParent)
    : QWidget(AParent)
{
    FScroll = new QScrollArea(this);
    FClient = new QWidget;
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setWidgetResizable(true);
    FScroll->setWidget(FClient);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(kMinWidth, kMinHeight);
    setMouseTracking(true);
    resize(200, 150);
    FScroll->setGeometry(kMargin, kCaption, 200 - 2 * kMargin, 150 - kBottom);
    // From here on childEvent sends new children to the client area; FScroll itself was added
    // before and stays a direct child.
    FInit = false;
    QWidget::setVisible(false);
}

TSpeedForm::~TSpeedForm()
{
    // While popped out, FScroll is a child of the form, so deleting the form deletes the client
    // area and its controls too.
    if (FForm) {
        if (FModal)
            FForm->done(QDialog::Rejected);
        else
            FForm->hide();
        delete FForm;
    }
}

QWidget* TSpeedForm::Panel() const
{
    return FClient;
}

// In a modal run this also ends the loop: SetModalResult(1) makes ShowModal return 1. Otherwise
// the number is only stored, and the next ShowModal resets it to -1.
void TSpeedForm::SetModalResult(int v)
{
    FModalResult = v;
    if (FForm && FModal)
        FForm->done(v);
}

void TSpeedForm::SetStyle(TStyle v)
{
    FStyle = v;
    if (v == dsIcon) {
        QWidget::setVisible(false);
        // The x of 200 doubles as a mark: resizeEvent leaves the area alone while it stands there.
        FScroll->move(200, FScroll->y()); // out of sight
    } else {
        FScroll->move(kMargin, kCaption);
        QWidget::setVisible(FVisible);
    }
}

void TSpeedForm::SetVisible(bool v)
{
    // Remembered even in the icon style, so that SetStyle(dsWindow) can bring back the last wish.
    FVisible = v;
    if (FStyle == dsWindow)
        QWidget::setVisible(v);
}

void TSpeedForm::SetActiveControl(QWidget* AControl)
{
    // Null clears the choice. A control just put on the window still has the window as its parent
    // until the queued move in childEvent has run, and is ignored until then.
    if (!AControl || AControl->parentWidget() == FClient)
        FActiveControl = AControl;
}

void TSpeedForm::SetCaption(const QString& v)
{
    setWindowTitle(v);
    if (FForm)
        FForm->setWindowTitle(v);
    update();
}

void TSpeedForm::MakeForm()
{
    if (FForm)
        return;
    FForm = new TTaskBarForm(window() == this ? nullptr : window());
    FForm->SetShowOnTaskBar(ShowOnTaskBar);
    FForm->setWindowTitle(Caption());
    if (!Icon.isNull())
        FForm->setWindowIcon(Icon);
    auto* lay = new QVBoxLayout(FForm);
    lay->setContentsMargins(0, 0, 0, 0);
    // Taken before the layout gets hold of the area, so the form opens with a client of the same
    // size.
    const QSize client = FScroll->size();
    FScroll->setParent(FForm);
    lay->addWidget(FScroll);
    // Reparenting hides a widget, so it has to be shown again; TakeBack does the same.
    FScroll->show();
    FForm->resize(client);
}

// Undoes MakeForm and keeps the size the user gave the form: a client of 300 by 200 makes this
// widget 308 by 227. The area must leave the form before the form is deleted, or it would go with
// it.
void TSpeedForm::TakeBack()
{
    if (!FForm)
        return;
    const QSize client = FScroll->size();
    FScroll->setParent(this);
    FScroll->setGeometry(kMargin, kCaption, client.width(), client.height());
    FScroll->show();
    resize(client.width() + 2 * kMargin, client.height() + kBottom);
    FModalResult = FForm->result();
    // Deleted later, since the call may come from a handler of a control that was on the form.
    FForm->deleteLater();
    FForm = nullptr;
}

void TSpeedForm::Show()
{
    if (FModal)
        return;
    MakeForm();
    FForm->show();
}

int TSpeedForm::ShowModal()
{
    FModalResult = -1;
    if (FModal || (FForm && FForm->isVisible()))
        return -1;
    MakeForm();
    FModal = true;
    // The guard gives the client area back however the function is left, an exception included.
    // The return value is read before the guard runs, while FForm still exists.
    struct TEnd {
        TSpeedForm& S;
        ~TEnd()
        {
            S.FModal = false;
            S.TakeBack();
        }
    } end {*this};
    FForm->exec();
    return FForm->result();
}

void TSpeedForm::Hide()
{
    if (FModal)
        return;
    if (FForm)
        FForm->hide();
}

void TSpeedForm::Close()
{
    if (!FForm)
        return;
    if (FModal) {
        // Only ends the loop; ShowModal then takes the area back as it returns.
        SetModalResult(2); // cancel
        return;
    }
    FForm->hide();
    TakeBack();
}

// Corners are tested before edges and edges before the caption, so the order matters. At 200 by
// 150 the client spans x 4 to 195 and y 23 to 145: (198, 2) is the top right corner, (100, 2) the
// top edge and (100, 10) the caption.
TSpeedForm::THitTest TSpeedForm::HitTest(const QPoint& P) const
{
    const QRect c = FScroll->geometry();
    const int L = c.left(), T = c.top(), R = c.right(), B = c.bottom();
    // the left margin also serves as the top margin
    if (P.x() < L && P.y() < L)
        return htTopLeft;
    if (P.x() < L && P.y() > B)
        return htBottomLeft;
    if (P.x() > R && P.y() < L)
        return htTopRight;
    if (P.x() > R && P.y() > B)
        return htBottomRight;
    if (P.x() < L)
        return htLeft;
    if (P.x() > R)
        return htRight;
    if (P.y() < L)
        return htTop;
    if (P.y() > B)
        return htBottom;
    if (P.y() < T)
        return htCaption;
    return htClient;
}

void TSpeedForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (FScroll->parentWidget() == this && FScroll->x() != 200)
        FScroll->setGeometry(kMargin, kCaption, qMax(0, width() - 2 * kMargin), qMax(0, height() - kBottom));
}

// A child is announced while its own constructor is still running, so the move waits for the event
// loop. By then the child may be gone or have another parent, hence the QPointer and the second
// look at the parent.
void TSpeedForm::childEvent(QChildEvent* e)
{
    QWidget::childEvent(e);
    // a control put on the window lands on its client area
    if (e->added() && !FInit)
        if (auto* w = qobject_cast<QWidget*>(e->child()); w && w != FScroll && FScroll->parentWidget() == this)
            QMetaObject::invokeMethod(
                this,
                [this, p = QPointer<QWidget>(w)] {
                    if (p && p->parentWidget() == this) {
                        p->setParent(FClient);
                        p->show();
                    }
                },
                Qt::QueuedConnection);
}

void TSpeedForm::focusInEvent(QFocusEvent* e)
{
    FActive = true;
    update();
    QWidget::focusInEvent(e);
}

void TSpeedForm::focusOutEvent(QFocusEvent* e)
{
    FActive = false;
    update();
    QWidget::focusOutEvent(e);
}

void TSpeedForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int w = width(), h = height();
    p.fillRect(QRect(QPoint(4, 4), QPoint(w - 5, 21)), FActive ? pal.highlight() : pal.mid());
    const QIcon icon = Icon.isNull() ? QApplication::windowIcon() : Icon;
    if (!icon.isNull())
        icon.paint(&p, QRect(6, 5, 16, 16));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(FActive ? pal.highlightedText().color() : pal.windowText().color());
    p.drawText(QRect(24, 4, w - 28, 18), Qt::AlignVCenter | Qt::AlignLeft, Caption());
    const QBrush face = pal.button();
    // Four bands two pixels thick make the frame, and the fifth runs under the caption bar.
    for (const QRect& r : {QRect(QPoint(2, 2), QPoint(3, h - 3)), QRect(QPoint(w - 4, 2), QPoint(w - 3, h - 3)),
             QRect(QPoint(4, 2), QPoint(w - 5, 3)), QRect(QPoint(4, h - 4), QPoint(w - 5, h - 3)),
             QRect(QPoint(4, 22), QPoint(w - 5, 23))})
        p.fillRect(r, face);
    p.setPen(pal.light().color());
    p.drawPolyline(QPolygon({QPoint(1, h - 3), QPoint(1, 1), QPoint(w - 2, 1)}));
    p.setPen(pal.mid().color());
    p.drawPolyline(QPolygon({QPoint(w - 2, 1), QPoint(w - 2, h - 2), QPoint(0, h - 2)}));
    p.setPen(pal.shadow().color());
    p.drawPolyline(QPolygon({QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(-1, h - 1)}));
    p.setPen(pal.button().color());
    p.drawPolyline(QPolygon({QPoint(0, h - 2), QPoint(0, 0), QPoint(w - 1, 0)}));
}

void TSpeedForm::mousePressEvent(QMouseEvent* e)
{
    FDrag = HitTest(e->position().toPoint());
    // Global coordinates, because the widget moves under the mouse. Each move is reckoned from the
    // geometry at the press, so rounding and limits do not add up.
    FDragStart = e->globalPosition().toPoint();
    FDragGeometry = geometry();
    raise();
    setFocus();
}

void TSpeedForm::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton) || FDrag == htClient)
        return;
    const QPoint d = e->globalPosition().toPoint() - FDragStart;
    QRect g = FDragGeometry;
    if (FDrag == htCaption) {
        move(g.topLeft() + d);
        return;
    }
    // The left edge stops where the width reaches the minimum: with the right edge at 299 it goes
    // no further than 196. Without the limit setGeometry would hold the width and push the whole
    // widget right. The top edge works alike.
    if (FDrag == htLeft || FDrag == htTopLeft || FDrag == htBottomLeft)
        g.setLeft(qMin(g.left() + d.x(), g.right() - kMinWidth + 1));
    if (FDrag == htRight || FDrag == htTopRight || FDrag == htBottomRight)
        g.setRight(g.right() + d.x());
    if (FDrag == htTop || FDrag == htTopLeft || FDrag == htTopRight)
        g.setTop(qMin(g.top() + d.y(), g.bottom() - kMinHeight + 1));
    if (FDrag == htBottom || FDrag == htBottomLeft || FDrag == htBottomRight)
        g.setBottom(g.bottom() + d.y());
    setGeometry(g);
}

void TSpeedForm::mouseReleaseEvent(QMouseEvent*)
{
    FDrag = htClient;
}

} // namespace ormel::ui
