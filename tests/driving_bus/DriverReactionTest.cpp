// The driver's reactions on the road (a bump, a lollipop) end with the driver back at the
// wheel while the child is still driving; a bus left to coast keeps a plain seated driver.
#include "BusFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

using DS = Dino::DinoState;

struct Reaction {
    const char* name;
    DS state;
};
constexpr Reaction kReactions[] = {{"eat", DS::Eat}, {"happy", DS::Happy}, {"surprise", DS::Suprise}};

class DriverReaction : public BusScene, public ::testing::WithParamInterface<Reaction> {};

TEST_P(DriverReaction, EndsAtTheWheelWhileTheBusIsDriven) {
    Start(0, 0, 0, EngineHarness::PhysicsPaced(), 3.5);  // past the pause between two reactions
    Dino& driver = *bus->_Seats.at(0)->_Dino;
    Vec2 at = BesideBus(250);
    Press(at);
    h->Seconds(0.5);
    ASSERT_EQ(driver._DinoState(), DS::Driver);
    driver._DinoState(GetParam().state);
    ASSERT_EQ(driver._DinoState(), GetParam().state);
    h->Seconds(2.5);
    EXPECT_EQ(driver._DinoState(), DS::Driver) << GetParam().name;
    EXPECT_EQ(driver._DinoAni->CurrentName(0).rfind("kaiche", 0), 0u)  // or one of its idles
        << GetParam().name << ": " << driver._DinoAni->CurrentName(0);
    Lift(at);
    h->Frame();
}

TEST_P(DriverReaction, EndsInNoneOnACoastingBus) {
    Start(0, 0, 0, EngineHarness::PhysicsPaced(), 3.5);
    Dino& driver = *bus->_Seats.at(0)->_Dino;
    Hold(250, 0.5);
    ASSERT_EQ(bus->_BusState(), Bus::BusState::Idle);
    driver._DinoState(GetParam().state);
    h->Seconds(2.5);
    EXPECT_EQ(driver._DinoState(), DS::None) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Reactions, DriverReaction, ::testing::ValuesIn(kReactions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr::test
