#pragma once
// The keyboard's Caps Lock light, for the login window's indicator, and its layout for the fields that take
// Latin names.
#include <QString>
#include <QStringList>

#include <functional>

namespace ormel::client {

// False where the display cannot tell (no X11 server, the offscreen platform).
bool CapsLockOn();

// Makes the keyboard's layout of the language ("en" English, "ru" Russian) the current one, among the layouts the
// user's X keyboard has. False where it has none of that language, or the display cannot switch (no X11 server:
// Wayland, the offscreen platform). The switch the program uses; a test may put its own in its place.
std::function<bool(const QString& ALanguage)>& KeyboardLanguageSwitch();
bool SelectKeyboardLanguage(const QString& ALanguage);
// The group of the X keyboard that holds the language's layout: from its symbols ("pc+us+ru:2+inet(evdev)"), else
// from the groups' names ("English (US)", "Russian"); -1 when none.
int KeyboardGroupOfLanguage(const QString& ASymbols, const QStringList& AGroupNames, const QString& ALanguage);

} // namespace ormel::client
