// Animator states played on real entities: named states, loops and their follow-on states,
// offsets from where the designer put things, sprites, alpha and events by name.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Json.h"
#include "engine/render/SpriteRenderer.h"

namespace sr::test {
namespace {

// Records the clip names that animation events pass in, in order of arrival. Reflect registers
// AE_PlayAudio under its name, which is how an event written in data reaches it.
class EventProbe : public Component {
public:
    std::vector<std::string> heard;
    void AE_PlayAudio(const std::string& clip) { heard.push_back(clip); }
    void Reflect(Fields& f) override { f.method("AE_PlayAudio", &EventProbe::AE_PlayAudio); }
};
SR_COMPONENT(EventProbe);

class AnimatorRun : public ::testing::Test {
protected:
    // Builds a prop with an Animator and a probe, plus a child Face with a sprite, which the
    // curves address by path. The controller name is spliced into the JSON; tests that set a
    // controller by hand pass an empty one. Returns null if nothing was spawned.
    Animator* Spawn(const char* controller, Vec3 at = {}) {
        auto roots = h.Spawn(std::string(R"({"entities": [
            {"id": 1, "name": "prop", "components": [{"type": "Animator", "controller": ")") + controller +
                             R"("}, {"type": "EventProbe"}]},
            {"id": 2, "parent": 1, "name": "Face", "components": [{"type": "SpriteRenderer", "sprite": "dinos/dino0_eye"}]}]})");
        EXPECT_EQ(roots.size(), 1u);
        if (roots.empty()) return nullptr;
        roots[0]->transform().localPosition(at);
        return roots[0]->GetComponent<Animator>();
    }
    EngineHarness h;
};

TEST_F(AnimatorRun, AStatePlaysByNameThenGoesOnToItsNext) {
    Animator* a = Spawn("Animations/numlock", {3, 1, 0});
    ASSERT_TRUE(a && a->data());
    EXPECT_EQ(a->currentState(), "Idle");  // the default
    EXPECT_TRUE(a->Play("Shake"));
    EXPECT_TRUE(a->IsPlaying("Shake"));
    h.Seconds(0.05);
    // A tenth of the state after 0.05 s means Shake lasts about half a second; the tolerance
    // leaves room for whole frames.
    EXPECT_NEAR(a->normalizedTime(), 0.1f, 0.04f);
    // Offsets from the designer's place: the first swing goes left of x = 3.
    float x = a->entity().transform().localPosition().x;
    // x has to lie between 2.74 and 2.9. Curves written as absolute positions would put it near 0
    // instead.
    EXPECT_LT(x, 3 - 0.1f);
    EXPECT_GT(x, 3 - 0.26f);
    // At 0.55 s in all, Shake has ended, so Idle must have followed and the offset must be gone.
    h.Seconds(0.5);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_NEAR(a->entity().transform().localPosition().x, 3, 1e-4);
    EXPECT_EQ(h.TraceEvents("animator").size(), 3u);  // Idle, Shake, Idle
}

TEST_F(AnimatorRun, ALoopKeepsPlayingAndSwitchedOffItStops) {
    Animator* a = Spawn("Animations/coin");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currentState(), "Rotate");
    h.Seconds(1.0);
    EXPECT_TRUE(a->IsPlaying("Rotate"));
    // A value above 1 shows that the time counts finished loops and does not wrap.
    EXPECT_GT(a->normalizedTime(), 1.f);
    a->enabled(false);
    // Scale and clock are read after the switch-off, so the next 0.3 s must change neither.
    Vec3 s = a->entity().transform().localScale();
    float t = a->stateTime();
    h.Seconds(0.3);
    EXPECT_EQ(a->entity().transform().localScale(), s);
    EXPECT_FLOAT_EQ(a->stateTime(), t);
}

TEST_F(AnimatorRun, RelativeCurvesRestWhereSomeoneElseLastPutTheEntity) {
    Animator* a = Spawn("Animations/fish");
    ASSERT_TRUE(a);
    a->Play("Fish_Turn");
    h.Seconds(0.4);  // back to swimming at the original size
    EXPECT_NEAR(a->entity().transform().localScale().x, 1, 1e-3);
    // The negative x mirrors the fish. The next turn has to rest on this scale, not on the 1 it
    // was spawned with.
    a->entity().transform().localScale({-0.5f, 0.5f, 0.5f});  // the fish code turns it round
    a->Play("Fish_Turn");
    h.Seconds(0.15);  // mid-turn: squeezed thin, still facing the new way
    float sx = a->entity().transform().localScale().x;
    // Halfway, x lies between -0.25 and 0: less than half the resting 0.5, with the sign kept. A
    // rest still at 1 would make it positive.
    EXPECT_LT(sx, 0);
    EXPECT_GT(sx, -0.25f);
    h.Seconds(0.3);
    EXPECT_NEAR(a->entity().transform().localScale().x, -0.5f, 1e-3);
}

