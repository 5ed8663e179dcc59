#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineHarness.h"
#include "support/MainCamera.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIDragObject.h"
#include "engine/ui/UIEventCamera.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace sr::test {

// Records what reaches it as a handler, and asks drags not to click (as a drag component does).
class DragProbe : public Component, public UIEventHandler {
public:
    // Borrowed from the test, which sets it only after AddComponent has returned; until then it is
    // null and Note drops the line.
    std::vector<std::string>* log = nullptr;
    void OnPress(bool down) override { Note(down ? "probe press" : "probe release"); }
    void OnClick() override { Note("probe click"); }
    void OnDrag(Vec2 d) override {
        // The mode is set from inside the drag callback, so a touch that never becomes a drag
        // keeps the mode it started with and can still click.
        UIEvents::currentTouch()->clickNotification = ClickNotification::BasedOnDelta;
        // The cast to int drops fractions so the text compares exactly. The y delta keeps the
        // screen's direction: a finger moving up 10 pixels is logged as -10.
        Note("probe drag " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    }
    void OnDragOver(Entity* dragged) override { Note("probe over from " + dragged->name); }

private:
    void Note(const std::string& s) {
        if (log) log->push_back(s);
    }
};

namespace {

// 1024 x 768: the UI's units are screen pixels with (0, 0) at the screen's centre.
Vec2 Screen(float uiX, float uiY) { return {512 + uiX, 384 - uiY}; }

// A and B overlap for x from -50 to 100, which leaves -80 for A alone and 140 for B alone. Decor
// lies over both at depth 10 but has no collider flag. C has none either and becomes touchable in
// the drag test, when a handler is added to it. C spans x -350..-250 and D -200..-100, so a finger
// can be dragged from one onto the other.
constexpr const char* kButtons = R"({"entities":[
  {"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]},
  {"id":2,"parent":1,"name":"A","layer":"UI","transform":{"position":[0,0,0]},
   "components":[{"type":"UIWidget","width":200,"height":200,"depth":1,"collider":true}]},
  {"id":3,"parent":1,"name":"B","layer":"UI","transform":{"position":[50,0,0]},
   "components":[{"type":"UIWidget","width":200,"height":200,"depth":2,"collider":true}]},
  {"id":4,"parent":1,"name":"Decor","layer":"UI",
   "components":[{"type":"UIWidget","width":600,"height":600,"depth":10}]},
  {"id":5,"parent":1,"name":"C","layer":"UI","transform":{"position":[-300,-250,0]},
   "components":[{"type":"UIWidget","width":100,"height":100,"depth":1}]},
  {"id":6,"parent":1,"name":"D","layer":"UI","transform":{"position":[-150,-250,0]},
   "components":[{"type":"UIWidget","width":100,"height":100,"depth":1,"collider":true}]}
]})";

class UIEventsTest : public ::testing::Test {
protected:
    // Listeners are in place before the first frame. C and Decor get none, so anything C reports
    // in the log comes from a probe.
    void SetUp() override {
        h = std::make_unique<EngineHarness>();
        h->Spawn(kButtons);
        for (const char* name : {"A", "B", "D"}) Listen(name);
        h->Frame();
    }
    // The harness goes first, while the log that the listeners write to still exists. Left to the
    // destructor, the members would die in reverse order, log before harness.
    void TearDown() override { h.reset(); }

    Entity* E(const char* name) { return Scene::Get().Find(name); }
    void Listen(const char* name) {
        auto* l = UIEventListener::Get(*E(name));
        EngineHarness::Keep(l->onClick.Connect([this](Entity& e) { log.push_back("click " + e.name + " by " + std::to_string(UIEvents::currentTouchID())); }));
        EngineHarness::Keep(l->onPress.Connect([this](Entity& e, bool down) { log.push_back((down ? "press " : "release ") + e.name); }));
        EngineHarness::Keep(l->onDragOver.Connect([this](Entity& e, Entity* from) { log.push_back("over " + e.name + " from " + from->name); }));
    }
    void Tap(int id, Vec2 p) {
        h->Down(id, p.x, p.y);
        h->Up(id, p.x, p.y);
        h->Frames(2);
    }

    std::unique_ptr<EngineHarness> h;
    std::vector<std::string> log;
};

