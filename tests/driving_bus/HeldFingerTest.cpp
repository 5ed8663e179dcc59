// A child's finger does not lift cleanly where it landed: it slides, it stays pressed while the
// bus turns round, it keeps pushing against the end of the road.
#include <algorithm>

#include "BusFixture.h"

namespace sr::test {
namespace {

using BS = Bus::BusState;

// A UI-tagged button riding with the camera, up and to the left of the bus.
Entity* ButtonOnScreen(EngineHarness& h, Vec3 at) {
    auto made = h.Spawn(R"({"entities": [{"id": 1, "name": "Home", "tag": "UI", "transform": {"position": [)" +
                        std::to_string(at.x) + ", " + std::to_string(at.y) +
                        R"(, 0]}, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.5, 1.5]}]}]})");
    if (made.empty()) return nullptr;
    made[0]->transform().SetParent(&Camera::main()->transform(), true);
    h.Frame();
    return made[0];
}

// The driving finger slides onto the home button and lifts there: the drive ends as if it had
// lifted on the road. A finger that lands on the button and lifts there is still no touch.
TEST_F(BusScene, ADrivingFingerLiftedOnAButtonStopsTheDrive) {
    Start(0);
    Entity* button = ButtonOnScreen(*h, bus->transform().position() + Vec3{3, 3, 0});
    ASSERT_NE(button, nullptr);
    Vec2 at = BesideBus(250);
    Press(at);
    h->Seconds(1);
    ASSERT_EQ(bus->_BusState(), BS::Forword);
    Vec2 onButton = ScreenOf(button->transform().position());
    for (int i = 1; i <= 10; ++i) {
        h->Move(0, at.x + (onButton.x - at.x) * float(i) / 10, at.y + (onButton.y - at.y) * float(i) / 10);
        h->Frame();
    }
    Lift(onButton);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), BS::Idle);
    h->Seconds(4);
    const float x = X();
    h->Seconds(4);
    EXPECT_LT(X() - x, 1) << "the bus has settled instead of driving on alone";

    // Pressed and lifted on the button: the bus does not take it.
    Press(ScreenOf(button->transform().position()));
    h->Seconds(0.5);
    EXPECT_NE(bus->_BusState(), BS::Forword);
    EXPECT_NE(bus->_BusState(), BS::Back);
    Lift(ScreenOf(button->transform().position()));
    h->Frame();
}

// Backing up, lifting, and pressing on the other side while the bus still rolls back: it
// brakes first, as a fresh touch there does, then drives the way the finger asks, on every
// bus and in both directions.
struct Turn {
    const char* name;
    float first, then;  // pixels beside the bus: the first hold, the finger held after it
};
constexpr Turn kTurns[] = {{"back then forwards", -250, 250}, {"forwards then back", 250, -250}};

class TurnRound : public BusScene, public ::testing::WithParamInterface<int> {};

TEST_P(TurnRound, AFingerHeldOnTheOtherSideDrivesThatWayAfterTheBrake) {
    Start(GetParam(), 0, 40);
    for (const Turn& turn : kTurns) {
        Hold(turn.first, 3);
        ASSERT_GT(std::abs(Vx()), 1.5) << turn.name << ": still rolling when the finger comes back";
        h->Seconds(0.1);
        Vec2 at = BesideBus(turn.then);
        Press(at);
        h->Seconds(0.15);
        EXPECT_EQ(bus->_BusState(), BS::Brake) << turn.name << ": the turn starts with the brake";
        h->Seconds(0.85);
        EXPECT_EQ(bus->_BusState(), turn.then > 0 ? BS::Forword : BS::Back) << turn.name << ", within 1 s";
        h->Seconds(2);
        const float way = turn.then > 0 ? 1.f : -1.f;
        EXPECT_GT(Vx() * way, 1.5) << turn.name << ": under way the other way";
        Lift(at);
        for (int i = 0; i < 4 * 50 && bus->_BusState() != BS::Brake; ++i) h->Frame();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBus, TurnRound, ::testing::Range(0, 6));

// The road's ends are walls tagged "Land", as in the levels. A bus held against one is pushing,
// not stuck: it is never lifted over it, whichever bus it is.
std::string WalledRoadScene() {
    std::string scene = RoadScene();
    const std::string walls = R"(,
  {"id": 3, "name": "StartWall", "tag": "Land", "transform": {"position": [-9, 8, 0]}, "components": [{"type": "BoxCollider2D", "size": [2, 20]}]},
  {"id": 4, "name": "EndWall", "tag": "Land", "transform": {"position": [12, 8, 0]}, "components": [{"type": "BoxCollider2D", "size": [2, 20]}]}
] })";
    return scene.substr(0, scene.rfind("\n] }")) + walls;
}

class AgainstTheWall : public BusScene, public ::testing::WithParamInterface<int> {};

TEST_P(AgainstTheWall, IsNeverTakenForStuck) {
    Start(GetParam(), 0, 0, EngineHarness::PhysicsPaced(), 1, WalledRoadScene());
    const float rest = bus->transform().position().y;
    float highest = rest, longest = 0;
    auto pushFor = [&](float dx, double seconds) {
        Vec2 at = BesideBus(dx);
        Press(at);
        for (int i = 0; i < int(seconds * 50); ++i) {
            h->Frame();
            highest = std::max(highest, bus->transform().position().y);
            longest = std::max(longest, bus->m_StuckTime);
        }
        Lift(at);
        h->Seconds(0.5);
    };
    pushFor(-250, 8);
    EXPECT_LT(X(), -5) << "it reached the start wall";
    pushFor(250, 8);
    EXPECT_GT(X(), 8) << "it reached the end wall";
    EXPECT_LT(highest, rest + 0.3f) << "lifted as if stuck";
    EXPECT_EQ(longest, 0) << "a wall is no resting place";
}

INSTANTIATE_TEST_SUITE_P(EveryBus, AgainstTheWall, ::testing::Range(0, 6));

}  // namespace
}  // namespace sr::test
