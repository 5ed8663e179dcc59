// The render index: a renderer that has stood still is filed and no longer asked every frame,
// yet whatever can bring it into view still does so on the next frame: a move of its own or of
// a parent, another sprite, a rename through its fields, a mesh edited in place, a flip across
// the edge of the view. A filed renderer seen goes unseen when the camera leaves it, and one
// destroyed while filed is gone from the index.
#include <functional>

#include "RenderFixture.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

class Index : public RenderTest {
protected:
    void SetUp() override {
        Boot("software");
        cam = OrthoCamera(1.5f);  // sees x in [-2, 2], y in [-1.5, 1.5]
    }
    // Enough frames for what stands still to be filed.
    void Settle() { harness->Frames(int(RenderIndex::kStillPasses) + 2); }
    SpriteRenderer* Make(const char* sprite, Vec3 at, Entity* parent = nullptr) {
        Entity* e = Entity::Create("thing", parent);
        e->transform().position(at);
        auto* r = e->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        return r;
    }
    Camera* cam = nullptr;
};

TEST_F(Index, WhatBringsAFiledRendererIntoViewIsSeenOnTheNextFrame) {
    struct Row {
        const char* change;
        std::function<Renderer*()> make;        // far from the view, or just beyond its edge
        std::function<void(Renderer&)> apply;  // then, once filed, this
    } rows[] = {
        {"moved into view", [&] { return Make("test/red", {30, 0, 0}); },
         [](Renderer& r) { r.transform().position({0, 0, 0}); }},
        {"its parent moved", [&] { return Make("test/red", {0, 0, 0}, Entity::Create("holder")); },
         [](Renderer& r) { r.transform().parent()->position({0, 0, 0}); }},
        {"another sprite, wide enough to reach in", [&] { return Make("test/green", {2.05f, 0, 0}); },
         [](Renderer& r) { static_cast<SpriteRenderer&>(r).SetSprite("test/red"); }},  // centred: back to 1.95
        {"renamed through its fields", [&] { return Make("test/green", {2.05f, 0, 0}); },
         [](Renderer& r) {
             Value fields = Value::MakeObject();
             fields.Set("sprite", Value("test/red"));  // centred: reaches back to 1.95
             ApplyFields(r, fields, "test");
         }},
        {"flipped across the edge", [&] { return Make("test/green", {2.05f, 0, 0}); },
         [](Renderer& r) { static_cast<SpriteRenderer&>(r).flipX = true; }},
        {"a mesh edited in place",
         [&] {
             Entity* e = Entity::Create("strip");
             auto mesh = std::make_shared<Mesh>();
             mesh->vertices = {{30, 0, 0}, {30, 0.1f, 0}, {31, 0.1f, 0}, {31, 0, 0}};
             mesh->triangles = {0, 1, 2, 0, 2, 3};
             mesh->MarkChanged();
             e->AddComponent<MeshFilter>()->mesh = mesh;
             return static_cast<Renderer*>(e->AddComponent<MeshRenderer>());
         },
         [](Renderer& r) {
             Mesh& mesh = *r.entity().GetComponent<MeshFilter>()->mesh;
             mesh.vertices[0].x = mesh.vertices[1].x = 0;
             mesh.MarkChanged();
         }},
    };
    // "its parent moved" starts with the holder far away.
    for (const Row& row : rows) {
        Renderer* r = row.make();
        if (Transform* parent = r->transform().parent()) parent->position({30, 0, 0});
        Settle();
        ASSERT_FALSE(r->isVisible()) << row.change;
        ASSERT_TRUE(RenderIndex::Get().filed(*r)) << row.change << ": not filed, so this tests nothing";
        row.apply(*r);
        harness->Frame();
        EXPECT_TRUE(r->isVisible()) << row.change;
        DrawList list;
        RenderSystem::BuildFrame(list, 400, 300);
        EXPECT_GT(list.triangleCount(), 0u) << row.change << ": seen but not drawn";
        Entity& root = r->transform().parent() ? r->transform().parent()->entity() : r->entity();
        DestroyImmediate(&root);
        harness->Frame();
    }
}

TEST_F(Index, AFiledRendererSeenIsUnseenWhenTheCameraLeavesAndGoneWhenDestroyed) {
    SpriteRenderer* near = Make("test/red", {0, 0, 0});
    SpriteRenderer* far = Make("test/red", {40, 0, 0});
    Settle();
    ASSERT_TRUE(RenderIndex::Get().filed(*near));
    ASSERT_TRUE(RenderIndex::Get().filed(*far));
    EXPECT_TRUE(near->isVisible());
    cam->transform().position({40, 0, -10});
    harness->Frame();
    EXPECT_FALSE(near->isVisible()) << "left behind by a camera that jumped away";
    EXPECT_TRUE(far->isVisible());
    const size_t filed = RenderIndex::Get().filedCount();
    DestroyImmediate(&near->entity());
    EXPECT_EQ(RenderIndex::Get().filedCount(), filed - 1);
    far->entity().SetActive(false);
    harness->Frame();
    EXPECT_FALSE(far->isVisible()) << "switched off while filed and seen";
}

}  // namespace
}  // namespace sr::test
