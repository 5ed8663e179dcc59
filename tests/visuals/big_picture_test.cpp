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
        for (float turn : {0.f, 8.f}) {
            hills->transform().position({0.3f, -2, 0});
            hills->transform().localScale({across / 1024, across / 1024, 1});
            hills->transform().localEulerAngles({0, 0, turn});
            harness->Frame();
            const std::string name = "big_" + std::to_string(int(across)) + "_" + std::to_string(int(turn));
            Shoot(name);
            int foreign = 0, own = 0;
            for (int y = 0; y < height(); y += 2)
                for (int x = 0; x < width(); x += 2) {
                    const Color32 c = At(x, y);
                    foreign += Distance(c, balloon) < 40 || Distance(c, post) < 40;
                    own += Distance(c, hill) < 30;
                }
            EXPECT_EQ(foreign, 0) << name;
            EXPECT_GT(own, int(across * across * 0.4f * 0.3f / 4)) << name;  // the hills' fill
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BigPicture, ::testing::Values("software", "opengl"));

}  // namespace
}  // namespace sr::test
