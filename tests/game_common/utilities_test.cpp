// The tap-here hint, the animator that runs only in view, and shader binding by name.
#include <memory>
#include <string>

#include "CommonFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UISprite.h"
#include "game/common/ApplyCustomShader.h"
#include "game/common/AutoAnimatorEnable.h"
#include "game/common/FingerTipClick.h"

namespace sr::test {
namespace {

class Hint : public CommonTest {
protected:
    // The mask hangs under the root and the other four parts under guiding, which makes six
    // sprites in all. The fields are filled in after the component is added but before the first
    // frame runs.
    void SetUp() override {
        CommonTest::SetUp();
        root = Make("hint");
        tip = root->AddComponent<FingerTipClick>();
        mask = Part("mask", false, false);
        guiding = Part("fingerguiding", true, false);
        finger = Part("finger", true, false, guiding);
        point = Part("fingerPoint", true, true, guiding);
        c1 = Part("circular1", true, true, guiding);
        c2 = Part("circular2", true, true, guiding);
        tip->mask = mask;
        tip->fingerguiding = guiding;
        tip->finger = finger;
        tip->fingerPoint = point;
        tip->circular1 = c1;
        tip->circular2 = c2;
    }
    // A sprite of the hint with the designer's tweens, waiting to be played.
    Entity* Part(const std::string& name, bool scales, bool fades, Entity* parent = nullptr) {
        Entity* e = Make(name, {}, parent ? parent : root);
        e->AddComponent<UISprite>();
        if (scales) {
            auto* t = e->AddComponent<TweenScale>();
            t->from = {0, 0, 1};
            t->duration = 0.3f;
            t->enabled(false);
        }
        if (fades) {
            auto* t = e->AddComponent<TweenAlpha>();
            t->from = 0.2f;
            t->duration = 0.5f;
            t->style = TweenStyle::PingPong;
            t->enabled(false);
        }
        return e;
    }
    // A part without a scale tween, such as the mask, counts as not playing.
    bool Playing(Entity* e) const {
        auto* t = e->GetComponent<TweenScale>();
        return t && t->enabled();
    }
    float Alpha(Entity* e) const { return e->GetComponent<UISprite>()->alpha(); }
    // The press gets a frame of its own and the release is handled in whichever frame comes next,
    // so a tap takes 0.02 s of the timings below.
    void Tap() {
        h.Down(0, 500, 400);
        h.Frame();
        h.Up(0, 500, 400);
    }
    Entity *root = nullptr, *mask = nullptr, *guiding = nullptr, *finger = nullptr, *point = nullptr, *c1 = nullptr,
           *c2 = nullptr;
    FingerTipClick* tip = nullptr;
};

TEST_F(Hint, GrowsInThenPlaysTheFingerAndCircles) {
    h.Frame();
    // Zero scale keeps the group out of sight until its grow-in starts.
    EXPECT_EQ(guiding->transform().localScale().x, 0);
    EXPECT_EQ(tip->sprites.size(), 6u);
    // About 0.17 s have passed here, short of the 0.2 s wait. The next step goes beyond it, and
    // the group's own tween is then running.
    h.Seconds(0.15);
    EXPECT_FALSE(Playing(guiding));
    h.Seconds(0.1);
    EXPECT_TRUE(Playing(guiding));
    EXPECT_FALSE(Playing(finger));
    h.Seconds(0.4);  // 0.65 s
    EXPECT_FALSE(Playing(finger));
    EXPECT_NEAR(Alpha(mask), 0.4f, 0.02f);
    // The finger and circles are still waiting at the check before this and playing just after it,
    // so their start falls inside this 0.1 s.
    h.Seconds(0.1);
    for (Entity* e : {finger, point, c1, c2}) EXPECT_TRUE(Playing(e)) << e->name;
    // The finger is left out because it was built without a fade tween.
    for (Entity* e : {point, c1, c2}) EXPECT_TRUE(e->GetComponent<TweenAlpha>()->enabled()) << e->name;
    EXPECT_FALSE(tip->m_Tip);
}

TEST_F(Hint, ATapBeforeTheFingerShowsDismissesItAndNothingGrowsIn) {
    h.Seconds(0.05);
    Tap();
    EXPECT_TRUE(tip->m_Tip);
    // The Ref empties when the hint is destroyed, which lets the test watch for the removal
    // without touching a dead pointer.
    Ref<Entity> hint(root);
    h.Seconds(0.25);  // past the show's 0.2 s
    ASSERT_TRUE(hint);
    // The time for growing in has come and gone, so the earlier tap must have cancelled it.
    EXPECT_FALSE(Playing(guiding));
    EXPECT_EQ(guiding->transform().localScale().x, 0);
    for (Entity* e : {mask, guiding, finger, point}) EXPECT_LT(Alpha(e), 0.3f) << e->name;
    // This makes about 0.35 s since the tap, past the 0.3 s after which the hint goes.
    h.Seconds(0.1);
    EXPECT_FALSE(hint) << "removed 0.3 s after the tap";
}

TEST_F(Hint, ASecondTapDuringTheFadeChangesNothing) {
    h.Seconds(1);
    Tap();
    Ref<Entity> hint(root);
    // With the 0.02 s frame inside the second tap and the 0.1 s after it, this adds up to 0.26 s.
    // A linear fade from 0.4 is then at 0.4 * (1 - 0.26 / 0.3), about 0.05.
    h.Seconds(0.14);
    Tap();
    h.Seconds(0.1);
    // 0.26 s into one 0.3 s fade from 0.4; a fade restarted at the second tap would be near 0.12.
    EXPECT_LT(Alpha(mask), 0.08f);
    // 0.32 s after the first tap the hint is gone, though only about 0.18 s have passed since the
    // second.
    h.Seconds(0.06);
    EXPECT_FALSE(hint) << "still removed 0.3 s after the first tap";
}

TEST_F(Hint, AKeyDismissesItToo) {
    h.Frame();
    InputEvent key;
    key.type = InputEvent::Type::Key;
    key.key = 32;
    // The event goes straight into the engine's input queue, so the component can react to it only
    // once the next frame runs.
    Engine::Get().PushInput(key);
    h.Frame();
    EXPECT_TRUE(tip->m_Tip);
}

class InView : public CommonTest {
protected:
    Animator* Animated(Vec3 at) {
        Entity* e = SpriteAt("windmill", at);
        auto* a = e->AddComponent<Animator>();
        e->AddComponent<AutoAnimatorEnable>();
        return a;
    }
};

TEST_F(InView, AnAnimatorOffScreenAtStartStaysFrozenUntilSeen) {
    Animator* a = Animated(kOffScreen);
    h.Frames(5);
    // The sprite has never been seen, so no change to invisible is reported. The component has to
    // switch the animator off by itself when it starts.
    EXPECT_FALSE(a->enabled());
    a->entity().transform().position(kOnScreen);
    h.Frame();
    EXPECT_TRUE(a->enabled());
    a->entity().transform().position(kOffScreen);
    h.Frame();
    EXPECT_FALSE(a->enabled());
}

TEST_F(InView, OneSeenBeforeItStartsKeepsRunning) {
    Entity* e = SpriteAt("windmill", kOnScreen);
    h.Frame();  // seen already: no change will be reported
    auto* a = e->AddComponent<Animator>();
    // A component that switched the animator off and then waited for a visibility report would
    // leave it frozen here, because the sprite is already in view.
    e->AddComponent<AutoAnimatorEnable>();
    h.Frames(2);
    EXPECT_TRUE(a->enabled());
}

// One way for a shader name to arrive: on a material if withMaterial is set, otherwise on the
// renderer itself. The known flag says whether the engine is expected to have that shader.
struct ShaderCase {
    const char* name;
    bool withMaterial;
    const char* arrives;
    bool known;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ShaderCase.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const ShaderCase& c, std::ostream* os) { *os << c.name; }

class Shaders : public CommonTest, public ::testing::WithParamInterface<ShaderCase> {};

TEST_P(Shaders, EachMaterialIsBoundByItsNameOrReported) {
    const ShaderCase& c = GetParam();
    Entity* e = SpriteAt("sticker", kOnScreen);
    auto* r = e->GetComponent<SpriteRenderer>();
    if (c.withMaterial)
        r->sharedMaterial = std::make_shared<Material>(c.arrives);
    else
        r->shader = c.arrives;
    auto* apply = e->AddComponent<ApplyCustomShader>();
    h.Frame();
    EXPECT_EQ(apply->m_Shaders, std::vector<std::string>{c.arrives});
    // The shader name is recorded either way, but a material is listed only when the renderer was
    // given one.
    EXPECT_EQ(apply->m_Materials.size(), c.withMaterial ? 1u : 0u);
    EXPECT_EQ(r->shaderName(), c.arrives);
    // This checks both directions: an unknown name must be reported and a known one must not. The
    // renderer keeps the name it was given even when no shader matches.
    EXPECT_EQ(h.LogContains(std::string("no shader '") + c.arrives + "'"), !c.known);
}

// The function at the end turns each case's name into part of the test's name, so names must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Names, Shaders,
                         ::testing::Values(ShaderCase{"PaintMaterial", true, "Tarvel/Area Paint", true},
                                           ShaderCase{"TransparentMaterial", true, "Unlit/Transparent", true},
                                           ShaderCase{"UnknownMaterial", true, "Legacy Shaders/Diffuse", false},
                                           ShaderCase{"RendererShader", false, "Particles/Additive", true},
                                           ShaderCase{"UnknownRendererShader", false, "Custom/Glow", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sr::test
