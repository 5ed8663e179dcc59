/*
 * Checks that a Ref to a destroyed object turns empty and throws MissingReference when followed,
 * even after its slot has been given to something new. The second test follows such a Ref from an
 * Update, an event listener and a routine, and expects the engine to log each failure and carry
 * on. SetUp empties the call log so that what is counted comes from the running test.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "Probe.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace sr::test {
namespace {

// Reads its target's name every frame, as game code does with a field it forgot to check.
class Follower : public Component {
public:
    Ref<Entity> target;
    // Raised after the target is followed, so an Update that throws leaves it unchanged.
    int reached = 0;
    void Update() override {
        (void)target->name;
        ++reached;
    }
};
SR_COMPONENT(Follower);

class Refs : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    EngineHarness h;
};

TEST_F(Refs, StayEmptyAfterTheirSlotIsReused) {
    Probe* probe = Entity::Create("first")->AddComponent<Probe>();
    Ref<Probe> toProbe(probe);
    Ref<Entity> toEntity(probe->entity());
    // Read before the destruction, since probe dangles afterwards.
    uint32_t probeSlot = probe->Id().index, entitySlot = probe->entity().Id().index;
    DestroyImmediate(&probe->entity());
    // The freed slots go to the next objects made: an entity and a component of another type.
    Entity* next = Entity::Create("second");
    auto* other = next->AddComponent<Follower>();
    // Either freed slot may be handed out first, so both orders are accepted.
    ASSERT_TRUE(next->Id().index == probeSlot || next->Id().index == entitySlot);
    ASSERT_TRUE(other->Id().index == probeSlot || other->Id().index == entitySlot);

    EXPECT_FALSE(toProbe);
    EXPECT_FALSE(toEntity);
    EXPECT_EQ(toProbe.get(), nullptr);
    EXPECT_EQ(toEntity.get(), nullptr);
    EXPECT_TRUE(toEntity == nullptr);
    EXPECT_FALSE(toEntity == Ref<Entity>(next));
    EXPECT_FALSE(RefCast<Follower>(Ref<Component>(toProbe)));
    EXPECT_THROW((void)toEntity->name, MissingReference);
    EXPECT_THROW((void)*toProbe, MissingReference);
}

TEST_F(Refs, FollowingADeadRefCostsOneCallAndIsLogged) {
    Entity* gone = Entity::Create("gone");
    Entity* host = Entity::Create("host");
    auto* follower = host->AddComponent<Follower>();
    follower->target = gone;
    Probe* after = Entity::Create("after")->AddComponent<Probe>();
    after->label = "after";
    Ref<Entity> dead(gone);

    Event<> event;
    int laterListener = 0;
    // Registered first, so the later listener only hears the event if this exception is contained.
    event.Add(*after, [dead] { (void)dead->name; });
    event.Add(*after, [&laterListener] { ++laterListener; });
    int routineSteps = 0;
    bool destroyed = false;
    // The dead Ref and the counters come in as parameters because captures live in the lambda
    // object, which is gone once this statement ends.
    after->StartRoutine([](Ref<Entity> d, int& steps, bool& ready) -> Routine {
        co_await Until([&ready] { return ready; });
        ++steps;
        (void)d->name;
        ++steps;  // never reached
    }(dead, routineSteps, destroyed));

    h.Frame();
    EXPECT_EQ(follower->reached, 1);
    DestroyImmediate(gone);
    destroyed = true;
    // Drops the calls of the frame in which the target was still alive, so the count of 3 covers
    // the next three frames only.
    Calls().clear();
    h.Frames(3);
    event.Invoke();

    EXPECT_EQ(follower->reached, 1);  // each Update stops where it followed the ref...
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "after.Update"), 3);  // ...the rest of the frame runs
    EXPECT_TRUE(h.LogContains("Follower.Update on 'host' failed: MissingReference"));
    EXPECT_EQ(laterListener, 1);
    EXPECT_TRUE(h.LogContains("Event listener failed: MissingReference"));
    EXPECT_EQ(routineSteps, 1);
    EXPECT_TRUE(h.LogContains("Routine failed: MissingReference"));
    // The exception ended the routine, so the scheduler no longer holds it.
    EXPECT_EQ(Scheduler::Count(), 0u);
}

}  // namespace
}  // namespace sr::test
