// The camera keeps the bus and every seat in view, on a tablet's 4:3 and a phone's 21:9,
// while driving and while standing at a station; and the bus is really drawn there.
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "BusFixture.h"
#include "game/driving/Platform.h"

namespace sr::test {
namespace {

struct Screen {
    int w, h;
    const char* name;
};
constexpr Screen kScreens[] = {{1024, 768, "4x3"}, {1792, 768, "21x9"}};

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
    Start(id, 0, 0, DrivingOptions(screen.w, screen.h));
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
    for (const Screen& screen : kScreens) {
        EngineOptions o = DrivingOptions(screen.w, screen.h);
        std::string file = std::string("bus_") + screen.name + ".png";
        std::string path = (std::filesystem::temp_directory_path() / ("sr-" + std::to_string(::getpid()) + file)).string();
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
        if (const char* keep = std::getenv("SR_KEEP_SHOTS"))
            std::filesystem::copy_file(path, std::string(keep) + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        TearDown();
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace sr::test
