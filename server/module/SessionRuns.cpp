#include "server/module/SessionRuns.h"

#include "server/module/QDM.h"
#include "sql/SqlDriver.h"

#include <map>
#include <mutex>
#include <openssl/crypto.h>

namespace ormel::server {

namespace {

struct TRunEntry {
    QByteArray Key;
    sql::ISqlConnection* Connection = nullptr;
    bool Cancelled = false;
};

std::mutex& RunsLock()
{
    static std::mutex m;
    return m;
}

std::map<QString, TRunEntry>& Runs()
{
    static std::map<QString, TRunEntry> runs;
    return runs;
}

bool SameKey(const QByteArray& A, const QByteArray& B)
{
    return !A.isEmpty() && A.size() == B.size() && CRYPTO_memcmp(A.constData(), B.constData(), size_t(A.size())) == 0;
}

} // namespace

TSessionRun::TSessionRun(const TQDMItem* ASession, sql::ISqlConnection& AConnection)
{
    if (!ASession)
        return;
    FSessionID = ASession->SessionID();
    std::lock_guard guard(RunsLock());
    Runs()[FSessionID] = {ASession->SessionKey(), &AConnection, false};
    FRegistered = true;
}

TSessionRun::~TSessionRun()
{
    End();
}

bool TSessionRun::End()
{
    if (!FRegistered)
        return false;
    FRegistered = false;
    std::lock_guard guard(RunsLock());
    const auto it = Runs().find(FSessionID);
    if (it == Runs().end())
        return false;
    const bool cancelled = it->second.Cancelled;
    Runs().erase(it);
    return cancelled;
}

bool CancelSessionRun(const QString& ASessionID, const QByteArray& AKey)
{
    // held while the statement is told: the run cannot end, and its connection go, meanwhile
    std::lock_guard guard(RunsLock());
    const auto it = Runs().find(ASessionID);
    if (it == Runs().end() || !SameKey(it->second.Key, AKey))
        return false;
    it->second.Cancelled = true;
    it->second.Connection->Cancel();
    return true;
}

} // namespace ormel::server
