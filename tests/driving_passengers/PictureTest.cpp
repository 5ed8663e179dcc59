// A real frame of a stop, on a tablet's 4:3 and a phone's 21:9: the clouds with their waiting
// dinosaurs and the big exit button are on screen and drawn where the camera says. Set
// SR_KEEP_SHOTS to a folder to keep the pictures.
#include <SDL_image.h>


#include <cstdlib>
#include <filesystem>

#include "StationFixture.h"

namespace sr::test {
namespace {

struct Shot {
    SDL_Surface* rgba = nullptr;
    explicit Shot(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Shot() { SDL_FreeSurface(rgba); }
    const uint8_t* At(Vec2 p) const {
        return static_cast<const uint8_t*>(rgba->pixels) + int(p.y) * rgba->pitch + int(p.x) * 4;
    }
};

class StationPicture : public StationScene, public ::testing::WithParamInterface<Screen> {};

TEST_P(StationPicture, CloudsDinosaursAndTheExitButtonAreInViewAndDrawn) {
    Screen screen = GetParam();
    EngineOptions o = EngineHarness::PhysicsPaced(screen.w, screen.h);
    std::string file = std::string("station_") + screen.name + ".png";
    const TempDir shots("station-shot");
    std::string path = (shots / file).string();
    o.screenshots = {{9.0, path}};
    Start(0, 0, 3, o);
    ASSERT_TRUE(OpenStation(8.5));
    h->Seconds(9.1 - Time::unscaledTime());

    Camera* cam = Camera::main();
    auto inView = [&](Vec3 world, const char* what) {
        Vec3 v = cam->WorldToViewportPoint(world);
        EXPECT_TRUE(v.x > 0.03f && v.x < 0.97f && v.y > 0.03f && v.y < 0.97f) << what << " at " << v.x << ", " << v.y;
    };
    for (const Ref<Platform>& p : station()->_Platforms) {
        inView(p->transform().position() + Vec3{-0.6f, 0, 0}, "a cloud's left end");
        inView(p->transform().position() + Vec3{0.6f, 1.1f, 0}, "the top of its dinosaur");
    }
    inView(station()->_ExitButton->transform().position(), "the exit button");
    for (const Ref<Platform>& s : bus->_Seats) inView(s->_DinoPos->transform().position(), "a seat");

    KeepShot(path, file);
    Shot shot(path);
    ASSERT_NE(shot.rgba, nullptr);
    // The button's green face, not the sky behind it: most of a small patch inside its rim.
    Vec3 centre = station()->_ExitButton->transform().position();
    int green = 0, samples = 0;
    for (float dx = -0.2f; dx <= 0.201f; dx += 0.05f)
        for (float dy = -0.2f; dy <= 0.201f; dy += 0.05f) {
            const uint8_t* px = shot.At(ScreenOf(centre + Vec3{dx, dy, 0}));
            green += px[1] > px[0] + 30 && px[1] > px[2];
            ++samples;
        }
    EXPECT_GT(green, samples / 4) << green << " of " << samples;
    // Every waiting dinosaur's body covers the sky where it stands.
    ASSERT_EQ(Waiting().size(), 2u);
    for (Dino* d : Waiting()) {
        const uint8_t* px = shot.At(ScreenOf(d->transform().position()));
        Color sky = cam->backgroundColor;
        int diff = std::abs(px[0] - int(sky.r * 255)) + std::abs(px[1] - int(sky.g * 255)) + std::abs(px[2] - int(sky.b * 255));
        EXPECT_GT(diff, 60) << "dino_" << d->_DinoID;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StationPicture, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr::test
