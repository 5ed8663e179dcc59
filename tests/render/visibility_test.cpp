// Visibility: renderers against the cameras every frame, each change reported exactly once
// to every component of the entity; switched-off renderers and inactive entities count as
// unseen; culling masks and several cameras.
#include <functional>

#include "RenderFixture.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

// Counts the notifications its entity receives.
class VisibilityProbe : public Component {
public:
    int visible = 0, invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};
SR_COMPONENT(VisibilityProbe);

class Visibility : public RenderTest {
protected:
    void SetUp() override {
        Boot("software");
        cam = OrthoCamera(1.5f);  // sees x in [-2, 2], y in [-1.5, 1.5]
        thing = Entity::Create("thing");
        thing->transform().position({0, 0, 0});
        sprite = thing->AddComponent<SpriteRenderer>();
        sprite->SetSprite("test/red");
        probe = thing->AddComponent<VisibilityProbe>();
        second = thing->AddComponent<VisibilityProbe>();
    }
    void Expect(int visible, int invisible, const char* when) {
        EXPECT_EQ(probe->visible, visible) << when;
        EXPECT_EQ(probe->invisible, invisible) << when;
        EXPECT_EQ(second->visible, visible) << when << " (second component)";
        EXPECT_EQ(sprite->isVisible(), visible > invisible) << when;
    }
    Camera* cam = nullptr;
    Entity* thing = nullptr;
    SpriteRenderer* sprite = nullptr;
    VisibilityProbe *probe = nullptr, *second = nullptr;
};

TEST_F(Visibility, CameraMovesAwayAndBack) {
    harness->Frames(3);
    Expect(1, 0, "in view from the start: one notification, not one a frame");
    cam->transform().position({2.05f, 0, -10});  // the sprite's right edge (x 0.1) still inside
    harness->Frames(2);
    Expect(1, 0, "edge still in view");
    cam->transform().position({2.2f, 0, -10});
    harness->Frames(3);
    Expect(1, 1, "out of view");
    cam->transform().position({0, 0, -10});
    harness->Frame();
    Expect(2, 1, "back in view");
}

TEST_F(Visibility, StartingOffScreenSaysNothingUntilSeen) {
    thing->transform().position({10, 0, 0});
    harness->Frames(3);
    Expect(0, 0, "never seen");
    thing->transform().position({0, 1.5f, 0});
    harness->Frame();
    Expect(1, 0, "moved into view");
}

TEST_F(Visibility, DisabledRendererAndInactiveEntityAreUnseen) {
    harness->Frame();
    sprite->enabled(false);
    harness->Frames(2);
    Expect(1, 1, "renderer disabled while seen");
    sprite->enabled(true);
    harness->Frame();
    Expect(2, 1, "enabled again in view");
    thing->SetActive(false);
    harness->Frames(2);
    Expect(2, 2, "entity deactivated while seen");
    thing->SetActive(true);
    harness->Frame();
    Expect(3, 2, "active again");
    // A disabled probe hears nothing; the other still does.
    probe->enabled(false);
    sprite->enabled(false);
    harness->Frame();
    EXPECT_EQ(probe->invisible, 2);
    EXPECT_EQ(second->invisible, 3);
}

TEST_F(Visibility, CullingMaskAndSeveralCameras) {
    thing->layer = 5;
    cam->cullingMask = ~(1 << 5);
    harness->Frames(2);
    Expect(0, 0, "layer not drawn by the only camera");
    // A second camera that sees layer 5 but looks elsewhere, then at the sprite.
    Entity* ui = Entity::Create("UICamera");
    ui->transform().position({50, 0, -10});
    auto* uiCam = ui->AddComponent<Camera>();
    uiCam->orthographic = true;
    uiCam->orthographicSize = 1;
    uiCam->cullingMask = 1 << 5;
    uiCam->depth = 1;
    harness->Frame();
    Expect(0, 0, "second camera looks away");
    ui->transform().position({0, 0, -10});
    cam->cullingMask = -1;  // now both see it: still one notification
    harness->Frames(2);
    Expect(1, 0, "seen by two cameras");
    cam->enabled(false);
    harness->Frame();
    Expect(1, 0, "still seen by one");
    uiCam->entity().SetActive(false);
    harness->Frame();
    Expect(1, 1, "no camera left");
}

