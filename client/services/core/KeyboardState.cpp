// The X keyboard's state, apart from the Qt sources: Xlib's macros clash with Qt's names.
#include "client/services/core/ServiceUtils.h"

#if defined(ORMEL_HAVE_X11)
#include <X11/XKBlib.h>
#endif

namespace ormel::client::services {

bool IsCapsLockOn()
{
#if defined(ORMEL_HAVE_X11)
    // one connection for the run; none without a display (offscreen, a terminal)
    static Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    unsigned int state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state & 1u) != 0; // the first indicator is Caps Lock
#else
    return false;
#endif
}

} // namespace ormel::client::services
