// The meadow's camera while the child drives, on a tablet's 4:3 and a phone's 21:9: at
// cruising speed the bus is big enough to be the star (about a quarter of a tablet's width,
// as tall on a phone), it stands left of the middle so the road ahead shows, and plain ground
// under the road fills at most a fifth of the screen.
#include <gtest/gtest.h>

#include "GameTest.h"
#include "SeenBox.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/driving/Bus.h"

namespace sr::test {
namespace {

class Framing : public GameTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(Framing, TheBusIsTheStarWithTheRoadAheadInView) {
    const Screen screen = GetParam();
    Boot(EngineHarness::PhysicsPaced(screen.w, screen.h));
    App::MgrData()._Bus = BusData(0);
    App::MgrData()._BusPre = Resources::LoadTemplate("Prefabs/bus-0");
    Scene::Get().LoadScene("exp_meadow");
    h->Seconds(2);
    Bus* bus = Scene::Get().FindObjectOfType<Bus>();
    ASSERT_NE(bus, nullptr);
    // A finger held near the right edge, as a child drives along the first flat stretch.
    const float fx = float(screen.w) * 0.9f, fy = float(screen.h) * 0.5f;
    h->Down(0, fx, fy);
    h->Seconds(4);
    EXPECT_GT(bus->body()->velocity().x, 5) << "cruising";
    const SeenBox body = Seen({"BodySR"});
    ASSERT_TRUE(body.seen());
    const float w = float(screen.w), hgt = float(screen.h);
    const float share = (body.right - body.left) / w, tall = (body.bottom - body.top) / hgt;
    if (screen.w * 3 == screen.h * 4) {
        EXPECT_NEAR(share, 0.25f, 0.04f) << "of the width";
    }
    // The body's picture is half as tall as wide, a sixth of the height level; more on a hill.
    EXPECT_GT(tall, 0.15f) << "of the height";
    EXPECT_LT(tall, 0.3f) << "of the height";
    EXPECT_LT(body.right, 0.55f * w) << "the road ahead is in view";
    EXPECT_GT(body.left, 0.05f * w);
    // The road's line under the wheels: below it lies plain ground.
    const Vec2 road = ScreenOf(bus->transform().position() + Vec3{0, -0.92f, 0});
    EXPECT_LE((hgt - road.y) / hgt, 0.2f) << "plain ground";
    EXPECT_GT(road.y, 0.6f * hgt) << "the bus stays low, with the sky and hills above";
    h->Up(0, fx, fy);
}

INSTANTIATE_TEST_SUITE_P(Screens, Framing, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr::test
