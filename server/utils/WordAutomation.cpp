/*
 * Hands out word processor objects through a replaceable process-wide factory, guarded by a mutex,
 * and raises when none is installed.
 */
#include "server/utils/WordAutomation.h"

#include "core/OrmelError.h"

#include <mutex>

namespace ormel::server {

namespace {

std::mutex GFactoryLock;
TWordApplicationFactory GFactory;

} // namespace

std::unique_ptr<IWordApplication> CreateWordApplication()
{
    // The factory is copied under the lock and called outside it, so that it may itself call
    // SetWordApplicationFactory without a deadlock.
    TWordApplicationFactory factory;
    {
        std::lock_guard lock(GFactoryLock);
        factory = GFactory;
    }
    if (factory)
        return factory();
    throw EOrmelError(
        QStringLiteral("Объект автоматизации \"Word.Application\" недоступен: на сервере нет текстового процессора"));
}

TWordApplicationFactory SetWordApplicationFactory(TWordApplicationFactory AFactory)
{
    std::lock_guard lock(GFactoryLock);
    TWordApplicationFactory before = std::move(GFactory);
    GFactory = std::move(AFactory);
    return before;
}

} // namespace ormel::server