// Picks the target by depth among the widgets that accept touches, then shows that the choice
// follows changes made at run time: a lower depth for B gives the tap to A, and deactivating A
// gives it back to B.
TEST_F(UIEventsTest, TheDeepestTouchableWidgetUnderTheFingerTakesTheTap) {
    struct Row {
        float x, y;
        const char* expected;  // nullptr: nothing
    };
    // A covers -100..100, B -50..150; the decor above both takes no touches.
    const Row rows[] = {{0, 0, "B"}, {-80, 0, "A"}, {140, 90, "B"}, {160, 0, nullptr}, {0, 150, nullptr}};
    for (const Row& r : rows) {
        // ObjectUnder answers without any touch being down, so these rows leave the log empty for
        // the tap below.
        Entity* under = UIEvents::ObjectUnder(Screen(r.x, r.y));
        EXPECT_EQ(under ? under->name : "nothing", r.expected ? r.expected : "nothing") << "at " << r.x << "," << r.y;
    }
    Tap(0, Screen(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"press B", "release B", "click B by 0"}));
    ASSERT_EQ(h->TraceEvents("click").size(), 1u);
    // The trace must name the same object as the log, and exactly one click may be traced for one
    // tap.
    EXPECT_NE(h->TraceEvents("click")[0].find("\"object\":\"B\""), std::string::npos) << h->TraceEvents("click")[0];

    log.clear();
    // B drops from depth 2 to 0, below A's 1, and the very next tap must see the new order.
    E("B")->GetComponent<UIWidget>()->depth(0);
    Tap(0, Screen(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"press A", "release A", "click A by 0"}));

    log.clear();
    E("A")->SetActive(false);
    Tap(0, Screen(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"press B", "release B", "click B by 0"}));

    // The world point hit is the UI point under the finger.
    h->Down(3, Screen(100, 50).x, Screen(100, 50).y);
    // The finger is still down when the values are read. At (100, 50) B is the only candidate, as
    // A was deactivated above.
    h->Frame();
    EXPECT_NEAR(UIEvents::lastHit().x, 100, 1e-3);
    EXPECT_NEAR(UIEvents::lastHit().y, 50, 1e-3);
    EXPECT_EQ(UIEvents::currentTouchID(), 3);
    EXPECT_EQ(UIEvents::hoveredObject(), E("B"));
}

// At equal depth the widget enabled last takes the touch, however many others came and went.
TEST_F(UIEventsTest, AtEqualDepthTheLaterEnabledWinsThroughMassRemoval) {
    Entity* root = E("UI Root");
    std::vector<Entity*> stack;
    for (int i = 0; i < 120; ++i) {
        Entity* e = Entity::Create("w" + std::to_string(i), root);
        e->layer = root->layer;
        e->transform().localPosition({-400, 250, 0});
        auto* w = e->AddComponent<UIWidget>();
        w->width = w->height = 80;
        w->collider = true;
        stack.push_back(e);
    }
    const Vec2 at = Screen(-400, 250);
    EXPECT_EQ(UIEvents::ObjectUnder(at), stack.back());
    for (size_t i = 60; i < 120; ++i) DestroyImmediate(stack[i]);
    for (size_t i = 1; i < 59; i += 2) stack[i]->SetActive(false);
    EXPECT_EQ(UIEvents::ObjectUnder(at), stack[59]);
    stack[59]->SetActive(false);
    EXPECT_EQ(UIEvents::ObjectUnder(at), stack[58]);
    stack[1]->SetActive(true);  // enabled again: now the latest
    EXPECT_EQ(UIEvents::ObjectUnder(at), stack[1]);
}

// Follows two fingers on separate widgets: each keeps its own pressed object, so B's complete tap
// in the middle does not cost A its click. The x positions -80 and 140 lie outside the overlap of
// A and B.
TEST_F(UIEventsTest, ASecondFingerTapsWhileTheFirstHoldsAndTheSwitchTurnsThatOff) {
    Vec2 a = Screen(-80, 0), b = Screen(140, 0);
    h->Down(0, a.x, a.y);
    h->Frame();
    Tap(1, b);
    EXPECT_EQ(log, (std::vector<std::string>{"press A", "press B", "release B", "click B by 1"}));
    h->Up(0, a.x, a.y);
    h->Frame();
    EXPECT_EQ(log.back(), "click A by 0");

    // One finger at a time: the second is ignored for as long as the first is down.
    log.clear();
    // The switch sits on the UIEventCamera of the root's own camera, so it is reached through
    // UIRoot.
    UIRoot::Find()->camera()->GetComponent<UIEventCamera>()->multiTouch = false;
    h->Down(0, a.x, a.y);
    h->Frame();
    Tap(1, b);
    // The second finger's press, release and click are all dropped, not held back until the first
    // finger lifts.
    EXPECT_EQ(log, (std::vector<std::string>{"press A"}));
    h->Up(0, a.x, a.y);
    h->Frame();
    Tap(1, b);
    EXPECT_EQ(log.back(), "click B by 1");
}

