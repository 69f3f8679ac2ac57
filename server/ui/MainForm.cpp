#include "server/ui/MainForm.h"

#include "server/module/ModuleFetcher.h"
#include "server/ui/ConnectFrm.h"
#include "server/ui/FIASConnectFrm.h"
#include "server/ui/NotifForm.h"
#include "server/ui/ProxyFrm.h"
#include "server/utils/ServerVersion.h"
#include "ui/FetcherProgressForm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <memory>

namespace ormel::server {

namespace {

// The tray frames: a server box whose light goes round.
QList<QIcon> MakeTrayFrames()
{
    QList<QIcon> frames;
    for (int i = 0; i < 4; ++i) {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x30, 0x50, 0x90));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(4, 2, 24, 28, 4, 4);
        for (int j = 0; j < 4; ++j) {
            p.setBrush(j == i ? QColor(0x40, 0xE0, 0x40) : QColor(0x90, 0xA0, 0xC0));
            p.drawEllipse(QPointF(16, 7 + j * 6.0), 2.2, 2.2);
        }
        frames << QIcon(pm);
    }
    return frames;
}

template <typename TForm> void ShowModalSettings(TServerMain& AMain, QWidget* AParent)
{
    TForm form(AMain, AParent);
    form.exec();
}

} // namespace

TMainFrm::TMainFrm(TServerMain& AMain, QWidget* AParent)
    : QMainWindow(AParent)
    , FMain(AMain)
{
    setWindowTitle(GetServerVersionText());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ShowInfo = [this](const QString& AText) { QMessageBox::information(this, windowTitle(), AText); };
    ShowError = [this](const QString& AText) { QMessageBox::critical(this, windowTitle(), AText); };
    ConfirmExit = [this] {
        return QMessageBox::warning(this, windowTitle(),
                   QStringLiteral("К серверу подключены пользователи!!!\nВы действительно хотите закрыть сервер приложения?"),
                   QMessageBox::Yes | QMessageBox::Cancel)
            == QMessageBox::Yes;
    };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    WarningPanel = new QWidget(central);
    WarningPanel->setFixedHeight(41);
    WarningPanel->setAutoFillBackground(true);
    QPalette wp = WarningPanel->palette();
    wp.setColor(QPalette::Window, QColor(0xFF, 0x7F, 0x80));
    wp.setColor(QPalette::WindowText, Qt::white);
    WarningPanel->setPalette(wp);
    auto* wl = new QHBoxLayout(WarningPanel);
    auto* attention = new QLabel(QStringLiteral("ВНИМАНИЕ"), WarningPanel);
    QFont bold = attention->font();
    bold.setBold(true);
    attention->setFont(bold);
    wl->addWidget(attention);
    wl->addWidget(new QLabel(QStringLiteral("Активирован режим обслуживания программы."), WarningPanel), 1);
    Button1 = new QPushButton(QStringLiteral("Разрешить работу"), WarningPanel);
    wl->addWidget(Button1);
    WarningPanel->hide();
    layout->addWidget(WarningPanel);
    layout->addStretch(1);
    setCentralWidget(central);

    LConnUsersCount = new QLabel(QStringLiteral("Подключено: 0"), this);
    QPalette lp = LConnUsersCount->palette();
    lp.setColor(QPalette::WindowText, Qt::gray);
    LConnUsersCount->setPalette(lp);
    statusBar()->addWidget(LConnUsersCount);

    QMenu* n5 = menuBar()->addMenu(QStringLiteral("Подключение"));
    N2 = n5->addAction(QStringLiteral("Параметры подключения к базе данных"));
    N10 = n5->addAction(QStringLiteral("Параметры подключения к ФИАС"));
    N8 = n5->addAction(QStringLiteral("Параметры подключения к прокси"));
    N9 = menuBar()->addAction(QStringLiteral("Оповещения"));
    N9->setEnabled(false); // until the window has a notification centre
    connect(N9, &QAction::triggered, this, [this] { N9Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    QMenu* service = menuBar()->addMenu(QStringLiteral("Сервис"));
    N11 = service->addAction(QStringLiteral("Проверка наборов данных"));
    connect(N11, &QAction::triggered, this, [this] { StartFetcher(); });
    N6 = menuBar()->addAction(QStringLiteral("Скрыть"));
    N7 = menuBar()->addAction(QStringLiteral("Выход"));
    connect(N2, &QAction::triggered, this, [this] { ShowModalSettings<TConnectFrm>(FMain, this); });
    connect(N10, &QAction::triggered, this, [this] { ShowModalSettings<TFIASConnectFrm>(FMain, this); });
    connect(N8, &QAction::triggered, this, [this] { ShowModalSettings<TProxyFrm>(FMain, this); });
    connect(N6, &QAction::triggered, this, [this] { ShowMainForm(false); });
    connect(N7, &QAction::triggered, this, [this] { ExitClick(); });

    TrayMenu = new QMenu(this);
    N1 = TrayMenu->addAction(QStringLiteral("Показать/скрыть"));
    TrayMenu->addSeparator();
    N4 = TrayMenu->addAction(QStringLiteral("Выход"));
    connect(N1, &QAction::triggered, this, [this] { ShowMainForm(!isVisible()); });
    connect(N4, &QAction::triggered, this, [this] { ExitClick(); });

    FTrayFrames = MakeTrayFrames();
    setWindowIcon(FTrayFrames.first());
    TrayIcon = new QSystemTrayIcon(FTrayFrames.first(), this);
    TrayIcon->setContextMenu(TrayMenu);
    TrayIcon->setToolTip(QStringLiteral("Сервер приложения"));
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick) {
            ShowMainForm(true);
            SetCaption();
        }
    });
    FTrayAnimation.setInterval(125);
    connect(&FTrayAnimation, &QTimer::timeout, this, [this] {
        FTrayFrame = (FTrayFrame + 1) % FTrayFrames.size();
        TrayIcon->setIcon(FTrayFrames[FTrayFrame]);
    });
    // Nothing tells the window of new connections; it looks while it is shown.
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (isVisible())
            SetCaption();
    });
    Timer1.start();

    // Wide enough for the whole menu, centred on the screen.
    resize(qMax(menuBar()->sizeHint().width() + 24, 420), qMax(sizeHint().height(), 140));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TMainFrm::~TMainFrm()
{
    SetNotificationCenter(nullptr);
}

