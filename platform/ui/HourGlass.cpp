#include "ui/HourGlass.h"

#include <QCursor>
#include <QGuiApplication>

namespace ormel::ui {

void HourGlassOn()
{
    // one level of the application's cursor stack, however often it is asked for
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void HourGlassOff()
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ormel::ui
