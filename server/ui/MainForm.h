#pragma once
// The server's one window: the count of connected clients, the maintenance warning and the menus that
// open the settings windows. It lives in the tray; closing it only hides it.
#include "server/module/NotificationCenter.h"
#include "server/module/ServerMain.h"

#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QAction;

namespace ormel::server {

class TNotifForm;

class TMainFrm : public QMainWindow {
public:
    // What others post to the window: refresh the counter label; close it and end the program.
    static constexpr int kRefreshCounterEvent = QEvent::User + 1;
    static constexpr int kFinalCloseEvent = QEvent::User + 2;

    explicit TMainFrm(TServerMain& AMain, QWidget* AParent = nullptr);
    ~TMainFrm() override;

    // The process's notification centre: "Оповещения" opens its operator window, the warning shows its
    // maintenance state and "Разрешить работу" ends it. Without one both stay off.
    void SetNotificationCenter(TNotificationCenter* ACenter);
    void N9Click();
    void Button1Click();
    // The operator window while it is open.
    TNotifForm* NotifForm() const { return FNotifForm; }

    // Hidden with the tray icon shown; a desktop without a tray shows the window instead.
    void StartInTray();
    void ShowMainForm(bool AShow);
    void SetCaption(); // the counter label
    void FinalClose(); // closes without a question: the program ends
    void ExitClick(); // "Выход": asks when clients are connected
    void DisplayStartAttention(const QString& AMessageText, int AEscapeTime);
    void DisplayStopAttention();
    // The data module's dataset definition check: the protocol goes to the clipboard.
    void StartFetcher();

    QWidget* WarningPanel;
    QPushButton* Button1;
    QLabel* LConnUsersCount;
    QMenu* TrayMenu;
    QAction* N1; // Показать/скрыть
    QAction* N4; // Выход (tray)
    QAction* N2; // Параметры подключения к базе данных
    QAction* N10; // Параметры подключения к ФИАС
    QAction* N8; // Параметры подключения к прокси
    QAction* N9; // Оповещения
    QAction* N6; // Скрыть
    QAction* N7; // Выход
    QAction* N11; // Проверка наборов данных
    QSystemTrayIcon* TrayIcon;
    QTimer Timer1;

    bool CanClose = false;
    // Asked before an exit with connected clients; a test replaces it.
    std::function<bool()> ConfirmExit;
    // The boxes of the window; a test replaces them.
    std::function<void(const QString&AText)> ShowInfo, ShowError;

protected:
    bool event(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    TServerMain& FMain;
    TNotificationCenter* FCenter = nullptr;
    int FListener = 0;
    TNotifForm* FNotifForm = nullptr;
    bool FFinalClose = false;
    QTimer FTrayAnimation;
    QList<QIcon> FTrayFrames;
    int FTrayFrame = 0;
};

} // namespace ormel::server
