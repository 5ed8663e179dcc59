/*
 * Drives routines, named invokes and events frame by frame through the harness and compares what
 * they logged or counted with what the elapsed time allows. A routine runs up to its first wait
 * inside StartRoutine and is then resumed by frames, so its starts count as steps too.
 * Scheduler::Count shows whether stopped, finished or ownerless routines are really gone. The
 * event tests cover listeners that change the list while it is being called, and connections and
 * owners that go before or after the event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineHarness.h"
#include "Probe.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sr::test {
namespace {

class Routines : public ::testing::Test {
protected:
    // The harness is a member, so it is already built when this creates the entity that owns the
    // test's routines.
    void SetUp() override {
        Calls().clear();
        owner = Entity::Create("owner")->AddComponent<Probe>();
    }
    EngineHarness h;
    Probe* owner = nullptr;
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await WaitForSeconds(0.5f);
    log.push_back("after 0.5");
    co_await NextFrame();
    log.push_back("next frame");
    co_await WaitForSecondsRealtime(0.25f);
    log.push_back("after real 0.25");
}

// "start" must be logged before any frame runs. After 0.45 s the 0.5 s wait is still pending, and
// the loop then steps to the exact frame that ends it.
TEST_F(Routines, RunToFirstWaitAtOnceThenOnGameTime) {
    std::vector<std::string> log;
    owner->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    h.Seconds(0.45);
    EXPECT_EQ(log.size(), 1u);
    while (log.size() < 2) h.Frame();
    // A wait can only end on a frame, so it may be up to one frame of 1/60 s late, plus rounding.
    EXPECT_NEAR(Time::time(), 0.5, 1.0 / 60 + 1e-4);
    h.Frame();
    EXPECT_EQ(log.back(), "next frame");
    h.Seconds(0.3);
    EXPECT_EQ(log.back(), "after real 0.25");
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    std::vector<std::string> game, real;
    // The list is a parameter, not a capture: the lambda object dies with this statement while the
    // routine still waits, but the reference in its frame stays valid as long as the list does.
    owner->StartRoutine([](std::vector<std::string>& l) -> Routine {
        co_await WaitForSeconds(0.2f);
        l.push_back("game");
    }(game));
    owner->StartRoutine([](std::vector<std::string>& l) -> Routine {
        co_await WaitForSecondsRealtime(0.2f);
        l.push_back("real");
    }(real));
    Time::timeScale(0);
    // One second of real time is well past both 0.2 s waits, yet game time stands still, so only
    // the real-time one ends.
    h.Seconds(1.0);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real.size(), 1u);
    Time::timeScale(1);
    h.Seconds(0.25);
    EXPECT_EQ(game.size(), 1u);
}

TEST_F(Routines, EndWithTheirOwnerAndOnStop) {
    int steps = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    owner->StartRoutine(loop(steps));
    h.Frames(3);
    // One step at the start and one in each of three frames.
    EXPECT_EQ(steps, 4);
    owner->entity().SetActive(false);  // deactivation ends its routines
    h.Frames(3);
    EXPECT_EQ(steps, 4);
    // Activating the entity again does not bring the ended routine back, so new ones are started
    // below.
    owner->entity().SetActive(true);
    owner->StartRoutine(loop(steps));
    RoutineHandle second = owner->StartRoutine(loop(steps));
    owner->StopRoutine(second);
    h.Frames(2);
    EXPECT_EQ(steps, 8);  // 2 starts + 2 frames of the one left
    Destroy(&owner->entity());
    // Unlike DestroyImmediate, Destroy lets the remaining routine step once more, from 8 to 9,
    // before the entity goes.
    h.Frames(3);
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(Routines, AwaitingARoutineRunsItToTheEnd) {
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>& l) -> Routine {
        l.push_back("inner start");
        co_await WaitForSeconds(0.1f);
        l.push_back("inner end");
    };
    auto outer = [inner](std::vector<std::string>& l) -> Routine {
        // The inner routine runs to its own first wait at once, and the outer one resumes only
        // when the inner has ended.
        co_await inner(l);
        l.push_back("outer resumed");
        // The list stays at three entries, so this never comes true and leaves a waiting routine
        // for StopAllRoutines to end.
        co_await Until([&l] { return l.size() > 10; });
    };
    owner->StartRoutine(outer(log));
    h.Seconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end", "outer resumed"}));
    owner->StopAllRoutines();
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(Routines, InvokeByNameOnceRepeatingAndCancelled) {
    owner->label = "o";
    owner->Invoke("Bump", 0.1f);
    owner->InvokeRepeating("Bump", 0.5f, 0.02f);
    h.Seconds(0.15);
    // Only the one-shot at 0.1 s has fired. The name still counts as being invoked because the
    // repeat is waiting for 0.5 s.
    EXPECT_EQ(owner->counter, 1);
    EXPECT_TRUE(owner->IsInvoking("Bump"));
    h.Seconds(0.5);  // 0.65 s: repeats at 0.50, 0.52, ... 0.64 catch up with the frames
    EXPECT_EQ(owner->counter, 1 + 8);
    owner->CancelInvoke("Bump");
    EXPECT_FALSE(owner->IsInvoking("Bump"));
    h.Seconds(0.2);
    EXPECT_EQ(owner->counter, 9);
    // An unknown method name is reported in the log and does not throw.
    owner->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(h.LogContains("Trying to Invoke method: Probe.NoSuchMethod couldn't be called."));
}

TEST_F(Routines, CancelInvokeWithoutANameEndsEveryInvokeOfThatComponentOnly) {
    Probe* neighbour = owner->entity().AddComponent<Probe>();  // same entity, another component
    owner->label = "o";
    neighbour->label = "n";
    owner->Invoke("Bump", 0.1f);
    owner->InvokeRepeating("Bump", 0.f, 0.05f);
    neighbour->InvokeRepeating("Bump", 0.f, 0.05f);
    int steps = 0;
    owner->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(steps));
    // Two frames end before 0.1 s, so the one-shot is still pending when everything is cancelled.
    h.Frames(2);
    owner->CancelInvoke();
    EXPECT_FALSE(owner->IsInvoking("Bump"));
    EXPECT_TRUE(neighbour->IsInvoking("Bump"));
    int ownerCount = owner->counter, neighbourCount = neighbour->counter, stepsBefore = steps;
    h.Seconds(0.5);
    EXPECT_EQ(owner->counter, ownerCount);              // the 0.1 s one-shot and the repeat are gone
    // A repeat every 0.05 s fires about ten times in 0.5 s; nine allows for where the frames fall.
    EXPECT_GE(neighbour->counter, neighbourCount + 9);  // the other component's repeat goes on
    EXPECT_GT(steps, stepsBefore);                      // and so does the component's own routine
}

// Game time and real time drift apart under a pause or a time scale: a wait started after
// that still counts game time from the moment it starts.
TEST_F(Routines, WaitForSecondsCountsGameTimeFromItsStartAfterTheClocksDrift) {
    struct Case {
        const char* name;
        float scaleBefore;  // held for 1 s of real time before the wait starts
        float scaleDuring;
        double realToResume;  // 0.5 s of game time at scaleDuring
    };
    const Case cases[] = {{"after a pause", 0.f, 1.f, 0.5}, {"at half speed", 1.f, 0.5f, 1.0}, {"after double speed", 2.f, 1.f, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale(c.scaleBefore);
        h.Seconds(1.0);
        // The clocks run on from case to case, so the gap adds up: 1.0 s after the pause, still
        // 1.0 s when the second case starts, 1.5 s after its second at half speed, then 0.5 s once
        // the double speed has won a second back. Each is above the 0.4 s asked for here.
        ASSERT_GT(std::fabs(Time::unscaledTimeD() - Time::timeD()), 0.4);
        Time::timeScale(c.scaleDuring);
        bool done = false;
        double startGame = Time::timeD(), startReal = Time::unscaledTimeD();
        owner->StartRoutine([](bool& d) -> Routine {
            co_await WaitForSeconds(0.5f);
            d = true;
        }(done));
        while (!done && Time::unscaledTimeD() - startReal < 5) h.Frame();
        // The loop gives up after 5 s of real time, so a wait that never ends fails here and does
        // not hang the test.
        ASSERT_TRUE(done);
        EXPECT_NEAR(Time::timeD() - startGame, 0.5, 1.0 / 30);
        EXPECT_NEAR(Time::unscaledTimeD() - startReal, c.realToResume, 1.0 / 30);
    }
    Time::timeScale(1);
}

// The name is taken by value so that the routine's frame keeps its own copy; callers pass
// temporaries. The log is a reference and must outlive the routine. Each routine logs once when
// started and then once a frame.
Routine Ticker(std::vector<std::string>& log, std::string name) {
    for (;;) {
        log.push_back(name);
        co_await NextFrame();
    }
}

// Owners come and go in bulk (enough that the scheduler closes its gaps); whoever is left
// resumes every frame in the order it started, and new routines after them.
TEST_F(Routines, SurvivorsKeepTheirOrderWhenManyOwnersGo) {
    std::vector<std::string> log;
    std::vector<Probe*> owners;
    for (int i = 0; i < 200; ++i) {
        owners.push_back(Entity::Create("o")->AddComponent<Probe>());
        owners.back()->StartRoutine(Ticker(log, "r" + std::to_string(i)));
    }
    // Started and stopped at once, so its name must not turn up in the frame checked below.
    RoutineHandle stopped = owners[0]->StartRoutine(Ticker(log, "extra"));
    owners[0]->StopRoutine(stopped);
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 4 == 0)
            expected.push_back("r" + std::to_string(i));
        else
            DestroyImmediate(&owners[size_t(i)]->entity());
    }
    // Owners 0, 4, 8 up to 196 are left, each with one routine.
    EXPECT_EQ(Scheduler::Count(), 50u);
    // Its owner is second in line, but order follows the start of the routine, so "late" comes
    // after "r196".
    owners[4]->StartRoutine(Ticker(log, "late"));
    expected.push_back("late");
    // Drops the entries logged at the starts, leaving just the one frame to compare.
    log.clear();
    h.Frame();
    EXPECT_EQ(log, expected);
    // Owner 4 holds both "r4" and "late", so the count falls from 51 to 49.
    owners[4]->StopAllRoutines();
    EXPECT_EQ(Scheduler::Count(), 49u);
}

// A routine's locals are destroyed when it is stopped; their destructors may start and stop
// routines themselves.
TEST_F(Routines, LocalsThatStartRoutinesWhenTheirRoutineIsStopped) {
    // Runs its function when destroyed, which for a local of a suspended routine is when the
    // routine's frame is torn down.
    struct Guard {
        std::function<void()> fn;
        ~Guard() {
            if (fn) fn();
        }
    };
    std::vector<std::string> log;
    Probe* other = Entity::Create("other")->AddComponent<Probe>();
    RoutineHandle doomed = other->StartRoutine(Ticker(log, "doomed"));
    auto guarded = [](std::function<void()> onEnd) -> Routine {
        Guard g{std::move(onEnd)};
        for (;;) co_await NextFrame();
    };
    // Captures by reference, so everything it touches must still exist when the owner is destroyed
    // below.
    owner->StartRoutine(guarded([&] {
        other->StopRoutine(doomed);
        other->StartRoutine(Ticker(log, "successor"));
    }));
    EXPECT_EQ(Scheduler::Count(), 2u);
    DestroyImmediate(&owner->entity());
    // The guarded routine goes, its guard stops "doomed" and starts "successor": two less, one
    // more. The scheduler is changed from within its own removal here.
    EXPECT_EQ(Scheduler::Count(), 1u);
    log.clear();
    h.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"successor"}));
}

TEST(EventTest, ListenersAddedOrRemovedDuringInvocation) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared outside the listeners because a Connection removes its listener when it is
    // destroyed; one local to the first listener would take the new listener away again at once.
    Connection second, added;
    Connection first = e.Connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.Disconnect();  // removes a later listener before it is reached
        added = e.Connect([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = e.Connect([&](int) { calls.push_back("second"); });
    // The listener needs its own handle, which exists only after Connect returns, so it captures
    // this variable and reads it when called.
    Event<int>::Handle self = 0;
    Connection selfRemoving = e.Connect([&](int) {
        calls.push_back("self-removing");
        e.Remove(self);
    });
    self = selfRemoving.handle();
    e.Invoke(1);
    // "second" was removed before its turn, and the listener added during the call has to wait for
    // the next Invoke.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self-removing"}));
    calls.clear();
    // Without this, the first listener would run again and connect another one.
    first.Disconnect();  // "added" stays: it has its own connection
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(EventTest, AConnectionRemovesItsListenerWhenItGoesAndMayOutliveTheEvent) {
    int heard = 0;
    Connection kept;
    {
        Event<> e;
        {
            Connection scoped = e.Connect([&] { heard += 10; });
            kept = e.Connect([&] { ++heard; });
            e.Invoke();
        }
        e.Invoke();  // the scoped one has gone
        // Both listeners hear the first call, 10 + 1, and only the kept one the second: 11 + 1 =
        // 12.
        EXPECT_EQ(heard, 12);
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();  // the event is gone: nothing to touch
}

TEST_F(Routines, ListenersWithAnOwnerAreDroppedWhenTheOwnerGoes) {
    Event<int> e;
    int heard = 0;
    Probe* listener = Entity::Create("listener")->AddComponent<Probe>();
    // The listener holds a bare pointer; it is naming the owner in Add that ties it to the
    // component's life.
    e.Add(*listener, [listener, &heard](int v) { heard += v + listener->counter; });
    e.Invoke(1);
    DestroyImmediate(&listener->entity());
    e.Invoke(1);  // would read freed memory if the listener were still called
    EXPECT_EQ(heard, 1);
    // The dead owner's listener is not just skipped but no longer held by the event.
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace sr::test
