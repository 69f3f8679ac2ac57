#include "client/startup/KeyboardState.h"

#include <QGuiApplication>

#if ORMEL_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace ormel::client {

bool CapsLockOn()
{
#if ORMEL_HAVE_X11
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (Display* d = x11->display()) {
            unsigned int state = 0;
            if (XkbGetIndicatorState(d, XkbUseCoreKbd, &state) == Success)
                return (state & 1u) != 0; // the first indicator is Caps Lock
        }
#endif
    return false;
}

} // namespace ormel::client
