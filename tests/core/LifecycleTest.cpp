/*
 * Checks when components wake, start, update and go away, and how the tree of transforms behaves
 * as entities move and vanish. Probes append label and event, such as a.Start, to the shared list
 * behind Calls(), and the tests compare parts of that list after running frames. The list outlives
 * a test, so it is cleared before each one and again where setup calls would blur the result. Ref
 * turns false once its target is gone, which makes destruction visible without touching a dead
 * pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineHarness.h"
#include "Probe.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sr::test {
namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    // The label is set after AddComponent, so on an active entity Awake and OnEnable are logged
    // under the default label probe and later calls under the given one.
    Probe* Make(const std::string& label, Entity* parent = nullptr) {
        Entity* e = Entity::Create(label, parent);
        auto* p = e->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    EngineHarness h;
};

// Picks out one label's events in order, without the prefix: for a, a.Start becomes Start. The dot
// keeps p from matching probe.Awake.
std::vector<std::string> Only(const std::string& label) {
    std::vector<std::string> out;
    for (auto& c : Calls())
        if (c.starts_with(label + ".")) out.push_back(c.substr(label.size() + 1));
    return out;
}

TEST_F(Lifecycle, CreationEnableStartThenUpdateEachFrame) {
    Entity* e = Entity::Create("a");
    Probe* p = e->AddComponent<Probe>();  // Awake and OnEnable run with the default label
    p->label = "a";
    h.Frames(2);
    EXPECT_EQ(Only("probe"), (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_EQ(Only("a"), (std::vector<std::string>{"Start", "Update", "Update"}));
}

// A component made during another's Update starts (and updates) only from the next frame.
class Spawner : public Component {
public:
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        Entity* e = Entity::Create("child");
        e->AddComponent<Probe>()->label = "late";
        Calls().push_back("spawned");
    }
};
SR_COMPONENT(Spawner);

TEST_F(Lifecycle, CreatedMidFrameStartsBeforeItsFirstUpdateNextFrame) {
    Entity::Create("s")->AddComponent<Spawner>();
    h.Frame();
    EXPECT_TRUE(Only("late").empty());
    h.Frame();
    EXPECT_EQ(Only("late"), (std::vector<std::string>{"Start", "Update"}));
}

TEST_F(Lifecycle, DisabledComponentAndInactiveChildrenGetNoUpdates) {
    Probe* parent = Make("p");
    Probe* child = Make("c", &parent->entity());
    h.Frame();
    Calls().clear();
    parent->entity().SetActive(false);
    EXPECT_FALSE(child->entity().activeInHierarchy());
    EXPECT_TRUE(child->entity().activeSelf());
    h.Frames(2);
    // Turning the parent off disables the child once, though the child's own flag stays true; no
    // Update follows in the two frames.
    EXPECT_EQ(Only("c"), (std::vector<std::string>{"OnDisable"}));
    parent->entity().SetActive(true);
    child->enabled(false);
    h.Frame();
    // The parent's return enables the child, and the child's own switch disables it again before
    // the frame runs, so there is still no Update.
    EXPECT_EQ(Only("c"), (std::vector<std::string>{"OnDisable", "OnEnable", "OnDisable"}));
    EXPECT_EQ(Only("p").back(), "Update");
}

TEST_F(Lifecycle, AwakeWaitsForTheFirstActivation) {
    Entity* e = Entity::Create("x");
    e->SetActive(false);
    // On an inactive entity AddComponent doesn't run Awake, so the label is in place by the time
    // it comes and the log says x.Awake, not probe.Awake.
    e->AddComponent<Probe>()->label = "x";
    EXPECT_TRUE(Calls().empty());
    e->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    Probe* parent = Make("p");
    Probe* child = Make("c", &parent->entity());
    Ref<Entity> pr(parent->entity()), cr(child->entity());
    h.Frame();
    Calls().clear();
    Destroy(&parent->entity());
    EXPECT_TRUE(pr);  // still there until the frame ends
    h.Frame();
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    // Entities marked before the frame still get their Update in it. Then the child goes
    // completely, disable and destroy, before its parent begins.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Update", "c.Update", "c.OnDisable", "c.OnDestroy",
                                                 "p.OnDisable", "p.OnDestroy"}));
}

// Runs a piece of test code as its Start.
class StartHook : public Component {
public:
    std::function<void()> fn;
    void Start() override {
        if (fn) fn();
    }
};

// The suffix .Start has six characters, so p12.Start gives p12. StartHook writes nothing to
// Calls() and doesn't appear here.
std::vector<std::string> Starts() {
    std::vector<std::string> out;
    for (auto& c : Calls())
        if (c.ends_with(".Start")) out.push_back(c.substr(0, c.size() - 6));
    return out;
}

// Many components go before their first frame (enough that the waiting list is compacted
// while more are made); the rest start once each, in the order they were made.
TEST_F(Lifecycle, StartsSkipWhatWentBeforeItAndKeepTheirOrder) {
    std::vector<Probe*> made;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) made.push_back(Make("p" + std::to_string(i)));
    for (int i = 0; i < 200; ++i) {
        // Of the 200 probes 67 stay, 67 go with their entity and 66 are removed as components, so
        // about two thirds of those waiting are gone before the first frame.
        if (i % 3 == 0) {
            expected.push_back("p" + std::to_string(i));
        } else if (i % 3 == 1) {
            DestroyImmediate(&made[size_t(i)]->entity());
        } else {
            DestroyImmediate(made[size_t(i)]);  // the component alone
        }
    }
    Probe* paused = made[3];
    paused->enabled(false);  // waits for its next enable
    std::erase(expected, "p3");
    for (int i = 200; i < 230; ++i) {
        Make("p" + std::to_string(i));
        expected.push_back("p" + std::to_string(i));
    }
    // A Start that destroys a later component before its turn and makes a new one, which
    // starts in the same pass.
    auto* hook = Entity::Create("hook")->AddComponent<StartHook>();
    Probe* victim = Make("victim");
    // The hook was made before victim, so its Start runs first and victim never gets one. The
    // fresh probe joins the end of the line, behind the one labelled after.
    hook->fn = [&] {
        DestroyImmediate(&victim->entity());
        Make("fresh");
    };
    Probe* after = Make("after");
    expected.push_back("after");
    expected.push_back("fresh");
    Calls().clear();
    h.Frame();
    EXPECT_EQ(Starts(), expected);
    EXPECT_EQ(after->counter, 0);
    Calls().clear();
    paused->enabled(true);
    h.Frames(2);
    EXPECT_EQ(Starts(), (std::vector<std::string>{"p3"}));
}

TEST_F(Lifecycle, ImmediateAndDelayedDestruction) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Ref<Entity> ar(a->entity()), br(b->entity());
    DestroyImmediate(&a->entity());
    EXPECT_FALSE(ar);
    Destroy(&b->entity(), 0.5f);
    // At 0.45 s the delay of 0.5 s isn't over; at 0.55 s it is.
    h.Seconds(0.45);
    EXPECT_TRUE(br);
    h.Seconds(0.1);
    EXPECT_FALSE(br);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheEntity) {
    Probe* a = Make("a");
    Ref<Probe> pr(a);
    Ref<Entity> er(a->entity());
    Destroy(a);
    // Destroying a component is deferred like destroying an entity: it can still be found until
    // the frame has run.
    EXPECT_EQ(er->GetComponent<Probe>(), a);
    h.Frame();
    EXPECT_FALSE(pr);
    EXPECT_TRUE(er);
    EXPECT_EQ(er->GetComponent<Probe>(), nullptr);
}

TEST_F(Lifecycle, PersistentEntitiesSurviveSceneLoadsWithTheirChildren) {
    Probe* keep = Make("keep");
    Probe* keepChild = Make("keepChild", &keep->entity());
    Probe* go = Make("go");
    keep->entity().DontDestroyOnLoad();
    Ref<Probe> k(keep), kc(keepChild), g(go);
    h.LoadScene(R"({"entities":[{"id":1,"name":"fresh"}]})", "next");
    EXPECT_TRUE(k);
    EXPECT_TRUE(kc);
    EXPECT_FALSE(g);
    EXPECT_NE(Scene::Get().Find("fresh"), nullptr);
    EXPECT_EQ(Scene::Get().activeSceneName(), "next");
}

// The scene's top-level entities stay in the order they became top-level, through mass
// destruction and re-parenting, and their sibling index is their place in that order.
TEST_F(Lifecycle, RootsKeepTheirOrderThroughRemovalAndReparenting) {
    std::vector<Entity*> made;
    for (int i = 0; i < 200; ++i) made.push_back(Entity::Create("r" + std::to_string(i)));
    // Index 0 falls in the first group below, so the holder stays at the top while it takes in the
    // 50 entities with i % 4 == 3.
    Entity* holder = made[0];
    std::vector<Entity*> expected;
    for (int i = 0; i < 200; ++i) {
        Entity* e = made[size_t(i)];
        if (i % 4 == 0) {
            expected.push_back(e);
        } else if (i % 4 == 1) {
            DestroyImmediate(e);
        } else if (i % 4 == 2) {
            Destroy(e);
        } else {
            e->transform().SetParent(&holder->transform());
        }
    }
    // Carries out the deferred Destroy calls; until then those entities would still be among the
    // roots.
    h.Frame();
    made[3]->transform().SetParent(nullptr);  // back at the top: after the others
    expected.push_back(made[3]);
    Entity* late = Entity::Create("late");
    expected.push_back(late);
    const std::vector<Entity*>& roots = Scene::Get().roots();
    std::vector<Entity*> top;
    // The filter leaves aside other roots the scene may hold, which is why the sibling index is
    // checked against the full list.
    for (Entity* r : roots)
        if (r->name.starts_with("r") || r == late) top.push_back(r);
    EXPECT_EQ(top, expected);
    EXPECT_EQ(late->transform().GetSiblingIndex(), int(roots.size()) - 1);
    // 50 went under the holder and made[3] came out again.
    EXPECT_EQ(holder->transform().childCount(), 49);
}

TEST_F(Lifecycle, TransformWorldPoseFollowsParents) {
    Entity* p = Entity::Create("p");
    Entity* c = Entity::Create("c", p);
    p->transform().localPosition({2, 0, 0});
    p->transform().localEulerAngles({0, 0, 90});
    c->transform().localPosition({1, 0, 0});
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    // The parent's quarter turn swings the child's offset (1, 0) to (0, 1); added to the parent's
    // (2, 0), that gives (2, 1).
    EXPECT_NEAR(w.y, 1, 1e-5);
    // With true the world pose is kept, so the local one has to take over the parent's shift and
    // turn: y stays 1 and the angle is 90.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().y, 1, 1e-5);
    EXPECT_NEAR(c->transform().eulerAngles().z, 90, 1e-3);
}

// The version is what caches (bounds, bodies, anchors) watch: it moves with every real change
// of the entity or a parent, and not when something is set to what it already is.
TEST_F(Lifecycle, TransformVersionMovesWithRealChangesOnly) {
    Entity* p = Entity::Create("p");
    Entity* c = Entity::Create("c", p);
    Transform &pt = p->transform(), &ct = c->transform();
    pt.localPosition({1, 2, 0});
    pt.localEulerAngles({0, 0, 30});
    pt.localScale({2, 2, 1});
    const Quat turned = pt.localRotation();
    uint64_t pv = pt.version(), cv = ct.version();
    pt.localPosition({1, 2, 0});
    pt.localEulerAngles({0, 0, 30});
    pt.localRotation(turned);
    pt.localScale({2, 2, 1});
    pt.position(pt.position());
    EXPECT_EQ(pt.version(), pv);
    EXPECT_EQ(ct.version(), cv);
    pt.localPosition({1, 2.5f, 0});
    EXPECT_GT(pt.version(), pv);
    EXPECT_GT(ct.version(), cv) << "a parent's move is the child's too";
    // Read again, or the parent's move alone would satisfy the next check.
    cv = ct.version();
    Entity* other = Entity::Create("other");
    // With false the local pose is kept: the child's local position is 0 and the new parent stands
    // at the origin, so its world x goes from 1 to 0.
    ct.SetParent(&other->transform(), false);
    EXPECT_GT(ct.version(), cv);
    EXPECT_NEAR(ct.position().x, 0, 1e-6);
}

}  // namespace
}  // namespace sr::test
