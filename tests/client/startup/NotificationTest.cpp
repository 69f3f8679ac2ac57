// The client of the notification centre against a small listener speaking the centre's line protocol:
// the version line, notices queued as JSON and dispatched by type, the deferred box of a simple
// message and the panels of the "Уведомления" window.
#include "ClientFixture.h"
#include "client/startup/NotificationCenterClient.h"
#include "client/startup/NotifyMessageForm.h"
#include "ui/Dialogs.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QtEndian>

using namespace ormel;
using namespace ormel::client;
using ormel::test::ClientFixture;

namespace {

// Drives the notification client over a loopback socket while the test plays the centre by hand.
// SetUp starts the client against a listener, accepts its connection and takes the first line it
// sends; the handlers only append to lists or count, so a test can compare exactly what was
// dispatched. The listener lives on the test's thread and nothing moves unless events are
// processed, so the waits go through Until. The second test sends a broadcast by a server call
// instead and, built on another fixture, releases the client and restores the delay itself.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureClientApp();
        // Port 0 lets the system pick a free port, which serverPort() then reports to the client.
        ASSERT_TRUE(FListener.listen(QHostAddress::LocalHost, 0));
        SetSimpleMessageDelayMs(50);
        TNotificationHandlers h;
        h.UpdateIndicators = [this](bool c) { Indicators << c; };
        h.DoAttentionStart = [this](const QString& m, int minutes) { Started << QStringLiteral("%1/%2").arg(m).arg(minutes); };
        h.DoAttentionStop = [this] { ++Stopped; };
        LoadNotificationClient(QStringLiteral("127.0.0.1"), FListener.serverPort(), h);
        ASSERT_TRUE(Until([this] { return FListener.hasPendingConnections(); }));
        FPeer = FListener.nextPendingConnection();
        // Waiting for a full line, not just for bytes, keeps readLine from returning a fragment.
        ASSERT_TRUE(Until([this] { return FPeer->canReadLine(); }));
        FVersionLine = FPeer->readLine();
    }
    void TearDown() override
    {
        // The handlers capture this fixture, so the client is released while the lists they write
        // to still exist.
        ReleaseNotificationClient();
        SetSimpleMessageDelayMs(1000);
    }
    // Runs the event loop in slices of up to 10 ms until ADone holds or 5 seconds pass. The result
    // is a fresh call of ADone, so it must be cheap and repeatable.
    static bool Until(const std::function<bool()>& ADone)
    {
        QElapsedTimer t;
        t.start();
        while (!ADone() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return ADone();
    }
    QTcpServer FListener;
    // Owned by the listener, as Qt makes the accepted socket its child, so it is not deleted here.
    QTcpSocket* FPeer = nullptr;
    QByteArray FVersionLine;
    QList<bool> Indicators;
    QStringList Started;
    int Stopped = 0;
};

} // namespace

