/*
 * Runs timed routines as tasks: each started coroutine gets a Task that records what it waits for,
 * and Tick resumes those whose wait is over in the given phase. An awaitable's await_suspend
 * writes the condition into the Task, Resume clears it and continues the innermost frame, and
 * control comes back at the next wait or at the end. Stopping or finishing only marks and queues a
 * task; Sweep destroys the frames later, when nothing is ticking, starting or sweeping. All of
 * this shares one State without locks, so the calls belong on one thread.
 */
#include "engine/core/Routine.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sr {

namespace detail {
// None is the state of a task that is running or has not waited yet; Tick never resumes it.
enum class Wait { None, GameTime, RealTime, Frame, EndOfFrame, Fixed, Predicate, Operation };

// The promises of a routine and of those it awaits hold raw pointers to their Task, so it must
// keep its address until its frames are gone. `root` is the outermost frame and the one to
// destroy; the frames it awaits are owned by Routine objects inside it and go with it.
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
    bool ended = false;  // done or stopped: queued for removal
    int running = 0;
    size_t slot = 0;                                       // in State::tasks
    Task* prevOwned = nullptr;
    Task* nextOwned = nullptr;  // the owner's other tasks

    void Suspend(std::coroutine_handle<> h, Wait w);
};
}  // namespace detail

using detail::Task;
using detail::Wait;

