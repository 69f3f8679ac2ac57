/*
 * Builds the client's main window, runs its caption clock, connection indicator and keep-alive
 * call, and takes the window down again. The constructor makes the widgets and timers first, then
 * hooks the window into the data module's callbacks, connects the server's notices and ends with
 * CreateWithServices, which relies on all of these. Errors of the keep-alive call go to
 * AppException: a lost connection stops that timer and starts the data module's restore timer, and
 * OnSessionRestored starts the keep-alive again. The destructor empties the callbacks that hold
 * the window before it clears the pointer behind MainForm.
 */
#include "client/shell/Main.h"

#include "client/integrations/ZerevSync.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/AttentionForm.h"
#include "client/shell/StyleHub.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace ormel::client {

namespace {

// Set at the start of the constructor's body, so code called during creation may already get a
// window that is only partly built.
TMain* GMain = nullptr;

} // namespace

TMain* MainForm()
{
    return GMain;
}

TMain::TMain(TDM& ADM, QWidget* AParent)
    : QMainWindow(AParent)
    , FDM(ADM)
{
    GMain = this;
    setObjectName(QStringLiteral("Main"));
    // wide enough for the tree at its designed width beside the register buttons
    resize(1280, 800);

    auto* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("FileN"));
    file->addAction(QStringLiteral("Выход"), this, &QWidget::close)->setObjectName(QStringLiteral("N1"));

    auto* split = new QSplitter(this);
    auto* tree = new QTreeWidget(split);
    tree->setObjectName(QStringLiteral("ReestrTree"));
    tree->setHeaderHidden(true);
    tree->setMinimumWidth(173);
    LPanel = tree;
    auto* pages = new QTabWidget(split);
    pages->setObjectName(QStringLiteral("PageControl"));
    pages->setTabBarAutoHide(true);
    auto* mainTab = new QWidget(pages);
    mainTab->setObjectName(QStringLiteral("MainTab"));
    pages->addTab(mainTab, QStringLiteral("Основной"));
    PageControl = pages;
    split->setObjectName(QStringLiteral("cxSplitter"));
    // Index 1 is the page control: it takes the extra width when the window grows, while the tree
    // keeps its own.
    split->setStretchFactor(1, 1);
    split->setSizes({265, 835});
    setCentralWidget(split);

    UserStatusLabel = new QLabel(GlobalInfo().UserName, this);
    UserStatusLabel->setObjectName(QStringLiteral("UserStatusLabel"));
    ServerStatusLabel = new QLabel(this);
    ServerStatusLabel->setObjectName(QStringLiteral("ServerStatusLabel"));
    IndNotify = new QLabel(this);
    IndNotify->setObjectName(QStringLiteral("IndNotify"));
    statusBar()->addWidget(UserStatusLabel);
    statusBar()->addWidget(ServerStatusLabel);
    statusBar()->addPermanentWidget(IndNotify);
    // QLabel has no click signal, so a click on the indicator is caught in eventFilter.
    IndNotify->installEventFilter(this);
    try {
        ServerStatusLabel->setText(
            QStringLiteral("Сервер: ") + FDM.GetDMAppServer().Call(QStringLiteral("getServerName")).AsString());
    } catch (const std::exception&) {
        ServerStatusLabel->setText(QStringLiteral("Сервер: неизвестно"));
    }
    UpdateIndicators(false);

    Timer = new QTimer(this);
    Timer->setInterval(1500);
    // The caption shows minutes; at 1500 ms a new minute appears at most about a second and a half
    // late.
    connect(Timer, &QTimer::timeout, this, [this] { SetCaption(); });
    Timer->start();
    SetCaption();

    // the constants give the interval and start it; without the service layer ten minutes
    TestConnectionTimer = new QTimer(this);
    TestConnectionTimer->setInterval(600000);
    connect(TestConnectionTimer, &QTimer::timeout, this, [this] {
        try {
            TestConnectionTimerTimer();
        } catch (const std::exception& e) {
            AppException(e);
        }
    });
    if (!services::HasServices())
        TestConnectionTimer->start();

    AppLockTimer = new QTimer(this);
    AppLockTimer->setInterval(3600000);
    // Answer 1 is consent; closeEvent takes anything else as a refusal.
    ConfirmClose = [] {
        return ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите выйти из системы?"), ui::miConfirmation,
                   {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
            == 1;
    };

    FDM.OnSessionRestored = [this] {
        // A QTimer with interval 0 fires on each pass of the event loop, so with that interval it
        // is left stopped.
        if (TestConnectionTimer->interval() != 0)
            TestConnectionTimer->start();
    };
    // Reads GMain and not a captured window, so it can still be called after the window is gone
    // and then gives false.
    FDM.KlientExitAllowed = [] { return GMain != nullptr; };
    FDM.NotificationHandlers.UpdateIndicators = [this](bool connected) { UpdateIndicators(connected); };
    FDM.NotificationHandlers.DoAttentionStart
        = [this](const QString& AText, int AEscapeTime) { DoAttentionStart(AText, AEscapeTime); };
    FDM.NotificationHandlers.DoAttentionStop = [this] { DoAttentionStop(); };
    try {
        FDM.ConnectServerNotifications(false);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        // the window opens all the same, without the server's notices
        FDM.UserInterface().Error(QString::fromUtf8(e.what()), {});
    }
    // Comes last because the steps use what was made above, such as TestConnectionTimer, whose
    // interval and start come from the constants.
    CreateWithServices();
}

