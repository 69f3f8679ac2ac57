/*
 * Builds a frameless, topmost notice of an icon and one line of text, placed in the middle of the
 * primary screen. Nothing here shows or closes it; that is left to its owner.
 */
#include "client/startup/RestoreConnectionFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace ormel::client {

TRestoreConnectionFrm::TRestoreConnectionFrm(QWidget* AParent)
    : QWidget(AParent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("RestoreConnectionFrm"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Label = new QLabel(QStringLiteral("Выполняется попытка восстановить соединение с сервером приложения."), this);
    Label->setObjectName(QStringLiteral("Label"));
    layout->addWidget(Image);
    layout->addWidget(Label);
    setStyleSheet(QStringLiteral("#RestoreConnectionFrm { border: 1px solid palette(dark); background: palette(window); }"));
    // The size must be final before the move, which centres by rect(). With a 1920x1040 area at
    // the origin and a 400x64 window it goes to (760, 488).
    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace ormel::client
