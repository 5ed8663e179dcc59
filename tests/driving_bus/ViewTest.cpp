// The camera keeps the bus and every seat in view, on a tablet's 4:3 and a phone's 21:9,
// while driving and while standing at a station; and the bus is really drawn there.
#include <SDL_image.h>


#include <cstdlib>
#include <filesystem>

#include "BusFixture.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

class BusView : public BusScene, public ::testing::WithParamInterface<std::tuple<int, Screen>> {
protected:
    // Every seat's window and both ends of the body inside the picture, with a margin.
    void ExpectAllInView(const char* when) {
        Camera* cam = Camera::main();
        auto inside = [&](Vec3 world, const std::string& what) {
            Vec3 v = cam->WorldToViewportPoint(world);
            EXPECT_TRUE(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
                << when << ": " << what << " at " << v.x << ", " << v.y;
        };
        for (auto& s : bus->_Seats) inside(s->_DinoPos->transform().position(), s->entity().name);
        Vec3 c = bus->_Body->transform().position();
        inside(c + Vec3{-1.6f, 0, 0}, "tail");
        inside(c + Vec3{1.6f, 0, 0}, "nose");
    }
};

TEST_P(BusView, KeepsTheBusAndItsSeatsInView) {
    auto [id, screen] = GetParam();
    Start(id, 0, 0, EngineHarness::PhysicsPaced(screen.w, screen.h));
    ExpectAllInView("at rest");
    Vec2 at = BesideBus(250);
    Press(at);
    h->Seconds(4);
    ExpectAllInView("at speed");
    Lift(at);
    h->Seconds(3);
    bus->_ViewOffestY = 1.2f;  // what the expedition sets for the station view
    bus->_BusState(Bus::BusState::LostController);
    bus->_BusState(Bus::BusState::Standing);
    h->Seconds(1.5);
    ExpectAllInView("standing at a station");
}

INSTANTIATE_TEST_SUITE_P(Buses, BusView, ::testing::Combine(::testing::Range(0, 6), ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                             return "bus" + std::to_string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// A real frame: the bus's paint is on screen where the camera says the bus is. Set
// SR_KEEP_SHOTS to a folder to keep the pictures.
TEST_F(BusScene, TheBusIsDrawnWhereItStands) {
    const TempDir shots("bus-shots");
    for (const Screen& screen : kScreens) {
        EngineOptions o = EngineHarness::PhysicsPaced(screen.w, screen.h);
        std::string file = std::string("bus_") + screen.name + ".png";
        std::string path = (shots / file).string();
        o.screenshots = {{2.5, path}};
        Start(0, 0, 0, o, 0);
        h->Seconds(3);
        SDL_Surface* shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << file;
        Vec3 at = Camera::main()->WorldToScreenPoint(bus->transform().position() + Vec3{-0.3f, -0.1f, 0});
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        auto* px = static_cast<uint8_t*>(rgba->pixels) + int(at.y) * rgba->pitch + int(at.x) * 4;
        // The school bus's yellow, not the sky's blue.
        EXPECT_GT(px[0], 200) << file;
        EXPECT_LT(px[2], 160) << file;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        KeepShot(path, file);
        TearDown();
    }
}

// Level bounds are authored for 4:3; a wider screen sees further sideways, so the camera
// stops that much sooner. With no bounds it follows anywhere.
TEST(CameraFollowBounds, AreWidenedForTheScreenShapeAndOptional) {
    struct Case {
        Screen screen;
        bool bounded;
        float expectedMaxX;
    };
    const float half = std::tan(20 * 3.14159265f / 180) * 10;  // half the view's height at the road
    const Case cases[] = {{kScreens[0], true, 50},
                          {kScreens[1], true, 50 - (1792.f / 768 - 4.f / 3) * half},
                          {kScreens[1], false, 500}};
    for (const Case& c : cases) {
        App::ResetForTests();
        auto harness = std::make_unique<EngineHarness>(EngineHarness::PhysicsPaced(c.screen.w, c.screen.h));
        EngineHarness& h = *harness;
        std::string bounds = c.bounded ? R"(, "_MaxXAndY": [50, 10], "_MinXAndY": [-50, -10])" : "";
        h.LoadScene(R"({ "entities": [
          {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
           "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "CameraFollow", "_Target": {"ref": 2})" +
                    bounds + R"(}]},
          {"id": 2, "name": "Target", "transform": {"position": [0, 0, 0]}}]})");
        Entity* target = Scene::Get().Find("Target");
        target->transform().position({500, 30, 0});
        h.Seconds(1.5);
        Vec3 cam = Camera::main()->transform().position();
        EXPECT_NEAR(cam.x, c.expectedMaxX, 0.05) << c.screen.name << c.bounded;
        EXPECT_NEAR(cam.y, c.bounded ? 10 : 30, 0.05) << c.screen.name << c.bounded;
        EXPECT_EQ(cam.z, -10);
        harness.reset();
        App::ResetForTests();
    }
}

}  // namespace
}  // namespace sr::test
