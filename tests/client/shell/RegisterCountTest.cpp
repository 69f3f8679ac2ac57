// The record count of a register list taken off its first paint, over a real ormhost on the demo database:
// the main page shows its first page with the count on its way and the count follows once, after the grid
// has painted, and so does a list window shown after its opening; a refresh or another register while the
// count is on its way shows only its own count; a page or a list window closed meanwhile asks nothing; a list
// window's grid mode for a small, a middle and a large list ends as the count chooses it. The count by the
// list's provider is sent ahead and taken when answered: calls made meanwhile on the connection get their
// own answers.
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/objects/AppartSpisForm.h"
#include "client/services/openers/ListCount.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "shared/OrmelDBCore.h"
#include "ui/OrmelGrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QThread>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Sets the flag when the watched widget paints.
class PaintSeen : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

class RegisterCountTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // every count the program asks of the server goes through its count hook
        FSaved = shared::GlobalGetRecordCountFunc;
        shared::GlobalGetRecordCountFunc = [this](db::TDataSet& ADataSet) {
            ++Asked;
            PaintedBeforeAsk = Paint.Painted;
            return FSaved(ADataSet);
        };
    }
    void TearDown() override
    {
        shared::GlobalGetRecordCountFunc = FSaved;
        MainWindowTest::TearDown();
    }
    void AddPremises(int ACount)
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat) "
            "select 5000000 + g, 5000000 + g, 'Б' || g, 'Помещение для подсчета № ' || g, 'Помещение ' || g, 2, 2, 1, "
            "timestamp '2020-01-01' from generate_series((select count(*) from Appart where ID > 5000000) + 1, "
            "(select count(*) from Appart where ID > 5000000) + "
                + std::to_string(ACount) + ") g");
    }
    // The events of the loop until the count has come; false when it did not.
    static bool WaitForCount(services::TListCountRequest& ARequest)
    {
        for (int i = 0; i < 2000 && ARequest.Pending(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
        return !ARequest.Pending();
    }
    static void Turn(int ATimes = 40)
    {
        for (int i = 0; i < ATimes; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    static void SetPacket(db::TDataSet* ADataSet, int APacket)
    {
        auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
        ASSERT_NE(cds, nullptr);
        cds->SetPacketRecords(APacket);
    }
    static const TReestrMenuItem* Item(TMainReestrPage& APage, int AID) { return APage.NodeItem(APage.FindNode(AID)); }
    // the count's part of the status line
    static std::string Status(int ACount) { return " Записей: " + std::to_string(ACount); }
    static std::string PendingStatus()
    {
        return (QStringLiteral(" Записей: ") + services::TListCountRequest::PendingText()).toStdString();
    }

    int Asked = 0;
    bool PaintedBeforeAsk = false;
    PaintSeen Paint;

private:
    shared::TGetRecordCountFunc FSaved;
};

TEST_F(RegisterCountTest, TheFirstPageShowsThenTheCountFollowsOnceThePageHasPainted)
{
    TMain main(*FDM);
    main.resize(1000, 700);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->CDS && page->cxDBGrid);
    const int n = DemoCount("2");
    ASSERT_GT(n, 3);

    // a list read whole in its first packet counts at once, without the server
    Asked = 0;
    page->CDS->Close();
    page->Init(Item(*page, 2));
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), Status(n));
    EXPECT_FALSE(page->CountRequest()->Pending());
    EXPECT_EQ(Asked, 0);

    // read in packets of 2: the first page and its status first, the count once the grid has painted
    SetPacket(page->CDS, 2);
    page->cxDBGrid->viewport()->installEventFilter(&Paint);
    Paint.Painted = false;
    page->CDS->Close();
    page->Init(Item(*page, 2));
    ASSERT_TRUE(page->CDS->Active());
    EXPECT_LT(page->CDS->RecordCount(), n);
    EXPECT_GT(page->cxDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), PendingStatus());
    EXPECT_EQ(Asked, 0);
    ASSERT_TRUE(WaitForCount(*page->CountRequest()));
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), Status(n));
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(PaintedBeforeAsk);

    // the selection shows the count it has; nothing more is asked
    QItemSelectionModel* sel = page->cxDBGrid->selectionModel();
    sel->select(page->cxDBGrid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(page->CountStatus->text().toStdString(), Status(n) + " (выделено: 2)");
    Turn();
    EXPECT_EQ(Asked, 1);
}