TMain::~TMain()
{
    StyleHub().OnColorsChanged = nullptr;
    ReleaseNotificationClient();
    integrations::UnloadZerevSyncLibrary();
    // These callbacks captured this window as a plain pointer; left in place, a late notice would
    // call into a destroyed object.
    FDM.NotificationHandlers = {};
    FDM.OnSessionRestored = nullptr;
    if (services::HasServices())
        services::AppLock() = {};
    GMain = nullptr;
}

void TMain::SetCaption()
{
    // the department's name of the program once the constants are read
    QString name = services::HasServices() ? services::SystemConsts().AppName : QString();
    if (name.isEmpty())
        name = QGuiApplication::applicationDisplayName();
    setWindowTitle(name + QStringLiteral("     ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}

void TMain::UpdateIndicators(bool AConnected)
{
    IndNotify->setPixmap(
        style()->standardIcon(AConnected ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    IndNotify->setToolTip(AConnected ? QStringLiteral("Подключен") : QStringLiteral("Нет подключения"));
}

void TMain::TestConnectionTimerTimer()
{
    FDM.GetDMAppServer().Call(QStringLiteral("CheckConnect"));
}

void TMain::AppException(const std::exception& E)
{
    if (dynamic_cast<const EAbort*>(&E))
        return;
    // One message is recognised by its whole text besides the connection errors; with any other
    // wording it would be shown as a plain error and no restore would start.
    if (IsConnectionError(E) || QString::fromUtf8(E.what()) == QStringLiteral("Вызванный объект был отключен от клиентов")) {
        // The loss is already being handled, or the program is ending: no second message and no
        // second restore.
        if (FDM.SessionLost() || FDM.Terminated())
            return;
        // Stopped before the message, since timers go on firing while a modal dialog is open and
        // the next failed call would report the same loss again.
        TestConnectionTimer->stop();
        FDM.UserInterface().Error(
            QStringLiteral("Прервано соединение с сервером приложения. Будет произведена попытка восстановить соединение."),
            QStringLiteral("Внимание!"));
        FDM.RestoreConnectionTimer.start();
        return;
    }
    ui::ShowErrorMsg(QString::fromUtf8(E.what()));
}

bool TMain::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == IndNotify && AEvent->type() == QEvent::MouseButtonRelease)
        ShowNotifyMessageFrm();
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TMain::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    // The stored width is applied at the first show only; later shows keep what the user has
    // dragged.
    if (FTreeWidthPending) {
        FTreeWidthPending = false;
        ApplyTreeWidth();
        // a window maximised as it is shown is laid out at its final width a moment later
        QTimer::singleShot(0, this, [this] { ApplyTreeWidth(); });
    }
}

void TMain::closeEvent(QCloseEvent* AEvent)
{
    // Stays false when the constant cannot be read, so a lost connection cannot keep the program
    // from closing.
    bool ask = false;
    try {
        ask = services::ReadConstValue(QStringLiteral("OLVCloseQuery"), QStringLiteral("N"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
    }
    // the maintenance notice's countdown closes the program: no question while it is up
    const bool notice = AttentionForm() && AttentionForm()->isVisible();
    // A refusal leaves before anything is removed or stored, so the window goes on with its work
    // folder intact.
    if (ask && !notice && ConfirmClose && !ConfirmClose()) {
        AEvent->ignore();
        return;
    }
    // the work folder of the run's temporary files, never the system's temporary folder itself
    if (!WorkTempDir.isEmpty() && QDir(WorkTempDir) != QDir(QDir::tempPath()))
        QDir(WorkTempDir).removeRecursively();
    // Stored here while the panel is still visible; StoreButtonBarWidth skips a hidden one.
    StoreButtonBarWidth();
    AEvent->accept();
}

} // namespace ormel::client
