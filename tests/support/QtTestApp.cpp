/*
 * Returns the existing application object or creates one from static arguments, since Qt refers to
 * argc and argv throughout its life.
 */
#include "QtTestApp.h"

#include <QCoreApplication>

namespace ormel::test {

QCoreApplication* EnsureCoreApp()
{
    if (QCoreApplication::instance())
        return QCoreApplication::instance();
    static int argc = 1;
    static char name[] = "ormel-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return &app;
}

} // namespace ormel::test
