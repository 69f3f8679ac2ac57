#pragma once
// The widget application of the ui tests, on Qt's offscreen platform, and a helper that answers the
// modal dialog the code under test is about to show.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace ormel::test {

inline QApplication* EnsureWidgetApp()
{
    static int argc = 1;
    static char name[] = "ormel_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // a test that starts the program's own application object keeps it
        if (auto* own = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return own;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        a->setApplicationDisplayName(QStringLiteral("Реестр имущества"));
        return a;
    }();
    return app;
}

// The first member of a fixture whose other members are widgets.
struct TWidgetApp {
    TWidgetApp() { EnsureWidgetApp(); }
};

// Runs AAnswer on the first modal widget that shows up (polling every 10 ms, for at most 5 s).
inline void WhenModal(std::function<void(QWidget*)> AAnswer)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, AAnswer] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            AAnswer(w);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace ormel::test
