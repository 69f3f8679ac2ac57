// The client data module against a real ormhost through a relay that cuts the path: the session of the
// first connection, its re-attachment with the session key after a lost connection, the session lost
// to a wrong key or a restarted server, the restore loop, and the codes of the connection test.
#include "ClientFixture.h"
#include "client/shell/Main.h"
#include "client/startup/RestoreConnectionFrm.h"
#include "shared/ShareKlientServerFunc.h"

#include <QApplication>

using namespace ormel;
using namespace ormel::client;
using ormel::test::ClientFixture;

namespace {

// Compared whole with the recorded boxes, so a change of wording in the client must be made here
// as well.
const QString kRestored = QStringLiteral("Система автоматически восстановила потерянное соединение с сервером!");
const QString kLost = QStringLiteral("Не удалось восстановить потерянное соединение с сервером. Программа будет закрыта!");

} // namespace

TEST_F(ClientFixture, FirstConnectionCreatesTheSessionAndReadsTheDatabaseType)
{
    // The flag is shared by the whole process. Clearing it first makes sure that the true expected
    // below comes from this connection and not from an earlier test.
    shared::SetUsePostgreSQL(false);
    ConnectThroughRelay();
    EXPECT_FALSE(GlobalInfo().RemoteSessionGUID.isEmpty());
    EXPECT_EQ(GlobalInfo().DB.DBType, dtPostgreSQL);
    EXPECT_TRUE(shared::UsePostgreSQL()) << "the query sections of the shared helpers follow the server's database";
    EXPECT_EQ(FDM->CheckServerConnection(), 1);
    EXPECT_TRUE(Errors.isEmpty() && Warnings.isEmpty());
}

// Follows one loss from end to end: the failed call throws, AppException reports it and swaps the
// test timer for the restore timer, and the restore handler reconnects with the old session and
// swaps them back.
TEST_F(ClientFixture, LostConnectionIsReportedOnceAndTheRestoreReattachesTheSameSession)
{
    ConnectThroughRelay();
    const QString session = GlobalInfo().RemoteSessionGUID;
    TMain main(*FDM);
    FRelay->Cut();
    // Cut ends only the paths open now. With the relay down as well, new connections are refused,
    // so the call cannot succeed by connecting again.
    FRelay->SetDown(true);
    try {
        FDM->GetDMAppServer().Call(QStringLiteral("CheckConnect"));
        FAIL() << "the cut path answered";
    } catch (const std::exception& e) {
        // Handed over directly, because the exception is caught here and does not reach an
        // application-wide handler.
        main.AppException(e);
    }
    ASSERT_EQ(Errors,
        QStringList {
            QStringLiteral("Прервано соединение с сервером приложения. Будет произведена попытка восстановить соединение.")});
    EXPECT_FALSE(main.TestConnectionTimer->isActive());
    EXPECT_TRUE(FDM->RestoreConnectionTimer.isActive());

    // the path is back while the restore asks the second time
    RetryAnswers = 2;
    // The path stays down until the question is asked, so the first round of attempts must fail.
    // The first answer is 1 < 2, which means retry, and the next round finds the relay open.
    FDM->UserInterface().AskRetryRestore = [this] {
        FRelay->SetDown(false);
        return ++Asked < RetryAnswers;
    };
    // The handler is called directly instead of waiting for the timer, and it returns only when
    // the restore has ended.
    FDM->RestoreConnectionTimerTimer();
    EXPECT_FALSE(FDM->RestoreConnectionTimer.isActive());
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Warnings, QStringList {kRestored}); // the server's notification centre answers: no warning at start
    EXPECT_EQ(Terminated, 0);
    // An unchanged identifier shows that the session was attached again and not replaced by a new
    // one.
    EXPECT_EQ(GlobalInfo().RemoteSessionGUID, session);
    // the server found the same session by its id and key
    EXPECT_TRUE(LogText().contains(QStringLiteral("DB.FindSession сессия \"%1\" найдена").arg(session)))
        << LogText().toStdString();
    EXPECT_TRUE(main.TestConnectionTimer->isActive());
}

TEST_F(ClientFixture, AWrongSessionKeyOrARestartedServerLosesTheSession)
{
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restarted server" : "wrong key");
        // Each pass needs a module of its own: the pass before leaves one that has lost its
        // session and refuses to connect.
        NewModule();
        Errors.clear();
        Terminated = 0;
        ConnectThroughRelay();
        // Breaks the open path, so the check below has to connect again and present its session.
        FRelay->Cut();
        if (restart) {
            StopServer();
            StartServer();
            // A restarted server may listen on another port. Only the relay's target changes; the
            // address the client holds stays valid.
            FRelay->SetTarget(FSocketPort);
        } else
            FDM->SConnection.SetSessionKey(QByteArrayLiteral("not-the-key"));
        EXPECT_EQ(FDM->CheckServerConnection(), 0);
        EXPECT_EQ(Errors, QStringList {kLost});
        EXPECT_EQ(Terminated, 1);
        EXPECT_TRUE(FDM->SessionLost());
        EXPECT_FALSE(FDM->SConnection.Connected());
        // from now on nothing connects on its own
        EXPECT_EQ(FDM->CheckServerConnection(), 0);
        EXPECT_EQ(FDM->ReconnectOnServerError(rpc::ESocketConnectionError(QStringLiteral("x"))), 0);
        EXPECT_FALSE(FDM->SConnection.Connected());
        // The refused checks show no second box.
        EXPECT_EQ(Errors.size(), 1);
    }
}

