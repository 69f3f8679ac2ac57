/*
 * Shows a maintenance announcement in one small window and ends the client when its time runs out.
 * DoAttentionStart creates the window or refills the existing one, places it and starts a
 * one-second timer. Each tick takes a second off SecondsLeft and redraws the time, and at zero it
 * closes the owner's window and then this one. GAttentionForm ties the free functions to the
 * window: the constructor sets it and the destructor clears it.
 */
#include "client/shell/AttentionForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ormel::client {

namespace {

TAttentionForm* GAttentionForm = nullptr;

} // namespace

TAttentionForm::TAttentionForm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    GAttentionForm = this;
    setObjectName(QStringLiteral("AttentionForm"));
    setWindowTitle(QStringLiteral("Внимание!"));
    // Closing also destroys the window, and the destructor then clears GAttentionForm, so a later
    // announcement builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Panel2 = new QWidget(this);
    auto* inner = new QVBoxLayout(Panel2);
    lbl1 = new QLabel(Panel2);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    lbl2 = new QLabel(QStringLiteral("До начала технических работ осталось:"), Panel2);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    Panel3 = new QWidget(Panel2);
    auto* timeRow = new QVBoxLayout(Panel3);
    timeRow->setContentsMargins(0, 0, 0, 0);
    lblTime = new QLabel(Panel3);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    timeRow->addWidget(lblTime);
    inner->addWidget(lbl1);
    inner->addWidget(lbl2);
    inner->addWidget(Panel3);
    layout->addWidget(Panel2);
    CountdownTimer = new QTimer(this);
    CountdownTimer->setInterval(1000);
    connect(CountdownTimer, &QTimer::timeout, this, [this] { Tick(); });
}

TAttentionForm::~TAttentionForm()
{
    if (GAttentionForm == this)
        GAttentionForm = nullptr;
}

void TAttentionForm::ShowTime()
{
    // Whole minutes and the rest, without padding: 125 seconds give "2 мин. 5 сек.".
    lblTime->setText(QStringLiteral("%1 мин. %2 сек.").arg(SecondsLeft / 60).arg(SecondsLeft % 60));
}

void TAttentionForm::Tick()
{
    // Tested before the decrement, so a window started with 0 ends at its first tick and never
    // counts below zero.
    if (SecondsLeft > 0)
        --SecondsLeft;
    ShowTime();
    if (SecondsLeft > 0)
        return;
    // Stopped first, so no further tick comes in while the windows close.
    CountdownTimer->stop();
    // the end of the countdown ends the client: its main window closes, without the exit question
    // while this window is still up
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        owner->close();
    close();
}

void TAttentionForm::PlaceAtBottomRight()
{
    const int h = lbl1->sizeHint().height() + lbl2->sizeHint().height() + Panel3->sizeHint().height() + 14;
    resize(std::max(width(), 320), h + layout()->contentsMargins().top() + layout()->contentsMargins().bottom());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Leaves 10 pixels at the right and 30 below: a 320x150 window in a 1920x1040 area at the
    // origin goes to (1590, 860).
    move(area.x() + area.width() - width() - 10, area.y() + area.height() - height() - 30);
}

TAttentionForm* AttentionForm()
{
    return GAttentionForm;
}

void DoAttentionStart(QWidget* AOwner, const QString& AMessageText, int AEscapeTime)
{
    // A reused window keeps the owner it was created with; AOwner counts only for a new one.
    TAttentionForm* f = GAttentionForm ? GAttentionForm : new TAttentionForm(AOwner);
    // Minutes to seconds, 5 to 300; a negative time counts as 0.
    f->SecondsLeft = std::max(0, AEscapeTime) * 60;
    f->lbl1->setText(AMessageText);
    f->ShowTime();
    f->PlaceAtBottomRight();
    f->show();
    f->PlaceAtBottomRight(); // the labels may have wrapped
    // the countdown runs from the window's creation: one with no time left ends the client at its first tick
    if (!f->CountdownTimer->isActive())
        f->CountdownTimer->start();
}

void DoAttentionStop()
{
    if (GAttentionForm)
        GAttentionForm->close();
}

} // namespace ormel::client