TEST_F(RegisterCountTest, ARefreshOrAnotherRegisterWhileTheCountIsOnItsWayShowsOnlyItsOwnCount)
{
    TMain main(*FDM);
    main.resize(1000, 700);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->CDS);
    const int n = DemoCount("2");
    SetPacket(page->CDS, 2);
    page->CDS->Close();
    page->Init(Item(*page, 2));
    ASSERT_TRUE(page->CountRequest()->Pending());

    // more rows, and a refresh before the first count came: the new count only
    AddPremises(5);
    Asked = 0;
    page->RefreshBtnClick();
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), PendingStatus());
    ASSERT_TRUE(WaitForCount(*page->CountRequest()));
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), Status(n + 5));
    EXPECT_EQ(Asked, 1);

    // another register while the count is on its way: its count, and the first never shows
    page->CDS->Close();
    page->Init(Item(*page, 2));
    ASSERT_TRUE(page->CountRequest()->Pending());
    Asked = 0;
    page->InitReestrMenuNode(page->FindNode(7));
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    const std::string subjects = page->RecordCountStatusStr.toStdString();
    EXPECT_EQ(subjects, Status(page->CDS->RecordCount()));
    Turn();
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), subjects);
    EXPECT_EQ(Asked, 0);
}

// The count goes ahead on the list's connection once the grid has painted; the loop turns on while the
// server counts, and calls made meanwhile on that connection get their own answers, the count's kept for it.
TEST_F(RegisterCountTest, TheCountSentAheadLeavesTheConnectionToTheWindowsCallsMeanwhile)
{
    TMain main(*FDM);
    main.resize(1000, 700);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->CDS && page->cxDBGrid);
    const int n = DemoCount("2");
    SetPacket(page->CDS, 2);
    const auto sendCount = [&] {
        page->CDS->Close();
        Asked = 0;
        page->Init(Item(*page, 2));
        for (int i = 0; i < 5000 && !page->CountRequest()->Sent() && page->CountRequest()->Pending(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    };

    // a call and the list's own reads while the count is on its way: each its own answer, then the count
    sendCount();
    ASSERT_TRUE(page->CountRequest()->Sent());
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), PendingStatus());
    EXPECT_EQ(Asked, 0) << "the count is taken on a later turn than it was sent";
    const Variant date = FDM->GetDMAppServer().Call(QStringLiteral("GetServerDate"));
    EXPECT_GT(date.AsFloat(), 40000.0);
    page->CDS->Last(); // the list's remaining packets, read meanwhile
    EXPECT_EQ(page->CDS->RecordCount(), n);
    ASSERT_TRUE(WaitForCount(*page->CountRequest()));
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), Status(n));
    EXPECT_EQ(Asked, 1);

    // a refresh while the count is on its way: the first answer is dropped and only the new count shows
    sendCount();
    ASSERT_TRUE(page->CountRequest()->Sent());
    AddPremises(3);
    Asked = 0;
    page->RefreshBtnClick();
    ASSERT_TRUE(WaitForCount(*page->CountRequest()));
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), Status(n + 3));
    EXPECT_EQ(Asked, 1);
    EXPECT_GT(FDM->GetDMAppServer().Call(QStringLiteral("GetServerDate")).AsFloat(), 40000.0);

    // asked now, as a caller that needs the count before going on: sent and taken at once
    sendCount();
    ASSERT_TRUE(page->CountRequest()->Pending());
    page->CountRequest()->RunNow();
    EXPECT_FALSE(page->CountRequest()->Pending());
    EXPECT_EQ(page->RecordCountStatusStr.toStdString(), Status(n + 3));
}

