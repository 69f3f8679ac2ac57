#pragma once
// The main window of the client: the caption clock, the status bar with the user and the server, the
// notification indicator, the keep-alive timer and the lost-connection branch of the application's
// exception handler.
#include <QMainWindow>
#include <QPointer>
#include <exception>
#include <functional>

class QLabel;
class QTimer;

namespace ormel::client {

class TDM;
class TMainReestrPage;
class TAppIdleLock;

class TMain : public QMainWindow {
public:
    explicit TMain(TDM& ADM, QWidget* AParent = nullptr);
    ~TMain() override;
    TDM& DM() { return FDM; }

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
    // The creation steps that need the service layer, in their order: the configuration datasets, the
    // system constants, the settings folder, the reference books, the tree's width, the user's database.
    void CreateWithServices();
    // The system constants of the run, and what they set on the window (the connection test).
    void ReadSystemConsts();
    // The creation steps of their own, in the order the window takes them: the payment system's
    // export values and the fixed Word export's name; the document system, the state lists and the
    // totals columns; the base text of the family documents; the mass-operation panel at start; who
    // manages reports; the grids' look and the table-changed records; the embedded browser.
    void InitPaymentExportConsts();
    void InitConstDrivenParts();
    void StoreFamilyDocsLinkSQL();
    void InitMassOperOnStart();
    void SetManageReportsFlag();
    void InitGridLook();
    void InitEmbeddedBrowser();
    // The mass-operation panel shown (set by the panel); ALoadLastList: with the list of the last run.
    std::function<void(bool ALoadLastList)> ShowMainMassOper;
    void OpenReferenceBooks();
    // The land-lease contract kind 167 exists and is not deleted (read at creation).
    bool LArDogType167Exists = false;
    // The work folder "Temp/Files" of the user where the run's temporary files go; removed at close.
    QString WorkTempDir;
    // The user's database filter: "(SpBase_ID Is Null Or SpBase_ID=<base>)".
    QString UserBaseFilter;
    // The menu commands of this window.
    void ShowAbout();
    void ShowConfig();
    // Once, a second after creation: the screen size, the tip of the day, the user's daily query and
    // the land-control reminders.
    QTimer* TimerAutoRunProc = nullptr;
    void AutoRunProc();
    // The user's automatic query, at most once a day: its day stamped on the user's row, then run.
    void AutoRunUserQuery();
    void ConnectMenuCommands();
    // "ButtonBar_Width" of section "MainForm": the tree's width without the forms' scaling; and whether
    // the window was maximised ("Maximized").
    void StoreButtonBarWidth();
    static constexpr int kDesignTreeWidth = 265;
    // The tree's width to show, scaled: the stored or the designed one, laid out once the window is shown.
    int TreeWidth = kDesignTreeWidth;
    void ApplyTreeWidth();
    // Shown maximised when it was at the last close.
    void ShowAsStored();
    // The idle lock's unlock window (the services' lock shows it over the dimmed work area).
    std::function<bool()> UnlockWindow; // unset: the unlock window asks for the password
    std::function<void()> Terminate; // unset: the program ends
    // The idle minutes before the lock (0 or less: no lock), at start and after the global settings.
    void ApplyAppLockTimeOut(int AMinutes);
    // The administrator's maintenance notice (the notification centre's "StartTechnicalWork").
    void DoAttentionStart(const QString& AMessageText, int AEscapeTime);
    void DoAttentionStop();

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TDM& FDM;
    bool FTreeWidthPending = true; // until the first layout of the shown window
    QPointer<TAppIdleLock> FIdleLock;
};

// The main window while it exists (the application's exception handler reaches it).
TMain* MainForm();

} // namespace ormel::client
