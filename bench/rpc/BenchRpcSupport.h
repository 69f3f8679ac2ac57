#pragma once
// What the remote-call benchmarks share: a bare TCP echo of frames as the baseline, and the timing of
// every call of every client thread with the p50 / p99 latency reported beside the rate.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QtGlobal>

namespace ormel::bench {

inline bool ReadAll(int fd, char* p, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The baseline: a blocking thread per connection that sends every frame straight back.
inline quint16 StartEchoServer()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 256) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        std::abort();
    std::thread([fd] {
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            std::thread([c] {
                const int one = 1;
                ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::vector<char> buf(4);
                while (ReadAll(c, buf.data(), 4)) {
                    const uint32_t n = ntohl(*reinterpret_cast<uint32_t*>(buf.data()));
                    buf.resize(4 + n);
                    if (!ReadAll(c, buf.data() + 4, n)
                        || ::send(c, buf.data(), buf.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(buf.size()))
                        break;
                }
                ::close(c);
            }).detach();
        }
    }).detach();
    return ntohs(a.sin_port);
}

// Threads that each repeat their step until the object goes (the hostile clients of a benchmark).
class TLoopingThreads {
public:
    TLoopingThreads() = default;
    TLoopingThreads(const TLoopingThreads&) = delete;
    TLoopingThreads& operator=(const TLoopingThreads&) = delete;
    ~TLoopingThreads()
    {
        FStop = true;
        for (auto& t : FThreads)
            t.join();
    }
    template <typename F> void Run(F AOnce)
    {
        FThreads.emplace_back([this, AOnce] {
            while (!FStop)
                AOnce();
        });
    }
    bool Stopping() const { return FStop; }

private:
    std::atomic<bool> FStop {false};
    std::vector<std::thread> FThreads;
};

constexpr int kMaxThreads = 256;
inline std::vector<double> gSamples[kMaxThreads]; // each client thread writes only its own

// Every thread measures its calls; the first one reports for all once the timed loop is over.
template <typename F> void Measure(benchmark::State& state, F&& call)
{
    std::vector<double>& mine = gSamples[state.thread_index()];
    mine.clear();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        call();
        mine.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["calls_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (state.thread_index() == 0) {
        std::vector<double> all;
        for (int t = 0; t < state.threads(); ++t)
            all.insert(all.end(), gSamples[t].begin(), gSamples[t].end());
        std::sort(all.begin(), all.end());
        auto pct
            = [&](double p) { return all.empty() ? 0.0 : all[static_cast<size_t>(p * static_cast<double>(all.size() - 1))]; };
        state.counters["p50_us"] = pct(0.50);
        state.counters["p99_us"] = pct(0.99);
    }
}

// A server process kept for the whole program outlives the application object, so no Qt may stop it
// at exit: it is ended by its pid.
inline void EndAtExit(qint64 APid)
{
    static std::vector<pid_t> pids;
    if (pids.empty())
        std::atexit([] {
            for (const pid_t p : pids)
                ::kill(p, SIGTERM);
        });
    pids.push_back(static_cast<pid_t>(APid));
}

// The main of a benchmark whose server is started once, before the runs and outside their timing.
template <class TStart> int RunBenchmarks(int argc, char** argv, TStart AStartServer)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    AStartServer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ormel::bench
