/*
 * Builds the start-up splash, fades it in and moves its progress bar while start-up work occupies
 * the same thread. The constructor does not register the window: SetBootProgress reaches it
 * through the pointer given to SetBootProcessFrm and does nothing while that is null.
 */
#include "client/startup/BootProcessForm.h"

#include "client/startup/GlobalInfo.h"
#include "client/startup/ProgramVersion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cmath>

namespace ormel::client {

namespace {
// Not owned. Whoever destroys the splash has to set this back to null, because SetBootProgress
// tests for nothing else.
TBootProcessFrm* GBootProcessFrm = nullptr;
}

TBootProcessFrm* BootProcessFrm()
{
    return GBootProcessFrm;
}
void SetBootProcessFrm(TBootProcessFrm* AFrm)
{
    GBootProcessFrm = AFrm;
}

TBootProcessFrm::TBootProcessFrm(QWidget* AParent)
    : QWidget(AParent, Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("BootProcessFrm"));
    setFixedSize(787, 551);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(rect());
    Image->setScaledContents(true);
    // The folder and the name are simply joined, so AppDir must end with a separator.
    const QString splash = GlobalInfo().Dirs.AppDir + QStringLiteral("Splash.jpg");
    if (QFile::exists(splash))
        Image->setPixmap(QPixmap(splash));
    else
        Image->setStyleSheet(
            QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1d4e89, stop:1 #0b2545);"));
    imgProgress = new QLabel(this);
    imgProgress->setObjectName(QStringLiteral("imgProgress"));
    imgProgress->setStyleSheet(QStringLiteral("background: #6fb1fc;"));
    imgProgress->setGeometry(10, 517, 0, 26);
    LabelMessage = new QLabel(this);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setItalic(true);
    f.setPixelSize(12);
    LabelMessage->setFont(f);
    LabelMessage->setStyleSheet(QStringLiteral("color: white;"));
    LabelMessage->setGeometry(28, 494, 567, 18);
    const auto version = [this](const char* name, int top) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        QFont b(QStringLiteral("Arial"));
        b.setBold(true);
        l->setFont(b);
        l->setStyleSheet(QStringLiteral("color: white;"));
        l->setGeometry(600, top, 180, 20);
        return l;
    };
    VerNumLabel = version("VerNumLabel", 471);
    VerSubNumLabel = version("VerSubNumLabel", 493);
    VerNumLabel->setText(QStringLiteral("версия ") + AppVersionText() + QStringLiteral(" от 18.04.2019"));
    VerSubNumLabel->setText(AppReleaseText());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TBootProcessFrm::AnimateShow()
{
    // Each step is meant to last 20 ms, about 600 ms in all, and slow painting skips steps to keep
    // that time. A 65 ms repaint at step 5 adds (65 - 20) / 20 = 2, so the loop goes on with step
    // 8. Step 30 reaches only 240 of 255, hence the full opacity set after the loop.
    for (int step = 1; step <= 30; ++step) {
        QElapsedTimer t;
        t.start();
        setWindowOpacity(step * 8 / 255.0);
        repaint();
        const qint64 elapsed = t.elapsed();
        if (elapsed < 20)
            QThread::msleep(static_cast<unsigned long>(20 - elapsed));
        else
            step += static_cast<int>((elapsed - 20) / 20);
    }
    setWindowOpacity(1.0);
}

void SetBootProgress(const QString& AMessage, int APercent)
{
    if (!GBootProcessFrm)
        return;
    GBootProcessFrm->LabelMessage->setText(GBootProcessFrm->LabelMessage->fontMetrics().elidedText(
        AMessage, Qt::ElideRight, GBootProcessFrm->LabelMessage->width()));
    // 40 percent gives 306 pixels and 100 gives 765. The value is not clamped, so callers keep it
    // within 0 to 100.
    GBootProcessFrm->imgProgress->resize(static_cast<int>(std::lround(APercent * 7.65)), 26);
    // Lets the splash repaint during start-up; other waiting events are handled here too.
    QCoreApplication::processEvents();
}

} // namespace ormel::client
