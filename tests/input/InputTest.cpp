/*
 * Drives the input layer through EngineHarness: events are queued with Down, Move, Up and Back,
 * and take effect when Frame runs. The tests then read the result through Input, as touches with
 * phases and as an emulated mouse, or through the Gestures events. The recurring rule is that a
 * finger shows one phase per frame, so events that would skip a phase wait for a later frame. The
 * order of events between two Frame calls therefore matters as much as their positions.
 */
#include <gtest/gtest.h>

#include "support/EngineHarness.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

namespace sr::test {
namespace {

TEST(Input, ATapWithinOneFrameShowsBeganThenEnded) {
    EngineHarness h;
    h.Down(0, 100, 200);
    h.Up(0, 104, 200);
    h.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    h.Frame();
    // The lift was held back a frame and kept its own position, so the delta is 104 - 100 = 4. An
    // ended touch is still listed for this frame but no longer counts among the fingers down.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{4, 0}));
    EXPECT_EQ(Input::fingersDown(), 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    h.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, MovesOfAFrameAddUpAndARestingFingerIsStationary) {
    EngineHarness h;
    h.Down(3, 10, 10);
    h.Frame();
    h.Move(3, 15, 10);
    h.Move(3, 20, 30);
    // Both moves merge into one: from (10,10) by way of (15,10) to (20,30) gives a delta of
    // (10,20), not just the last step.
    h.Frame();
    const Touch* t = Input::FindTouch(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_EQ(t->deltaPosition, (Vec2{10, 20}));
    EXPECT_EQ(t->startPosition, (Vec2{10, 10}));
    h.Frame();
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::FindTouch(3)->deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{20, 30}));
    // A move of a finger that is not down (a hovering mouse) is no touch.
    h.Move(7, 1, 1);
    h.Frame();
    EXPECT_EQ(Input::FindTouch(7), nullptr);
}

TEST(Input, ASecondFingerTapsWhileTheFirstRests) {
    EngineHarness h;
    h.Down(0, 50, 50);
    h.Frame();
    h.Down(1, 600, 300);
    h.Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the primary pointer is still the first finger
    h.Up(1, 600, 300);
    h.Frame();
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::fingersDown(), 1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Lifting the first hands the pointer to whoever is down next.
    h.Down(2, 70, 70);
    h.Up(0, 50, 50);
    // Finger 2 lands in the frame in which finger 0 lifts, but the mouse reports the release first
    // and takes up finger 2 only a frame later.
    h.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    h.Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{70, 70}));
}

TEST(Input, LandingAgainInTheFrameAFingerLiftsWaitsForTheNextFrame) {
    EngineHarness h;
    h.Down(0, 10, 10);
    h.Frame();
    h.Up(0, 10, 10);
    h.Down(0, 400, 400);
    h.Up(0, 400, 400);
    // Three events for one finger id need three frames: the lift now, the new landing next, and
    // its lift after that.
    h.Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    h.Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::FindTouch(0)->position, (Vec2{400, 400}));
    h.Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
}

TEST(Input, BackKeyIsDownInTheFramesItArrives) {
    EngineHarness h;
    h.Frame();
    EXPECT_FALSE(Input::GetBackKey());
    h.Back();
    h.Frame();
    EXPECT_TRUE(Input::GetBackKey());
    h.Frame();
    EXPECT_FALSE(Input::GetBackKey());
}

TEST(Gestures, FingerEventsAnywhereAndTheGlobalSwitch) {
    EngineHarness h;
    std::vector<std::string> seen;
    Connection down = Gestures::OnFingerDown().Connect([&](const FingerEvent& e) {
        seen.push_back("down " + std::to_string(e.finger) + " " + std::to_string(int(e.position.x)));
    });
    Connection up = Gestures::OnFingerUp().Connect([&](const FingerEvent& e) {
        seen.push_back("up " + std::to_string(e.finger) + " " + std::to_string(int(e.position.x)));
    });
    // No switch in the scene: the layer is on.
    h.Down(0, 120, 5);
    h.Frame();
    h.Down(1, 900, 5);
    h.Frame();
    EXPECT_EQ(Gestures::fingerCount(), 2);
    ASSERT_EQ(Gestures::touches().size(), 2u);
    EXPECT_EQ(Gestures::touches()[1].fingerId, 1);
    h.Up(0, 130, 5);
    h.Frame();
    EXPECT_EQ(Gestures::touches().size(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0 120", "down 1 900", "up 0 130"}));

    // Switched off: no events, but the touch list stays current.
    Entity* root = Entity::Create("Gestures");
    auto* sw = root->AddComponent<GestureInput>();
    sw->enabled(false);
    seen.clear();
    h.Up(1, 900, 5);
    h.Down(2, 300, 5);
    h.Frame();
    EXPECT_TRUE(seen.empty());
    // Finger 1 left and finger 2 arrived while events were off, so a count of 1 shows that both
    // were followed silently.
    EXPECT_EQ(Gestures::fingerCount(), 1);
    sw->enabled(true);
    h.Up(2, 310, 5);
    h.Frame();
    // The up is announced although the down of finger 2 never was, so a listener can receive an up
    // without its down.
    EXPECT_EQ(seen, (std::vector<std::string>{"up 2 310"}));

    // A listener that removes itself mid-event is safe; the other still hears.
    seen.clear();
    down.Disconnect();
    // The listener clears the signal from within its own call. Fingers 4 and 5 land in the same
    // frame, so a single "once" shows that the second landing found no listener.
    Connection once = Gestures::OnFingerDown().Connect([&](const FingerEvent&) { seen.push_back("once"); Gestures::OnFingerDown().Clear(); });
    h.Down(4, 1, 1);
    h.Down(5, 2, 2);
    h.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"once"}));
}

}  // namespace
}  // namespace sr::test
