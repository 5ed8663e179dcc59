#include "engine/core/Routine.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sr {

namespace detail {
enum class Wait { None, GameTime, RealTime, Frame, EndOfFrame, Fixed, Predicate, Operation };

struct Task {
    RoutineHandle id = 0;
    ObjectId owner;
    std::string tag;
    Routine::Handle root;
    std::coroutine_handle<> resume;  // the innermost routine that is waiting
    Wait wait = Wait::None;
    double until = 0;
    int frame = 0;
    uint64_t tick = 0;  // the scheduler tick in which the wait began
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> op;
    bool done = false;
    bool stopped = false;
    int running = 0;

    void Suspend(std::coroutine_handle<> h, Wait w);
};
}  // namespace detail

using detail::Task;
using detail::Wait;

namespace {
struct State {
    std::vector<std::unique_ptr<Task>> tasks;
    RoutineHandle next = 0;
    uint64_t tick = 1;
    int depth = 0;  // ticking or starting: removal is deferred
};
State& S() {
    static State s;
    return s;
}

void Resume(Task& t) {
    t.wait = Wait::None;
    t.predicate = nullptr;
    t.op.reset();
    ++t.running;
    ++S().depth;
    t.resume.resume();
    --S().depth;
    --t.running;
}

void DestroyFrames(Task& t) {
    if (t.root) {
        t.root.destroy();
        t.root = {};
    }
}

void Sweep() {
    State& s = S();
    if (s.depth > 0) return;
    for (auto& t : s.tasks)
        if ((t->done || t->stopped) && t->running == 0) DestroyFrames(*t);
    std::erase_if(s.tasks, [](const std::unique_ptr<Task>& t) { return !t->root; });
}
}  // namespace

void detail::Task::Suspend(std::coroutine_handle<> h, Wait w) {
    resume = h;
    wait = w;
    frame = Time::frameCount();
    tick = S().tick;
}

// --- Routine ---

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = std::exchange(o.m_h, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    m_h.promise().task = parent.promise().task;
    m_h.promise().continuation = parent;
    return m_h;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    ReportFailure("Routine");
    if (task) task->done = true;
}

// --- awaitables ---

void WaitForSeconds::await_suspend(Routine::Handle h) {
    Task* t = h.promise().task;
    t->until = Time::timeD() + seconds;
    t->Suspend(h, Wait::GameTime);
}
void WaitUntilGameTime::await_suspend(Routine::Handle h) {
    Task* t = h.promise().task;
    t->until = time;
    t->Suspend(h, Wait::GameTime);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
    Task* t = h.promise().task;
    t->until = Time::unscaledTimeD() + seconds;
    t->Suspend(h, Wait::RealTime);
}
void NextFrame::await_suspend(Routine::Handle h) { h.promise().task->Suspend(h, Wait::Frame); }
void EndOfFrame::await_suspend(Routine::Handle h) { h.promise().task->Suspend(h, Wait::EndOfFrame); }
void FixedStep::await_suspend(Routine::Handle h) { h.promise().task->Suspend(h, Wait::Fixed); }
void Until::await_suspend(Routine::Handle h) {
    Task* t = h.promise().task;
    t->predicate = predicate;
    t->Suspend(h, Wait::Predicate);
}
void AwaitOperation::await_suspend(Routine::Handle h) {
    Task* t = h.promise().task;
    t->op = op;
    t->Suspend(h, Wait::Operation);
}

// --- scheduler ---

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string tag) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    State& s = S();
    auto task = std::make_unique<Task>();
    Task* t = task.get();
    t->id = ++s.next;
    t->owner = owner ? owner->Id() : ObjectId{};
    t->tag = std::move(tag);
    t->root = h;
    t->resume = h;
    h.promise().task = t;
    s.tasks.push_back(std::move(task));
    Resume(*t);  // runs to its first wait, as a designer expects
    RoutineHandle id = t->id;
    Sweep();
    return id;
}

void Scheduler::Stop(RoutineHandle h) {
    for (auto& t : S().tasks)
        if (t->id == h) t->stopped = true;
    Sweep();
}

void Scheduler::StopOwned(ObjectId owner) {
    if (!owner) return;
    for (auto& t : S().tasks)
        if (t->owner == owner) t->stopped = true;
    Sweep();
}

static bool TagMatches(const std::string& have, std::string_view want) {
    if (!want.empty() && want.back() == ':') return have.starts_with(want);
    return have == want;
}

void Scheduler::StopTagged(ObjectId owner, std::string_view tag) {
    for (auto& t : S().tasks)
        if (t->owner == owner && TagMatches(t->tag, tag)) t->stopped = true;
    Sweep();
}

bool Scheduler::AnyTagged(ObjectId owner, std::string_view tag) {
    for (auto& t : S().tasks)
        if (t->owner == owner && !t->done && !t->stopped && TagMatches(t->tag, tag)) return true;
    return false;
}

void Scheduler::Tick(Phase phase) {
    State& s = S();
    uint64_t tick = ++s.tick;
    ++s.depth;
    // Index loop over the tasks that exist now; routines started meanwhile wait their turn.
    size_t n = s.tasks.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = *s.tasks[i];
        if (t.done || t.stopped || t.tick >= tick) continue;
        if (t.owner && !Object::Resolve(t.owner)) {
            t.stopped = true;
            continue;
        }
        bool ready = false;
        switch (t.wait) {
            case Wait::None: break;
            case Wait::GameTime: ready = phase == Phase::AfterUpdate && Time::timeD() + 1e-9 >= t.until; break;
            case Wait::RealTime: ready = phase == Phase::AfterUpdate && Time::unscaledTimeD() + 1e-9 >= t.until; break;
            case Wait::Frame: ready = phase == Phase::AfterUpdate && Time::frameCount() > t.frame; break;
            case Wait::EndOfFrame: ready = phase == Phase::EndOfFrame; break;
            case Wait::Fixed: ready = phase == Phase::AfterFixedStep; break;
            case Wait::Predicate: ready = phase == Phase::AfterUpdate && (!t.predicate || t.predicate()); break;
            case Wait::Operation: ready = phase == Phase::AfterUpdate && (!t.op || t.op->isDone()); break;
        }
        if (ready) Resume(t);
    }
    --s.depth;
    Sweep();
}

size_t Scheduler::Count() {
    size_t n = 0;
    for (auto& t : S().tasks) n += !(t->done || t->stopped);
    return n;
}

void Scheduler::Clear() {
    for (auto& t : S().tasks) t->stopped = true;
    Sweep();
}

}  // namespace sr
