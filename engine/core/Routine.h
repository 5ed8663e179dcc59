#pragma once
// Timed routines: C++20 coroutines owned by the component that starts them. This file and
// Routine.cpp are the whole scheduler; delayed calls by name (Component::Invoke) are routines
// too, so there is one mechanism for everything that waits.
//
//   Routine Bus::IE_Brake(float t) {
//       co_await WaitForSeconds(t);          // game time: frozen while timeScale is 0
//       ...
//       co_await Until([this] { return m_Stopped; });
//       co_await IE_Other();                 // runs another routine to its end
//   }
//   StartRoutine(IE_Brake(0.5f));
//
// A routine starts at once and runs to its first wait. It ends when it returns, when its
// owner's entity is deactivated or destroyed, or on StopRoutine / StopAllRoutines.
// Timed work can also be owned by an entity (Scheduler::Start with an Entity): it then ends
// only when that entity is destroyed, whether it is active or not.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser toolchain's library still has coroutines under std::experimental only; the
// compiler finds them in std through these names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace sr {

class Component;
using RoutineHandle = uint64_t;

namespace detail {
struct Task;
}

class Routine {
public:
    struct promise_type {
        detail::Task* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one, which resumes when it ends.
    bool await_ready() const noexcept { return !m_h || m_h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(m_h, {}); }

private:
    Handle m_h;
};

// --- awaitables ---
// The waits built from one value have constructors: WaitForSeconds(t) must also compile where
// parenthesised aggregate initialisation does not (the mobile toolchains' clang).
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Resumes once game time reaches an absolute value (delayed calls use it).
struct WaitUntilGameTime {
    explicit WaitUntilGameTime(double t) : time(t) {}
    double time;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Resumes on the first frame (after Update) on which the predicate holds.
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Asynchronous work (a web request, an asset or scene load) that a routine can wait for.
// Completion is always observed on the main thread, after Update.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.f : 0.f; }
};
struct AwaitOperation {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const { return !op || op->isDone(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline AwaitOperation operator co_await(const std::shared_ptr<AsyncOperation>& op) { return {op}; }

// The scheduler; the engine drives it from the frame loop.
class Scheduler {
public:
    enum class Phase { AfterFixedStep, AfterUpdate, EndOfFrame };
    // The owner is a component (its hooks start it) or an entity; null: owned by nobody.
    static RoutineHandle Start(const Object* owner, Routine routine, std::string tag = {});
    static void Stop(RoutineHandle h);
    static void StopOwned(ObjectId owner);
    // A tag ending in ':' matches every tag that starts with it.
    static void StopTagged(ObjectId owner, std::string_view tag);
    static bool AnyTagged(ObjectId owner, std::string_view tag);
    // Every routine with that tag, whoever owns it (a service cancelling what it scheduled).
    static void StopEveryTagged(std::string_view tag);
    static size_t CountTagged(std::string_view tag);
    static void Tick(Phase phase);
    static size_t Count();
    static void Clear();
};

}  // namespace sr