TEST_F(Visibility, HandlersMayDestroyAndCreate) {
    // A component that removes the entity when it is first seen, and makes another renderer.
    struct Destroyer : Component {
        void OnBecameVisible() override {
            Entity* e = Entity::Create("spawned");
            e->AddComponent<SpriteRenderer>()->SetSprite("test/red");
            Destroy(&entity());
        }
    };
    thing->AddComponent<Destroyer>();
    harness->Frames(3);
    EXPECT_EQ(Scene::Get().Find("thing"), nullptr);
    Entity* spawned = Scene::Get().Find("spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(spawned->GetComponent<SpriteRenderer>()->isVisible());
}

TEST_F(Visibility, PerspectiveFrustum) {
    cam->orthographic = false;
    cam->fieldOfView = 60;
    // At distance 10 the half height is 10 tan 30 = 5.77: x up to 7.7 on a 4:3 screen.
    thing->transform().position({7.5f, 0, 0});
    harness->Frame();
    Expect(1, 0, "near the edge at distance 10");
    cam->transform().position({0, 0, -5});  // closer: the view narrows
    harness->Frame();
    Expect(1, 1, "outside when the camera comes nearer");
    thing->transform().position({0, 0, -6});  // behind the camera
    harness->Frame();
    Expect(1, 1, "behind the camera");
}

// A renderer that has not moved is measured once, so anything else that shapes its box must
// be noticed: the sprite shown, a flip around an off-centre pivot, a mirroring scale, the
// camera's size or turn. Each row ends seen (or not) without the entity moving.
TEST_F(Visibility, WhatShapesTheBoxIsNoticedWithoutAMove) {
    auto Rename = [&](const char* name) {
        Value fields = Value::MakeObject();
        fields.Set("sprite", Value(name));
        ASSERT_EQ(ApplyFields(*sprite, fields, "test"), 0);
    };
    thing->transform().position({2.05f, 0, 0});  // just right of the view (x up to 2)
    sprite->SetSprite("test/green");               // 0.1 wide from its bottom-left pivot
    harness->Frame();
    Expect(0, 0, "the green square lies beyond the edge");
    struct Row {
        const char* change;
        std::function<void()> apply;
        bool seen;
    } rows[] = {
        {"flipped over its pivot", [&] { sprite->flipX = true; }, true},
        {"flipped back", [&] { sprite->flipX = false; }, false},
        {"mirrored by scale", [&] { thing->transform().localScale({-1, 1, 1}); }, true},
        {"scale back", [&] { thing->transform().localScale({1, 1, 1}); }, false},
        {"a wider sprite", [&] { sprite->SetSprite("test/red"); }, true},  // centred, 0.2 wide
        {"the green one again", [&] { sprite->SetSprite("test/green"); }, false},
        {"renamed through its fields", [&] { Rename("test/red"); }, true},
        {"renamed back", [&] { Rename("test/green"); }, false},
        {"a bigger view", [&] { cam->orthographicSize = 2; }, true},
        {"the view as it was", [&] { cam->orthographicSize = 1.5f; }, false},
        // Turned a quarter, the camera's wide side runs along y: x beyond 1.5 is out of view.
        {"above the view", [&] { thing->transform().position({0, 1.7f, 0}); }, false},
        {"the camera turned", [&] { cam->transform().localEulerAngles({0, 0, 90}); }, true},
    };
    for (const Row& r : rows) {
        r.apply();
        harness->Frame();
        EXPECT_EQ(sprite->isVisible(), r.seen) << r.change;
        EXPECT_EQ(sprite->worldBounds().min, sprite->bounds().min) << r.change;
        EXPECT_EQ(sprite->worldBounds().max, sprite->bounds().max) << r.change;
    }
}

// The mesh renderer keeps the filter it found: a filter destroyed and replaced by another
// (with a mesh elsewhere) is followed, and none at all draws nothing.
TEST_F(Visibility, AMeshRendererFollowsItsFilterWhenItIsReplaced) {
    auto Strip = [](float x0, float x1) {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{x0, 0, 0}, {x0, 0.1f, 0}, {x1, 0.1f, 0}, {x1, 0, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        mesh->MarkChanged();
        return mesh;
    };
    Entity* e = Entity::Create("strip");
    e->AddComponent<MeshFilter>()->mesh = Strip(3, 4);  // right of the view
    auto* renderer = e->AddComponent<MeshRenderer>();
    harness->Frame();
    EXPECT_FALSE(renderer->isVisible());
    DestroyImmediate(e->GetComponent<MeshFilter>());
    harness->Frame();
    EXPECT_TRUE(renderer->worldBounds().empty());
    e->AddComponent<MeshFilter>()->mesh = Strip(-0.5f, 0.5f);
    harness->Frame();
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_FLOAT_EQ(renderer->worldBounds().min.x, -0.5f);
}

TEST_F(Visibility, ParticleSystemIsSeenWhileItHasSomethingToShow) {
    Entity* fx = Entity::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    auto* p = fx->AddComponent<VisibilityProbe>();
    ps->Stop(true);
    harness->Frame();
    EXPECT_EQ(p->visible, 0);
    ps->Play();
    harness->Frame();
    EXPECT_EQ(p->visible, 1);
}

}  // namespace
}  // namespace sr::test
