#pragma once
// The application object Qt's event loops and sockets expect, created once for a test program.
class QCoreApplication;

namespace ormel::test {
QCoreApplication* EnsureCoreApp();
} // namespace ormel::test
