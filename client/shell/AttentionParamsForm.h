#pragma once
// The administrator's notice window: a simple message to every user, or the announcement of
// maintenance that closes the clients after some minutes, and its withdrawal.
#include <QDialog>
#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace ormel::ui {
class TOrmelGrid;
}

namespace ormel::client {

class TDM;

class TAttentionParamsForm : public QDialog {
public:
    explicit TAttentionParamsForm(TDM& ADM, QWidget* AOwner = nullptr);
    ~TAttentionParamsForm() override;

    enum TState { stAnnounce = 1, stWithdraw = 2, stUnlock = 3 };

    QComboBox* cbMessageType;
    QPlainTextEdit* cxMemo1;
    QWidget* PanelEscapeTime;
    QSpinBox* cxSpinEdit1;
    QPushButton* ConnectBtn;
    QPushButton* LMDButton2;
    QPushButton* CloseBtn;
    QTimer* Timer1;
    // The connected users and their receipts of the notice (the data module's user log).
    ui::TOrmelGrid* UsersGrid;
    // The user log read again, on its first row.
    void RefreshUserLogs();
    int EscapeTimeSecs = 0;
    int State = stAnnounce; // the tag of ConnectBtn

    // The server's running announcement into the button and the countdown.
    void GetActiveAttentionSession();
    void MessageTypeChanged();
    void ConnectBtnClick();
    void Tick();
    // The memo's text as one line: line breaks become blanks, double blanks single ones.
    QString CleanText() const;
    // The plain messages of the window (tests record them).
    std::function<void(const QString&)> ShowMessage;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void SetState(int AState, const QString& ACaption);
    TDM& FDM;
};

// "mm:ss" with leading zeros.
QString AttentionTimeText(int ASeconds);
// The window while it is open.
TAttentionParamsForm* AttentionParamsForm();

} // namespace ormel::client
