#pragma once
// The keyboard's Caps Lock light, for the login window's indicator.
namespace ormel::client {

// False where the display cannot tell (no X11 server, the offscreen platform).
bool CapsLockOn();

} // namespace ormel::client
