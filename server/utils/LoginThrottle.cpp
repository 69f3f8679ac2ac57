/*
 * Keeps a failure count and the next free start time for each address. Failed raises the count,
 * and Turn turns it into a wait and books the time after it, so that attempts arriving together
 * queue up. The wait is returned to the caller, not slept here, and one mutex guards the table.
 */
#include "server/utils/LoginThrottle.h"

#include <algorithm>

namespace ormel::server {

using std::chrono::milliseconds;

TLoginThrottle::TLoginThrottle(TLoginThrottleSettings ASettings)
    : FSettings(ASettings)
{
}

milliseconds TLoginThrottle::DelayOf(int AFailures) const
{
    if (AFailures <= 0)
        return milliseconds(0);
    milliseconds d = FSettings.Step;
    // With the default settings the delays run 250, 500, 1000 ms and reach 8000 at the sixth
    // failure. Stopping at Max also keeps a large count from overflowing.
    for (int i = 1; i < AFailures && d < FSettings.Max; ++i)
        d *= 2;
    return std::min(d, FSettings.Max);
}

void TLoginThrottle::Prune(TClock::time_point ANow)
{
    // Only a crowd of addresses makes the table worth sweeping.
    if (FEntries.size() < 1024)
        return;
    for (auto it = FEntries.begin(); it != FEntries.end();)
        it = ANow - it->second.Last > FSettings.Forget && it->second.Next <= ANow ? FEntries.erase(it) : std::next(it);
}

milliseconds TLoginThrottle::Turn(const QString& AAddress, TClock::time_point ANow)
{
    std::lock_guard guard(FLock);
    auto it = FEntries.find(AAddress);
    if (it == FEntries.end())
        return milliseconds(0);
    TEntry& e = it->second;
    if (ANow - e.Last > FSettings.Forget && e.Next <= ANow) {
        FEntries.erase(it);
        return milliseconds(0);
    }
    const TClock::time_point start = std::max(ANow, e.Next);
    const auto wait = std::chrono::duration_cast<milliseconds>(start - ANow);
    if (wait > FSettings.MaxWait)
        return milliseconds(-1);
    // Three simultaneous attempts after two failures get 500, 1000 and 1500 ms. A refused attempt
    // has returned before this line and does not lengthen the queue.
    e.Next = start + DelayOf(e.Failures);
    return wait + DelayOf(e.Failures);
}

void TLoginThrottle::Failed(const QString& AAddress, TClock::time_point ANow)
{
    std::lock_guard guard(FLock);
    Prune(ANow);
    TEntry& e = FEntries[AAddress];
    ++e.Failures;
    e.Last = ANow;
    // Next is never moved back, so turns already booked stand.
    e.Next = std::max(e.Next, ANow);
}

milliseconds TLoginThrottle::Delay(const QString& AAddress) const
{
    std::lock_guard guard(FLock);
    const auto it = FEntries.find(AAddress);
    return it == FEntries.end() ? milliseconds(0) : DelayOf(it->second.Failures);
}

QString LoginThrottledText()
{
    return QStringLiteral("Слишком много неудачных попыток входа с этого адреса. Повторите попытку позже");
}

} // namespace ormel::server
