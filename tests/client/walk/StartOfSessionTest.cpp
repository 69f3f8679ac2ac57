// The start of a session as the user sees it: the start register's filter window comes up over the
// main window once it is on the screen, with the start splash gone, and its rows are in the list after it;
// the splash names the build's release.
#include "WalkFixture.h"
#include "client/refbooks/SpDataModule.h"
#include "client/startup/BootProcessForm.h"
#include "client/startup/ProgramVersion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Notes, as each filter window shows, whether the main window and the splash were on the screen.
class FilterShowSpy : public QObject {
public:
    int Shown = 0;
    bool MainVisible = false, SplashVisible = false;
    QString SplashRelease; // the release line of the start splash
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        auto* w = qobject_cast<QWidget*>(AObject);
        if (auto* splash = dynamic_cast<TBootProcessFrm*>(w); splash && AEvent->type() == QEvent::Show)
            SplashRelease = splash->VerSubNumLabel->text();
        if (AEvent->type() == QEvent::Show && w && w->isWindow()
            && w->findChild<QAbstractButton*>(QStringLiteral("OkFilterBtn"))) {
            ++Shown;
            MainVisible = MainForm() && MainForm()->isVisible();
            SplashVisible = false;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (dynamic_cast<TBootProcessFrm*>(top) && top->isVisible())
                    SplashVisible = true;
        }
        // the main window's first child: the start before the main window is done
        if (AEvent->type() == QEvent::ChildAdded && !MainBuilt && dynamic_cast<TMain*>(AObject)) {
            MainBuilt = true;
            refbooks::TSPDM* sp = refbooks::SPDM();
            PaymentRegistersOpenBeforeMain = sp && sp->DataSet(QStringLiteral("SpUNPReestrCDS")).Active();
        }
        return false;
    }
    bool MainBuilt = false, PaymentRegistersOpenBeforeMain = false;
};

class StartOfSessionTest : public ProgramWalkFixture {
protected:
    void SetUp() override
    {
        EnsureProgramApp();
        qApp->installEventFilter(&FSpy);
        ProgramWalkFixture::SetUp();
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&FSpy);
        ProgramWalkFixture::TearDown();
    }
    FilterShowSpy FSpy;
};

TEST_F(StartOfSessionTest, TheStartFilterComesOverTheShownMainWindow)
{
    Settle(300);
    ASSERT_EQ(FSpy.Shown, 1) << "the start register's filter window";
    EXPECT_TRUE(FSpy.MainVisible) << "the main window was not on the screen under the filter window";
    EXPECT_FALSE(FSpy.SplashVisible) << "the filter window came over the start splash";
    // the filter ran: the start register is open with its rows
    ASSERT_NE(Page().ReestrMenuItem, nullptr);
    ASSERT_NE(Page().CDS, nullptr);
    EXPECT_TRUE(Page().CDS->Active());
    EXPECT_GT(Page().CDS->RecordCount(), 0);
    // the splash names the build's release and the day it was built
    ASSERT_TRUE(AppBuildDate().isValid());
    EXPECT_EQ(FSpy.SplashRelease,
        QStringLiteral("релиз %1  от %2")
            .arg(QCoreApplication::applicationVersion().section(QLatin1Char('.'), 2, 2),
                AppBuildDate().toString(QStringLiteral("dd.MM.yyyy"))));
}

// The payment registers' book is read at the start, before the main window is made: its copy list
// holds its rows, and each register names its lease registers once the main window is there.
TEST_F(StartOfSessionTest, ThePaymentRegistersAreReadBeforeTheMainWindow)
{
    EXPECT_TRUE(FSpy.MainBuilt);
    EXPECT_TRUE(FSpy.PaymentRegistersOpenBeforeMain);
    refbooks::TSPDM* sp = refbooks::SPDM();
    ASSERT_NE(sp, nullptr);
    db::TDataSet& registers = sp->DataSet(QStringLiteral("SpUNPReestrCDS"));
    ASSERT_TRUE(registers.Active());
    EXPECT_EQ(registers.RecordCount(), std::stoi(Sql("select count(*) from SpUNPReestr")));
    EXPECT_EQ(sp->DataSet(QStringLiteral("SpUNPReestr_copyCDS")).RecordCount(), registers.RecordCount());
    int linked = 0;
    for (registers.First(); !registers.Eof(); registers.Next())
        linked += registers.FieldByName(QStringLiteral("ArReestr")).IsNull() ? 0 : 1;
    EXPECT_GT(linked, 0);
}

} // namespace
