// Effects switched by visibility: Visible_Event for each kind of effect, and VisibleRange
// with its shared root, its re-pointed target and the names that tell its last state.
#include <functional>
#include <string>

#include "CommonFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/VisibleEvent.h"
#include "game/common/VisibleRange.h"
#include "game/common/Visible_Event.h"

namespace sr::test {
namespace {

using Type = Visible_Event::VisibleType;

// Runs visibility effects through real engine frames: a test places a sprite on or off screen,
// steps the harness, and reads the result from the switched entity or component. The effect table
// pairs a way to equip an entity with a way to read its state, so the same parameterised bodies
// serve all four kinds. Single-kind tests reuse that fixture through an alias. Range tests mostly
// move the camera instead, and follow the box's name, its parent and its target's active state.
// Many expectations hang on frame order: updates run first, then the visibility pass, and a
// component made during an update starts in the next frame.
struct EffectCase {
    const char* name;
    Type type;
    std::function<void(Entity&)> equip;        // gives `_Go` what the type switches
    std::function<bool(const Entity&)> isOn;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EffectCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

// The isOn readers dereference GetComponent without a check, so equip must have run on the entity
// first. EntityActive equips nothing because its state belongs to the entity itself.
const EffectCase kEffects[] = {
    {"ParticleEmission", Type::ParticleEmission, [](Entity& e) { e.AddComponent<ParticleSystem>(); },
     [](const Entity& e) { return e.GetComponent<ParticleSystem>()->emissionEnabled; }},
    {"EntityActive", Type::EntityActive, [](Entity&) {}, [](const Entity& e) { return e.activeSelf(); }},
    {"Animation", Type::Animation, [](Entity& e) { e.AddComponent<Animator>(); },
     [](const Entity& e) { return e.GetComponent<Animator>()->enabled(); }},
    {"BoneAni", Type::BoneAni, [](Entity& e) { e.AddComponent<SkeletonAnimation>(); },
     [](const Entity& e) { return e.GetComponent<SkeletonAnimation>()->enabled(); }},
};

class VisibleEffect : public CommonTest, public ::testing::WithParamInterface<EffectCase> {
protected:
    // Without a host the switch gets an entity of its own, so deactivating the effect does not
    // deactivate the switch. The fields are filled in after AddComponent returns and must be set
    // before the next frame starts the component.
    Visible_Event* Switch(Entity* watched, Entity* go, Type type, Entity* host = nullptr) {
        if (!host) host = Make("switch");
        auto* v = host->AddComponent<Visible_Event>();
        v->_VisibleType = type;
        v->_Visible = watched;
        v->_Go = go;
        return v;
    }
};

TEST_P(VisibleEffect, OffUntilTheWatchedEntityIsSeenThenFollowsIt) {
    const EffectCase& c = GetParam();
    Entity* watched = SpriteAt("watched", kOffScreen);
    // The effect stays at x = 20 throughout, so only the watched sprite's moves can account for
    // the changes below.
    Entity* go = Make("effect", {20, 0});
    c.equip(*go);
    Switch(watched, go, c.type);

    h.Frames(5);
    EXPECT_FALSE(c.isOn(*go)) << "watched starts off-screen";
    watched->transform().position(kOnScreen);
    // One frame is enough: the visibility pass sees the new position and the effect switches
    // within that same frame.
    h.Frame();
    EXPECT_TRUE(c.isOn(*go));
    watched->transform().position(kOffScreen);
    h.Frame();
    EXPECT_FALSE(c.isOn(*go));
    watched->transform().position(kOnScreen);
    h.Frame();
    EXPECT_TRUE(c.isOn(*go));
}

// The change to visible is over before the switch exists. A switch that only waited for the next
// change would leave the effect off, so it has to take in the current state when it starts.
TEST_P(VisibleEffect, AnEntitySeenBeforeTheSwitchStartsTurnsTheEffectOnAtOnce) {
    const EffectCase& c = GetParam();
    Entity* watched = SpriteAt("watched", kOnScreen);
    h.Frame();  // seen: no further change will be reported
    Entity* go = Make("effect", {20, 0});
    c.equip(*go);
    Switch(watched, go, c.type);
    h.Frame();
    EXPECT_TRUE(c.isOn(*go));
}

// The kind's name becomes part of the test name, so names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, VisibleEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

using VisibleSwitch = VisibleEffect;

// These TEST_F bodies share the parameterised fixture but have no parameter, so they must not call
// GetParam.
TEST_F(VisibleSwitch, EmittedParticlesLiveOnAfterEmissionStops) {
    Entity* watched = SpriteAt("watched", kOnScreen);
    Entity* go = Make("sparkles", {20, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emissionRate = 100;
    ps->startLifetime = 5;
    auto* v = Switch(watched, go, Type::ParticleEmission);
    // At 1/60 s a frame, 20 frames at 100 a second give about 33 particles, well over the 10 asked
    // for. The whole test lasts about half a second, far below the 5 s lifetime, so no particle
    // can expire and a changed count would mean new emission.
    h.Frames(20);
    EXPECT_EQ(v->m_PS.get(), ps);
    ASSERT_GT(ps->particleCount(), 10);
    watched->transform().position(kOffScreen);
    h.Frame();  // the particles' update runs before this frame's visibility pass
    EXPECT_FALSE(ps->emissionEnabled);
    int alive = ps->particleCount();
    h.Frames(10);
    EXPECT_EQ(ps->particleCount(), alive) << "none new, none gone";
}

// Here the switch is hosted by the entity it turns off, so it cannot rely on its own updates to
// wake up. The way back has to come from the watched entity, which stays active.
TEST_F(VisibleSwitch, ASwitchOnTheEntityItDeactivatesStillBringsItBack) {
    Entity* watched = SpriteAt("watched", kOffScreen);
    Entity* go = Make("bees");
    Switch(watched, go, Type::EntityActive, go);
    h.Frames(3);
    EXPECT_FALSE(go->activeSelf());
    watched->transform().position(kOnScreen);
    h.Frame();
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(VisibleSwitch, MissingEntitiesSwitchNothing) {
    Entity* watched = SpriteAt("watched", kOffScreen);
    Entity* go = Make("effect");
    Switch(nullptr, go, Type::EntityActive);  // nothing watched: nothing at all
    Switch(watched, nullptr, Type::EntityActive);  // nothing switched: it only listens
    h.Frames(2);
    EXPECT_TRUE(go->activeSelf());
    // The test never adds this relay: the switch with a null _Go put it on the watched entity and
    // holds its single subscription. The switch that watches nothing subscribes nowhere.
    ASSERT_NE(watched->GetComponent<VisibleEvent>(), nullptr);
    EXPECT_EQ(watched->GetComponent<VisibleEvent>()->Event_BecameVisible.Count(), 1u);
    watched->transform().position(kOnScreen);
    h.Frames(2);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(VisibleSwitch, ADestroyedSwitchLeavesTheRelayAndTheEffectAlone) {
    Entity* watched = SpriteAt("watched", kOffScreen);
    Entity* go = Make("effect");
    auto* v = Switch(watched, go, Type::EntityActive);
    h.Frames(2);
    auto* relay = watched->GetComponent<VisibleEvent>();
    // The relay is fetched beforehand and stays valid because the watched entity lives on. The
    // frame after Destroy lets the removal take effect before the subscriptions are counted.
    Destroy(&v->entity());
    h.Frame();
    EXPECT_EQ(relay->Event_BecameVisible.Count(), 0u);
    EXPECT_EQ(relay->Event_BecameInvisible.Count(), 0u);
    watched->transform().position(kOnScreen);
    h.Frame();
    // The effect was turned off when the switch started, and with the switch gone nothing is left
    // to turn it on again.
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(VisibleSwitch, AWatchedEntityWithoutARendererIsReported) {
    Entity* watched = Make("empty");
    Entity* go = Make("effect");
    Switch(watched, go, Type::EntityActive);
    h.Frames(2);
    // With no renderer the entity is never seen, so the effect stays in its off state and the log
    // names the entity to look at.
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(h.LogContains("'empty' has no renderer"));
}

class Range : public CommonTest {
protected:
    // A target with a range box under it; the box at `at`, which may be off-screen.
    VisibleRange* RangeUnder(Entity* target, Vec3 at, const std::string& name = "box") {
        // The box starts as a child of its target, but `at` is a world position: with the target
        // at x = 8 and `at` also 8, the box stands at 8, not 16.
        Entity* box = SpriteAt(name, at, target);
        auto* r = box->AddComponent<VisibleRange>();
        r->_Target = target;
        return r;
    }
};

TEST_F(Range, OffScreenAtStartDeactivatesItsParentAndKeepsReporting) {
    Entity* target = Make("monkeys", {8, 0});
    VisibleRange* range = RangeUnder(target, {8, 0});
    Entity& box = range->entity();
    h.Frame();
    EXPECT_FALSE(target->activeSelf());
    // The box has to leave its target before the target is deactivated. As a child it would become
    // inactive too, and could never report being seen again.
    ASSERT_NE(box.parent(), nullptr);
    EXPECT_EQ(box.parent()->name, "Visible Root");
    EXPECT_TRUE(box.activeInHierarchy());
    EXPECT_EQ(box.name, "( -  - )   box");
    // The bare name is kept apart so that each change puts its prefix before "box". Building on
    // the current name would pile up prefixes, as in "( 0 0 )   ( -  - )   box".
    EXPECT_EQ(range->m_StartName, "box");

    cam->transform().position({8, 0, -10});
    h.Frame();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(box.name, "( 0 0 )   box");
    cam->transform().position({0, 0, -10});
    h.Frame();
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(box.name, "( -  - )   box");
    EXPECT_NEAR(box.transform().position().x, 8, 1e-5) << "moved without moving in the world";
}

TEST_F(Range, OnScreenAtStartKeepsItsParentActive) {
    Entity* target = Make("bridge");
    VisibleRange* range = RangeUnder(target, kOnScreen);
    h.Frames(3);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(range->entity().name, "( 0 0 )   box");
}

TEST_F(Range, TheTargetIsAlwaysTheParentAndAnEmptyOneSwitchesNothing) {
    Entity* parent = Make("parent", {8, 0});
    Entity* elsewhere = Make("elsewhere");
    VisibleRange* pointed = RangeUnder(parent, {8, 0}, "pointed");
    pointed->_Target = elsewhere;
    Entity* keeper = Make("keeper", {8, 0});
    VisibleRange* empty = RangeUnder(keeper, {8, 0}, "empty");
    // A null target is left null and not replaced by the parent, unlike a wrong one, which is
    // overwritten. So keeper stays active although its box is off-screen.
    empty->_Target = nullptr;
    h.Frame();
    EXPECT_EQ(pointed->_Target.get(), parent);
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(elsewhere->activeSelf());
    EXPECT_TRUE(keeper->activeSelf());
    EXPECT_EQ(empty->entity().parent()->name, "Visible Root");
    cam->transform().position({8, 0, -10});
    h.Frame();
    EXPECT_EQ(empty->entity().name, "( 0 0 )   empty") << "the name still follows";
}

// Makes a range box in its Update, as a template made at run time would be.
struct RangeSpawner : Component {
    // Doubles as the flag that stops later updates from making a second box.
    Ref<Entity> made;
    void Update() override {
        if (made) return;
        Entity* target = Entity::Create("cloud");
        made = Entity::Create("box", target);
        made->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromTexture(Texture::Create(20, 20)));
        made->AddComponent<VisibleRange>()->_Target = target;
    }
};

TEST_F(Range, SeenBeforeItsStartItIsNamedOnceAndItsTargetStaysOn) {
    auto* spawner = Make("spawner")->AddComponent<RangeSpawner>();
    h.Frame();  // made in Update, seen in the same frame's visibility pass, started next frame
    h.Frames(2);
    ASSERT_TRUE(spawner->made);
    EXPECT_EQ(spawner->made->name, "( 0 0 )   box");
    // The box is seen before its component starts. If starting took over an already prefixed name,
    // m_StartName would hold the prefix and the box would carry it twice.
    EXPECT_EQ(spawner->made->GetComponent<VisibleRange>()->m_StartName, "box");
    EXPECT_TRUE(Scene::Get().Find("cloud"));
}

TEST_F(Range, OneRootPerSceneMadeAgainInTheNext) {
    RangeUnder(Make("a"), {8, 0}, "a-box");
    RangeUnder(Make("b"), {9, 0}, "b-box");
    h.Frame();
    ASSERT_TRUE(VisibleRange::VisibleRoot);
    Entity* first = VisibleRange::VisibleRoot.get();
    // Two boxes with different targets hang under one root. VisibleRoot is static and outlives the
    // scene, so it must read as empty once its entity is destroyed; the next range then makes a
    // new root holding one child. `first` dangles after the load and is not used there.
    EXPECT_EQ(first->transform().children().size(), 2u);

    h.LoadScene(R"({"entities": []})", "next");
    EXPECT_FALSE(VisibleRange::VisibleRoot) << "went with its scene";
    OrthoMainCamera(1.5f);  // the first went with its scene
    RangeUnder(Make("c"), {8, 0}, "c-box");
    h.Frame();
    ASSERT_TRUE(VisibleRange::VisibleRoot);
    EXPECT_EQ(VisibleRange::VisibleRoot->transform().children().size(), 1u);
}

}  // namespace
}  // namespace sr::test
