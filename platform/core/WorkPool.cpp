#include "core/WorkPool.h"

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace ormel {

namespace {
QThreadPool& Pool()
{
    // never destroyed: workers may still be finishing a part when static objects go
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(WorkPoolThreads());
        return p;
    }();
    return *pool;
}

// Shared by the caller and the workers it asked for; a worker that starts after every part is
// taken finds nothing left and leaves, so the job outlives the caller's wait.
struct TJob {
    std::function<void(int)> Part;
    int Parts = 0;
    std::atomic<int> Next {0};
    std::mutex Lock;
    std::condition_variable Finished;
    int Done = 0;
    std::exception_ptr Error;

    void Work()
    {
        for (int k; (k = Next.fetch_add(1)) < Parts;) {
            std::exception_ptr e;
            try {
                Part(k);
            } catch (...) {
                e = std::current_exception();
            }
            std::lock_guard lock(Lock);
            if (e && !Error)
                Error = e;
            if (++Done == Parts)
                Finished.notify_all();
        }
    }
};
} // namespace

int WorkPoolThreads()
{
    return std::max(1, QThread::idealThreadCount() - 1);
}

void RunParts(int parts, const std::function<void(int)>& part)
{
    if (parts <= 0)
        return;
    if (parts == 1) {
        part(0);
        return;
    }
    auto job = std::make_shared<TJob>();
    job->Part = part;
    job->Parts = parts;
    const int helpers = std::min(parts - 1, WorkPoolThreads());
    for (int i = 0; i < helpers; ++i)
        Pool().start([job] { job->Work(); });
    job->Work();
    std::unique_lock lock(job->Lock);
    job->Finished.wait(lock, [&] { return job->Done == job->Parts; });
    if (job->Error)
        std::rethrow_exception(job->Error);
}

} // namespace ormel
