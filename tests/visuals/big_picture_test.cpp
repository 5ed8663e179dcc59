// A picture drawn big shows its own pixels and nothing else, on both renderers. The software
// renderer once sampled the wrong part of the atlas page for triangles from about 900 pixels
// across (the meadow's far hills, seen zoomed out at 21:9, turned into pieces of the finish
// arch beside them on the page).
#include "BackendShot.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

class BigPicture : public BackendShot {};

TEST_P(BigPicture, ShowsOnlyItsOwnPixelsAtAnySize) {
    Boot(2340, 1000);
    MakeCamera(true, {0, 0, -20}, {0.5f, 0.8f, 1, 1})->orthographicSize = 5;  // 100 pixels a unit
    Entity* hills = Entity::Create("FarHills");
    hills->AddComponent<SpriteRenderer>()->SetSprite("meadow/far_hills");
    // The finish arch beside it on the page is the only thing with these colours.
    const Color32 balloon{255, 93, 93, 255}, post{255, 211, 107, 255};
    const Color32 hill{182, 228, 196, 255};
    for (float across : {600.f, 950.f, 1024.f, 1400.f, 2200.f}) {
        for (float turn : {0.f, 8.f})
          for (float at : {0.3f, -9.f, 11.f}) {
            hills->transform().position({at, -2, 0});
            hills->transform().localScale({across / 1024, across / 1024, 1});
            hills->transform().localEulerAngles({0, 0, turn});
            harness->Frame();
            const std::string name = "big_" + std::to_string(int(across)) + "_" + std::to_string(int(turn)) + "_" + std::to_string(int(at));
            Shoot(name);
            int foreign = 0, own = 0;
            for (int y = 0; y < height(); y += 2)
                for (int x = 0; x < width(); x += 2) {
                    const Color32 c = At(x, y);
                    foreign += Distance(c, balloon) < 40 || Distance(c, post) < 40;
                    own += Distance(c, hill) < 30;
                }
            EXPECT_EQ(foreign, 0) << name;
            if (at > 0 && at < 1) {
                EXPECT_GT(own, int(across * across * 0.4f * 0.3f / 4)) << name;  // the hills' fill
            }
        }
    }
}

// The meadow's far hills as the expedition camera sees them at 21:9: five tiles in a row,
// each about 950 pixels across, far behind the road.
TEST_P(BigPicture, FarHillsInPerspectiveAreAllHills) {
    Boot(2340, 1000);
    Camera* cam = MakeCamera(false, {0, 2, -20}, {0.5f, 0.8f, 1, 1});
    cam->fieldOfView = 42;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 200;
    for (int i = -2; i <= 2; ++i) {
        Entity* tile = Entity::Create("FarHills" + std::to_string(i));
        tile->transform().position({float(i) * 40.96f + 13, -9, 36});
        tile->transform().localScale({4, 4, 1});
        tile->AddComponent<SpriteRenderer>()->SetSprite("meadow/far_hills");
    }
    harness->Frame();
    Shoot("far_hills");
    // Below the hills' top and above their foot every column is hill.
    const Color32 hill{182, 228, 196, 255}, sky = Color32::From(cam->backgroundColor);
    int holes = 0;
    for (int x = 0; x < width(); ++x) {
        EXPECT_LT(Distance(At(x, 20), sky), 12) << x;
        for (int y = 560; y < 740; y += 4) holes += Distance(At(x, y), hill) > 30;
    }
    EXPECT_EQ(holes, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BigPicture, ::testing::Values("software", "opengl"));

}  // namespace
}  // namespace sr::test
