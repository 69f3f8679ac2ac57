#pragma once
// The program as a user starts it: the application object, its style and translations, a real ormhost on
// the demo database, the administrator's log-in, and the session of ormdesk with its own registrations,
// hooks and main window. Nothing is registered or filled by the test: the boxes the program shows are
// real windows, answered by a watcher that keeps what each showed.
#include "../startup/ClientFixture.h"
#include "EndApplicationAfterTests.h"
#include "client/integrations/EmbeddedBrowser.h"
#include "client/rules/AllRules.h"
#include "client/services/core/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/OrmelApplication.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPaintStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <cxxabi.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace ormel::test {

// The class of a window as the program names it (without its namespaces).
inline QString WindowClass(const QObject* AWidget)
{
    int status = 0;
    const char* raw = typeid(*AWidget).name();
    char* name = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    QString r = QString::fromLatin1(status == 0 && name ? name : raw);
    std::free(name);
    return r.section(QStringLiteral("::"), -1);
}

// Answers every modal window while it lives: a message is kept (its text) and answered with its
// "Нет"/"Отмена" (a window that will not close is answered "Да" the second time), a filter window runs
// with its defaults, any other window is kept by class and handed to OnWindow, or closed.
class ModalWatcher {
public:
    struct TMessage {
        QString Title, Text;
    };
    QList<TMessage> Messages;
    QStringList Windows; // the classes of the modal windows, in order
    QStringList Filters; // the filter windows run
    bool Agree = false; // every question answered "Да"
    // What is done to a modal window that is not a message or a filter; unset or false: it is closed.
    std::function<bool(QWidget*)> OnWindow;

    ModalWatcher()
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FTimer.start();
    }
    void Reset()
    {
        Messages.clear();
        Windows.clear();
        Filters.clear();
    }
    // The texts of the error boxes.
    QStringList Errors() const
    {
        QStringList r;
        for (const TMessage& m : Messages)
            if (m.Title == QStringLiteral("Ошибка"))
                r << m.Text;
        return r;
    }
    QStringList Texts() const
    {
        QStringList r;
        for (const TMessage& m : Messages)
            r << m.Text;
        return r;
    }
    // Closes AWindow from the event loop (a question its closing asks runs a loop this watcher answers).
    void CloseLater(QWidget* AWindow)
    {
        QPointer<QWidget> w(AWindow);
        QTimer::singleShot(0, [this, w] {
            if (w && w->isVisible()) {
                ++FCloseTries[w.data()];
                w->close();
            }
        });
    }

private:
    void Tick()
    {
        // a window that was hidden (a dialog kept to be shown again) is a new one when it shows again
        for (auto it = FSeen.begin(); it != FSeen.end();)
            if (!it.value() || !it.value()->isVisible()) {
                FCloseTries.remove(it.key());
                it = FSeen.erase(it);
            } else
                ++it;
        for (auto it = FAnswered.begin(); it != FAnswered.end();)
            it = !it.value() || !it.value()->isVisible() ? FAnswered.erase(it) : std::next(it);
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(m)) {
            if (FAnswered.contains(d))
                return;
            FAnswered.insert(d, d);
            Messages << TMessage {
                d->TitleLabel->text().isEmpty() ? d->windowTitle() : d->TitleLabel->text(), d->TextLabel->text()};
            // under a window that did not close the first time its question is agreed to
            bool agree = Agree;
            for (auto it = FCloseTries.cbegin(); it != FCloseTries.cend(); ++it)
                agree = agree || (FSeen.value(it.key()) && it.value() > 1);
            QPushButton* pick = nullptr;
            for (QPushButton* b : d->Buttons) {
                const QString t = b->text().remove(QLatin1Char('&'));
                if (!agree && (t == QStringLiteral("Нет") || t == QStringLiteral("Отмена") || t == QStringLiteral("Cancel")))
                    pick = b;
                if (agree && (t == QStringLiteral("Да") || t == QStringLiteral("OK")))
                    pick = b;
            }
            if (!pick && !d->Buttons.isEmpty())
                pick = d->Buttons.front();
            QPointer<QPushButton> p(pick);
            QPointer<QDialog> dd(d);
            QTimer::singleShot(0, [p, dd] {
                if (p)
                    p->click();
                else if (dd)
                    dd->reject();
            });
            return;
        }
        if (FSeen.contains(m)) {
            // a window handed on or closing: closed again while it stays (at most a few times)
            if (FCloseTries.value(m) > 0 && FCloseTries.value(m) < 6 && FLastClose.elapsed() > 300) {
                FLastClose.restart();
                CloseLater(m);
            }
            return;
        }
        FSeen.insert(m, m);
        if (auto* box = qobject_cast<QMessageBox*>(m)) {
            Messages << TMessage {box->windowTitle(), box->text()};
            CloseLater(box);
            return;
        }
        if (auto* ok = m->findChild<QAbstractButton*>(QStringLiteral("OkFilterBtn")); ok && ok->isVisible()) {
            Filters << WindowClass(m);
            QPointer<QAbstractButton> b(ok);
            QTimer::singleShot(0, [b] {
                if (b)
                    b->click();
            });
            return;
        }
        Windows << WindowClass(m);
        FLastClose.restart();
        if (!OnWindow || !OnWindow(m))
            CloseLater(m);
    }

    QTimer FTimer;
    QHash<QObject*, QPointer<QWidget>> FAnswered;
    QHash<QWidget*, QPointer<QWidget>> FSeen;
    QHash<QWidget*, int> FCloseTries;
    QElapsedTimer FLastClose;
};

