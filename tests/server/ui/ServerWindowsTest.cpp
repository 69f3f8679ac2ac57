// The server's windows on Qt's offscreen platform: the exit rules of the main window, and what the
// settings windows write and when the running server takes the new values.
#include "PgTestDatabase.h"
#include "ServerTestSettings.h"
#include "server/ui/ConnectFrm.h"
#include "server/ui/MainForm.h"
#include "server/ui/NotifForm.h"
#include "server/ui/ProxyFrm.h"
#include "server/utils/ServerSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel::server;

namespace {

// One QApplication serves every test of the process: the function-local static makes it on the
// first call and later calls return the same pointer. It is never deleted, so the windows of any
// test can rely on it to the end of the run.
QApplication* App()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static, not locals of the call.
    static int argc = 1;
    static char name[] = "ormel_server_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform plugin is chosen inside the constructor, so the variable has to be set
        // before it; set later, it would have no effect and a machine without a display could not
        // run the tests.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

// Answers every message box the windows show and keeps their texts.
class TMessageCatcher {
public:
    // A modal box blocks its caller in a nested event loop, and the timer goes on firing in that
    // loop. Each tick accepts at most one box, so boxes shown one after another are answered in
    // turn and their texts stay in order.
    TMessageCatcher()
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is open or when it is another kind of
            // dialog; such a dialog is left open.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Texts << box->text();
                box->accept();
            }
        });
        FTimer.start();
    }
    QStringList Texts;

private:
    QTimer FTimer;
};

// Gives each test its own directory, ini file and server state. FDir is declared before FMain, so
// FMain is destroyed first, while the directory still exists.
class ServerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        // The environment belongs to the whole process; each SetUp points the key path into its
        // own directory, before the test stores any settings.
        qputenv("ORMEL_SETTINGS_KEY", FDir.filePath(QStringLiteral("settings.key")).toLocal8Bit());
        FMain.SetIniFileName(FDir.filePath(QStringLiteral("Ormel_Server.ini")));
    }
    // An ini file that cannot be opened gives an empty text, in which nothing is found. A check
    // that a password is absent therefore needs a second one that the settings were written, such
    // as reading them back with ReadServerSettings.
    QString IniText() const
    {
        QFile f(FMain.IniFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir FDir;
    TServerMain FMain;
};

} // namespace

TEST_F(ServerWindowsTest, MainWindowAsksBeforeEndingAServerWithClients)
{
    TMainFrm form(FMain);
    form.StartInTray(); // offscreen has no tray: the window shows
    EXPECT_TRUE(form.isVisible());
    // AddConnection takes a change, not a total: the -2 further down brings the count back to
    // zero.
    FMain.AddConnection(2);
    form.SetCaption();
    EXPECT_EQ(form.LConnUsersCount->text(), "Подключено: 2");

    int asked = 0;
    // The comma operator counts the question and then returns the answer: false stays, true exits.
    form.ConfirmExit = [&] { return ++asked, false; };
    form.ExitClick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form.isVisible()); // "Отмена" keeps the server
    form.ConfirmExit = [&] { return ++asked, true; };
    form.ExitClick();
    EXPECT_FALSE(form.isVisible());

    FMain.AddConnection(-2);
    TMainFrm idle(FMain);
    idle.StartInTray();
    // The answer here is a refusal, so the window can only be hidden if the question was skipped;
    // the count staying at 2 shows the same.
    idle.ConfirmExit = [&] { return ++asked, false; };
    idle.ExitClick(); // no clients: no question
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(idle.isVisible());
}