// The pressed object stays the receiver until the finger lifts. The release therefore goes to A
// even above B, and a click needs the finger to be over A again at that moment.
TEST_F(UIEventsTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    Vec2 a = Screen(-80, 0), b = Screen(140, 0);
    h->Down(0, a.x, a.y);
    h->Frame();
    h->Move(0, b.x, b.y);
    h->Frame();
    h->Up(0, b.x, b.y);
    h->Frame();
    // The slide from A onto B is a drag over B; releasing there is no click of either.
    EXPECT_EQ(log, (std::vector<std::string>{"press A", "over B from A", "release A"}));

    // Slid off and back: still a click (nothing asked to judge it by movement).
    log.clear();
    h->Down(0, a.x, a.y);
    h->Frame();
    h->Move(0, b.x, b.y);
    h->Frame();
    h->Move(0, a.x, a.y);
    h->Frame();
    h->Up(0, a.x, a.y);
    h->Frame();
    // Coming back counts as entering A anew, hence "over A from A", where the dragged object is
    // also the one entered.
    EXPECT_EQ(log, (std::vector<std::string>{"press A", "over B from A", "over A from A", "release A", "click A by 0"}));
}

// Uses the probe on C to check three distances: 3 pixels stay below the drag threshold, 20 pixels
// start a drag, and 150 pixels reach D.
TEST_F(UIEventsTest, ADragJudgedByMovementDoesNotClickAndSmallJitterDoes) {
    auto* probe = E("C")->AddComponent<DragProbe>();
    probe->log = &log;
    h->Frame();
    Vec2 c = Screen(-300, -250);
    // A 3-pixel wobble is no drag, and the tap still counts.
    h->Down(0, c.x, c.y);
    h->Frame();
    h->Move(0, c.x + 3, c.y);
    h->Frame();
    h->Up(0, c.x + 3, c.y);
    h->Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"probe press", "probe release", "probe click"}));

    log.clear();
    h->Down(0, c.x, c.y);
    h->Frame();
    h->Move(0, c.x + 20, c.y);
    h->Frame();
    h->Move(0, c.x + 60, c.y - 10);
    h->Frame();
    h->Up(0, c.x + 60, c.y - 10);
    h->Frame();
    // Each drag reports the step since the last move, not the total: from +20 to +60 gives 40. The
    // first step arrives whole, with no threshold taken off its 20.
    EXPECT_EQ(log, (std::vector<std::string>{"probe press", "probe drag 20,0", "probe drag 40,-10", "probe release"}));

    // Dragged onto D: D hears it once, on entering.
    log.clear();
    Vec2 d = Screen(-150, -250);
    h->Down(0, c.x, c.y);
    h->Frame();
    h->Move(0, d.x, d.y);
    h->Frame();
    h->Move(0, d.x + 5, d.y);
    h->Frame();
    h->Up(0, d.x + 5, d.y);
    h->Frame();
    // The drag is delivered before the drag-over of the same move. D has a press listener too, but
    // the release still goes to C, where the touch began.
    EXPECT_EQ(log, (std::vector<std::string>{"probe press", "probe drag 150,0", "over D from C", "probe drag 5,0",
                                             "probe release"}));
}

TEST_F(UIEventsTest, DragObjectFollowsTheFingerWithoutClicking) {
    Entity* d = E("D");
    auto* drag = d->AddComponent<UIDragObject>();
    // A factor per axis: 1 lets x follow the finger and 0 holds y. The two moves add up to 100
    // pixels, so x goes from -150 to -50.
    drag->dragMovement = {1, 0, 0};
    h->Frame();
    Vec2 p = Screen(-150, -250);
    h->Down(0, p.x, p.y);
    h->Frame();
    h->Move(0, p.x + 40, p.y - 30);
    h->Frame();
    h->Move(0, p.x + 100, p.y - 60);
    h->Frame();
    h->Up(0, p.x + 100, p.y - 60);
    h->Frame();
    EXPECT_NEAR(d->transform().localPosition().x, -50, 1e-3);
    EXPECT_NEAR(d->transform().localPosition().y, -250, 1e-3);  // y locked
    EXPECT_EQ(log, (std::vector<std::string>{"press D", "release D"}));
}

