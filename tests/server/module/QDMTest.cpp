// The session store: ids in one millisecond, the secret that FindSession needs, taking a session over
// from a module that is still alive, and the orphan time that ends a session without a module.
#include "server/module/QDM.h"
#include "core/OrmelError.h"
#include "server/utils/ServerWorkLog.h"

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
    TQDMItemPtr FSession;
    int Released = 0;
    TQDMItemPtr Session() const override { return FSession; }
    void HandOverComponents(TQDMItem&) override { }
    void AttachSession(const TQDMItemPtr& AItem) override { FSession = AItem; }
    void ReleaseSession() override
    {
        FSession.reset();
        ++Released;
    }
    QString ThreadText() const override { return QStringLiteral("4242"); }
};

class QDMTest : public ::testing::Test {
protected:
    void SetUp() override { SetWorkLogFolder(FDir.path()); }
    QString LogText() const
    {
        QFile f(GetWorkLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir FDir;
};

const QDateTime kMoment(QDate(2024, 3, 5), QTime(9, 7, 8, 45));

} // namespace

TEST_F(QDMTest, SessionsOfOneMillisecondGetNumberedIds)
{
    TQDMManager store({std::chrono::hours(16), [] { return kMoment; }});
    TFakeModule a, b, c;
    EXPECT_EQ(store.AddNew(a)->SessionID(), "2024.03.05.09.07.08.045");
    EXPECT_EQ(store.AddNew(b)->SessionID(), "2024.03.05.09.07.08.045.1");
    EXPECT_EQ(store.AddNew(c)->SessionID(), "2024.03.05.09.07.08.045.2");
    EXPECT_EQ(store.Count(), 3);
    // A new stamp starts the count again.
    EXPECT_EQ(store.NewSessionID(kMoment.addMSecs(1)), "2024.03.05.09.07.08.046");
    EXPECT_EQ(store.NewSessionID(kMoment.addMSecs(1)), "2024.03.05.09.07.08.046.1");
}

TEST_F(QDMTest, SessionKeysAreLongAndUnpredictable)
{
    const QByteArray k1 = TQDMManager::NewSessionKey();
    const QByteArray k2 = TQDMManager::NewSessionKey();
    EXPECT_GE(k1.size(), 16);
    EXPECT_NE(k1, k2);
}

TEST_F(QDMTest, FindSessionNeedsTheKeyAndTheExactId)
{
    TQDMManager store;
    TFakeModule first;
    const TQDMItemPtr s = store.AddNew(first);
    store.Detach(first, s);
    first.FSession.reset();

    TFakeModule other;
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
    EXPECT_FALSE(other.Session());

    ASSERT_TRUE(store.FindAndAssign(other, s->SessionID(), s->SessionKey()));
    EXPECT_EQ(other.Session(), s);
    // A module with a session may not look for another one.
    try {
        store.FindAndAssign(other, s->SessionID(), s->SessionKey());
        FAIL() << "no error";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), "Поиск сессии для RDM который уже связан с сессией запрещен!");
    }
}

TEST_F(QDMTest, TakingOverFromALiveModuleReleasesItWithoutOrphanTimer)
{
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
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(store.Count(), 1);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Уничтожение ранее связанного с сессией \"%1\" RDM [4242] [B]").arg(s->SessionID())));
    EXPECT_TRUE(log.contains(QStringLiteral("Уничтожение ранее связанного с сессией \"%1\" RDM [4242] [E]").arg(s->SessionID())));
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
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(store.FindAndAssign(c, kept->SessionID(), kept->SessionKey()));
    for (int i = 0; i < 100 && store.Count() > 1; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(store.Count(), 1);
    EXPECT_TRUE(dropped->Ended());
    EXPECT_FALSE(kept->Ended());
    TFakeModule d;
    EXPECT_FALSE(store.FindAndAssign(d, dropped->SessionID(), dropped->SessionKey()));

    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Таймаут сессии \"%1\"").arg(dropped->SessionID())));
    EXPECT_TRUE(log.contains(QStringLiteral("Запуск завершения сессии \"%1\" по таймауту").arg(dropped->SessionID())));
    EXPECT_TRUE(
        log.contains(QStringLiteral("QDMItem остановка таймера завершения сессии \"%1\" завершена").arg(kept->SessionID())));
    EXPECT_FALSE(log.contains(QStringLiteral("Таймаут сессии \"%1\"").arg(kept->SessionID())));
}

TEST_F(QDMTest, RemoveByAModuleThatLostTheSessionDoesNothing)
{
    TQDMManager store;
    TFakeModule old, fresh;
    const TQDMItemPtr s = store.AddNew(old);
    old.FSession = s;
    ASSERT_TRUE(store.FindAndAssign(fresh, s->SessionID(), s->SessionKey()));
    store.Remove(s, &old); // a late CloseSession of the old connection
    EXPECT_EQ(store.Count(), 1);
    store.Remove(s, &fresh);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(s->Ended());
}
