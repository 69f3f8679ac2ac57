/*
 * Keeps client sessions alive between connections: a module gets a session from AddNew, leaves it
 * through Detach, and a later module picks it up with FindAndAssign if it knows the id and the
 * key. FLock guards the list, the link from a session to its module (FRDM) and the orphan timer
 * fields. A detached session gets a deadline, and a single thread in TimerLoop ends those whose
 * time has run out. Sessions are taken out of the list under the lock but ended after it is
 * released, since ending one can involve database work.
 */
#include "server/module/QDM.h"

#include "core/OrmelError.h"
#include "server/components/DMComponents.h"
#include "server/services/UserLogin.h"
#include "server/utils/ServerWorkLog.h"

#include <QRandomGenerator>
#include <algorithm>
#include <openssl/crypto.h>

namespace ormel::server {

namespace {

QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

bool SameKey(const QByteArray& A, const QByteArray& B)
{
    // The sizes must match before the comparison, which reads A.size() bytes from both. Two empty
    // keys do not match, so an empty key opens nothing. CRYPTO_memcmp takes the same time wherever
    // the first difference lies.
    return A.size() == B.size() && !A.isEmpty()
        && CRYPTO_memcmp(A.constData(), B.constData(), static_cast<size_t>(A.size())) == 0;
}

// The lines of a session that no user has logged in to are any client's to cause: counted, not repeated.
void SessionLog(const TQDMItem& AItem, const QString& AText)
{
    if (AItem.UserID != 0)
        WriteWorkLog(AText);
    else
        WriteWorkLogRepeating(AText);
}

} // namespace

// Each failure is caught on its own, so one session that fails to end does not keep the rest from
// ending. AErrorLine needs the places %1 for the session and %2 for the error.
void TQDMManager::EndSessions(const std::vector<TQDMItemPtr>& AItems, const QString& AErrorLine)
{
    for (const TQDMItemPtr& item : AItems) {
        try {
            item->End();
        } catch (const std::exception& e) {
            WriteWorkLog(AErrorLine.arg(Quoted(item->SessionID()), QString::fromUtf8(e.what())));
        }
    }
}

TQDMItem::TQDMItem(QString ASessionID, QByteArray AKey)
    : FSessionID(std::move(ASessionID))
    , FSessionKey(std::move(AKey))
{
}

TQDMItem::~TQDMItem()
{
    // Does nothing when the store has already ended the session; otherwise the session ends with
    // its last reference.
    End();
}

void TQDMItem::LockStartTimer()
{
    // A count, not a flag, so that holds may nest; while it is above zero StartTimer returns
    // without setting a deadline.
    ++FLockStartTimerCount;
}

void TQDMItem::UnLockStartTimer()
{
    if (FLockStartTimerCount > 0)
        --FLockStartTimerCount;
}

void TQDMItem::End()
{
    if (FEnded)
        return;
    // Set before any work, so that a second call, such as the destructor's after Remove, neither
    // logs nor closes anything again.
    FEnded = true;
    SessionLog(*this, QStringLiteral("QDMItem.Destroy завершение сессии (%1) [B]").arg(FSessionID));
    // The user's log-in protocol row is closed as not properly left, also when the session ends
    // orphaned: the row would otherwise stay open for good.
    if (UserLog_ID != 0 && Components && Components->OrmelDB().Connected()) {
        QString message;
        try {
            sql::ISqlConnection& db = Components->OrmelDB().SqlConnection();
            db.Rollback(); // what the session left open ends with it anyway
            SetUserLogOut(db, *this, false, message);
        } catch (const std::exception& e) {
            // Kept as text rather than passed on: the failure is logged below and the components
            // are still released.
            message = QString::fromUtf8(e.what());
        }
        if (!message.isEmpty())
            WriteWorkLog(QStringLiteral("QDMItem.Destroy ОШИБКА при уничтожении RDM в сессии %1 на шаге 3(%2)")
                             .arg(Quoted(FSessionID), message));
    }
    // Names the step under way for the error line: 5 while the components are destroyed, 7 while
    // the update list is freed. The components go after the log-out above, which needs their
    // connection.
    QString stage = QStringLiteral("5");
    try {
        Components.reset();
        stage = QStringLiteral("7");
        FreeListItems(UpdateList);
    } catch (const std::exception& e) {
        WriteWorkLog(QStringLiteral("QDMItem.Destroy ОШИБКА при завершение сессии %1 на шаге %2 (%3)")
                         .arg(Quoted(FSessionID), stage, QString::fromUtf8(e.what())));
    }
    SessionLog(*this, QStringLiteral("QDMItem.Destroy завершение сессии (%1) [E]").arg(FSessionID));
}

TQDMManager::TQDMManager(TQDMSettings ASettings)
    : FSettings(std::move(ASettings))
{
    FList.reserve(10);
    // Started in the constructor's body, when the lock, the list and the condition variable it
    // uses already exist.
    FTimerThread = std::thread([this] { TimerLoop(); });
}

TQDMManager::~TQDMManager()
{
    {
        std::lock_guard guard(FLock);
        // Changed under the lock: otherwise the timer thread could test it, miss the notification
        // and then sleep on, and join would not return.
        FStopping = true;
    }
    FTimerWake.notify_all();
    FTimerThread.join();
    std::vector<TQDMItemPtr> items;
    {
        std::lock_guard guard(FLock);
        // The timer thread has been joined by now, so nothing else in the store ends these
        // sessions; they leave the list first and end without the lock.
        items.swap(FList);
        FLastStamp.clear();
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        try {
            (*it)->End();
        } catch (...) {
        }
    }
}

// Calls for one and the same stamp S give S, S.1, S.2 and so on; a different stamp resets the
// count. Reads and changes FLastStamp and FStampRepeats without locking, so AddNew calls it under
// FLock.
QString TQDMManager::NewSessionID(const QDateTime& AMoment)
{
    const QString stamp = AMoment.toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss.zzz"));
    if (stamp == FLastStamp)
        return stamp + QLatin1Char('.') + QString::number(++FStampRepeats);
    FLastStamp = stamp;
    FStampRepeats = 0;
    return stamp;
}

QByteArray TQDMManager::NewSessionKey()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // Four 32-bit words from the system generator give 16 raw bytes, not printable text.
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

TQDMItemPtr TQDMManager::AddNew(IQDMModule& AModule)
{
    TQDMItemPtr item;
    {
        std::lock_guard guard(FLock);
        item = std::make_shared<TQDMItem>(NewSessionID(FSettings.Clock()), NewSessionKey());
        // Attached before it enters the list, so the session is not counted as an orphan even for
        // a moment.
        item->FRDM = &AModule;
        FList.push_back(item);
    }
    // Runs without the lock. A failure is only logged: the session stays in the list and is still
    // returned, so a caller cannot take its Components for granted.
    try {
        AModule.HandOverComponents(*item);
    } catch (const std::exception& e) {
        WriteWorkLog(
            QStringLiteral("QDMItem.Create ОШИБКА при создание сессии на этапе 5 (%1)").arg(QString::fromUtf8(e.what())));
    }
    // Also outside the lock, so the callback may use the store. A user it logs in decides how the
    // next log line is written, because SessionLog looks at UserID.
    if (FSettings.OnNewSession)
        FSettings.OnNewSession(*item);
    SessionLog(*item, QStringLiteral("QDMItem.Create создание сессии завершено (%1)").arg(item->SessionID()));
    return item;
}

TQDMItemPtr TQDMManager::FindWithKey(const QString& ASessionID, const QByteArray& AKey) const
{
    std::lock_guard guard(FLock);
    auto it = std::find_if(FList.begin(), FList.end(), [&](const TQDMItemPtr& i) { return i->SessionID() == ASessionID; });
    // An ended session is refused as well, with the same null as an unknown id or a wrong key.
    if (it == FList.end() || !SameKey((*it)->SessionKey(), AKey) || (*it)->Ended())
        return nullptr;
    return *it;
}

// Moves a session to AModule, first making a module still attached to it let go. The lock is held
// throughout, so the timer thread cannot expire the session halfway; the module methods called
// here must not call back into the store, as FLock is not recursive.
bool TQDMManager::FindAndAssign(IQDMModule& AModule, const QString& ASessionID, const QByteArray& AKey)
{
    if (AModule.Session())
        throw EOrmelError(QStringLiteral("Поиск сессии для RDM который уже связан с сессией запрещен!"));
    std::lock_guard guard(FLock);
    auto it = std::find_if(FList.begin(), FList.end(), [&](const TQDMItemPtr& i) { return i->SessionID() == ASessionID; });
    // A wrong secret looks exactly like an unknown id.
    if (it == FList.end() || !SameKey((*it)->SessionKey(), AKey))
        return false;
    TQDMItemPtr item = *it;
    if (item->FRDM && item->FRDM != &AModule) {
        IQDMModule* old = item->FRDM;
        const QString oldThread = old->ThreadText();
        // Keeps the orphan timer from starting while the session passes from one module to the
        // other.
        item->LockStartTimer();
        WriteWorkLog(
            QStringLiteral("Уничтожение ранее связанного с сессией %1 RDM [%2] [B]").arg(Quoted(item->SessionID()), oldThread));
        try {
            old->ReleaseSession();
        } catch (const std::exception& e) {
            WriteWorkLog(QStringLiteral("ОШИБКА при уничтожении ранее связанного с сессией RDM [%1](%2)")
                             .arg(oldThread, QString::fromUtf8(e.what())));
        }
        // Cleared even when ReleaseSession failed: the old module loses its claim, and a later
        // Detach or Remove in its name leaves the session alone.
        item->FRDM = nullptr;
        WriteWorkLog(
            QStringLiteral("Уничтожение ранее связанного с сессией %1 RDM [%2] [E]").arg(Quoted(item->SessionID()), oldThread));
        item->UnLockStartTimer();
    }
    AModule.AttachSession(item);
    item->FRDM = &AModule;
    // For a session that was waiting as an orphan this cancels its deadline; for one taken
    // straight from another module there is usually nothing to stop.
    StopTimer(*item);
    return true;
}

void TQDMManager::Remove(const TQDMItemPtr& AItem, const IQDMModule* AModule)
{
    if (!AItem)
        return;
    {
        std::lock_guard guard(FLock);
        if (AModule && AItem->FRDM != AModule)
            return; // taken over by another connection meanwhile
        auto it = std::find(FList.begin(), FList.end(), AItem);
        // Already taken out by a time-out, the orphan cap or an earlier Remove, whose caller ends
        // it.
        if (it == FList.end())
            return;
        FList.erase(it);
        AItem->FRDM = nullptr;
        AItem->FTimerRunning = false;
    }
    AItem->End();
}

void TQDMManager::Detach(IQDMModule& AModule, const TQDMItemPtr& AItem)
{
    if (!AItem)
        return;
    // Declared outside the locked block, so the sessions gathered in it are ended after the lock
    // is released.
    std::vector<TQDMItemPtr> ended;
    {
        std::lock_guard guard(FLock);
        // A module whose session was taken over must not start the clock on its successor's
        // session.
        if (AItem->FRDM != &AModule)
            return;
        AItem->FRDM = nullptr;
        if (std::find(FList.begin(), FList.end(), AItem) == FList.end())
            return;
        // Waiting for its client, the session holds no database backend: it gets one again when found.
        if (AItem->Components)
            AItem->Components->SuspendConnections();
        // Comes before the cap check, which counts only sessions with a running timer and so
        // includes this one.
        StartTimer(*AItem);
        AItem->FOrphanedAt = std::chrono::steady_clock::now();
        // A user who keeps leaving without closing keeps only the latest few.
        if (FSettings.MaxOrphansPerUser > 0 && AItem->UserID != 0) {
            std::vector<TQDMItemPtr> own;
            for (const TQDMItemPtr& i : FList)
                if (i->UserID == AItem->UserID && !i->FRDM && i->FTimerRunning)
                    own.push_back(i);
            std::sort(own.begin(), own.end(),
                [](const TQDMItemPtr& A, const TQDMItemPtr& B) { return A->FOrphanedAt < B->FOrphanedAt; });
            // Sorted by when they were orphaned, the oldest go first. With a cap of 3 and four
            // orphans, 4 - 0 > 3 ends own[0], then 4 - 1 > 3 is false and the loop stops. The cap
            // is above zero here, so the subtraction cannot wrap.
            for (size_t n = 0; own.size() - n > static_cast<size_t>(FSettings.MaxOrphansPerUser); ++n) {
                TQDMItem& old = *own[n];
                WriteWorkLog(QStringLiteral("Завершение сессии %1: у пользователя %2 сессий без подключения больше %3")
                                 .arg(Quoted(old.SessionID()))
                                 .arg(old.UserID)
                                 .arg(FSettings.MaxOrphansPerUser));
                old.FTimerRunning = false;
                FList.erase(std::find(FList.begin(), FList.end(), own[n]));
                ended.push_back(own[n]);
            }
        }
    }
    EndSessions(ended, QStringLiteral("Ошибка при завершении сессии %1 (%2)"));
}

int TQDMManager::OrphanCount() const
{
    std::lock_guard guard(FLock);
    // Counts by the missing module, whether or not a timer is running.
    return static_cast<int>(std::count_if(FList.begin(), FList.end(), [](const TQDMItemPtr& i) { return !i->FRDM; }));
}

std::chrono::milliseconds TQDMManager::OrphanLife() const
{
    std::lock_guard guard(FLock);
    return FSettings.OrphanLife;
}

int TQDMManager::MaxOrphansPerUser() const
{
    std::lock_guard guard(FLock);
    return FSettings.MaxOrphansPerUser;
}

void TQDMManager::SetOrphanLimits(std::chrono::milliseconds ALife, int AMaxPerUser)
{
    {
        std::lock_guard guard(FLock);
        // Sessions already waiting keep the deadline StartTimer gave them; the new life applies to
        // those orphaned later, and the new cap is applied at the next Detach of a logged-in
        // user's session.
        FSettings.OrphanLife = ALife;
        FSettings.MaxOrphansPerUser = AMaxPerUser;
    }
    FTimerWake.notify_all();
}

TQDMItemPtr TQDMManager::Find(const QString& ASessionID) const
{
    std::lock_guard guard(FLock);
    auto it = std::find_if(FList.begin(), FList.end(), [&](const TQDMItemPtr& i) { return i->SessionID() == ASessionID; });
    return it == FList.end() ? nullptr : *it;
}

TQDMReadLogin TQDMManager::NewReadLogin(const TQDMItemPtr& AItem, std::chrono::milliseconds ALife)
{
    if (!AItem)
        throw EOrmelError(QStringLiteral("Нет сессии для входа чтения"));
    // Each word becomes 8 hex digits: 3 words make the 24 digits of the name, 6 words the 48 of
    // the secret.
    auto random = [](int AWords) {
        std::vector<quint32> words(static_cast<size_t>(AWords));
        QRandomGenerator::system()->fillRange(words.data(), words.size());
        return QByteArray(reinterpret_cast<const char*>(words.data()), static_cast<qsizetype>(words.size() * sizeof(quint32)))
            .toHex();
    };
    // the name only finds the session; the secret (192 bits) is the proof
    TQDMReadLogin r {QStringLiteral("ormread_") + QString::fromLatin1(random(3)), random(6)};
    std::lock_guard guard(FLock);
    // Checked under the same lock as the assignment below, so a session already taken out of the
    // list gets no login.
    if (AItem->Ended() || std::find(FList.begin(), FList.end(), AItem) == FList.end())
        throw EOrmelError(QStringLiteral("Сессия завершена"));
    AItem->FReadLogin = r.Login;
    AItem->FReadSecret = r.Secret;
    AItem->FReadDeadline = std::chrono::steady_clock::now() + ALife;
    return r;
}

TQDMItemPtr TQDMManager::FindByReadLogin(const QString& ALogin, const std::function<bool(const QByteArray&)>& AProof) const
{
    // A session that was given no read login has an empty FReadLogin, which an empty name would
    // otherwise match.
    if (ALogin.isEmpty())
        return nullptr;
    std::lock_guard guard(FLock);
    auto it = std::find_if(FList.begin(), FList.end(), [&](const TQDMItemPtr& i) { return i->FReadLogin == ALogin; });
    // The proof is asked last, only for a session that is live, logged in and within its deadline.
    // It runs under FLock, so AProof must not call the store.
    if (it == FList.end() || (*it)->Ended() || (*it)->UserID == 0 || (*it)->FReadDeadline <= std::chrono::steady_clock::now()
        || !AProof((*it)->FReadSecret))
        return nullptr;
    return *it;
}

int TQDMManager::Count() const
{
    std::lock_guard guard(FLock);
    return static_cast<int>(FList.size());
}

// The caller holds FLock. A timer already running keeps its first deadline, so repeated calls do
// not prolong a session's life.
void TQDMManager::StartTimer(TQDMItem& AItem)
{
    if (AItem.FLockStartTimerCount > 0)
        return;
    WriteWorkLog(QStringLiteral("QDMItem запуск таймера завершения сессии %1").arg(Quoted(AItem.SessionID())));
    if (AItem.FTimerRunning) {
        WriteWorkLog(QStringLiteral("QDMItem таймер уже запущен"));
        return;
    }
    AItem.FTimerRunning = true;
    AItem.FOrphanDeadline = std::chrono::steady_clock::now() + FSettings.OrphanLife;
    // The timer thread may be sleeping without a limit or until a later deadline; it has to wake
    // to take this one into account.
    FTimerWake.notify_all();
}

// Only clears the flag, under the caller's FLock. The timer thread is not woken: at the old
// deadline it finds the flag off and works out its next wait afresh.
void TQDMManager::StopTimer(TQDMItem& AItem)
{
    if (!AItem.FTimerRunning)
        return;
    const QString msg = QStringLiteral("QDMItem остановка таймера завершения сессии %1").arg(Quoted(AItem.SessionID()));
    WriteWorkLog(msg);
    // Under the store's lock: a time-out still under way finds the session attached and leaves it.
    AItem.FTimerRunning = false;
    WriteWorkLog(msg + QStringLiteral(" завершена"));
}

// Each pass takes out the expired sessions and finds the nearest deadline among the rest, then
// sleeps until then or until notified. With deadlines 5 and 20 minutes away it sleeps 5, ends the
// first session, scans again and sleeps the remaining 15. An early wake-up only costs another
// scan.
void TQDMManager::TimerLoop()
{
    std::unique_lock lock(FLock);
    while (!FStopping) {
        const auto now = std::chrono::steady_clock::now();
        std::vector<TQDMItemPtr> expired;
        auto next = std::chrono::steady_clock::time_point::max();
        for (auto it = FList.begin(); it != FList.end();) {
            TQDMItem& item = **it;
            // An attached session is left alone even if its deadline has passed.
            if (item.FTimerRunning && !item.FRDM && item.FOrphanDeadline <= now) {
                WriteWorkLog(QStringLiteral("Таймаут сессии %1").arg(Quoted(item.SessionID())));
                WriteWorkLog(QStringLiteral("Запуск завершения сессии %1 по таймауту").arg(Quoted(item.SessionID())));
                item.FTimerRunning = false;
                expired.push_back(*it);
                it = FList.erase(it);
                continue;
            }
            if (item.FTimerRunning)
                next = std::min(next, item.FOrphanDeadline);
            ++it;
        }
        if (!expired.empty()) {
            lock.unlock();
            EndSessions(expired, QStringLiteral("Ошибка при завершения сессии %1 по таймауту (%2)"));
            // Dropped before the lock is taken again, so that a last reference is not destroyed
            // under it.
            expired.clear();
            lock.lock();
            // The list, the time and FStopping may have changed while the lock was released, so
            // the scan starts over instead of using the deadline found before.
            continue;
        }
        if (next == std::chrono::steady_clock::time_point::max())
            FTimerWake.wait(lock);
        else
            FTimerWake.wait_until(lock, next);
    }
}

} // namespace ormel::server
