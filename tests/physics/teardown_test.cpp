// Tearing physics down in bulk: bodies made and dropped before a step, a load letting the
// whole Box2D world go, and what still hears contacts while a scene goes.
#include "PhysicsFixture.h"

namespace sr {
namespace {

class Teardown : public PhysicsTest {
protected:
    // Bodies that would collide with everything, dropped before any step sees them.
    Entity* Crowd(int n, Vec3 at) {
        Entity* pool = Make("crowd", at);
        for (int i = 0; i < n; ++i) {
            Entity* e = Make("extra", at + Vec3{float(i % 20) * 0.3f, float(i / 20) * 0.3f, 0}, pool);
            Body(e);
            Box(e, {0.5f, 0.5f});
        }
        return pool;
    }
};

TEST_F(Teardown, BodiesDroppedBeforeAStepLeaveTheOthersColliding) {
    Ground();
    Entity* first = RestingBall("first");
    auto* log = first->AddComponent<ContactLog>();
    // A zone and a weightless box inside it: neither moves, so only the list of new proxies
    // can pair them.
    Entity* zone = Make("zone", {-3, 4});
    Box(zone, {8, 4}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Entity* still = Make("still", {-3, 4});
    Body(still)->gravityScale(0);
    Box(still, {0.5f, 0.5f});
    Entity* crowd = Crowd(300, {-6, 3, 0});  // many more than Box2D searches cheaply, in the zone
    Entity* second = Make("second", {3, 0.6f});
    Body(second);
    Circle(second, 0.5f);
    // Some of the crowd one by one, in the order made, then the rest with their holder.
    auto kids = crowd->transform().children();
    for (size_t i = 0; i < kids.size(); i += 3) DestroyImmediate(&kids[i]->entity());
    DestroyImmediate(crowd);
    // Made after the drop (reusing the dropped proxies' places) and moved before the step.
    Entity* third = Make("third", {20, 5});
    Body(third);
    Circle(third, 0.5f);
    third->transform().position({-3, 0.6f, 0});
    Steps(60);
    EXPECT_EQ(log->Count("CE:ground"), 1);
    EXPECT_EQ(zoneLog->Count("TE:still"), 1);
    EXPECT_EQ(zoneLog->Count("TE:extra") + zoneLog->Count("TS:extra"), 0) << "nothing of the dropped crowd";
    for (Entity* e : {first, second, third})
        EXPECT_NEAR(e->transform().position().y, 0.5f, 0.02f) << e->name << " stands on the ground";
    EXPECT_NEAR(third->transform().position().x, -3.f, 0.02f);
}

TEST_F(Teardown, ACrowdDroppedAfterSteppingAndMovingLeavesTheRestSimulating) {
    Ground();
    Entity* crowd = Crowd(200, {-5, 3, 0});
    Steps(2);
    // Moved far: Box2D lists every one of them again before the next step.
    crowd->transform().position({-5, 30, 0});
    Entity* ball = Make("ball", {6, 3});
    Body(ball);
    Circle(ball, 0.5f);
    DestroyImmediate(crowd);
    Steps(80);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Teardown, ALoadLetsTheOldBodiesGoAndTheNewSceneSimulates) {
    Ground();
    Entity* old = RestingBall("old");
    auto* rb = old->GetComponent<Rigidbody2D>();
    Ref<Rigidbody2D> oldBody(rb);
    Steps(5);
    h.LoadScene(R"({"entities":[
        {"name":"floor","transform":{"position":[0,-0.5,0]},"components":[{"type":"BoxCollider2D","size":[40,1]}]},
        {"name":"drop","transform":{"position":[0,4,0]},"components":[{"type":"Rigidbody2D"},{"type":"CircleCollider2D","radius":0.5}]}
    ]})");
    EXPECT_FALSE(oldBody);
    EXPECT_EQ(world().colliders().size(), 2u);
    Steps(80);
    Entity* drop = Scene::Get().Find("drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_NEAR(drop->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Teardown, APersistentBodyKeepsFallingThroughALoadAndHearsItsGroundGo) {
    Ground();
    Entity* keeper = Make("keeper", {0, 0.6f});
    Body(keeper);
    Circle(keeper, 0.5f);
    auto* log = keeper->AddComponent<ContactLog>();
    keeper->DontDestroyOnLoad();
    Entity* doomed = RestingBall("doomed");
    doomed->transform().position({5, 0.6f, 0});
    auto* doomedLog = doomed->AddComponent<ContactLog>();
    Steps(30);
    ASSERT_EQ(log->Count("CE:ground"), 1);
    ASSERT_EQ(doomedLog->Count("CE:ground"), 1);
    h.LoadScene(R"({"entities":[]})");
    EXPECT_EQ(log->Count("CX:ground"), 1) << "the survivor hears the ground go";
    float y = keeper->transform().position().y;
    Steps(10);
    EXPECT_LT(keeper->transform().position().y, y - 0.1f) << "nothing under it now";
}

}  // namespace
}  // namespace sr
