#pragma once
// The administrator's maintenance notice: a small window at the bottom right of the screen with the
// announcement and the minutes and seconds left, counting down once a second and closing at 0.
#include <QDialog>

class QLabel;
class QTimer;

namespace ormel::client {

class TAttentionForm : public QDialog {
public:
    explicit TAttentionForm(QWidget* AOwner);
    ~TAttentionForm() override;

    QLabel* lbl1; // the announcement
    QLabel* lbl2;
    QLabel* lblTime;
    QWidget* Panel2;
    QWidget* Panel3;
    QTimer* CountdownTimer;

    // The seconds left (the tag of lblTime).
    int SecondsLeft = 0;
    void ShowTime();
    void PlaceAtBottomRight();

private:
    void Tick();
};

// The window while it exists.
TAttentionForm* AttentionForm();
// Shows the notice with the countdown of AEscapeTime minutes; a second call reuses the window.
void DoAttentionStart(QWidget* AOwner, const QString& AMessageText, int AEscapeTime);
void DoAttentionStop();

} // namespace ormel::client
