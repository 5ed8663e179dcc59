// Screen and world conversions of both camera kinds, rays, the main camera and viewports.
#include "RenderFixture.h"
#include "engine/core/Scene.h"

namespace sr::test {
namespace {

class Cameras : public RenderTest {
protected:
    void SetUp() override { Boot("software", 800, 400); }
};

TEST_F(Cameras, ConversionsRoundTripAndRaysHitThePoint) {
    Camera* cam = OrthoCamera(2);
    cam->transform().position({3, 1, -10});
    cam->transform().localEulerAngles({0, 0, 30});
    for (bool ortho : {true, false}) {
        cam->orthographic = ortho;
        for (Vec3 p : {Vec3{3, 1, 0}, Vec3{4.5f, -0.5f, 0}, Vec3{2, 2, 5}}) {
            Vec3 s = cam->WorldToScreenPoint(p);
            Vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3) << (ortho ? "ortho" : "persp");
            EXPECT_NEAR(back.y, p.y, 1e-3);
            EXPECT_NEAR(back.z, p.z, 1e-3);
            Ray r = cam->ScreenPointToRay({s.x, s.y});
            // The ray passes through p.
            Vec3 toP = p - r.origin;
            float along = Vec3::Dot(toP, r.direction);
            EXPECT_NEAR(Vec3::Distance(r.GetPoint(along), p), 0, 1e-3);
            EXPECT_GT(along, 0);
        }
    }
    // Orthographic size is half the view height: the top edge is 2 units above the centre.
    cam->orthographic = true;
    cam->transform().localEulerAngles({0, 0, 0});
    Vec3 top = cam->ScreenToWorldPoint({400, 0, 10});
    EXPECT_NEAR(top.y, 3, 1e-4);
    Vec3 right = cam->ScreenToWorldPoint({800, 200, 10});
    EXPECT_NEAR(right.x, 3 + 4, 1e-4);  // aspect 2
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
}

TEST_F(Cameras, MainCameraIsTaggedOrFirstAndViewportsSplitTheScreen) {
    Entity* a = Entity::Create("A");
    auto* ca = a->AddComponent<Camera>();
    Entity* b = Entity::Create("B");
    auto* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);
    b->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cb);
    cb->enabled(false);
    EXPECT_EQ(Camera::main(), ca);
    cb->enabled(true);
    ca->depth = 5;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], cb);
    // The left half of the screen: aspect 1, and its centre is at x = 200.
    ca->rectW = 0.5f;
    EXPECT_FLOAT_EQ(ca->aspect(), 1.f);
    ca->orthographic = true;
    EXPECT_NEAR(ca->WorldToScreenPoint({0, 0, 0}).x, 200, 1e-3);
    Destroy(b);
    harness->Frame();
    EXPECT_EQ(Camera::main(), ca);
}

TEST_F(Cameras, EngineWorldToScreenUsesTheCameraOfTheLayer) {
    Camera* world = OrthoCamera(2);
    world->cullingMask = ~(1 << 5);
    Entity* ui = Entity::Create("UI");
    ui->transform().position({100, 0, -10});
    auto* uiCam = ui->AddComponent<Camera>();
    uiCam->orthographic = true;
    uiCam->orthographicSize = 1;
    uiCam->cullingMask = 1 << 5;
    uiCam->depth = 1;
    float sx = 0, sy = 0;
    ASSERT_TRUE(Engine::Get().worldToScreen(1, 0, 0, 0, sx, sy));
    EXPECT_NEAR(sx, 500, 1e-3);  // 100 px a unit
    ASSERT_TRUE(Engine::Get().worldToScreen(100.5f, 0.5f, 0, 5, sx, sy));
    EXPECT_NEAR(sx, 500, 1e-3);  // 200 px a unit for the UI camera
    EXPECT_NEAR(sy, 100, 1e-3);
    world->cullingMask = 0;
    EXPECT_FALSE(Engine::Get().worldToScreen(1, 0, 0, 0, sx, sy));
}

}  // namespace
}  // namespace sr::test
