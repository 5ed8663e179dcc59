// The bus selection scene as built: parallax, hops and the first tap winning.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/menus/CarButton.h"
#include "game/menus/MS_SC.h"

namespace sr {
namespace {

// Loads the real bus selection scene for each test and keeps its controller and its six bus
// buttons. The tests then move the row, call the click and hop handlers directly or let time run,
// and measure positions, speeds and scales frame by frame. The place of a button in `buttons` is
// not its bus number, so tests compare through `_ID`. The pointers belong to the loaded scene and
// hold only as long as it does.
class SelectBus : public test::GameTest {
protected:
    void SetUp() override {
        Boot();
        RecordLoads();
        Scene::Get().LoadScene("selectbus");
        h->Frame();
        sc = Scene::Get().FindObjectOfType<MS_SC>();
        ASSERT_NE(sc, nullptr);
        buttons = Scene::Get().FindObjectsOfType<CarButton>();
        ASSERT_EQ(buttons.size(), 6u);
    }
    MS_SC* sc = nullptr;
    std::vector<CarButton*> buttons;
};

TEST_F(SelectBus, LayersFollowTheRowAtTheirFactorsAtDepthZero) {
    Transform& target = sc->_MoveTarget->transform();
    Vec3 start = target.position();
    struct Layer {
        Ref<Entity>* layer;
        float factor;
    };
    const Layer layers[] = {{&sc->_01, 0.9f}, {&sc->_Sea, 0.8f}, {&sc->_02, 0.7f}, {&sc->_03, 0.5f}, {&sc->_04, 0.3f}};
    // This frame lets the layers take their places for the current target before they are
    // measured. Only the differences are compared afterwards, so where the scene puts each layer
    // doesn't matter. Moving the target by -10 must move the 0.9 layer by -9 and the 0.3 layer by
    // -3.
    h->Frame();
    std::vector<float> before;
    for (const Layer& l : layers) before.push_back((*l.layer)->transform().position().x);
    target.position(start + Vec3{-10, 0, 0});
    h->Frame();
    for (size_t i = 0; i < std::size(layers); ++i) {
        Vec3 p = (*layers[i].layer)->transform().position();
        EXPECT_NEAR(p.x - before[i], -10 * layers[i].factor, 1e-3) << i;
        EXPECT_EQ(p.z, 0.f);
    }
    EXPECT_FLOAT_EQ(sc->X, start.x - 10);
}

TEST_F(SelectBus, EveryBusKeepsHoppingOnItsOwnRhythm) {
    // Count take-offs: a bus whose upward speed jumps from rest.
    std::vector<std::vector<float>> hops(buttons.size());
    std::vector<float> lastVy(buttons.size(), 0);
    h->Seconds(0.5);  // settle on the plates
    double t0 = Time::timeD();
    while (Time::timeD() - t0 < 16) {
        h->Frame();
        for (size_t i = 0; i < buttons.size(); ++i) {
            float vy = buttons[i]->_Bus->GetComponent<Rigidbody2D>()->velocity().y;
            // A rise lasts several frames, so the speed of the frame before must have been under
            // 1. Without that, one hop would be counted again in each frame it stays above 3.
            if (vy > 3 && lastVy[i] < 1) hops[i].push_back(float(Time::timeD() - t0));
            lastVy[i] = vy;
        }
    }
    std::vector<float> firsts;
    for (auto& times : hops) {
        // The bounds fit gaps of about 2 to 5 s: in 16 s the slowest bus takes off at 5, 10 and
        // 15, three times, and the fastest at 2, 4 and so on up to 16, eight times. The gap checks
        // below allow a little slack at both ends.
        ASSERT_GE(times.size(), 3u);
        ASSERT_LE(times.size(), 8u);
        for (size_t k = 1; k < times.size(); ++k) {
            EXPECT_GE(times[k] - times[k - 1], 1.95f);
            EXPECT_LE(times[k] - times[k - 1], 5.1f);
        }
        firsts.push_back(times[0]);
    }
    std::sort(firsts.begin(), firsts.end());
    EXPECT_GT(firsts.back() - firsts.front(), 0.1f) << "the buses do not hop in step";
}

TEST_F(SelectBus, HopIsAnImpulseOfFifteen) {
    Rigidbody2D& rb = *buttons[0]->_Bus->GetComponent<Rigidbody2D>();
    h->Seconds(0.3);
    float vy = rb.velocity().y;
    buttons[0]->Hop();
    // An impulse changes the speed by impulse over mass, at once. No frame runs between the two
    // readings, so gravity has no part in the difference, and subtracting vy allows for a bus
    // already moving.
    EXPECT_NEAR(rb.velocity().y - vy, 15.f / rb.mass(), 0.01f);
}

TEST_F(SelectBus, FirstTappedBusWinsAndIsRecorded) {
    CarButton& first = *buttons[3];
    CarButton& second = *buttons[1];
    // Both clicks come in the same frame, so the second must be refused by state set during the
    // first call. The winner comes later in `buttons` than the loser, so list order can't be what
    // decides.
    first.OnClick();
    second.OnClick();
    EXPECT_TRUE(sc->m_OnClick);
    EXPECT_EQ(loads, (std::vector<std::string>{"builder"}));
    EXPECT_EQ(App::MgrData()._Bus._ID, first._ID);
    auto sounds = h->TraceEvents("sound");
    auto plays = [&](const std::string& clip) {
        // The clip is searched with its quotes, so that a longer name starting the same way would
        // not count.
        return std::count_if(sounds.begin(), sounds.end(), [&](auto& l) { return l.find("\"" + clip + "\"") != std::string::npos; });
    };
    EXPECT_EQ(plays(first._AudioName), 1);
    EXPECT_EQ(plays(second._AudioName), 0);
    EXPECT_FALSE(first.GetComponent<Collider2D>()->enabled());
    EXPECT_TRUE(second.GetComponent<Collider2D>()->enabled());
}

TEST_F(SelectBus, ButtonShakeIsMeasuredFromTheUnitScale) {
    Entity& b = buttons[0]->entity();
    b.transform().localScale({2, 2, 2});
    // With a shake of 0 from scale 2 the highest value is the start itself, and the button ends at
    // 1, not back at 2.
    buttons[0]->OnClickShake(b, 0);
    float peak = 0;
    double t0 = Time::timeD();
    while (Time::timeD() - t0 < 0.7) {
        h->Frame();
        peak = std::max(peak, b.transform().localScale().x);
    }
    EXPECT_NEAR(peak, 2.f, 0.01f) << "the first step starts from where the button is";
    EXPECT_NEAR(b.transform().localScale().x, 1.f, 0.01f);
    b.transform().localScale({1, 1, 1});
    buttons[0]->OnClickShake(b, 0.2f);
    // The peak is cleared for the second run, or the 2 from the first would hide the expected 1 +
    // 0.2 = 1.2.
    peak = 0;
    t0 = Time::timeD();
    while (Time::timeD() - t0 < 0.8) {
        h->Frame();
        peak = std::max(peak, b.transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.2f, 0.01f);
}

TEST_F(SelectBus, EachBusHasItsOwnTapSound) {
    std::vector<int> ids;
    for (CarButton* b : buttons) {
        ids.push_back(b->_ID);
        EXPECT_EQ(b->_AudioName, "bus_tap_" + std::to_string(b->_ID));
    }
    // The ids are sorted because the order of the search isn't part of the check. Each number from
    // 0 to 5 must occur exactly once.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace sr
