// The cards as the main window opens them on screens of 1366×768 and 1920×1080, over a real ormhost on
// the demo database: the premises card opened a second time and the claim card from its register lie
// inside the screen, and their buttons show their whole captions.
#include "MainWindowFixture.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The screen a test of this file asks for by the end of its name ("…1366x768").
QSize ScreenOfTest()
{
    const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)x(\\d+)$")).match(name);
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// What a window shown on the screen shows badly: its frame beyond the screen, a button cut short of its caption.
QStringList Faults(QWidget& AWindow)
{
    QStringList r;
    const QRect screen = AWindow.screen()->availableGeometry();
    if (!screen.contains(AWindow.frameGeometry()))
        r << QStringLiteral("%1: %2×%3 at %4,%5 beyond the screen %6×%7")
                 .arg(AWindow.windowTitle())
                 .arg(AWindow.frameGeometry().width())
                 .arg(AWindow.frameGeometry().height())
                 .arg(AWindow.frameGeometry().x())
                 .arg(AWindow.frameGeometry().y())
                 .arg(screen.width())
                 .arg(screen.height());
    for (QPushButton* b : AWindow.findChildren<QPushButton*>())
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
            r << QStringLiteral("\"%1\" %2 wide of %3 (window %4×%5, its least %6×%7, hint %8×%9, parent %10 least %11, max %12)")
                     .arg(b->text())
                     .arg(b->width())
                     .arg(b->minimumSizeHint().width())
                     .arg(AWindow.width())
                     .arg(AWindow.height())
                     .arg(AWindow.minimumSizeHint().width())
                     .arg(AWindow.minimumSizeHint().height())
                     .arg(AWindow.sizeHint().width())
                     .arg(AWindow.sizeHint().height())
                     .arg(b->parentWidget()->width())
                     .arg(b->parentWidget()->minimumSizeHint().width())
                     .arg(b->parentWidget()->maximumWidth());
    return r;
}

class WindowSizesTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        const QSize want = ScreenOfTest();
        if (!QCoreApplication::instance() && want.isValid()) {
            // the offscreen screen of the asked size, for this process
            const QString config
                = QDir::temp().filePath(QStringLiteral("ormel-screen-%1x%2.json").arg(want.width()).arg(want.height()));
            QFile f(config);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %2, "
                                   "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                        .arg(want.width())
                        .arg(want.height())
                        .toUtf8());
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
            static int argc = 1;
            static char name[] = "ormel_window_sizes";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        FOwnScreen = QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->size() == want;
        if (!FOwnScreen)
            return; // the test runs again in a process of its own screen
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
        Boxes = std::make_unique<MessageLog>();
    }
    void TearDown() override
    {
        if (!FOwnScreen)
            return;
        Boxes.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // In a process whose screen is another: the same test in a process of its own, which must pass.
    bool RunElsewhere()
    {
        if (FOwnScreen)
            return false;
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("ORMEL_SCREEN_CHILD")) << "the screen asked for was not made";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORMEL_SCREEN_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                    .arg(QString::fromLatin1(info->test_suite_name()), QString::fromLatin1(info->name()))});
        EXPECT_TRUE(child.waitForFinished(300000));
        EXPECT_EQ(child.exitCode(), 0);
        return true;
    }
    // The card the register's current row opens, looked at once it is shown, then closed.
    QStringList CardFaults(int ANode, int AID, QString* ATitle = nullptr)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page->FindNode(ANode);
        if (!node)
            return {QStringLiteral("no tree node %1").arg(ANode)};
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return {QStringLiteral("no row %1").arg(AID)};
        QStringList faults {QStringLiteral("the card did not open")};
        QTimer look;
        look.setInterval(50);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* card = QApplication::activeModalWidget();
            if (!card || !card->isVisible() || dynamic_cast<ui::TOrmelTaskDialog*>(card))
                return;
            look.stop();
            QApplication::processEvents();
            faults = Faults(*card);
            if (ATitle)
                *ATitle = card->windowTitle();
            card->close();
        });
        look.start();
        page->ShowCard(1, nullptr, nullptr);
        look.stop();
        return faults;
    }
    void CardsFit()
    {
        // the premises card: opened the first time, and again as it was left
        for (const char* time : {"first", "second"}) {
            SCOPED_TRACE(time);
            const QStringList faults = CardFaults(2, 125);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        // the claim card from its register
        QString title;
        const QStringList faults = CardFaults(27, 1, &title);
        EXPECT_EQ(title, QStringLiteral("Карточка этапов претензионной работы юридического отдела"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    bool FOwnScreen = false;
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<MessageLog> Boxes;
};

TEST_F(WindowSizesTest, TheCardsFitTheScreenOf1366x768)
{
    if (RunElsewhere())
        return;
    CardsFit();
}

TEST_F(WindowSizesTest, TheCardsFitTheScreenOf1920x1080)
{
    if (RunElsewhere())
        return;
    CardsFit();
}

} // namespace
