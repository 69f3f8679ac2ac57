#pragma once
// The delay failed log-ins cost, kept per source address for the whole process: the more an address
// has failed lately, the longer each of its next attempts waits before its password is looked at, and
// attempts arriving together from it take their turns one delay apart.
#include <QString>
#include <chrono>
#include <map>
#include <mutex>

namespace ormel::server {

struct TLoginThrottleSettings {
    std::chrono::milliseconds Step {250}; // after the first failure; doubled by each further one
    std::chrono::milliseconds Max {8000}; // the longest delay of one attempt
    std::chrono::milliseconds Forget {15 * 60 * 1000}; // an address quiet that long starts afresh
    // An attempt that would have to wait longer than this is refused at once.
    std::chrono::milliseconds MaxWait {30000};
};

class TLoginThrottle {
public:
    using TClock = std::chrono::steady_clock;
    explicit TLoginThrottle(TLoginThrottleSettings ASettings = {});

    // The turn of an attempt from the address: how long it waits before it is checked, or -1 ms when
    // it is refused without being checked.
    std::chrono::milliseconds Turn(const QString& AAddress, TClock::time_point ANow = TClock::now());
    void Failed(const QString& AAddress, TClock::time_point ANow = TClock::now());
    // The delay an address's failures cost now.
    std::chrono::milliseconds Delay(const QString& AAddress) const;

private:
    struct TEntry {
        int Failures = 0;
        TClock::time_point Next; // the earliest start of the address's next attempt
        TClock::time_point Last; // its last failure
    };
    std::chrono::milliseconds DelayOf(int AFailures) const;
    void Prune(TClock::time_point ANow);

    TLoginThrottleSettings FSettings;
    mutable std::mutex FLock;
    std::map<QString, TEntry> FEntries;
};

// The refusal of an attempt from an address that has failed too often just now.
QString LoginThrottledText();

} // namespace ormel::server
