// Sprite frame animations on the promotion atlas's frames, and the fill quad cut at a tracked
// entity.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UISprite.h"
#include "game/common/FillSprite.h"
#include "game/common/SpriteAnimation.h"

namespace sr::test {
namespace {

// Spawns a sprite with a frame animation, lets engine time pass, and reads back which frame name
// is shown and whether the animation plays or hides. Make builds the entity from JSON and runs one
// frame, so its start has collected the frames before a test looks at them. The checks then land
// between frame changes, not on them. The last test does the same for the fill quad: it places a
// marker, runs frames, and compares the mesh's moved edge and texture coordinates with the
// expected fraction.
class Frames : public ::testing::Test {
protected:
    // "loading_0" .. "loading_5": six frames, 0.1 s each unless the case says otherwise.
    SpriteAnimation& Make(const std::string& fields, const std::string& sprite = "loading_0") {
        // `fields` is pasted straight after the m_DefaultDelta value, so it has to begin with a
        // comma and name whole JSON fields; an empty string would also parse.
        auto roots = h.Spawn(R"({"entities":[{"id":1,"name":"anim","components":[
            {"type":"UISprite","atlas":"promo","spriteName":")" + sprite + R"("},
            {"type":"SpriteAnimation","m_DefaultDelta":0.1)" + fields + "}]}]}");
        // The tests read _SpriteNames or call Play right after Make, so the start has to have run
        // by then.
        h.Frame();  // start
        return *roots.at(0)->GetComponent<SpriteAnimation>();
    }
    std::string Shown(SpriteAnimation& a) { return a._Sprite->spriteName(); }
    EngineHarness h;
};

// The prefix picks the frames: "later_" matches a single name and "no_such_" none. In both cases
// the sprite keeps the picture it was given, even after 1 s, which is ten frame times.
TEST_F(Frames, OneFrameOrNoneNeverChanges) {
    SpriteAnimation& one = Make(R"(,"m_Prefix":"later_")", "later_button");
    SpriteAnimation& none = Make(R"(,"m_Prefix":"no_such_")", "later_button");
    EXPECT_EQ(one._SpriteNames.size(), 1u);
    EXPECT_TRUE(none._SpriteNames.empty());
    h.Seconds(1);
    EXPECT_EQ(Shown(one), "later_button");
    EXPECT_EQ(Shown(none), "later_button");
    EXPECT_EQ(one._Index, 0);
}

// Four animations run side by side on the same clock. Each Make runs a frame of its own, so the
// earlier ones are a few frames ahead of the last; the checks leave room for that.
TEST_F(Frames, EndingsFirstFrameEmptyLoopAndStop) {
    SpriteAnimation& first = Make(R"(,"m_Prefix":"loading_","m_LastFrameType":"FirstFrame")");
    SpriteAnimation& empty = Make(R"(,"m_Prefix":"loading_","m_LastFrameType":"Empty")");
    SpriteAnimation& loop = Make(R"(,"m_Prefix":"loading_","m_StartFrame":2)");
    SpriteAnimation& once = Make(R"(,"m_Prefix":"loading_","m_Loop":false)");
    EXPECT_FALSE(first.m_Loop) << "an ending switches looping off";
    EXPECT_EQ(first._SpriteNames, (std::vector<std::string>{"loading_0", "loading_1", "loading_2", "loading_3",
                                                             "loading_4", "loading_5"}));
    // At 0.1 s a frame, 0.35 s is the fourth frame's hold: index 3 for the one from the start, and
    // 2 + 3 = 5 for the one starting at frame 2.
    h.Seconds(0.35);
    EXPECT_EQ(Shown(once), "loading_3");
    EXPECT_EQ(Shown(loop), "loading_5") << "a loop starts at its start frame";
    h.Seconds(0.4);  // past the sixth frame's hold
    EXPECT_FALSE(first.m_IsPlaying());
    EXPECT_EQ(Shown(first), "loading_0");
    EXPECT_FALSE(empty.m_IsPlaying());
    EXPECT_TRUE(empty.m_IsHide());
    EXPECT_TRUE(loop.m_IsPlaying());
    EXPECT_FALSE(once.m_IsPlaying());
    EXPECT_EQ(Shown(once), "loading_5") << "without a loop it stays on the last frame shown";
    EXPECT_FALSE(once.m_IsHide());
}

// Play(false) runs backward. From index 0 there is nothing before it, so it begins at index 5, and
// 0.15 s later it has stepped once to 4. Pause keeps the frame; Stop(3) jumps to the given index
// and leaves the sprite visible.
TEST_F(Frames, BackwardFromTheFirstFrameStartsAtTheLast) {
    SpriteAnimation& a = Make(R"(,"m_Prefix":"loading_","m_AutoPlay":false)");
    a.Play(false);
    EXPECT_EQ(Shown(a), "loading_5");
    h.Seconds(0.15);
    EXPECT_EQ(Shown(a), "loading_4");
    a.Pause();
    h.Seconds(0.5);
    EXPECT_EQ(Shown(a), "loading_4");
    a.Stop(3);
    EXPECT_EQ(Shown(a), "loading_3");
    EXPECT_FALSE(a.m_IsHide());
}

