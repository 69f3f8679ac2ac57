#include "client/startup/KeyboardState.h"

#include <QGuiApplication>
#include <QSet>

#if ORMEL_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace ormel::client {

namespace {

#if ORMEL_HAVE_X11
Display* AppDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

QString AtomText(Display* ADisplay, Atom AAtom)
{
    if (AAtom == None)
        return {};
    char* text = XGetAtomName(ADisplay, AAtom);
    const QString r = text ? QString::fromUtf8(text) : QString();
    if (text)
        XFree(text);
    return r;
}

bool SwitchX11Layout(const QString& ALanguage)
{
    Display* d = AppDisplay();
    if (!d)
        return false;
    XkbDescPtr kb = XkbAllocKeyboard();
    if (!kb)
        return false;
    QString symbols;
    QStringList groups;
    if (XkbGetNames(d, XkbSymbolsNameMask | XkbGroupNamesMask, kb) == Success && kb->names) {
        symbols = AtomText(d, kb->names->symbols);
        for (int i = 0; i < XkbNumKbdGroups; ++i)
            groups << AtomText(d, kb->names->groups[i]);
    }
    XkbFreeKeyboard(kb, 0, True);
    const int group = KeyboardGroupOfLanguage(symbols, groups, ALanguage);
    if (group < 0)
        return false;
    const bool done = XkbLockGroup(d, XkbUseCoreKbd, unsigned(group)) == True;
    XFlush(d);
    return done;
}
#endif

} // namespace

bool CapsLockOn()
{
#if ORMEL_HAVE_X11
    if (Display* d = AppDisplay()) {
        unsigned int state = 0;
        if (XkbGetIndicatorState(d, XkbUseCoreKbd, &state) == Success)
            return (state & 1u) != 0; // the first indicator is Caps Lock
    }
#endif
    return false;
}

int KeyboardGroupOfLanguage(const QString& ASymbols, const QStringList& AGroupNames, const QString& ALanguage)
{
    const bool english = ALanguage == QLatin1String("en");
    const QStringList layouts = english ? QStringList {QStringLiteral("us"), QStringLiteral("gb")} : QStringList {ALanguage};
    // the parts of the symbols that are no layout of a group
    static const QSet<QString> kOptions {QStringLiteral("pc"), QStringLiteral("inet"), QStringLiteral("group"),
        QStringLiteral("compose"), QStringLiteral("terminate"), QStringLiteral("ctrl"), QStringLiteral("altwin"),
        QStringLiteral("capslock"), QStringLiteral("level3"), QStringLiteral("level5"), QStringLiteral("lv3"),
        QStringLiteral("keypad"), QStringLiteral("kpdl"), QStringLiteral("nbsp"), QStringLiteral("srvr_ctrl"),
        QStringLiteral("shift"), QStringLiteral("eurosign"), QStringLiteral("rupeesign"), QStringLiteral("evdev"),
        QStringLiteral("aliases"), QStringLiteral("empty")};
    for (const QString& wanted : layouts) {
        bool first = true;
        for (const QString& part : ASymbols.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
            const QString name = part.section(QLatin1Char('('), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
            if (kOptions.contains(name.toLower()))
                continue;
            int group = 0;
            if (part.contains(QLatin1Char(':'))) {
                bool ok = false;
                group = part.section(QLatin1Char(':'), 1).section(QLatin1Char('('), 0, 0).toInt(&ok) - 1;
                if (!ok || group < 0)
                    continue;
            } else if (!first)
                continue;
            first = false;
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return group;
        }
    }
    const QString prefix = english ? QStringLiteral("English") : QStringLiteral("Russian");
    for (int i = 0; i < AGroupNames.size(); ++i)
        if (AGroupNames[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

std::function<bool(const QString& ALanguage)>& KeyboardLanguageSwitch()
{
#if ORMEL_HAVE_X11
    static std::function<bool(const QString&)> f = SwitchX11Layout;
#else
    static std::function<bool(const QString&)> f = [](const QString&) { return false; };
#endif
    return f;
}

bool SelectKeyboardLanguage(const QString& ALanguage)
{
    const auto& f = KeyboardLanguageSwitch();
    return f && f(ALanguage);
}

} // namespace ormel::client
