#pragma once
// The windows of reports, queries, import and export over a real ormhost on the demo database: a
// modal window met while a call runs, and the main menu's command rows by name.
#include "MainWindowFixture.h"
#include "client/shell/MainMenuCommands.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace ormel::test {

class ReportsWindowTest : public MainWindowBaseTest {
protected:
    // Runs AOpen while AOnModal sees each modal window of the class once; the window is closed after.
    template <typename TForm> void WithModal(const std::function<void()>& AOpen, const std::function<void(TForm&)>& AOnModal)
    {
        std::vector<QWidget*> seen;
        QTimer t;
        t.setInterval(30);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TForm*>(QApplication::activeModalWidget());
            if (!w || std::find(seen.begin(), seen.end(), w) != seen.end())
                return;
            seen.push_back(w);
            AOnModal(*w);
            if (w->isVisible())
                w->close();
        });
        t.start();
        AOpen();
    }
    const client::TMenuCommandRow& MenuRow(const char* AName)
    {
        for (const client::TMenuCommandRow& r : client::MainMenuCommandRows())
            if (QLatin1String(r.Name) == QLatin1String(AName))
                return r;
        throw std::runtime_error(AName);
    }
};

} // namespace ormel::test
