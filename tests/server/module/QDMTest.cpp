// The session store: ids in one millisecond, the secret that FindSession needs, taking a session over
// from a module that is still alive, and the orphan time that ends a session without a module.
#include "server/module/QDM.h"
#include "PgTestDatabase.h"
#include "ServerTestDb.h"
#include "core/OrmelError.h"
#include "server/components/DMComponents.h"
#include "server/handlers/ProviderBehaviour.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/OrmelQuery.h"
#include "sql/SqlDriver.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace ormel;
using namespace ormel::server;
using namespace std::chrono_literals;

namespace {

// A module as the store sees it, without transport or timers.
class TFakeModule : public IQDMModule {
public:
    // The tests set this by hand where a fake has to hold its session right after AddNew, so that
    // a later takeover has something to release.
    TQDMItemPtr FSession;
    int Released = 0;
    TQDMItemPtr Session() const override { return FSession; }
    void HandOverComponents(TQDMItem&) override { }
    void AttachSession(const TQDMItemPtr& AItem) override { FSession = AItem; }
    // Dropping the pointer and counting the call are both checked: a takeover must leave the old
    // module without a session and must release it exactly once.
    void ReleaseSession() override
    {
        FSession.reset();
        ++Released;
    }
    // The fixed text turns up in brackets in the takeover's log lines, which lets the test match
    // them whole.
    QString ThreadText() const override { return QStringLiteral("4242"); }
};

class QDMTest : public ::testing::Test {
protected:
    // The log goes to a folder that belongs to one test, so LogText does not see lines of another
    // test.
    void SetUp() override { SetWorkLogFolder(FDir.path()); }
    QString LogText() const
    {
        // The file is opened anew on each call, so the text is as fresh as the log on disk. If it
        // can't be opened the result is empty: checks that a line is there fail, but checks that a
        // line is absent pass.
        QFile f(GetWorkLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir FDir;
};

// One-digit month, day, hour, minute and second and the 45 ms show the zero padding: the id has to
// read 2024.03.05.09.07.08.045.
const QDateTime kMoment(QDate(2024, 3, 5), QTime(9, 7, 8, 45));

} // namespace

TEST_F(QDMTest, SessionsOfOneMillisecondGetNumberedIds)
{
    // The clock stands still, so all three sessions fall into the same millisecond and differ by
    // the number at the end alone.
    TQDMManager store({std::chrono::hours(16), [] { return kMoment; }});
    TFakeModule a, b, c;
    EXPECT_EQ(store.AddNew(a)->SessionID(), "2024.03.05.09.07.08.045");
    EXPECT_EQ(store.AddNew(b)->SessionID(), "2024.03.05.09.07.08.045.1");
    EXPECT_EQ(store.AddNew(c)->SessionID(), "2024.03.05.09.07.08.045.2");
    EXPECT_EQ(store.Count(), 3);
    // A new stamp starts the count again.
    EXPECT_EQ(store.NewSessionID(kMoment.addMSecs(1)), "2024.03.05.09.07.08.046");
    // No module is passed to either of these calls, yet the second id gets .1: the numbering goes
    // by ids handed out, not by sessions added.
    EXPECT_EQ(store.NewSessionID(kMoment.addMSecs(1)), "2024.03.05.09.07.08.046.1");
}

TEST_F(QDMTest, SessionKeysAreLongAndUnpredictable)
{
    const QByteArray k1 = TQDMManager::NewSessionKey();
    const QByteArray k2 = TQDMManager::NewSessionKey();
    // The lookup test below relies on this length too: its key cut to 15 bytes is a shortened key
    // only if a full one has at least 16.
    EXPECT_GE(k1.size(), 16);
    EXPECT_NE(k1, k2);
}

TEST_F(QDMTest, FindSessionNeedsTheKeyAndTheExactId)
{
    TQDMManager store;
    TFakeModule first;
    const TQDMItemPtr s = store.AddNew(first);
    // With the first module detached, no live module holds the session, and a refusal below can
    // come from the id or the key alone.
    store.Detach(first, s);
    first.FSession.reset();

    TFakeModule other;
    // Each row spoils one thing and keeps the other right. The 15-byte key is a true beginning of
    // the real one, so a comparison that stops at the shorter length would wrongly accept it.
    struct Case {
        const char* What;
        QString Id;
        QByteArray Key;
    } cases[] = {
        {"no key", s->SessionID(), QByteArray()},
        {"wrong key", s->SessionID(), TQDMManager::NewSessionKey()},
        {"key of one byte less", s->SessionID(), s->SessionKey().left(15)},
        {"unknown id", s->SessionID() + QStringLiteral(".9"), s->SessionKey()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(store.FindAndAssign(other, c.Id, c.Key)) << c.What;
    // A refused lookup must leave nothing attached; otherwise the good lookup that follows would
    // end in the error for a module that already has a session.
    EXPECT_FALSE(other.Session());

    ASSERT_TRUE(store.FindAndAssign(other, s->SessionID(), s->SessionKey()));
    EXPECT_EQ(other.Session(), s);
    // A module with a session may not look for another one.
    try {
        // Id and key are the right ones, so the session already attached is the one reason left
        // for the error.
        store.FindAndAssign(other, s->SessionID(), s->SessionKey());
        FAIL() << "no error";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), "Поиск сессии для RDM который уже связан с сессией запрещен!");
    }
}

TEST_F(QDMTest, TakingOverFromALiveModuleReleasesItWithoutOrphanTimer)
{
    // The orphan life is short, so that a timer started by mistake would go off while the test is
    // still waiting.
    TQDMManager store({50ms, [] { return QDateTime::currentDateTime(); }});
    TFakeModule old;
    const TQDMItemPtr s = store.AddNew(old);
    old.FSession = s;
    s->UserID = 17;

    TFakeModule fresh;
    ASSERT_TRUE(store.FindAndAssign(fresh, s->SessionID(), s->SessionKey()));
    EXPECT_EQ(old.Released, 1);
    EXPECT_FALSE(old.Session());
    EXPECT_EQ(fresh.Session()->UserID, 17); // the user goes with the session
    // The old module's end no longer touches the session: no orphan timer, the session stays.
    store.Detach(old, s);
    // This is three times the 50 ms life: had Detach started a timer for the old module, the
    // session would be gone by now.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(store.Count(), 1);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Уничтожение ранее связанного с сессией \"%1\" RDM [4242] [B]").arg(s->SessionID())));
    EXPECT_TRUE(log.contains(QStringLiteral("Уничтожение ранее связанного с сессией \"%1\" RDM [4242] [E]").arg(s->SessionID())));
    // The missing start line shows that no timer was set at all, which the count alone could not
    // tell from a timer that was stopped in time.
    EXPECT_FALSE(log.contains(QStringLiteral("QDMItem запуск таймера")));
}

TEST_F(QDMTest, OrphanedSessionEndsAfterItsLifeUnlessFoundAgain)
{
    TQDMManager store({80ms, [] { return QDateTime::currentDateTime(); }});
    TFakeModule a, b;
    const TQDMItemPtr kept = store.AddNew(a);
    const TQDMItemPtr dropped = store.AddNew(b);
    store.Detach(a, kept);
    store.Detach(b, dropped);

    // Found again within its life: the timer stops and the session stays.
    TFakeModule c;
    // Long enough for the orphan timer to be running, and with 60 ms of the 80 ms life still left
    // for the lookup.
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(store.FindAndAssign(c, kept->SessionID(), kept->SessionKey()));
    // Waits in steps of 10 ms, about a second at most, and goes on as soon as one session is left.
    for (int i = 0; i < 100 && store.Count() > 1; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(store.Count(), 1);
    // The test's own shared pointers keep both items readable, also after the store has let go of
    // one.
    EXPECT_TRUE(dropped->Ended());
    EXPECT_FALSE(kept->Ended());
    TFakeModule d;
    EXPECT_FALSE(store.FindAndAssign(d, dropped->SessionID(), dropped->SessionKey()));

    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Таймаут сессии \"%1\"").arg(dropped->SessionID())));
    EXPECT_TRUE(log.contains(QStringLiteral("Запуск завершения сессии \"%1\" по таймауту").arg(dropped->SessionID())));
    EXPECT_TRUE(
        log.contains(QStringLiteral("QDMItem остановка таймера завершения сессии \"%1\" завершена").arg(kept->SessionID())));
    // The timeout line must name the dropped session and not the kept one, whose timer was stopped
    // by the lookup.
    EXPECT_FALSE(log.contains(QStringLiteral("Таймаут сессии \"%1\"").arg(kept->SessionID())));
}