TEST_F(NotificationTest, NoticesAreDispatchedByTypeAndSimpleMessagesOpenABoxAndAPanel)
{
    EXPECT_TRUE(FVersionLine.startsWith("Ormdesk ") && FVersionLine.endsWith('\n')) << FVersionLine.toStdString();
    ASSERT_TRUE(Until([this] { return !Indicators.isEmpty(); }));
    EXPECT_EQ(Indicators, QList<bool> {true});
    EXPECT_TRUE(NotificationsConnected());

    // Counting from the present size keeps the check independent of notices already in the log.
    const int before = static_cast<int>(NotificationLog().size());
    QByteArray wire = "$E_SMSG\r\nПроверка\r\n$OK\r\n$E_SRTA\r\nРаботы\r\n2026-12-19T10:15:00.000Z\r\n";
    char minutes[4];
    // 15 becomes the bytes 00 00 00 0F. The explicit length 4 below is needed because a plain C
    // string would end at the first zero.
    qToBigEndian<qint32>(15, minutes);
    wire += QByteArray(minutes, 4) + "$OK\r\n$E_STPA\r\n$E_SMSG\r\nВторое\r\n$OK\r\n";
    QStringList boxes;
    // Closes one modal window and arms itself again until two texts are collected. It is a named
    // std::function so that the lambda can refer to itself.
    std::function<void(QWidget*)> answer = [&](QWidget* w) {
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(w))
            boxes << d->TextLabel->text();
        w->close();
        if (boxes.size() < 2)
            test::WhenModal(answer);
    };
    // Armed before anything is sent: a modal box runs its own event loop, and the wait below would
    // stay inside it until somebody closed the box.
    test::WhenModal(answer);
    // split across writes: the client reads whole notices only
    FPeer->write(wire.left(20));
    // With UTF-8 literals the cut falls inside a letter: the type line takes 9 bytes, five letters
    // take 10, and byte 20 is the first half of the sixth.
    FPeer->flush();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    FPeer->write(wire.mid(20));
    ASSERT_TRUE(Until([&] { return boxes.size() == 2; }));
    boxes.sort(); // the second opens over the first
    EXPECT_EQ(boxes, (QStringList {QStringLiteral("Второе"), QStringLiteral("Проверка")}));
    EXPECT_EQ(Started, QStringList {QStringLiteral("Работы/15")});
    EXPECT_EQ(Stopped, 1);
    // The three are both simple messages and the start of the works.
    ASSERT_EQ(NotificationLog().size(), before + 3); // the stop is not listed

    ShowNotifyMessageFrm();
    // Only a starting value; the loop replaces it with the notification window.
    auto* frm = QApplication::topLevelWidgets().last();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TNotifyMessageFrm*>(w))
            frm = w;
    QStringList titles;
    for (QLabel* l : frm->findChildren<QLabel*>(QStringLiteral("TitleLabel")))
        titles << l->text();
    // Only the last three titles are compared, since the window may also list older notices.
    EXPECT_EQ(titles.mid(titles.size() - 3),
        (QStringList {QStringLiteral("Сообщение от администратора"), QStringLiteral("Уведомление о технических работах"),
            QStringLiteral("Сообщение от администратора")}));
    // one more while the window is open comes in below at once
    FPeer->write("$E_SMSG\r\nТретье\r\n$OK\r\n");
    // This notice opens a box too. Arming after the write is in time, because no events are
    // processed between the two.
    test::WhenModal([](QWidget* w) { w->close(); });
    ASSERT_TRUE(Until([&] { return frm->findChildren<QLabel*>(QStringLiteral("TitleLabel")).size() == titles.size() + 1; }));
    frm->close();

    FPeer->abort();
    ASSERT_TRUE(Until([this] { return Indicators.size() == 2; }));
    EXPECT_FALSE(NotificationsConnected());
}

// The whole road: the administrator's broadcast through a real ormhost reaches the client's box and
// its "Уведомления" window.
TEST_F(ClientFixture, TheAdministratorsBroadcastThroughTheServerOpensABoxAndAPanel)
{
    ConnectThroughRelay();
    SetSimpleMessageDelayMs(50);
    QList<bool> indicators;
    FDM->NotificationHandlers.UpdateIndicators = [&](bool c) { indicators << c; };
    FDM->ConnectServerNotifications(false);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join('\n').toStdString();
    QElapsedTimer t;
    t.start();
    while (!NotificationsConnected() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(NotificationsConnected());
    // the centre greets the client's version line before it sends to it
    t.restart();
    while (!LogText().contains(QStringLiteral("версия библиотеки")) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    const int before = static_cast<int>(NotificationLog().size());
    QString box;
    // Armed before the call, so the box is answered whenever it opens; its text ends the wait
    // below.
    test::WhenModal([&](QWidget* w) {
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(w))
            box = d->TextLabel->text();
        w->close();
    });
    FDM->GetDMAppServer().Call(QStringLiteral("GetNotificationCenterSendMessage"), QStringLiteral("Проверка"));
    t.restart();
    while (box.isEmpty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(box, QStringLiteral("Проверка"));
    ASSERT_EQ(NotificationLog().size(), before + 1);
    EXPECT_TRUE(NotificationLog().last().contains(QStringLiteral("Проверка")));

    ShowNotifyMessageFrm();
    // Starts as null, so the assertion after the loop proves that the window was really found.
    QWidget* frm = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TNotifyMessageFrm*>(w))
            frm = w;
    ASSERT_NE(frm, nullptr);
    QStringList titles;
    for (QLabel* l : frm->findChildren<QLabel*>(QStringLiteral("TitleLabel")))
        titles << l->text();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), QStringLiteral("Сообщение от администратора"));
    frm->close();
    // The indicator handler refers to a local list, so the client is released before that list
    // goes out of scope.
    ReleaseNotificationClient();
    SetSimpleMessageDelayMs(1000);
}
