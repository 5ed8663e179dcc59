// A child who holds a finger left of the bus from the start backs it to the meadow's start
// wall; the bus stays in the picture there, on 4:3 and on 21:9, whatever the bus.
#include "BusFixture.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"

namespace sr::test {
namespace {

// 4:3, and 21:9 at a phone's own resolution.
constexpr Screen kTabletAndWidePhone[] = {{1024, 768, "4x3"}, {2340, 1000, "21x9"}};

class MeadowBackwards : public GameTest, public ::testing::WithParamInterface<std::tuple<int, Screen>> {};

TEST_P(MeadowBackwards, HeldLeftTheBusStopsAtTheStartWallInView) {
    auto [busId, screen] = GetParam();
    Boot(EngineHarness::PhysicsPaced(screen.w, screen.h));
    App::MgrData()._Bus = BusData(busId);
    Scene::Get().LoadScene("exp_meadow");
    h->Seconds(1.5);
    auto* exp = Mgr_Exp::Current();
    ASSERT_NE(exp, nullptr);
    ASSERT_TRUE(exp->_Bus);
    Bus& bus = *exp->_Bus;
    h->Down(0, 20, screen.h * 0.6f);
    Camera* cam = Camera::main();
    float worst = 1;
    float startX = bus.transform().position().x;
    for (int i = 0; i < 12 * 50; ++i) {
        h->Frame();
        Vec3 c = bus._Body->transform().position();
        for (float dx : {-1.6f, 1.6f}) {
            Vec3 v = cam->WorldToViewportPoint(c + Vec3{dx, 0, 0});
            worst = std::min({worst, v.x, 1 - v.x});
        }
    }
    h->Up(0, 20, screen.h * 0.6f);
    h->Frame();
    EXPECT_LT(bus.transform().position().x, startX - 2) << "it did go back";
    EXPECT_GT(worst, 0.02f) << "bus-" << busId << " left the picture at its nearest edge by " << worst;
}

INSTANTIATE_TEST_SUITE_P(Buses, MeadowBackwards,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::ValuesIn(kTabletAndWidePhone)),
                         [](const auto& info) {
                             return "bus" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace sr::test
