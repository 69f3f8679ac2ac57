/*
 * Keeps a locked list of module pointers and, at shutdown, asks the listed modules to end and then
 * polls until the list is empty.
 */
#include "server/module/RDMManager.h"

#include "server/module/RDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace ormel::server {

void TDMManager::Add(TDM* AModule)
{
    std::lock_guard guard(FCS);
    FList.push_back(AModule);
}

void TDMManager::Remove(TDM* AModule)
{
    std::lock_guard guard(FCS);
    auto it = std::find(FList.begin(), FList.end(), AModule);
    if (it != FList.end())
        FList.erase(it);
}

int TDMManager::Count() const
{
    std::lock_guard guard(FCS);
    return static_cast<int>(FList.size());
}

bool TDMManager::EndAll(int ATimeoutMs)
{
    {
        // Under the lock: a module that is being destroyed waits in Remove until this is done.
        std::lock_guard guard(FCS);
        // RequestEnd must not call Add, Remove or Count on this same thread, because the mutex is
        // not recursive.
        for (auto it = FList.rbegin(); it != FList.rend(); ++it)
            (*it)->RequestEnd();
    }
    // The wait runs without the lock: Remove needs the same mutex, so the count could not fall
    // while it was held.
    QElapsedTimer clock;
    clock.start();
    while (Count() > 0) {
        if (clock.elapsed() > ATimeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

} // namespace ormel::server
