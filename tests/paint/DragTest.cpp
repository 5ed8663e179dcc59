// Touch dragging through the real UI events: a collider under a world camera, touches in
// screen pixels (100 a world unit), and the entity's position read back.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "MainCamera.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventCamera.h"
#include "game/common/DragObject.h"
#include "game/common/DragRangeObject.h"

namespace sr::test {
namespace {

class Drag : public ::testing::Test {
protected:
    EngineHarness h;
    void SetUp() override { OrthoMainCamera(3.84f)->entity().AddComponent<UIEventCamera>(); }
    template <class T>
    T& Draggable(Vec3 at, float rotationZ = 0) {
        Entity* e = Entity::Create("Draggable");
        e->transform().position(at);
        e->transform().localEulerAngles({0, 0, rotationZ});
        e->AddComponent<BoxCollider2D>()->size = {2, 2};
        T* d = e->AddComponent<T>();
        h.Frame();
        return *d;
    }
    // Screen pixel of a world point on z = 0.
    static Vec2 Px(float x, float y) { return {512 + 100 * x, 384 - 100 * y}; }
    void Down(int id, float x, float y) { h.Down(id, Px(x, y).x, Px(x, y).y), h.Frame(); }
    void Move(int id, float x, float y) { h.Move(id, Px(x, y).x, Px(x, y).y), h.Frame(); }
    void Up(int id, float x, float y) { h.Up(id, Px(x, y).x, Px(x, y).y), h.Frame(); }
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(Drag, TheFirstDragEventMovesNothingLaterOnesFollowTheFinger) {
    DragObject& d = Draggable<DragObject>({0, 0, 0});
    Down(0, 0.2f, 0.1f);
    EXPECT_TRUE(d.m_Pressed);
    Move(0, 0.5f, 0.1f);  // past the drag threshold: the first drag event
    ExpectNear(d.transform().position(), {0, 0, 0});
    Move(0, 1.5f, -0.9f);
    ExpectNear(d.transform().position(), {1, -1, 0});
    ExpectNear(d._CurrentPos, {1.5f, -0.9f, 0});
    Up(0, 1.5f, -0.9f);
    EXPECT_FALSE(d.m_Pressed);
    Move(0, 3, 3);
    ExpectNear(d.transform().position(), {1, -1, 0});
}

TEST_F(Drag, ASecondFingerChangesNothingWhileTheFirstHolds) {
    DragObject& d = Draggable<DragObject>({0, 0, 0});
    Down(0, 0, 0);
    Move(0, 0.1f, 0);
    const int32_t first = d.m_TouchID;
    Down(1, 0.5f, 0.5f);
    EXPECT_EQ(d.m_TouchID, first);
    Move(1, 0.9f, 0.9f);
    Move(1, 2.0f, 2.0f);
    ExpectNear(d.transform().position(), {0, 0, 0});
    Up(1, 2, 2);
    EXPECT_TRUE(d.m_Pressed) << "the second finger's release is not the first's";
    Move(0, 0.6f, 0);
    ExpectNear(d.transform().position(), {0.5f, 0, 0});
    Up(0, 0.6f, 0);
}

TEST_F(Drag, ALockedAxisFollowsTheEntitysOwnAxes) {
    DragObject& d = Draggable<DragObject>({0, 0, 0}, 90);
    d._DragScale = {1, 0};  // only along local x, which is world y when turned a quarter
    Down(0, 0, 0);
    Move(0, 0.1f, 0.1f);
    Move(0, 1.1f, 0.6f);
    ExpectNear(d.transform().position(), {0, 0.5f, 0});
}

TEST_F(Drag, ARangeNoWiderThanTheScreenHoldsItsAxisAndAWideOneClamps) {
    // The 4:3 screen is 10.24 x 7.68 units.
    struct Case {
        Vec2 range;
        Vec3 expected;  // after dragging by (+3, +3) and then far to the left and down
        Vec3 expectedFar;
    };
    const Case cases[] = {
        {{8, 5}, {0, 0, 0}, {0, 0, 0}},                     // smaller than the screen: fixed
        {{10.24f, 7.68f}, {0, 0, 0}, {0, 0, 0}},            // exactly as wide and tall: fixed too
        {{14.24f, 9.68f}, {2, 1, 0}, {-2, -1, 0}},          // 2 and 1 units of slack either way
    };
    for (const Case& c : cases) {
        Scene::Get().Clear();
        SetUp();
        Entity* e = Entity::Create("Picture");
        e->AddComponent<BoxCollider2D>()->size = {20, 20};
        e->SetActive(false);
        auto* d = e->AddComponent<DragRangeObject>();
        d->_MoveRange = c.range;
        e->SetActive(true);
        h.Frame();
        Down(0, 0, 0);
        Move(0, 0.1f, 0.1f);
        Move(0, 3.1f, 3.1f);
        ExpectNear(e->transform().position(), c.expected);
        Move(0, -9, -9);
        ExpectNear(e->transform().position(), c.expectedFar);
        Up(0, -9, -9);
    }
}

TEST_F(Drag, ALeftSidedRangeStartsShiftedAndRePosReturnsThere) {
    Entity* e = Entity::Create("Picture");
    e->AddComponent<BoxCollider2D>()->size = {20, 20};
    e->SetActive(false);
    auto* d = e->AddComponent<DragRangeObject>();
    d->_MoveRange = {16.24f, 4};
    d->_Side = DragRangeObject::Side::Left;
    e->SetActive(true);
    h.Frame();
    ExpectNear(e->transform().position(), {3, 0, 0});  // its left part in view
    EXPECT_EQ(d->m_XMoveRange, (Vec2{-3, 3}));
    Down(0, 0, 0);
    Move(0, -0.1f, 0);
    Move(0, -2.1f, 0);
    ExpectNear(e->transform().position(), {1, 0, 0});
    Up(0, -2.1f, 0);
    d->RePos();
    ExpectNear(e->transform().position(), {3, 0, 0});
}

}  // namespace
}  // namespace sr::test
