// The renderer registry under mass removal: renderers that tie on layer, order and distance
// are drawn in the order they were made, however many around them were destroyed or made
// since, and a destroyed renderer is never reached again.
#include "RenderFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

class Registry : public RenderTest {
protected:
    void SetUp() override {
        Boot("software");
        OrthoCamera(1.5f);
    }
    SpriteRenderer* Make(int id) {
        Entity* e = Entity::Create("s" + std::to_string(id));
        auto* r = e->AddComponent<SpriteRenderer>();
        r->SetSprite("test/red");
        r->color = {float(id % 256) / 255.f, float(id / 256) / 255.f, 0, 1};
        return r;
    }
    // The ids of the drawn quads, in drawing order (each sprite's colour carries its id).
    std::vector<int> DrawnIds() {
        DrawList list;
        RenderSystem::BuildFrame(list, 400, 300);
        std::vector<int> ids;
        for (size_t v = 0; v < list.vertices.size(); v += 4)
            ids.push_back(list.vertices[v].color.r + 256 * list.vertices[v].color.g);
        return ids;
    }
};

TEST_F(Registry, TiesDrawInCreationOrderThroughMassRemoval) {
    std::vector<SpriteRenderer*> made;
    for (int i = 0; i < 300; ++i) made.push_back(Make(i));
    harness->Frame();
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        if (i % 5 == 2) {
            expected.push_back(i);
        } else if (i % 2) {
            DestroyImmediate(&made[size_t(i)]->entity());
        } else {
            Destroy(made[size_t(i)]);  // the renderer alone, at the end of the frame
        }
    }
    harness->Frame();
    for (int i = 300; i < 340; ++i) {
        Make(i);
        expected.push_back(i);
    }
    // A switched-off renderer keeps its place for when it is back.
    made[2]->enabled(false);
    harness->Frame();
    std::vector<int> without(expected.begin() + 1, expected.end());
    EXPECT_EQ(DrawnIds(), without);
    made[2]->enabled(true);
    EXPECT_EQ(DrawnIds(), expected);
    EXPECT_EQ(RenderSystem::renderers().size(), expected.size());
}

}  // namespace
}  // namespace sr::test
