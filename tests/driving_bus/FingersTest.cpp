// A small child drives with more than one finger: a hand that stays pressed right of the bus
// keeps it going, whatever the other fingers do.
#include <cctype>

#include "BusFixture.h"

namespace sr::test {
namespace {

struct OtherFinger {
    const char* name;
    float dx;        // where the second finger lands, beside the bus
    double holdFor;  // how long it stays down
};

constexpr OtherFinger kOthers[] = {
    {"a tap left of the bus", -200, 0.4},
    {"a quick dab left of the bus", -200, 0.05},
    {"a second finger right of the bus", 300, 0.8},
};

class SecondFinger : public BusScene, public ::testing::WithParamInterface<OtherFinger> {};

TEST_P(SecondFinger, LeavesTheHeldFingerDriving) {
    const OtherFinger& other = GetParam();
    Start(0);
    Vec2 held = BesideBus(250);
    Press(held, 0);
    h->Seconds(1);
    ASSERT_EQ(bus->_BusState(), Bus::BusState::Forword);
    Vec2 at = BesideBus(other.dx);
    Press(at, 1);
    h->Seconds(other.holdFor);
    Lift(at, 1);
    h->Seconds(0.3);  // past the braking touch's delay
    EXPECT_EQ(bus->_BusState(), Bus::BusState::Forword) << other.name;
    float before = X();
    h->Seconds(1.5);
    EXPECT_GT(X() - before, 3) << other.name << ": the held finger still drives";
    Lift(held, 0);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), Bus::BusState::Idle) << "the last finger up lets it coast";
}

INSTANTIATE_TEST_SUITE_P(Fingers, SecondFinger, ::testing::ValuesIn(kOthers), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

// The finger that stays is read as it would be if it had just landed: left of a bus that last
// went forwards, on land, it brakes first, as a fresh touch there does.
TEST_F(BusScene, AFingerLeftAloneOnTheOtherSideBrakesAsAFreshTouchWould) {
    Start(0);
    Vec2 right = BesideBus(250);
    Press(right, 0);
    h->Seconds(1);
    Vec2 left = BesideBus(-200);
    Press(left, 1);
    h->Seconds(0.05);
    Lift(right, 0);
    h->Seconds(0.3);
    EXPECT_EQ(bus->_BusState(), Bus::BusState::Brake);
    Lift(left, 1);
    h->Frame();
}

// A finger resting on a button is no driving finger: when the one that drove lifts, the bus
// coasts as it would with no finger down.
TEST_F(BusScene, AFingerLeftOnAButtonDoesNotKeepTheBusDriving) {
    Start(0);
    Vec3 at = bus->transform().position() + Vec3{-3, 3, 0};
    auto made = h->Spawn(R"({"entities": [{"id": 1, "name": "Button", "tag": "UI", "transform": {"position": [)" +
                         std::to_string(at.x) + ", " + std::to_string(at.y) +
                         R"(, 0]}, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.5, 1.5]}]}]})");
    ASSERT_FALSE(made.empty());
    made[0]->transform().SetParent(&Camera::main()->transform(), true);  // it stays on screen, as buttons do
    h->Frame();
    Vec2 held = BesideBus(250);
    Press(held, 0);
    h->Seconds(0.5);
    ASSERT_EQ(bus->_BusState(), Bus::BusState::Forword);
    Vec2 button = ScreenOf(made[0]->transform().position());
    Press(button, 1);
    h->Seconds(0.3);
    Lift(held, 0);
    h->Frame();
    EXPECT_EQ(bus->_BusState(), Bus::BusState::Idle);
    Lift(button, 1);
    h->Frame();
}

}  // namespace
}  // namespace sr::test
