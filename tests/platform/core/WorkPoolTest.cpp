#include "core/WorkPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace ormel;

TEST(WorkPoolTest, EveryPartRunsOnceAndAFailureReachesTheCallerAfterAllParts)
{
    for (int parts : {0, 1, 2, 7, 200}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        RunParts(parts, [&](int k) { ++runs[static_cast<size_t>(k)]; });
        for (int k = 0; k < parts; ++k)
            EXPECT_EQ(runs[static_cast<size_t>(k)].load(), 1) << parts << " parts, part " << k;
    }
    // the other parts still run, and the caller learns of the failure only when they are done
    std::atomic<int> ran {0};
    EXPECT_THROW(RunParts(50,
                     [&](int k) {
                         std::this_thread::sleep_for(std::chrono::microseconds(200));
                         ++ran;
                         if (k == 3)
                             throw std::runtime_error("part 3");
                     }),
        std::runtime_error);
    EXPECT_EQ(ran.load(), 50);
}

TEST(WorkPoolTest, PartsThatRunPartsOfTheirOwnFinish)
{
    // a part started on a worker that splits again must not wait for workers that are all busy
    std::atomic<int> inner {0};
    RunParts(WorkPoolThreads() + 2, [&](int) { RunParts(8, [&](int) { ++inner; }); });
    EXPECT_EQ(inner.load(), (WorkPoolThreads() + 2) * 8);
}

TEST(WorkPoolTest, TwentyJobsAtOnceShareTheWorkersOfOnePool)
{
    constexpr int kCallers = 20;
    std::mutex lock;
    std::set<std::thread::id> workers;
    std::atomic<int> busy {0}, peak {0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&] {
            RunParts(4, [&](int) {
                const int now = ++busy;
                for (int p = peak.load(); now > p && !peak.compare_exchange_weak(p, now);) { }
                {
                    std::lock_guard g(lock);
                    workers.insert(std::this_thread::get_id());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                --busy;
            });
        });
    for (std::thread& t : callers)
        t.join();
    // the callers themselves and the pool's workers, never a thread per part
    EXPECT_LE(static_cast<int>(workers.size()), kCallers + WorkPoolThreads());
    EXPECT_LE(peak.load(), kCallers + WorkPoolThreads());
}