TEST_F(ServerWindowsTest, TheOperatorWindowAnnouncesWithdrawsAndAllowsWork)
{
    // Declared before both windows, so it outlives them: the main window is given its address and
    // the operator window is built on it.
    TNotificationCenter center(FMain.IniFileName());
    TMainFrm form(FMain);
    EXPECT_FALSE(form.N9->isEnabled()) << "no centre, no window";
    form.SetNotificationCenter(&center);
    EXPECT_TRUE(form.N9->isEnabled());
    form.show();
    EXPECT_TRUE(form.WarningPanel->isHidden());

    TNotifForm n(center);
    QStringList info;
    // Information and errors go into one list, so the later comparison with a single text also
    // shows that no error was reported.
    n.ShowInfo = [&](const QString& t) { info << t; };
    n.ShowError = [&](const QString& t) { info << "error: " + t; };
    EXPECT_EQ(n.windowTitle(), "Оповещения");
    EXPECT_EQ(n.SendBtn->text(), "Отправить");
    // This window is never shown, so isVisible would be false for all its controls; isHidden tells
    // whether the control itself was hidden.
    EXPECT_TRUE(n.PanelEscapeTime->isHidden());
    n.cbMessageType->setCurrentIndex(1);
    EXPECT_FALSE(n.PanelEscapeTime->isHidden());
    EXPECT_FALSE(n.RefreshBtn->isHidden());
    EXPECT_TRUE(n.cxMemo1->toPlainText().startsWith("В связи с проведением технических работ на сервере"));
    EXPECT_EQ(n.Mode, TNotifForm::mdAnnounce);
    EXPECT_EQ(n.SendBtn->text(), "Уведомить");

    n.cxSpinEdit1->setValue(5);
    n.SendBtnClick();
    bool active = false;
    ormel::TDateTime started;
    int32_t minutes = 0;
    center.GetTechWorkInfo(active, started, minutes);
    EXPECT_TRUE(active);
    EXPECT_EQ(minutes, 5);
    EXPECT_EQ(n.Mode, TNotifForm::mdWithdraw);
    EXPECT_EQ(n.SendBtn->text(), "Отозвать");
    // 5 minutes are 300 seconds; the tolerance of 2 allows for time passing between the start and
    // the check.
    EXPECT_NEAR(n.EscapeTimeSecs, 300, 2);
    // Pending events are run before each look at the main window's panel, so a change that travels
    // through the event queue has arrived.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.WarningPanel->isHidden()) << "the main window shows the maintenance";

    // The countdown is set and ticked by hand, so nothing waits for real seconds. 245 is 4 * 60 +
    // 5, and the tick shows this value, not one less.
    n.EscapeTimeSecs = 245;
    n.Timer1Timer();
    EXPECT_EQ(n.SendBtn->text(), "(04:05) Отозвать");
    // The tick that finds the last second stops the timer and moves the button from withdrawing
    // the announcement to allowing work again.
    n.EscapeTimeSecs = 1;
    n.Timer1Timer();
    EXPECT_FALSE(n.Timer1.isActive());
    EXPECT_EQ(n.Mode, TNotifForm::mdAllow);
    EXPECT_EQ(n.SendBtn->text(), "Разрешить работу");
    n.SendBtnClick();
    center.GetTechWorkInfo(active, started, minutes);
    EXPECT_FALSE(active);
    EXPECT_EQ(info, QStringList {"Работа в программе разблокирована!"});
    EXPECT_EQ(n.SendBtn->text(), "Уведомить");
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.WarningPanel->isHidden());

    // a start with no time to leave, as a client's administrator may send it, and its end from the main window
    center.SendStartAttention("Работы", 0);
    QCoreApplication::processEvents();
    // With zero minutes there is nothing to count down, so the window goes straight to mdAllow and
    // skips mdWithdraw.
    EXPECT_EQ(n.Mode, TNotifForm::mdAllow);
    EXPECT_FALSE(form.WarningPanel->isHidden());
    {
        TNotifForm reopened(center);
        EXPECT_EQ(reopened.cbMessageType->currentIndex(), 1) << "opens on the maintenance while it is on";
        EXPECT_EQ(reopened.SendBtn->text(), "Разрешить работу");
    }
    form.Button1->click();
    QCoreApplication::processEvents();
    center.GetTechWorkInfo(active, started, minutes);
    EXPECT_FALSE(active);
    EXPECT_TRUE(form.WarningPanel->isHidden());
    EXPECT_EQ(n.Mode, TNotifForm::mdAnnounce);

    // a client's start while the window shows a plain message: the window turns to the maintenance
    // with the client's text and minutes; a stop while it shows a plain message leaves its caption
    n.cbMessageType->setCurrentIndex(0);
    n.cxMemo1->setPlainText("Обед");
    EXPECT_EQ(n.SendBtn->text(), "Отправить");
    center.SendStartAttention("Обновление сервера", 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(n.cbMessageType->currentIndex(), 1);
    EXPECT_EQ(n.cxMemo1->toPlainText(), "Обновление сервера");
    EXPECT_EQ(n.cxSpinEdit1->value(), 7);
    EXPECT_EQ(n.Mode, TNotifForm::mdWithdraw);
    // Only the ending is compared, since a tick may already have put the remaining time in front.
    EXPECT_TRUE(n.SendBtn->text().endsWith("Отозвать")) << n.SendBtn->text().toStdString();
    n.cbMessageType->setCurrentIndex(0);
    EXPECT_EQ(n.SendBtn->text(), "Отправить");
    center.SendStopAttention();
    QCoreApplication::processEvents();
    // The mode follows the centre even while the caption does not; turning back to the maintenance
    // type below brings out the caption of the new mode.
    EXPECT_EQ(n.Mode, TNotifForm::mdAnnounce);
    EXPECT_EQ(n.SendBtn->text(), "Отправить") << "the button sends a plain message";
    n.cbMessageType->setCurrentIndex(1);
    EXPECT_EQ(n.SendBtn->text(), "Уведомить");

    // Line breaks become blanks, and pairs of blanks are replaced in one pass: two shrink to one,
    // but three only to two.
    EXPECT_EQ(TNotifForm::OneLine("a\r\nb  c   d\ne"), "a b c  d e");
    EXPECT_EQ(TNotifForm::Countdown(245), "04:05");
    // 6000 seconds are 100 minutes: minutes run past 59 and are not turned into hours.
    EXPECT_EQ(TNotifForm::Countdown(6000), "100:00");

    FMain.AddConnection(3);
    // Qt takes ownership of a posted event and deletes it after delivery, so it must come from
    // new.
    QCoreApplication::postEvent(&form, new QEvent(static_cast<QEvent::Type>(TMainFrm::kRefreshCounterEvent)));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.LConnUsersCount->text(), "Подключено: 3");
    FMain.AddConnection(-3);
}

