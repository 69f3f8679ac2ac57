#pragma once
// The places for database work before log-in, shared by the whole process. Each connection that has
// not logged in opens a database backend when it connects; a flood of such connections would fork
// backends as fast as it can connect and take the machine's processors from logged-in users. A few
// places bound that work: a call waits a short time for one and is refused when none frees.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ormel::server {

class TPreLoginGate {
public:
    // APlaces 0: no bound.
    explicit TPreLoginGate(int APlaces = 0, std::chrono::milliseconds AWait = {})
        : FPlaces(APlaces)
        , FWait(AWait)
    {
    }
    int Places() const { return FPlaces; }

    // False when no place freed within the wait.
    bool Enter()
    {
        if (FPlaces <= 0)
            return true;
        std::unique_lock lock(FLock);
        if (!FFreed.wait_for(lock, FWait, [this] { return FInUse < FPlaces; }))
            return false;
        ++FInUse;
        return true;
    }
    void Leave()
    {
        if (FPlaces <= 0)
            return;
        {
            std::lock_guard lock(FLock);
            --FInUse;
        }
        FFreed.notify_one();
    }

private:
    const int FPlaces;
    const std::chrono::milliseconds FWait;
    std::mutex FLock;
    std::condition_variable FFreed;
    int FInUse = 0;
};

} // namespace ormel::server
