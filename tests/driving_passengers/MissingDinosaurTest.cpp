// A candidate dinosaur whose template is missing leaves no dead cloud behind: the cloud kept
// for it is free again, takes a rider and stays on the station's free list.
#include "StationFixture.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"

namespace sr::test {
namespace {

TEST_F(StationScene, TheCloudKeptForAMissingDinosaurIsFreeAgain) {
    EngineOptions o = EngineHarness::PhysicsPaced();
    o.sets = {{"Station._RefeshNum", "3"}, {"Station._DinoIDs", "[9, 3, 8]"}};
    Start(0, 0, 3, o);
    ASSERT_TRUE(OpenStation());
    ASSERT_EQ(Waiting().size(), 1u) << "only dino_3 has a template";
    std::vector<Platform*> empty;
    for (const Ref<Platform>& p : station()->_Platforms)
        if (!p->_Dino) empty.push_back(p.get());
    ASSERT_EQ(empty.size(), 2u);
    const auto& list = station()->_PlatformList;
    for (Platform* p : empty) {
        EXPECT_EQ(p->_DinoID, Platform::kFree) << p->entity().name << " is not kept for a dinosaur that never comes";
        EXPECT_TRUE(p->_Collider && p->_Collider->enabled()) << p->entity().name << " takes a dropped rider";
        EXPECT_NE(std::find(list.begin(), list.end(), p->_PlatformID), list.end()) << p->entity().name;
    }
    EXPECT_EQ(list.size(), 2u);
    // The driver, put down on one of them, lands there.
    Ref<Dino> driver = bus->_Seats.at(0)->_Dino;
    ASSERT_TRUE(driver);
    Drag(driver->entity(), empty.back()->_DinoPos->transform().position() + Vec3{0, 0.3f, 0});
    h->Seconds(1.5);
    EXPECT_EQ(empty.back()->_Dino.get(), driver.get());
    EXPECT_EQ(driver->_DinoType, Dino::DinoType::Head);
}

}  // namespace
}  // namespace sr::test