// The addresses and files the program handed to the desktop's programs.
inline QStringList& OutsideOpened()
{
    static QStringList r;
    return r;
}

class ProgramWalkFixture : public ClientFixture {
protected:
    static void EnsureProgramApp()
    {
        if (QCoreApplication::instance())
            return;
        // the offscreen platform repeats this for every window shown
        static QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
                  if (AText.contains(QLatin1String("propagateSizeHints")) || AText.contains(QLatin1String("window opacity")))
                      return;
                  // what the program hands to the desktop (a browser, a spreadsheet) is kept, not opened
                  if (AText.contains(QLatin1String("openUrl()")) || AText.contains(QLatin1String("openDocument()"))) {
                      OutsideOpened() << AText.section(QLatin1Char('\''), 1, 1);
                      return;
                  }
                  if (previous)
                      previous(AType, AContext, AText);
                  else
                      std::fprintf(stderr, "%s\n", qPrintable(AText));
              });
        static int argc = 1;
        static char name[] = "ormdesk";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        client::integrations::PrepareEmbeddedBrowsing(); // the map window's engine, as the program does it
        test::EndApplicationAfterTests();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        auto* app = new client::TOrmelApplication(argc, argv);
        app->setApplicationName(QStringLiteral("ormdesk"));
        app->setApplicationDisplayName(QStringLiteral("Реестр муниципального имущества"));
        app->setQuitOnLastWindowClosed(false); // the walk closes windows; the program's end is not walked
        ui::InstallProgramStyle();
        client::LoadQtTranslations(*app);
    }
    void SetUp() override
    {
        EnsureProgramApp();
        ClientFixture::SetUp();
        if (HasFatalFailure())
            return;
        ConnectThroughRelay(true);
        if (HasFatalFailure())
            return;
        qputenv("PGPORT", FDb.Env().Port.toUtf8()); // the client's own connection finds the test cluster
        // what the log-in window keeps of the session
        rpc::TAppServer& server = FDM->GetDMAppServer();
        client::TGlobalInfo& g = client::GlobalInfo();
        g.CanUseFIAS = server.Call(QStringLiteral("CanUseFIAS")).AsInteger() == 1;
        g.UserID = server.Get(QStringLiteral("UserID")).AsInteger();
        g.UserName = QStringLiteral("admin");
        FServices = std::make_unique<client::services::TClientServices>(*FDM, client::datasets::ProgramRules());
        FServices->DirectConnectionText = server.Call(QStringLiteral("GetConnectionString"), int32_t(0)).AsString();
        client::PrepareUserFiles();
        FWatcher = std::make_unique<ModalWatcher>();
        FSession = std::make_unique<client::TOrmdeskSession>(*FDM, *FServices);
        Settle(200);
    }
    void TearDown() override
    {
        FSession.reset();
        FWatcher.reset();
        FServices.reset();
        ClientFixture::TearDown();
    }
    client::TMain& Main() { return FSession->Main(); }
    client::TMainReestrPage& Page() { return *FSession->Main().Reestrs; }
    // Lets the event loop run for a while (what a command shows a moment later).
    static void Settle(int AMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < AMs)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::string Sql(const std::string& AText)
    {
        PgConn c = FDb.Connect();
        return PgValue(c.get(), AText);
    }

    std::unique_ptr<client::services::TClientServices> FServices;
    std::unique_ptr<ModalWatcher> FWatcher;
    std::unique_ptr<client::TOrmdeskSession> FSession;
};

} // namespace ormel::test
