// Pictures that are seen whole must not end in an opaque edge of their own picture: such an
// edge shows as a cut (a flattened outline, a rainbow without its top, balloons with flat
// tops, a hard line across the part beneath). Parts hidden behind another (a leg behind the
// trunk) and tiles may run to their edge; the ones here may not.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "EngineHarness.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/Atlas.h"

namespace sr::test {
namespace {

// Fully opaque texels (the art runs on past the edge; a soft edge pixel is only
// antialiasing) on each side of a sprite's rectangle but `allowed`, as "side: count".
std::string OpaqueEdges(const Sprite& s, std::string_view allowed = "") {
    const Texture& t = *s.texture;
    auto opaque = [&](int x, int y) { return t.GetPixel32(s.x + x, t.height() - 1 - (s.y + y)).a >= 250; };
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = 0; x < s.w; ++x) {
        top += opaque(x, 0);
        bottom += opaque(x, s.h - 1);
    }
    for (int y = 0; y < s.h; ++y) {
        left += opaque(0, y);
        right += opaque(s.w - 1, y);
    }
    std::string out;
    for (auto [side, n] : {std::pair{"top", top}, {"bottom", bottom}, {"left", left}, {"right", right}})
        if (n && allowed.find(side) == std::string_view::npos) out += std::string(out.empty() ? "" : ", ") + side + ": " + std::to_string(n);
    return out;
}

TEST(WholeArt, PartsInFrontOfADinosaursTrunkShowTheirWholeOutline) {
    EngineHarness h;
    for (int i = 0; i < 7; ++i) {
        auto rig = SkeletonData::Load("Animations/dino_" + std::to_string(i));
        ASSERT_NE(rig, nullptr) << i;
        const int body = rig->FindSlot("body");
        ASSERT_GE(body, 0) << i;
        for (size_t s = size_t(body) + 1; s < rig->slots.size(); ++s)
            for (const AttachmentData& a : rig->slots[s].attachments) {
                auto sprite = Atlas::FindSprite(a.sprite);
                ASSERT_NE(sprite, nullptr) << a.sprite;
                EXPECT_EQ(OpaqueEdges(*sprite), "") << a.sprite << " in front of the trunk of dino_" << i;
            }
    }
}

TEST(WholeArt, TheVictoryPicturesAreWhole) {
    EngineHarness h;
    auto atlas = Atlas::Load("victory");
    ASSERT_NE(atlas, nullptr);
    ASSERT_FALSE(atlas->sprites.empty());
    for (const auto& [name, sprite] : atlas->sprites) EXPECT_EQ(OpaqueEdges(*sprite), "") << "victory/" << name;
}

TEST(WholeArt, SceneryAndSignsStandOnTheGroundButAreNotCutElsewhere) {
    EngineHarness h;
    // Things planted in the ground may run out of their picture at the bottom only.
    const std::pair<const char*, const char*> cases[] = {
        {"meadow/finish_arch", "bottom"}, {"meadow/gate_bar", ""},          {"meadow/gate_post", "bottom"},
        {"meadow/flower_red", "bottom"},  {"meadow/flower_yellow", "bottom"}, {"meadow/flower_lilac", "bottom"},
        {"meadow/tree", "bottom"},        {"meadow/bus_stop", "bottom"},     {"meadow/lolly_0", "bottom"},
        {"meadow/tuft", "bottom"},        {"meadow/bush", "bottom"},         {"meadow/cloud", ""},
        {"meadow/sun", ""},               {"meadow/boost_pad", ""},
        {"title/title_sign_en", ""},      {"logo/logo_cn", ""},              // hang from a nail on top
    };
    for (auto [name, allowed] : cases) {
        auto sprite = Atlas::FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(OpaqueEdges(*sprite, allowed), "") << name;
    }
}

TEST(WholeArt, TheSoftGlowFadesToNothingBeforeItsEdge) {
    EngineHarness h;
    auto glow = Atlas::FindSprite("ui/soft_particle");
    ASSERT_NE(glow, nullptr);
    const Texture& t = *glow->texture;
    int lit = 0;
    for (int i = 0; i < glow->w; ++i)
        for (int y : {0, glow->h - 1}) lit += t.GetPixel32(glow->x + i, t.height() - 1 - (glow->y + y)).a > 0;
    for (int i = 0; i < glow->h; ++i)
        for (int x : {0, glow->w - 1}) lit += t.GetPixel32(glow->x + x, t.height() - 1 - (glow->y + i)).a > 0;
    EXPECT_EQ(lit, 0) << "edge pixels with some light (the victory glow scales it 30 times)";
}

}  // namespace
}  // namespace sr::test
