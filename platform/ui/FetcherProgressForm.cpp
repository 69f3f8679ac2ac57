/*
 * Builds a small frameless window with a title, a status text and a bar, which its caller drives
 * synchronously through the two setters.
 */
#include "ui/FetcherProgressForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace ormel::ui {

TFetcherProgressFrm::TFetcherProgressFrm(QWidget* AParent)
    : QWidget(AParent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FetcherProgressFrm"));
    setFixedSize(271, 62);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    lbTitle = new QLabel(QStringLiteral("Выполнение:"), this);
    lbStatus = new QLabel(this);
    row->addWidget(lbTitle);
    row->addWidget(lbStatus, 1);
    layout->addLayout(row);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar);
    // Without a primary screen the window stays where the platform puts it.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFetcherProgressFrm::SetStatus(const QString& AText)
{
    lbStatus->setText(AText);
    // The caller's work blocks the event loop, so pending repaints are run here. User input is
    // held back, so a click cannot start another action in the middle of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFetcherProgressFrm::SetProgress(int AValue, bool IsMax)
{
    // Set the maximum before the positions: QProgressBar ignores a value outside its range.
    if (IsMax)
        ProgressBar->setMaximum(AValue);
    else
        ProgressBar->setValue(AValue);
}

} // namespace ormel::ui
