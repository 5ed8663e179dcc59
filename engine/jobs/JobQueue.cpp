#include "engine/jobs/JobQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/EngineOptions.h"
#include "engine/app/EngineSystem.h"

namespace sr {

namespace {

// Running at once, by kind: local work keeps a worker free of the network's slow transfers.
constexpr int kMaxRunning[] = {2, 8};

// The browser build has no threads (a page needs cross-origin isolation for them): work runs
// on the main thread when the frame's completions are delivered, and completes in that frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

struct Job final : JobContext {
    JobId id = 0;
    JobOwner owner;
    JobQueue::Kind kind = JobQueue::Kind::Local;
    const char* family = "";
    JobQueue::Work work;
    JobQueue::Done done;
    std::atomic<bool> cancelledFlag{false};
    bool started = false, finished = false;  // under the queue's mutex

    Job(JobOwner o) : owner(std::move(o)) {}
    bool cancelled() const override { return cancelledFlag.load() || owner.goneOffMainThread(); }
};
using JobPtr = std::shared_ptr<Job>;

class Queue {
public:
    JobId Submit(JobPtr job) {
        std::lock_guard lock(m_mutex);
        job->id = ++m_nextId;
        m_all.push_back(job);
        m_waiting.push_back(std::move(job));
        if (kThreads && m_idle == 0) {
            m_threads.emplace_back([this] { Loop(); });
            ++m_idle;
        }
        m_wake.notify_all();
        return m_nextId;
    }

    void Cancel(JobId id) {
        std::lock_guard lock(m_mutex);
        for (auto& j : m_all)
            if (j->id == id) j->cancelledFlag = true;
    }

    void Deliver(bool waitForLocal) {
        if (!kThreads) RunHere();
        std::vector<JobPtr> ready, dropped;  // released outside the lock: what they hold may call back
        {
            std::unique_lock lock(m_mutex);
            // Owners are checked here, on the main thread; running work sees the flag.
            for (auto& j : m_all)
                if (!j->cancelledFlag && j->owner.gone()) j->cancelledFlag = true;
            if (waitForLocal && kThreads)  // without threads nothing could finish while waiting
                m_finishedOne.wait(lock, [this] {
                    return std::none_of(m_all.begin(), m_all.end(), [](const JobPtr& j) {
                        return j->kind == JobQueue::Kind::Local && !j->finished && !(j->cancelledFlag && !j->started);
                    });
                });
            // Cancelled jobs that never started need no worker: they are simply dropped.
            std::erase_if(m_waiting, [](const JobPtr& j) { return j->cancelledFlag.load(); });
            for (auto it = m_all.begin(); it != m_all.end();) {
                Job& j = **it;
                if (j.finished || (j.cancelledFlag && !j.started)) {
                    (j.cancelledFlag ? dropped : ready).push_back(std::move(*it));
                    it = m_all.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& j : ready) {
            // A completion may end another job's owner: look again just before each.
            if (j->cancelledFlag || j->owner.gone()) continue;
            if (auto done = std::move(j->done)) done();
        }
    }

    size_t Pending(const char* family) {
        std::lock_guard lock(m_mutex);
        return size_t(std::count_if(m_all.begin(), m_all.end(), [&](const JobPtr& j) {
            return !j->cancelledFlag && !j->owner.gone() && (!*family || std::strcmp(j->family, family) == 0);
        }));
    }

    void Shutdown() {
        std::vector<std::thread> threads;
        std::deque<JobPtr> dropped;
        {
            std::lock_guard lock(m_mutex);
            for (auto& j : m_all) j->cancelledFlag = true;
            m_stop = true;
            m_wake.notify_all();
            threads.swap(m_threads);
        }
        for (auto& t : threads) t.join();
        std::lock_guard lock(m_mutex);
        m_stop = false;
        m_idle = 0;
        m_running[0] = m_running[1] = 0;
        m_waiting.clear();
        dropped.swap(m_all);
    }

private:
    // Without threads: every job waiting now runs to its end here (jobs it submits wait for the
    // next frame).
    void RunHere() {
        std::deque<JobPtr> now;
        {
            std::lock_guard lock(m_mutex);
            now.swap(m_waiting);
            for (auto& j : now) j->started = true;
        }
        for (auto& job : now) {
            if (job->work && !job->cancelled()) job->work(*job);
            job->work = {};
            std::lock_guard lock(m_mutex);
            job->finished = true;
        }
    }

    // The first waiting job whose kind has a free place, or end.
    std::deque<JobPtr>::iterator Runnable() {
        return std::find_if(m_waiting.begin(), m_waiting.end(),
                            [this](const JobPtr& j) { return m_running[int(j->kind)] < kMaxRunning[int(j->kind)]; });
    }

    void Loop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || Runnable() != m_waiting.end(); });
            if (m_stop) return;
            auto it = Runnable();
            JobPtr job = std::move(*it);
            m_waiting.erase(it);
            job->started = true;
            --m_idle;
            ++m_running[int(job->kind)];
            // Someone must be left to take the next job.
            if (m_idle == 0 && Runnable() != m_waiting.end()) {
                m_threads.emplace_back([this] { Loop(); });
                ++m_idle;
            }
            lock.unlock();
            if (job->work && !job->cancelled()) job->work(*job);
            job->work = {};  // what the work captured goes here, off the main thread's way
            lock.lock();
            job->finished = true;
            --m_running[int(job->kind)];
            ++m_idle;
            m_finishedOne.notify_all();
            m_wake.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_finishedOne;
    std::vector<std::thread> m_threads;
    std::deque<JobPtr> m_waiting;  // not started, in submission order
    std::deque<JobPtr> m_all;      // not delivered, in submission order
    JobId m_nextId = 0;
    int m_idle = 0;
    int m_running[2] = {0, 0};
    bool m_stop = false;
};

// Never destroyed: requests held by other static objects may still cancel their jobs at exit.
Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}

class JobSystem : public EngineSystem {
public:
    const char* name() const override { return "jobs"; }
    int order() const override { return -50; }
    void BeginFrame() override { JobQueue::Deliver(RunOptions().step > 0); }
    void Shutdown() override { JobQueue::Shutdown(); }
};
SR_ENGINE_SYSTEM(JobSystem);

}  // namespace

JobId JobQueue::Submit(JobOwner owner, Work work, Done done, Options options) {
    auto job = std::make_shared<Job>(std::move(owner));
    job->kind = options.kind;
    job->family = options.family ? options.family : "";
    job->work = std::move(work);
    job->done = std::move(done);
    return TheQueue().Submit(std::move(job));
}

void JobQueue::Cancel(JobId id) { TheQueue().Cancel(id); }
void JobQueue::Deliver(bool waitForLocal) { TheQueue().Deliver(waitForLocal); }
size_t JobQueue::pending(const char* family) { return TheQueue().Pending(family ? family : ""); }
void JobQueue::Shutdown() { TheQueue().Shutdown(); }

}  // namespace sr
