#pragma once
// The operator window "Оповещения": a plain message to every workstation connected to the
// notification centre, or the announcement of maintenance with a deadline, its withdrawal, and
// allowing work again once the deadline has passed.
#include "server/module/NotificationCenter.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace ormel::server {

class TNotifForm : public QDialog {
public:
    // The button's modes (its tag).
    enum TMode { mdAnnounce = 1, mdWithdraw = 2, mdAllow = 3 };

    explicit TNotifForm(TNotificationCenter& ACenter, QWidget* AParent = nullptr);
    ~TNotifForm() override;

    void cbMessageTypePropertiesChange();
    void RefreshFromCenter();
    // A maintenance started elsewhere (a client's administrator): the window shows it.
    void AttentionStarted(const QString& AMessageText, int32_t AEscapeTime);
    void SendBtnClick();
    void Timer1Timer();
    // The memo's text as one line: line breaks become blanks, each pair of blanks one blank.
    static QString OneLine(const QString& AText);
    // mm:ss of the seconds left (three digits of minutes from 100 on).
    static QString Countdown(int ASeconds);

    QComboBox* cbMessageType;
    QPlainTextEdit* cxMemo1;
    QWidget* PanelEscapeTime;
    QSpinBox* cxSpinEdit1;
    QPushButton* SendBtn;
    QPushButton* RefreshBtn;
    QPushButton* CloseBtn;
    QTimer Timer1;
    int Mode = mdAnnounce;
    int EscapeTimeSecs = 0;
    // The boxes of the window; a test replaces them.
    std::function<void(const QString&AText)> ShowInfo, ShowError;

private:
    void StatusAttentStart();
    void StatusAttentStop(bool AWithMsg);
    void SetMode(int AMode, const QString& ACaption);

    TNotificationCenter& FCenter;
    int FListener = 0;
};

} // namespace ormel::server