TEST_F(ServerWindowsTest, TheDataModulesCheckPutsItsProtocolOnTheClipboard)
{
    ormel::test::PgTestDatabase db;
    // libpq takes the port from PGPORT when a connection names none, so it is set before the
    // module connects.
    qputenv("PGPORT", db.Env().Port.toUtf8());
    FMain.SetSettings(ormel::test::ServerSettingsFor(db));
    TMainFrm form(FMain);
    QStringList info, errors;
    form.ShowInfo = [&](const QString& t) { info << t; };
    form.ShowError = [&](const QString& t) { errors << t; };
    QGuiApplication::clipboard()->clear();
    form.N11->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // An ASSERT, not an EXPECT, since the lines below index into the list and would read past its
    // end.
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info[1], "Протокол скопирован в буфер обмена.");
    const QString protocol = QGuiApplication::clipboard()->text();
    // every query text of the module runs on the demo database
    EXPECT_EQ(protocol, "Замечания отсутствуют") << protocol.left(4000).toStdString();
    EXPECT_EQ(info[0], "Обработка завершена. Замечания отсутствуют.");
}

TEST_F(ServerWindowsTest, DatabaseWindowWritesAtOnceButAppliesOnlyWithoutClients)
{
    TConnectFrm form(FMain);
    form.cbDBType->setCurrentIndex(1);
    form.cbDBTypeChange();
    EXPECT_EQ(form.DBUserNameEdit->text(), "postgres");
    form.cbDBType->setCurrentIndex(0);
    form.cbDBTypeChange();
    EXPECT_EQ(form.DBUserNameEdit->text(), "sa");

    form.cbDBType->setCurrentIndex(1);
    form.ServerNameEdit->setText("db1");
    form.DBUserNameEdit->setText("ormhost");
    form.ServerPasswordEdit->setText("pa55-word");
    form.DBNameComboBox->setEditText("reestr");
    // One connected client is enough to make the click below store the settings without applying
    // them.
    FMain.AddConnection(1);
    {
        // The catcher must exist before the click, because the click does not return until its box
        // is answered.
        TMessageCatcher catcher;
        form.ApplyBtn->click();
        EXPECT_EQ(catcher.Texts, QStringList {"Изменения вступят в силу после перезапуска сервера приложения"});
    }
    EXPECT_EQ(FMain.Settings().ServerName, QString()); // the running server keeps its settings
    const TServerSettings stored = ReadServerSettings(FMain.IniFileName());
    EXPECT_EQ(stored.ServerName, "db1");
    EXPECT_EQ(stored.ServerPassword, "pa55-word");
    EXPECT_FALSE(IniText().contains("pa55-word")); // never in clear

    FMain.AddConnection(-1);
    TConnectFrm again(FMain);
    again.ServerNameEdit->setText("db2");
    {
        TMessageCatcher catcher;
        again.ApplyBtn->click();
        EXPECT_EQ(catcher.Texts, QStringList {"Изменения применены!"});
    }
    EXPECT_EQ(FMain.Settings().ServerName, "db2");
}

TEST_F(ServerWindowsTest, ProxyWindowEnablesFieldsOnlyForManualAndAppliesAtOnce)
{
    // Clients are connected on purpose: unlike the database settings, the proxy settings take
    // effect all the same.
    FMain.AddConnection(3);
    TProxyFrm form(FMain);
    EXPECT_TRUE(form.NotProxyRadioButton->isChecked());
    EXPECT_FALSE(form.HostEdit->isEnabled());
    form.ManualProxyRadioButton->setChecked(true);
    EXPECT_TRUE(form.HostEdit->isEnabled());
    EXPECT_TRUE(form.PortEdit->isEnabled());
    form.HostEdit->setText("proxy.local");
    form.PortEdit->setValue(3128);
    form.PassEdit->setText("proxy-secret");
    {
        TMessageCatcher catcher;
        form.ApplyBtn->click();
        EXPECT_EQ(catcher.Texts, QStringList {"Изменения применены!"});
    }
    EXPECT_EQ(FMain.Settings().Proxy.UseProxyType, TServerProxyType::sptManual);
    EXPECT_EQ(FMain.Settings().Proxy.Port, 3128);
    EXPECT_FALSE(IniText().contains("proxy-secret"));
    EXPECT_EQ(ReadServerSettings(FMain.IniFileName()).Proxy.Password, "proxy-secret");
}
