/*
 * Keeps a process-wide map from session id to the runs under way, guarded by one mutex. A
 * TSessionRun adds its entry when built and takes it out in End; in between, CancelTagged can find
 * it by id, tag and key, mark it and cancel its connection.
 */
#include "server/module/SessionRuns.h"

#include "server/module/QDM.h"
#include "sql/SqlDriver.h"

#include <map>
#include <mutex>
#include <openssl/crypto.h>

namespace ormel::server {

namespace {

struct TRunEntry {
    quint64 ID = 0;
    QString Tag;
    QByteArray Key;
    // Not owned: the connection must stay alive until the run's End has removed the entry.
    sql::ISqlConnection* Connection = nullptr;
    bool Cancelled = false;
};

std::mutex& RunsLock()
{
    static std::mutex m;
    return m;
}

std::multimap<QString, TRunEntry>& Runs()
{
    static std::multimap<QString, TRunEntry> runs;
    return runs;
}

// An empty key matches nothing, so a run registered without a key cannot be cancelled.
bool SameKey(const QByteArray& A, const QByteArray& B)
{
    return !A.isEmpty() && A.size() == B.size() && CRYPTO_memcmp(A.constData(), B.constData(), size_t(A.size())) == 0;
}

quint64 NextEntry()
{
    static quint64 next = 0;
    return ++next; // under the runs' lock
}

bool CancelTagged(const QString& ASessionID, const QByteArray& AKey, const QString& ATag)
{
    // held while the statement is told: the run cannot end, and its connection go, meanwhile
    std::lock_guard guard(RunsLock());
    bool told = false;
    const auto [from, to] = Runs().equal_range(ASessionID);
    for (auto it = from; it != to; ++it)
        if (it->second.Tag == ATag && SameKey(it->second.Key, AKey)) {
            it->second.Cancelled = true;
            it->second.Connection->Cancel();
            told = true;
        }
    return told;
}

} // namespace

TSessionRun::TSessionRun(const TQDMItem* ASession, sql::ISqlConnection& AConnection, const QString& ATag)
{
    if (!ASession)
        return;
    FSessionID = ASession->SessionID();
    std::lock_guard guard(RunsLock());
    // the session's automatic run is one at a time: a new one takes the place of one left behind
    if (ATag.isEmpty()) {
        const auto [from, to] = Runs().equal_range(FSessionID);
        for (auto it = from; it != to;)
            it = it->second.Tag.isEmpty() ? Runs().erase(it) : std::next(it);
    }
    // The number lets End find exactly its own entry. If a newer automatic run has replaced it,
    // End finds none and gives false.
    FEntry = NextEntry();
    Runs().emplace(FSessionID, TRunEntry {FEntry, ATag, ASession->SessionKey(), &AConnection, false});
    FRegistered = true;
}

TSessionRun::~TSessionRun()
{
    End();
}

bool TSessionRun::End()
{
    // The destructor calls End again, which then does nothing. Only the first call can report a
    // cancel, so its result must not be dropped.
    if (!FRegistered)
        return false;
    FRegistered = false;
    std::lock_guard guard(RunsLock());
    const auto [from, to] = Runs().equal_range(FSessionID);
    for (auto it = from; it != to; ++it)
        if (it->second.ID == FEntry) {
            const bool cancelled = it->second.Cancelled;
            Runs().erase(it);
            return cancelled;
        }
    return false;
}

bool CancelSessionRun(const QString& ASessionID, const QByteArray& AKey)
{
    return CancelTagged(ASessionID, AKey, QString());
}

bool CancelSessionRead(const QString& ASessionID, const QByteArray& AKey, const QString& ATag)
{
    // An empty tag is turned away, because CancelTagged would take it for the automatic run.
    return !ATag.isEmpty() && CancelTagged(ASessionID, AKey, ATag);
}

} // namespace ormel::server
