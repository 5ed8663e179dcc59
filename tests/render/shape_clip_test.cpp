// ShapeClip: what sits inside something is cut to its outline however it turns, only in the
// drawing orders the clip names, and side-by-side outlines cut to their union.
#include "RenderFixture.h"
#include "engine/render/ShapeClip.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

class Clip : public RenderTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Boot(GetParam());
        OrthoCamera(1.5f);  // 100 px a unit, the origin at (200, 150)
        vehicle = Entity::Create("Vehicle");
        clip = vehicle->AddComponent<ShapeClip>();
        clip->points = {{0, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {0, 0.1f}};  // the right half of the rider
        clip->fromOrder = 0;
        clip->belowOrder = 10;
        rider = Child("Rider", "test/red", {0, 0, 0}, 5);
    }
    SpriteRenderer* Child(const char* name, std::string_view sprite, Vec3 at, int order) {
        Entity* e = Entity::Create(name, vehicle);
        e->transform().localPosition(at);
        auto* r = e->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->sortingOrder = order;
        return r;
    }
    Entity* vehicle = nullptr;
    ShapeClip* clip = nullptr;
    SpriteRenderer* rider = nullptr;
};

TEST_P(Clip, CutsTheRiderToTheOutlineAsTheVehicleTurns) {
    Draw();
    EXPECT_TRUE(Near(At(205, 150), kRed)) << At(205, 150);
    EXPECT_TRUE(Near(At(195, 150), kBlack)) << At(195, 150) << ": the half outside the outline";
    vehicle->transform().eulerAngles({0, 0, 180});
    Draw();
    EXPECT_TRUE(Near(At(195, 150), kRed)) << At(195, 150);
    EXPECT_TRUE(Near(At(205, 150), kBlack)) << At(205, 150);
    // Wound the other way round, the outline cuts the same.
    clip->points = {{0, 0.1f}, {0.1f, 0.1f}, {0.1f, -0.1f}, {0, -0.1f}};
    vehicle->transform().eulerAngles({0, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At(205, 150), kRed));
    EXPECT_TRUE(Near(At(195, 150), kBlack));
}

TEST_P(Clip, LeavesOtherDrawingOrdersAndOtherEntitiesWhole) {
    rider->sortingOrder = 20;  // lifted out and drawn on top
    Entity* loose = Entity::Create("Loose");
    loose->transform().position({-0.5f, 0, 0});
    loose->AddComponent<SpriteRenderer>()->SetSprite("test/green");  // 10 x 10 up and right of its point
    Draw();
    EXPECT_TRUE(Near(At(195, 150), kRed)) << At(195, 150);
    EXPECT_TRUE(Near(At(155, 145), kGreen)) << At(155, 145);
}

TEST_P(Clip, SeveralOutlinesCutToTheirUnion) {
    auto* left = vehicle->AddComponent<ShapeClip>();
    left->points = {{-0.1f, -0.1f}, {-0.05f, -0.1f}, {-0.05f, 0.1f}, {-0.1f, 0.1f}};
    left->fromOrder = 0;
    left->belowOrder = 10;
    Draw();
    EXPECT_TRUE(Near(At(205, 150), kRed));
    EXPECT_TRUE(Near(At(192, 150), kRed)) << At(192, 150);
    EXPECT_TRUE(Near(At(197, 150), kBlack)) << At(197, 150) << ": between the two";
}

INSTANTIATE_TEST_SUITE_P(Backends, Clip, ::testing::Values("software", "opengl"));

}  // namespace
}  // namespace sr::test