TEST_F(UIEventsTest, TheColliderHookFindsWorldObjectsBehindTheUI) {
    OrthoMainCamera(5)->entity().AddComponent<UIEventCamera>();
    Entity* rock = Entity::Create("Rock");
    UIEventListener::Get(*rock)->onClick.Add(*rock, [this](Entity& e) { log.push_back("click " + e.name); });
    std::vector<Vec3> worldAsks;
    UIEvents::SetColliderRaycast([&](const Ray& ray, int32_t mask, Entity*& hit, Vec3& point) {
        if (!(mask & 1)) return false;  // the UI camera asks for its own layer only
        point = ray.GetPoint(10);
        worldAsks.push_back(point);
        if (point.x < 0) return false;
        hit = rock;
        return true;
    });
    h->Frame();
    Tap(0, {900, 100});   // right half: the rock
    Tap(0, {100, 100});   // left half: nothing
    Tap(0, Screen(0, 0)); // the UI above takes this one
    UIEvents::SetColliderRaycast({});
    EXPECT_EQ(log, (std::vector<std::string>{"click Rock", "press B", "release B", "click B by 0"}));
    ASSERT_EQ(worldAsks.size(), 4u);  // down and up of the two taps that reached the world
    EXPECT_NEAR(worldAsks[0].x, (900 - 512) / 384.f * 5, 1e-3);
    EXPECT_NEAR(worldAsks[0].y, (384 - 100) / 384.f * 5, 1e-3);
}

}  // namespace
}  // namespace sr::test

#include "engine/physics/BoxCollider2D.h"

namespace sr::test {
namespace {

TEST(UIWorldTouches, CollidersUnderTheMainCameraTakeTapsSolidBeforeTrigger) {
    EngineHarness h;
    Camera* cam = OrthoMainCamera(5);
    cam->entity().AddComponent<UIEventCamera>();

    auto box = [](const char* name, Vec3 at, Vec2 size, bool trigger) {
        Entity* e = Entity::Create(name);
        e->transform().position(at);
        auto* c = e->AddComponent<BoxCollider2D>();
        c->size = size;
        c->SetTrigger(trigger);
        c->Refresh();
        return e;
    };
    Entity* zone = box("Zone", {2, 0, 0}, {4, 4}, true);
    Entity* sign = box("Sign", {3, 0, 0}, {1, 1}, false);
    std::vector<std::string> log;
    for (Entity* e : {zone, sign})
        UIEventListener::Get(*e)->onClick.Add(*e, [&log](Entity& x) { log.push_back(x.name); });
    h.Frames(2);

    auto tapAt = [&](Vec2 world) {
        Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        h.Down(0, s.x, s.y);
        h.Up(0, s.x, s.y);
        h.Frames(2);
    };
    tapAt({3, 0.2f});   // the sign lies inside the zone: the solid one wins
    tapAt({1, -1.5f});  // only the zone
    tapAt({-3, 0});     // nothing
    EXPECT_EQ(log, (std::vector<std::string>{"Sign", "Zone"}));
    EXPECT_NEAR(UIEvents::lastHit().x, 1, 1e-3);
    EXPECT_NEAR(UIEvents::lastHit().y, -1.5f, 1e-3);

    // Without an event camera the world takes no taps.
    cam->entity().GetComponent<UIEventCamera>()->enabled(false);
    tapAt({3, 0});
    EXPECT_EQ(log.size(), 2u);
}

// Under a perspective camera a collider behind the road's plane (a boat on a river at z = 4)
// takes the taps on its picture, not on where its outline would be at z = 0; the nearer of
// two that overlap on screen wins.
TEST(UIWorldTouches, EachColliderIsTappedWhereItIsDrawnAtItsOwnDepth) {
    EngineHarness h;
    Entity* ce = Entity::Create("Main Camera");
    ce->tag = "MainCamera";
    ce->transform().position({0, 0, -10});
    Camera* cam = ce->AddComponent<Camera>();
    cam->fieldOfView = 42;
    ce->AddComponent<UIEventCamera>();
    auto box = [](const char* name, Vec3 at, float size) {
        Entity* e = Entity::Create(name);
        e->transform().position(at);
        auto* c = e->AddComponent<BoxCollider2D>();
        c->size = {size, size};
        c->Refresh();
        return e;
    };
    // Seen from the camera the boat covers x 3.6 to 5 of the road's plane; the near box 3.4 to
    // 4.4, in front of the boat's middle.
    Entity* boat = box("Boat", {6, 0, 4}, 2);
    Entity* near = box("Near", {3.9f, 0, 0}, 1);
    std::vector<std::string> log;
    for (Entity* e : {boat, near})
        UIEventListener::Get(*e)->onClick.Add(*e, [&log](Entity& x) { log.push_back(x.name); });
    h.Frames(2);
    auto tapAt = [&](Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        h.Down(0, s.x, s.y);
        h.Up(0, s.x, s.y);
        h.Frames(2);
    };
    tapAt({6.8f, 0, 4});  // the boat's right end, where nothing stands at z = 0
    near->SetActive(false);
    tapAt({6, 0, 4});     // its middle
    near->SetActive(true);
    tapAt({6, 0, 4});     // the same spot with the nearer box in front
    tapAt({7.5f, 0, 0});  // where the boat stands in the 2D world, but nothing is drawn there
    EXPECT_EQ(log, (std::vector<std::string>{"Boat", "Boat", "Near"}));
}

}  // namespace
}  // namespace sr::test