TEST_F(Frames, ADelayHidesTheSpriteAndHoldsTheFirstFrameLonger) {
    SpriteAnimation& a = Make(R"(,"m_Prefix":"loading_","m_Delay":2,"m_StartHide":true,"m_FixedDeltas":[0.5,0.1])");
    h.Seconds(1.9);
    EXPECT_TRUE(a.m_IsHide());
    // The first frame is already set while the sprite is hidden, so nothing else can flash up when
    // it appears.
    EXPECT_EQ(Shown(a), "loading_0");
    h.Seconds(0.2);
    EXPECT_FALSE(a.m_IsHide()) << "visible after 2 s";
    h.Seconds(0.35);  // 2.45 s: still within the first frame's 0.5 s
    EXPECT_EQ(Shown(a), "loading_0");
    h.Seconds(0.1);  // 2.55 s
    EXPECT_EQ(Shown(a), "loading_1");
    // The list is the designer's and is not stretched; frames past it hold the default time.
    EXPECT_EQ(a.m_FixedDeltas.size(), 2u);
    // Nominal times: frame 0 holds from 2.0 to 2.5 s, frame 1 to 2.6 s, then the default 0.1 s
    // each brings the sixth frame at 2.9 s.
    h.Seconds(0.45);
    EXPECT_EQ(Shown(a), "loading_5");
}

// Borders 0 to 3 hold the left, right, top and bottom edge still, and the opposite edge moves to
// the marker. The vertices run left top, left bottom, right top, right bottom, so border 0 moves 2
// and 3, and border 3 moves 0 and 2.
TEST(FillSpriteCut, ThePictureFillsFromItsBorderToTheTrackedEntity) {
    EngineHarness h;
    struct Case {
        int border;
        Vec3 at;       // the tracked entity, relative to the quad (2 x 0.4 units)
        float rate;
        int vertex;    // a moved vertex and its coordinate
        float coord;
    };
    // The rate is the distance from the fixed edge over the size, kept within 0 and 1. Border 1
    // with the marker at 0.5: (1 - 0.5) / 2 = 0.25. Border 3 at 0.1: (0.1 + 0.2) / 0.4 = 0.75. A
    // marker at 5 or -9 lies outside the quad and gives 1.
    const Case cases[] = {
        {0, {5, 0, 0}, 1.f, 2, 1.f},      {0, {-1, 0, 0}, 0.f, 3, -1.f},   {0, {0, 0, 0}, 0.5f, 2, 0.f},
        {1, {0.5f, 0, 0}, 0.25f, 0, 0.5f}, {1, {-9, 0, 0}, 1.f, 1, -1.f},
        {2, {0, 0.1f, 0}, 0.25f, 1, 0.1f}, {3, {0, 0.1f, 0}, 0.75f, 0, 0.1f}, {3, {0, -0.2f, 0}, 0.f, 2, -0.2f},
    };
    for (const Case& c : cases) {
        Scene::Get().Clear();
        auto roots = h.Spawn(R"({"entities":[
            {"id":1,"name":"quad","transform":{"position":[3,1,0]},"components":[{"type":"MeshFilter"},{"type":"MeshRenderer"},
              {"type":"FillSprite","_FixedBorder":)" + std::to_string(c.border) +
                             R"(,"_Tex":"Textures/rate_stars_gold","_Pos":{"ref":2}}]},
            {"id":2,"name":"marker","components":[]}]})");
        // The quad stands away from the origin, so a marker position used without taking off the
        // quad's own would give a wrong rate.
        roots.at(1)->transform().position(Vec3{3, 1, 0} + c.at);
        h.Frames(2);
        FillSprite& f = *roots[0]->GetComponent<FillSprite>();
        EXPECT_NEAR(f.m_Width, 2.f, 1e-4);
        EXPECT_NEAR(f.m_Height, 0.4f, 1e-4);
        EXPECT_NEAR(f.m_Rate, c.rate, 1e-4) << "border " << c.border;
        const Vec3 v = f.m_Mesh->vertices.at(size_t(c.vertex));
        EXPECT_NEAR(c.border < 2 ? v.x : v.y, c.coord, 1e-4) << "border " << c.border;
        // Cut, not squeezed: the moved edge's texture coordinate follows the same fraction.
        const Vec2 uv = f.m_Mesh->uv.at(size_t(c.vertex));
        // Borders 1 and 2 fill from the coordinate's 1 end, so a rate of 0.25 puts the moved edge
        // at 0.75; borders 0 and 3 fill from 0.
        const float expectUv = c.border == 0 ? c.rate : c.border == 1 ? 1 - c.rate : c.border == 2 ? 1 - c.rate : c.rate;
        EXPECT_NEAR(c.border < 2 ? uv.x : uv.y, expectUv, 1e-4) << "border " << c.border;
    }
    // Another border value changes nothing.
    Scene::Get().Clear();
    auto roots = h.Spawn(R"({"entities":[
        {"id":1,"name":"quad","components":[{"type":"MeshFilter"},{"type":"MeshRenderer"},
          {"type":"FillSprite","_FixedBorder":7,"_Tex":"Textures/rate_stars_gold","_Pos":{"ref":2}}]},
        {"id":2,"name":"marker","transform":{"position":[0.2,0,0]},"components":[]}]})");
    h.Frames(2);
    FillSprite& f = *roots[0]->GetComponent<FillSprite>();
    // An unchanged version over the next frames shows that the mesh is not rewritten, while vertex
    // 2 at x = 1 shows the quad still has its full width.
    const uint64_t version = f.m_Mesh->version();
    h.Frames(3);
    EXPECT_EQ(f.m_Mesh->version(), version);
    EXPECT_NEAR(f.m_Mesh->vertices[2].x, 1.f, 1e-4);
}

}  // namespace
}  // namespace sr::test