TEST_F(ClientFixture, ConnectionTestAndReconnectCodes)
{
    ConnectThroughRelay();
    // Arrange sets up the path and Act returns the code: 1 when the server answers, 2 after a
    // reconnection, 3 while it cannot be reached, 0 when the program is ending.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        std::function<int()> Act;
        int Code;
    };
    const rpc::ESocketConnectionError connectionError(QStringLiteral("Соединение разорвано"));
    const EOrmelError serverError(QStringLiteral("Ошибка сервера"));
    const std::vector<Case> cases = {
        {"server answers", [] {}, [this] { return FDM->CheckServerConnection(); }, 1},
        {"server error, live server", [] {}, [&] { return int(FDM->ReconnectOnServerError(serverError)); }, 1},
        {"connection error, server back", [this] { FRelay->Cut(); },
            [&] { return int(FDM->ReconnectOnServerError(connectionError)); }, 2},
        {"cut path, reconnected", [this] { FRelay->Cut(); }, [this] { return FDM->CheckServerConnection(); }, 2},
        {"answers after a reconnection", [] {}, [this] { return FDM->CheckServerConnection(); }, 1},
        {"path down",
            [this] {
                FRelay->Cut();
                FRelay->SetDown(true);
            },
            [this] { return FDM->CheckServerConnection(); }, 3},
        {"server error, path down", [] {}, [&] { return int(FDM->ReconnectOnServerError(serverError)); }, 3},
        {"program ending",
            [this] {
                FRelay->SetDown(false);
                FDM->Terminate();
            },
            [this] { return FDM->CheckServerConnection(); }, 0},
    };
    // The cases share one connection and run in order, each starting from the state the one before
    // left. "server error, path down", for example, arranges nothing and relies on the path closed
    // just before it, so the order must be kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        EXPECT_EQ(c.Act(), c.Code);
    }
    // Only the two cases with code 2 show this box; the two with code 3 show no error.
    EXPECT_EQ(Warnings.count(kRestored), 2); // the two reconnections
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(ClientFixture, ThreeAttemptsPerQuestionAndClosingTheProgramEndsTheRestore)
{
    ConnectThroughRelay();
    FRelay->Cut();
    FRelay->SetDown(true);
    int connects = 0;
    std::vector<int> connectsAtQuestion;
    // Counts every start of a connection, also those that fail; each question then notes the count
    // reached so far.
    FDM->SConnection.SetBeforeConnect([&](rpc::TDispatchConnection&) { ++connects; });
    int splashesAtQuestion = 0; // the always-on-top splash would cover the question
    FDM->UserInterface().AskRetryRestore = [&] {
        connectsAtQuestion.push_back(connects);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TRestoreConnectionFrm*>(w) && w->isVisible())
                ++splashesAtQuestion;
        // The size is 1 at the first question, so the answer is to retry; at the second it is 2,
        // which closes the program.
        return connectsAtQuestion.size() < 2; // "Повторить попытку" once, then "Закрыть программу"
    };
    FDM->RestoreConnectionTimerTimer();
    ASSERT_EQ(connectsAtQuestion.size(), 2u);
    EXPECT_EQ(splashesAtQuestion, 0);
    // three more attempts after the retry, each the broker's connect and the reconnect of the error
    EXPECT_EQ(connectsAtQuestion[1] - connectsAtQuestion[0], 6);
    EXPECT_EQ(Terminated, 1);
    EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(ClientFixture, EndOfWorkClosesTheSessionOnTheServer)
{
    ConnectThroughRelay();
    const QString session = GlobalInfo().RemoteSessionGUID;
    // Destroying the module is the end of work here; the reset in TearDown then finds an empty
    // pointer, which is harmless.
    FDM.reset();
    // The log comes from another process and may lag behind, so it is polled up to 50 times at 20
    // ms, about a second, and the loop ends as soon as the line appears.
    for (int i = 0; i < 50 && !LogText().contains(QStringLiteral("DB.CloseSession завершение сессии")); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(LogText().contains(QStringLiteral("DB.CloseSession завершение сессии"))) << LogText().toStdString();
}
