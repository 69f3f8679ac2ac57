#pragma once
// The main window of the client: the caption clock, the status bar with the user and the server, the
// notification indicator, the keep-alive timer and the lost-connection branch of the application's
// exception handler.
#include <QMainWindow>
#include <exception>
#include <functional>

class QLabel;
class QTimer;

namespace ormel::client {

class TDM;
class TMainReestrPage;

class TMain : public QMainWindow {
public:
    explicit TMain(TDM& ADM, QWidget* AParent = nullptr);
    ~TMain() override;

    QLabel* UserStatusLabel;
    QLabel* ServerStatusLabel;
    QLabel* IndNotify;
    QWidget* LPanel;
    QWidget* PageControl;
    QTimer* Timer;
    QTimer* TestConnectionTimer;
    QTimer* AppLockTimer;
    // Asks before the program ends when the constant OLVCloseQuery is "Y"; false keeps it running.
    std::function<bool()> ConfirmClose;

    // Every exception no other code handled; a lost connection starts the restore.
    void AppException(const std::exception& E);
    void TestConnectionTimerTimer();
    void UpdateIndicators(bool AConnected);
    void SetCaption();

    // The register tree and the main page (built once the service layer is there).
    TMainReestrPage* Reestrs = nullptr;
    void CreateReestrPage();
    // The administrator's maintenance notice (the notification centre's "StartTechnicalWork").
    void DoAttentionStart(const QString& AMessageText, int AEscapeTime);
    void DoAttentionStop();

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TDM& FDM;
};

// The main window while it exists (the application's exception handler reaches it).
TMain* MainForm();

} // namespace ormel::client