// A count the server takes long over runs there apart: the server answers at once that it counts and the
// window asks again, while the connection's calls are answered without waiting for it.
TEST_F(RegisterCountTest, ALongCountLeavesTheConnectionsCallsAnsweredWhileTheServerCounts)
{
    TMain main(*FDM);
    ASSERT_TRUE(WaitForCount(*main.Reestrs->CountRequest()));
    db::TClientDataSet list;
    list.SetRemoteServer(static_cast<db::TClientDataSet*>(main.Reestrs->CDS)->RemoteServer());
    list.SetProviderName(QStringLiteral("SpTelTypeProv"));
    // each row past the first packet takes 5 ms to make: the count takes more than 1.5 s
    list.SetCommandText(
        QStringLiteral("select g as N, case when g > 65 then pg_sleep(0.005) end as S from generate_series(1, 400) g"));
    list.SetPacketRecords(64);
    list.Open();
    ASSERT_EQ(list.RecordCount(), 64);
    services::TListCountRequest request(nullptr);
    QString shown;
    ASSERT_FALSE(request.Ask(&list, nullptr, [&](const QString& AText) { shown = AText; }));
    for (int i = 0; i < 500 && !request.Sent(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_TRUE(request.Sent());
    int answeredMeanwhile = 0;
    for (int i = 0; i < 1000 && request.Pending(); ++i) {
        EXPECT_GT(FDM->GetDMAppServer().Call(QStringLiteral("GetServerDate")).AsFloat(), 40000.0);
        answeredMeanwhile += request.Pending() ? 1 : 0;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_FALSE(request.Pending());
    EXPECT_TRUE(shown.contains(QStringLiteral("400"))) << shown.toStdString();
    EXPECT_GT(answeredMeanwhile, 10) << "calls answered while the server counted, not held behind the count";
    list.Last();
    EXPECT_EQ(list.RecordCount(), 400);
}

TEST_F(RegisterCountTest, AWindowClosedWhileTheCountIsOnItsWayAsksNothing)
{
    InstallWindowHooks();
    {
        auto main = std::make_unique<TMain>(*FDM);
        main->show();
        TMainReestrPage* page = main->Reestrs;
        ASSERT_TRUE(page && page->CDS);
        SetPacket(page->CDS, 2);
        page->CDS->Close();
        page->Init(Item(*page, 2));
        ASSERT_TRUE(page->CountRequest()->Pending());
        Asked = 0;
    }
    Turn();
    EXPECT_EQ(Asked, 0);

    // a list window of the register the same way (the main page's own count, of packets of 2 still, done first)
    TMain main(*FDM);
    ASSERT_TRUE(WaitForCount(*main.Reestrs->CountRequest()));
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(2);
    SetPacket(data.get(), 2);
    const int item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"))->ID;
    {
        auto list = std::make_unique<objects::TAppartSpisFrm>();
        ASSERT_TRUE(list->InitByContract(item, 0, false, false, {}, {}, data.get()));
        EXPECT_EQ(list->RecordCountStatusStr.toStdString(), PendingStatus());
        ASSERT_TRUE(list->CountRequest()->Pending());
        Asked = 0;
    }
    Turn();
    EXPECT_EQ(Asked, 0);
}

TEST_F(RegisterCountTest, AListWindowShownAfterItsOpeningCountsAfterItsFirstPaint)
{
    InstallWindowHooks();
    TMain main(*FDM);
    ASSERT_TRUE(WaitForCount(*main.Reestrs->CountRequest()));
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(2);
    SetPacket(data.get(), 2);
    const int item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"))->ID;
    // as an opener does: the list opened, then its window shown
    objects::TAppartSpisFrm list;
    ASSERT_TRUE(list.InitByContract(item, 0, false, false, {}, {}, data.get()));
    ASSERT_TRUE(list.CountRequest()->Pending());
    Asked = 0;
    list.View->viewport()->installEventFilter(&Paint);
    Paint.Painted = false;
    list.resize(900, 600);
    list.show();
    ASSERT_TRUE(WaitForCount(*list.CountRequest()));
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(PaintedBeforeAsk);
    EXPECT_EQ(list.RecordCountStatusStr.toStdString(),
        Status(std::stoi(Sql("select count(*) from Appart where Parent_ID is null and SpReestr_ID in "
                             "(1, 2, 5, 8, 12, 21, 61, 110)"))));
}

TEST_F(RegisterCountTest, AListWindowsGridModeEndsAsTheCountChoosesIt)
{
    InstallWindowHooks();
    TMain main(*FDM);
    const int item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"))->ID;
    PgConn c = Db();
    const auto rows = [&] {
        return std::stoi(PgValue(
            c.get(), "select count(*) from Appart where Parent_ID is null and SpReestr_ID in (1, 2, 5, 8, 12, 21, 61, 110)"));
    };
    struct TCase {
        const char* Name;
        int Packet; // 0: the catalogue's
        int Added; // premises added before the opening
        bool Pending; // the count comes after the paint
        bool ModeBefore; // the grid mode until the count comes
        bool Mode; // the grid mode the count chooses (the one the opening chose when it waited for it)
    };
    const TCase cases[] = {
        {"small: read whole in its first packet", 0, 0, false, false, false},
        {"middle: more than a packet, within the limit of 1 000", 2, 0, true, true, false},
        {"large: beyond the limit", 0, 1100, true, true, true},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        if (t.Added)
            AddPremises(t.Added);
        std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(2);
        if (t.Packet)
            SetPacket(data.get(), t.Packet);
        Asked = 0;
        objects::TAppartSpisFrm list;
        ASSERT_TRUE(list.InitByContract(item, 0, false, false, {}, {}, data.get()));
        EXPECT_EQ(list.CountRequest()->Pending(), t.Pending);
        EXPECT_EQ(list.View->GridMode, t.ModeBefore);
        EXPECT_EQ(Asked, 0);
        ASSERT_TRUE(WaitForCount(*list.CountRequest()));
        EXPECT_EQ(list.View->GridMode, t.Mode);
        EXPECT_EQ(list.RecordCountStatusStr.toStdString(), Status(rows()));
        EXPECT_EQ(Asked, t.Pending ? 1 : 0);
        // a refresh chooses it the same way
        Asked = 0;
        list.RefreshBtnClick();
        EXPECT_EQ(list.View->GridMode, t.ModeBefore);
        ASSERT_TRUE(WaitForCount(*list.CountRequest()));
        EXPECT_EQ(list.View->GridMode, t.Mode);
        EXPECT_EQ(Asked, t.Pending ? 1 : 0);
    }
}

} // namespace