TEST_F(QDMTest, RemoveByAModuleThatLostTheSessionDoesNothing)
{
    TQDMManager store;
    TFakeModule old, fresh;
    const TQDMItemPtr s = store.AddNew(old);
    old.FSession = s;
    ASSERT_TRUE(store.FindAndAssign(fresh, s->SessionID(), s->SessionKey()));
    // The second argument says which module asks. The session now belongs to the other module, so
    // this call must leave it in the store, although the pointer itself is still good.
    store.Remove(s, &old); // a late CloseSession of the old connection
    EXPECT_EQ(store.Count(), 1);
    store.Remove(s, &fresh);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(s->Ended());
}

TEST_F(QDMTest, AnEndingSessionClosesItsUsersProtocolRowAlsoWhenOrphaned)
{
    test::PgTestDatabase db;
    test::PgConn c = db.Connect();
    test::PgExec(c.get(),
        "insert into AdmUserLogs (ID, UserName, LogIn, LogInOK) values (901, 'a', now(), 'Y'), "
        "(902, 'b', now(), 'Y'), (903, 'c', now(), 'Y')");
    // The short life brings the orphan's end within the waiting loop below.
    TQDMManager store({80ms, [] { return QDateTime::currentDateTime(); }});
    TFakeModule a, b, c3;
    const TQDMItemPtr closed = store.AddNew(a);
    const TQDMItemPtr orphaned = store.AddNew(b);
    const TQDMItemPtr busy = store.AddNew(c3);
    int32_t id = 901;
    // The ids run 901, 902, 903 in the order closed, orphaned, busy, so each session gets a
    // database connection and a protocol row of its own.
    for (const TQDMItemPtr& s : {closed, orphaned, busy}) {
        s->Components = std::make_unique<TDMComponents>(TServerSettings(), ServerProviderBehaviour());
        test::OpenServerDB(s->Components->OrmelDB(), db);
        s->UserLog_ID = id++;
    }
    // a transaction left open does not keep the row from being closed
    busy->Components->OrmelDB().SqlConnection().StartTransaction();
    // Left uncommitted on purpose: the check of Tel at the end tells whether the session's end
    // threw the change away or saved it.
    ExecSQL(busy->Components->OrmelDB(), QStringLiteral("update AdmUsers set Tel = 'x' where ID = 1"));

    store.Remove(closed, &a);
    store.Remove(busy, &c3);
    store.Detach(b, orphaned);
    // the orphan's end runs on the store's timer thread
    const char* rows = "select string_agg(ID || ':' || LogOutOK || ':' || (LogOut is not null)::text, ',' order by ID) "
                       "from AdmUserLogs where ID in (901, 902, 903) and LogOut is not null";
    for (int i = 0; i < 300 && test::PgValue(c.get(), rows) != "901:N:true,902:N:true,903:N:true"; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(test::PgValue(c.get(), rows), "901:N:true,902:N:true,903:N:true");
    EXPECT_EQ(test::PgValue(c.get(), "select coalesce(Tel, '') from AdmUsers where ID = 1"), "");
    EXPECT_EQ(closed->UserLog_ID, 0);
}

TEST_F(QDMTest, AnOrphanGivesItsBackendBackKeepsItsRecordsAndGetsABackendWhenUsedAgain)
{
    test::PgTestDatabase db;
    test::PgConn admin = db.Connect();
    TQDMManager store;
    TFakeModule a;
    const TQDMItemPtr s = store.AddNew(a);
    s->UserID = 3;
    s->Components = std::make_unique<TDMComponents>(TServerSettings(), ServerProviderBehaviour());
    shared::TOrmelConnection& conn = s->Components->OrmelDB();
    test::OpenServerDB(conn, db);
    shared::TOrmelQuery& q = s->Components->AddQuery(QStringLiteral("UsersQ"));
    q.SetSQL(QStringLiteral("select ID, Name from AdmUsers order by ID"));
    // Opened while the backend is still there, so that the records are already on this side when
    // the connection is given up.
    q.Open();
    const int rows = q.RecordCount();
    ASSERT_GT(rows, 1);
    // The backend is watched by its process id over the admin connection. Asking over the
    // session's own connection would be a use of it, and use is what brings a backend back.
    const std::string pid = GetSQLValue(conn, QStringLiteral("select pg_backend_pid()")).AsString().toStdString();
    const std::string alive = "select count(*) from pg_stat_activity where pid = " + pid;
    ASSERT_EQ(test::PgValue(admin.get(), alive), "1");

    store.Detach(a, s);
    EXPECT_TRUE(conn.Suspended());
    // The server process may outlive the closed connection for a moment, hence the repeated
    // question for about a second.
    for (int i = 0; i < 100 && test::PgValue(admin.get(), alive) != "0"; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(test::PgValue(admin.get(), alive), "0") << "no backend held for a session without its client";
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), rows);

    TFakeModule b;
    ASSERT_TRUE(store.FindAndAssign(b, s->SessionID(), s->SessionKey()));
    // This query is the first use after the takeover; Suspended is read after it because the use
    // ends the suspension.
    EXPECT_EQ(GetSQLValue(conn, QStringLiteral("select count(*) from AdmUsers")).AsInteger(), rows);
    EXPECT_FALSE(conn.Suspended());
    q.Close();
    store.Remove(s, &b);
}