TEST_F(AnimatorRun, SpritesAlphaActiveAndEventsFromData) {
    Animator* a = Spawn("");
    ASSERT_TRUE(a);
    Value v;
    ASSERT_TRUE(ParseJson(R"({ "default": "Wink", "states": { "Wink": { "duration": 1, "loop": false,
        "curves": [ { "path": "Face", "property": "sprite", "keys": [[0, "dinos/dino0_eye"], [0.5, "dinos/dino0_eyelid"]] },
                    { "path": "Face", "property": "alpha", "keys": [[0, 1], [1, 0]] },
                    { "path": "Face", "property": "active", "keys": [[0, true], [0.9, false]] } ],
        "events": [[0, "AE_PlayAudio", "coin"], [0.6, "AE_PlayAudio", "spit"]] } } })", v));
    a->SetController(AnimatorController::FromValue(v, "inline"));
    Entity* face = a->entity().FindChild("Face");
    auto* sprite = face->GetComponent<SpriteRenderer>();
    // A quarter into the 1 s state, alpha on its way from 1 to 0 stands at 0.75, while the sprite
    // holds its first key until 0.5.
    h.Seconds(0.25);
    EXPECT_EQ(sprite->spriteName(), "dinos/dino0_eye");
    EXPECT_NEAR(sprite->color.a, 0.75f, 0.03f);
    // Now at 0.7 s, past the sprite key at 0.5 but before the active key at 0.9.
    h.Seconds(0.45);
    EXPECT_EQ(sprite->spriteName(), "dinos/dino0_eyelid");
    EXPECT_TRUE(face->activeSelf());
    // At 1.2 s the state is over. It does not loop and names no next, so Face stays off, and each
    // event has been heard exactly once, the one at time 0 included.
    h.Seconds(0.5);
    EXPECT_FALSE(face->activeSelf());
    EXPECT_EQ(a->entity().GetComponent<EventProbe>()->heard, (std::vector<std::string>{"coin", "spit"}));
}

TEST_F(AnimatorRun, UnknownStatesAndControllersAreReported) {
    Animator* a = Spawn("Animations/coin");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->Play("Fly"));
    // A refused Play leaves the running state alone.
    EXPECT_EQ(a->currentState(), "Rotate");
    EXPECT_TRUE(h.LogContains("no state \"Fly\""));
    Animator* b = Spawn("Animations/no_such_controller");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->Play("Rotate"));
    EXPECT_TRUE(h.LogContains("no_such_controller"));
    // An Animator whose controller was not found must still get through its updates.
    h.Frames(2);
}

TEST_F(AnimatorRun, DamagedControllerPartsAreReportedAndTheRestPlays) {
    Value v;
    ASSERT_TRUE(ParseJson(R"({ "default": "Nap", "states": {
        "Bob": { "duration": 1, "loop": true, "next": "Nowhere", "curves": [
            { "property": "wobble", "keys": [[0, 1]] },
            { "property": "position", "keys": [[0, 1], [0.5, 0, 1], ["late", 2, 2]] } ] },
        "Spin": 7 } })", v));
    auto c = AnimatorController::FromValue(v, "damaged");
    ASSERT_TRUE(c);
    // One text for each fault: the unknown property, [0, 1] with a single number after its time,
    // "late" in place of a time, Spin as a bare 7, and the undefined next and default states.
    for (const char* text : {"\"wobble\"", "keys need 2 or 3 numbers", "a key is [time", "must be an object",
                             "next state \"Nowhere\"", "state \"Nap\" is not defined"})
        EXPECT_TRUE(h.LogContains(text)) << "missing: " << text;
    ASSERT_TRUE(c->Find("Bob"));
    // The wobble curve is dropped whole, while position keeps its one good key, [0.5, 0, 1].
    EXPECT_EQ(c->Find("Bob")->curves.size(), 1u);
    EXPECT_EQ(c->Find("Bob")->curves[0].keys.size(), 1u);
    Animator* a = Spawn("");
    a->SetController(c);
    EXPECT_EQ(a->currentState(), "");  // the default does not exist
    EXPECT_TRUE(a->Play("Bob"));
    h.Seconds(0.6);
    // With a single key there is nothing to blend, so at 0.6 s the offset in y is the full 1.
    EXPECT_NEAR(a->entity().transform().localPosition().y, 1, 1e-4);
    // Damaged parts cost only themselves, but a root that is not an object gives no controller at
    // all.
    EXPECT_EQ(AnimatorController::FromValue(Value(3), "worse"), nullptr);
}

}  // namespace
}  // namespace sr::test