namespace {
// The index fills the upper half and the generation the lower: index 3, generation 2 gives
// 12884901890. An index reused with a new generation therefore gets another key.
uint64_t OwnerKey(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

// Every lookup is by handle or by owner, so starting, stopping and ending cost the same with
// ten routines or ten thousand; only Tick walks them all.
struct State {
    std::vector<std::unique_ptr<Task>> tasks;  // in start order; ended ones leave holes
    size_t holes = 0;
    std::unordered_map<RoutineHandle, Task*> byId;
    std::unordered_map<uint64_t, Task*> byOwner;  // the first of each owner's tasks
    std::vector<Task*> ended, sweeping;           // waiting for their frames to be destroyed
    // Tasks not yet ended; one that waits for Sweep is no longer counted.
    size_t live = 0;
    RoutineHandle next = 0;
    uint64_t tick = 1;
    int depth = 0;  // ticking, starting or sweeping: removal is deferred
};
State& S() {
    static State s;
    return s;
}

// A task can be ended twice, for instance when it stops itself and then returns. Only the first
// call counts, otherwise Sweep would meet the same task twice.
void End(Task& t) {
    if (t.ended) return;
    t.ended = true;
    --S().live;
    S().ended.push_back(&t);
}
void Finish(Task& t) {
    t.done = true;
    End(t);
}
void StopTask(Task& t) {
    t.stopped = true;
    End(t);
}

// The raised depth keeps Sweep from destroying this frame while it runs, so a routine may stop
// itself or its owner's routines. The old condition is dropped first, because the routine may set
// a new one before control returns.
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

// A task without a previous neighbour is the head of its owner's list, so the map entry must move
// to the next task, or vanish when there is none.
void Unlink(Task& t) {
    State& s = S();
    s.byId.erase(t.id);
    if (!t.owner) return;
    if (t.prevOwned) {
        t.prevOwned->nextOwned = t.nextOwned;
    } else if (t.nextOwned) {
        s.byOwner[OwnerKey(t.owner)] = t.nextOwned;
    } else {
        s.byOwner.erase(OwnerKey(t.owner));
    }
    if (t.nextOwned) t.nextOwned->prevOwned = t.prevOwned;
    t.prevOwned = t.nextOwned = nullptr;
}

void Sweep() {
    State& s = S();
    if (s.depth > 0) return;
    // Destroying a frame runs its locals' destructors, which may start or stop routines.
    ++s.depth;
    // Swapping lets destructors queue further tasks in `ended` while this batch is walked; the
    // loop goes on until no more arrive. Unlinking comes before the destruction, so a destructor
    // can no longer find the dying task by handle or owner.
    while (!s.ended.empty()) {
        s.sweeping.swap(s.ended);
        for (Task* t : s.sweeping) {
            Unlink(*t);
            if (t->root) {
                t->root.destroy();
                t->root = {};
            }
            s.tasks[t->slot].reset();
            ++s.holes;
        }
        s.sweeping.clear();
    }
    --s.depth;
    // Compaction moves entries that Tick addresses by index, which is why it happens only here,
    // with depth back at 0. With 65 holes, 129 slots are compacted but 130 are not. Start order is
    // kept.
    if (s.holes > 64 && s.holes * 2 > s.tasks.size()) {
        size_t w = 0;
        for (auto& t : s.tasks) {
            if (!t) continue;
            t->slot = w;
            s.tasks[w++] = std::move(t);
        }
        s.tasks.resize(w);
        s.holes = 0;
    }
}

template <class Fn>
void ForEachOwned(ObjectId owner, Fn&& fn) {
    State& s = S();
    auto it = s.byOwner.find(OwnerKey(owner));
    if (it == s.byOwner.end()) return;
    // `fn` may end tasks, since that leaves the links alone, but it must not unlink them.
    for (Task* t = it->second; t; t = t->nextOwned) fn(*t);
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

// The child takes over the parent's task, so its waits are recorded there with the child as the
// frame to resume. Returning its handle starts it at once, without passing through Tick.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    m_h.promise().task = parent.promise().task;
    m_h.promise().continuation = parent;
    return m_h;
}

// An awaited routine hands control straight back to its parent. The root has no continuation: it
// finishes the task and returns control to Resume, its frame staying suspended until Sweep.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.task) Finish(*p.task);
    return std::noop_coroutine();
}

// The root reaches its final awaiter after this and finishes the task again, which End ignores.
void Routine::promise_type::unhandled_exception() {
    ReportFailure("Routine");
    if (task) Finish(*task);
}

// --- awaitables ---

void WaitForSeconds::await_suspend(Routine::Handle h) {
    Task* t = h.promise().task;
    // Counted from the moment of the wait: begun at 10.0 with 0.5 seconds it is due at 10.5. If
    // the tick comes at 10.52, a following wait counts from there, so repeated waits drift;
    // WaitUntilGameTime does not.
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

RoutineHandle Scheduler::Start(const Object* owner, Routine routine, std::string tag) {
    // Handles begin at 1, so 0 can mean that there was no routine to start.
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
    t->slot = s.tasks.size();
    // Must be set before the first Resume, as the awaitables reach their task through the promise.
    h.promise().task = t;
    s.tasks.push_back(std::move(task));
    s.byId.emplace(t->id, t);
    if (t->owner) {
        Task*& first = s.byOwner[OwnerKey(t->owner)];
        t->nextOwned = first;
        if (first) first->prevOwned = t;
        first = t;
    }
    ++s.live;
    // Copied now because a routine that ends without waiting may be freed by Sweep. Its handle
    // then names nothing, and Stop with it does nothing.
    RoutineHandle id = t->id;
    Resume(*t);  // runs to its first wait, as a designer expects
    Sweep();
    return id;
}

void Scheduler::Stop(RoutineHandle h) {
    State& s = S();
    if (auto it = s.byId.find(h); it != s.byId.end()) StopTask(*it->second);
    Sweep();
}

void Scheduler::StopOwned(ObjectId owner) {
    if (!owner) return;
    ForEachOwned(owner, [](Task& t) { StopTask(t); });
    Sweep();
}

// "Move:" matches "Move:left", while "Move" matches only "Move". An empty tag matches just the
// untagged routines.
static bool TagMatches(const std::string& have, std::string_view want) {
    if (!want.empty() && want.back() == ':') return have.starts_with(want);
    return have == want;
}

void Scheduler::StopTagged(ObjectId owner, std::string_view tag) {
    if (!owner) return;
    ForEachOwned(owner, [&](Task& t) {
        if (TagMatches(t.tag, tag)) StopTask(t);
    });
    Sweep();
}

bool Scheduler::AnyTagged(ObjectId owner, std::string_view tag) {
    bool any = false;
    if (owner)
        ForEachOwned(owner, [&](Task& t) { any = any || (!t.ended && TagMatches(t.tag, tag)); });
    return any;
}

void Scheduler::StopEveryTagged(std::string_view tag) {
    for (auto& t : S().tasks)
        if (t && !t->ended && TagMatches(t->tag, tag)) StopTask(*t);
    Sweep();
}

size_t Scheduler::CountTagged(std::string_view tag) {
    size_t n = 0;
    for (auto& t : S().tasks) n += t && !t->ended && TagMatches(t->tag, tag);
    return n;
}

void Scheduler::Tick(Phase phase) {
    State& s = S();
    uint64_t tick = ++s.tick;
    ++s.depth;
    // Index loop over the tasks that exist now; routines started meanwhile wait their turn.
    size_t n = s.tasks.size();
    for (size_t i = 0; i < n; ++i) {
        Task* tp = s.tasks[i].get();
        if (!tp) continue;
        // Tasks are held by pointer, so `t` stays valid when a routine started below makes the
        // vector grow.
        Task& t = *tp;
        if (t.ended || t.tick >= tick) continue;
        if (t.owner && !Object::Resolve(t.owner)) {
            StopTask(t);
            continue;
        }
        bool ready = false;
        switch (t.wait) {
            case Wait::None: break;
            // The tolerance absorbs rounding: with `until` at 1.5, a clock at 1.4999999995 is
            // already enough.
            case Wait::GameTime: ready = phase == Phase::AfterUpdate && Time::timeD() + 1e-9 >= t.until; break;
            case Wait::RealTime: ready = phase == Phase::AfterUpdate && Time::unscaledTimeD() + 1e-9 >= t.until; break;
            // A wait begun in frame 10, even in its fixed step, is not over in that frame's
            // AfterUpdate but in frame 11's.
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

size_t Scheduler::Count() { return S().live; }

// Called from inside a routine, this only marks the tasks; their frames go when the outermost Tick
// or Start sweeps.
void Scheduler::Clear() {
    for (auto& t : S().tasks)
        if (t) StopTask(*t);
    Sweep();
}

}  // namespace sr