void TMainFrm::SetNotificationCenter(TNotificationCenter* ACenter)
{
    if (FCenter)
        FCenter->RemoveAttentionListener(FListener);
    FCenter = ACenter;
    N9->setEnabled(FCenter != nullptr);
    if (!FCenter)
        return;
    // the centre tells from the thread that started or stopped; the window changes on its own
    TNotificationCenter::TAttentionListener l;
    l.Started = [this](const QString& AText, int32_t AEscapeTime) {
        QMetaObject::invokeMethod(
            this, [this, AText, AEscapeTime] { DisplayStartAttention(AText, AEscapeTime); }, Qt::QueuedConnection);
    };
    l.Stopped = [this] {
        QMetaObject::invokeMethod(
            this, [this] { DisplayStopAttention(); }, Qt::QueuedConnection);
    };
    FListener = FCenter->AddAttentionListener(std::move(l));
}

void TMainFrm::N9Click()
{
    if (!FCenter)
        return;
    TNotifForm form(*FCenter, this);
    FNotifForm = &form;
    form.exec();
    FNotifForm = nullptr;
}

void TMainFrm::Button1Click()
{
    if (!FCenter)
        return;
    try {
        FCenter->SendStopAttention();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

bool TMainFrm::event(QEvent* AEvent)
{
    if (AEvent->type() == kRefreshCounterEvent) {
        SetCaption();
        return true;
    }
    if (AEvent->type() == kFinalCloseEvent) {
        FinalClose();
        return true;
    }
    return QMainWindow::event(AEvent);
}

void TMainFrm::StartInTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon->show();
        FTrayAnimation.start();
    } else {
        ShowMainForm(true);
    }
}

void TMainFrm::ShowMainForm(bool AShow)
{
    if (AShow) {
        show();
        raise();
        activateWindow();
    } else {
        hide();
    }
}

void TMainFrm::SetCaption()
{
    LConnUsersCount->setText(QStringLiteral("Подключено: ") + QString::number(FMain.ConnectCount()));
}

void TMainFrm::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (FCenter) {
        bool active = false;
        TDateTime started;
        int32_t minutes = 0;
        FCenter->GetTechWorkInfo(active, started, minutes);
        WarningPanel->setVisible(active);
    }
    SetCaption();
}

void TMainFrm::FinalClose()
{
    FFinalClose = true;
    close();
}

void TMainFrm::ExitClick()
{
    if (FMain.ConnectCount() != 0 && !(ConfirmExit && ConfirmExit()))
        return;
    CanClose = true;
    close();
}

void TMainFrm::closeEvent(QCloseEvent* AEvent)
{
    // Without a tray a hidden window could not come back: closing it then ends the server as "Выход" does.
    if (FFinalClose || CanClose || !TrayIcon->isVisible()) {
        if (!FFinalClose && !CanClose && FMain.ConnectCount() != 0 && !(ConfirmExit && ConfirmExit())) {
            AEvent->ignore();
            return;
        }
        AEvent->accept();
        QCoreApplication::quit();
        return;
    }
    AEvent->ignore();
    hide();
}

void TMainFrm::DisplayStartAttention(const QString&, int)
{
    if (isVisible())
        WarningPanel->show();
}

void TMainFrm::DisplayStopAttention()
{
    if (isVisible())
        WarningPanel->hide();
}

void TMainFrm::StartFetcher()
{
    QString protocol;
    try {
        auto progress = std::make_unique<ui::TFetcherProgressFrm>();
        progress->show();
        shared::TFetcherUI fetcherUI;
        fetcherUI.SetStatus = [&progress](const QString& t) { progress->SetStatus(t); };
        fetcherUI.SetProgress = [&progress](int v, bool isMax) { progress->SetProgress(v, isMax); };
        fetcherUI.Close = [&progress] { progress.reset(); };
        fetcherUI.ShowMessage = ShowInfo;
        protocol = RunModuleFetcher(FMain.Settings(), fetcherUI);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    QGuiApplication::clipboard()->setText(protocol);
    ShowInfo(QStringLiteral("Протокол скопирован в буфер обмена."));
}

} // namespace ormel::server
