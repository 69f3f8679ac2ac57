#pragma once
// The module manager: every living data module of the process, in the order of creation, so that
// they can all be ended when the server stops.
#include <QString>
#include <functional>
#include <mutex>
#include <vector>

namespace ormel::server {

class TDM;

class TDMManager {
public:
    void Add(TDM* AModule);
    void Remove(TDM* AModule); // the first occurrence
    int Count() const;
    // Asks every module to end, the last first, and waits until they have (false after ATimeoutMs).
    bool EndAll(int ATimeoutMs);

private:
    mutable std::mutex FCS;
    std::vector<TDM*> FList;
};

} // namespace ormel::server