TEST_F(QDMTest, AUserKeepsOnlyTheLatestFewSessionsWithoutAConnection)
{
    TQDMSettings settings;
    settings.MaxOrphansPerUser = 3;
    TQDMManager store(settings);
    // The store gets the modules by reference, and holding them by pointer keeps their addresses
    // fixed while the vector grows.
    std::vector<std::unique_ptr<TFakeModule>> modules;
    std::vector<TQDMItemPtr> mine, others;
    for (int i = 0; i < 7; ++i) {
        modules.push_back(std::make_unique<TFakeModule>());
        const TQDMItemPtr s = store.AddNew(*modules.back());
        // Sessions 0 to 4 belong to user 7 and sessions 5 and 6 to user 8.
        s->UserID = i < 5 ? 7 : 8;
        (i < 5 ? mine : others).push_back(s);
    }
    for (size_t i = 0; i < modules.size(); ++i) {
        store.Detach(*modules[i], i < 5 ? mine[i] : others[i - 5]);
        // The pause gives the detach times a clear order, on which the choice of the oldest
        // session rests.
        std::this_thread::sleep_for(2ms);
    }
    // User 7 has five orphans and keeps three, user 8 has two and keeps both: 3 + 2 = 5.
    EXPECT_EQ(store.Count(), 5);
    EXPECT_TRUE(mine[0]->Ended());
    EXPECT_TRUE(mine[1]->Ended());
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(mine[static_cast<size_t>(i)]->Ended()) << i;
    // The limit counts per user: user 8 stays below it and loses nothing to the surplus of user 7.
    EXPECT_FALSE(others[0]->Ended());
    TFakeModule back;
    EXPECT_FALSE(store.FindAndAssign(back, mine[0]->SessionID(), mine[0]->SessionKey())) << "the oldest went first";
    EXPECT_TRUE(store.FindAndAssign(back, mine[4]->SessionID(), mine[4]->SessionKey()));
    EXPECT_TRUE(LogText().contains(QStringLiteral("у пользователя 7 сессий без подключения больше 3")));
}
