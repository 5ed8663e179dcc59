// A picture tweened down to almost nothing (a cloud closed to a thousandth of its size) leaves
// no speck on screen, wherever it stands against the pixel grid; at a pixel's size it shows.
#include "RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

class Tiny : public RenderTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Boot(GetParam()); }
};

bool Lit(Color32 c) { return c.r > 8 || c.g > 8 || c.b > 8; }

TEST_P(Tiny, APictureShrunkToAThousandthLeavesNoSpeck) {
    OrthoCamera(1.5f);  // 100 px a unit
    std::vector<Entity*> dots;
    for (int i = 0; i < 40; ++i) {
        Entity* e = Entity::Create("Dot");
        e->transform().position({-1.5f + 0.0731f * float(i), 0.0137f * float(i % 7) - 0.05f, 0});
        e->transform().localScale({0.001f, 0.001f, 1});
        e->AddComponent<SpriteRenderer>()->SetSprite("test/split");
        dots.push_back(e);
    }
    Draw();
    EXPECT_EQ(CountWhere(0, 0, 400, 300, Lit), 0) << "specks";
    for (Entity* e : dots) e->transform().localScale({0.1f, 0.2f, 1});  // 2 x 2 px
    Draw();
    EXPECT_GT(CountWhere(0, 0, 400, 300, Lit), 40);
}

INSTANTIATE_TEST_SUITE_P(Backends, Tiny, ::testing::Values("software", "opengl"));

}  // namespace
}  // namespace sr::test
