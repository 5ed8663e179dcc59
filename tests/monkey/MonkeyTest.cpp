// A monkey on every scene: random taps, drags, presses of several fingers at once and back keys,
// as a child (or a cat on the tablet) gives them, for a few seconds of game; each run is made
// from its seed alone, so a failure is replayed by its name. The sanitizer build runs it too.
// After each run a scripted way home, back key and the confirmation's yes, still reaches the
// title.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/menus/ConfirmView.h"
#include "game/menus/MS_Title.h"

namespace sr::test {
namespace {

struct MonkeyRun {
    const char* scene;
    unsigned seed;
};

void PrintTo(const MonkeyRun& r, std::ostream* os) { *os << r.scene << " seed " << r.seed; }

class Monkey : public GameTest, public ::testing::WithParamInterface<MonkeyRun> {
protected:
    // Every input given, as lines of an input script (--input), for a look after a failure.
    std::ostringstream script;

    void Give(InputEvent::Type type, int id, float x, float y) {
        const char* name = type == InputEvent::Type::Down ? "down"
                           : type == InputEvent::Type::Move ? "move"
                           : type == InputEvent::Type::Up   ? "up"
                                                            : "back";
        script << "{\"t\":" << Time::unscaledTimeD() << ",\"type\":\"" << name << "\",\"id\":" << id << ",\"x\":" << x
               << ",\"y\":" << y << "}\n";
        switch (type) {
            case InputEvent::Type::Down: h->Down(id, x, y); break;
            case InputEvent::Type::Move: h->Move(id, x, y); break;
            case InputEvent::Type::Up: h->Up(id, x, y); break;
            default: h->Back(); break;
        }
    }

    // The title's back key ends the game: the monkey keeps its paws off it there.
    bool BackEndsTheGame() const {
        const std::string& s = Scene::Get().activeSceneName();
        return s == "title" || s == "logo" || s == "splash";
    }

    void Play(std::mt19937& rng, double seconds) {
        const float w = float(Engine::Get().screenWidth()), hgt = float(Engine::Get().screenHeight());
        std::uniform_real_distribution<float> px(0, w), py(0, hgt), unit(0, 1);
        std::uniform_int_distribution<int> frames(1, 12);
        const double end = Time::unscaledTimeD() + seconds;
        while (Time::unscaledTimeD() < end && !Engine::Get().quitting()) {
            const float pick = unit(rng);
            if (pick < 0.35f) {  // a tap
                const float x = px(rng), y = py(rng);
                Give(InputEvent::Type::Down, 0, x, y);
                h->Frames(frames(rng) / 3 + 1);
                Give(InputEvent::Type::Up, 0, x, y);
            } else if (pick < 0.65f) {  // a drag
                float x = px(rng), y = py(rng);
                const float tx = px(rng), ty = py(rng);
                const int steps = frames(rng) * 2;
                Give(InputEvent::Type::Down, 0, x, y);
                for (int i = 0; i < steps; ++i) {
                    x += (tx - x) / float(steps - i);
                    y += (ty - y) / float(steps - i);
                    h->Frame();
                    Give(InputEvent::Type::Move, 0, x, y);
                }
                Give(InputEvent::Type::Up, 0, x, y);
            } else if (pick < 0.9f) {  // two to five fingers, pressed, wandering, lifted in any order
                const int n = 2 + int(unit(rng) * 4);
                std::vector<std::pair<float, float>> at;
                for (int f = 0; f < n; ++f) {
                    at.emplace_back(px(rng), py(rng));
                    Give(InputEvent::Type::Down, f, at.back().first, at.back().second);
                    if (unit(rng) < 0.5f) h->Frame();
                }
                for (int i = frames(rng); i > 0; --i) {
                    const int f = int(unit(rng) * float(n)) % n;
                    at[size_t(f)].first = std::clamp(at[size_t(f)].first + (unit(rng) - 0.5f) * 80, 0.f, w);
                    at[size_t(f)].second = std::clamp(at[size_t(f)].second + (unit(rng) - 0.5f) * 80, 0.f, hgt);
                    Give(InputEvent::Type::Move, f, at[size_t(f)].first, at[size_t(f)].second);
                    h->Frame();
                }
                std::vector<int> order(static_cast<size_t>(n));
                for (int f = 0; f < n; ++f) order[size_t(f)] = f;
                std::shuffle(order.begin(), order.end(), rng);
                for (int f : order) Give(InputEvent::Type::Up, f, at[size_t(f)].first, at[size_t(f)].second);
            } else if (!BackEndsTheGame()) {
                Give(InputEvent::Type::Back, 0, 0, 0);
            }
            h->Frames(frames(rng));
        }
    }

    bool AtTheTitle() const {
        return Scene::Get().activeSceneName() == "title" && Scene::Get().FindObjectOfType<MS_Title>() != nullptr &&
               !App::MgrLevel().m_Loading;
    }

    // Back key, and yes on the confirmation when one asks, until the title stands.
    bool GoHome() {
        for (int attempt = 0; attempt < 6; ++attempt) {
            h->Seconds(3);  // a change under way lands first
            if (AtTheTitle()) return true;
            Give(InputEvent::Type::Back, 0, 0, 0);
            h->Frames(3);
            if (ConfirmView* view = Scene::Get().FindObjectOfType<ConfirmView>(); view && view->trueButton) {
                const Vec3 p = view->trueButton->transform().position();
                float sx = 0, sy = 0;
                if (Engine::Get().worldToScreen(p.x, p.y, p.z, view->trueButton->layer, sx, sy)) {
                    Give(InputEvent::Type::Down, 0, sx, sy);
                    h->Frame();
                    Give(InputEvent::Type::Up, 0, sx, sy);
                }
            }
        }
        h->Seconds(3);
        return AtTheTitle();
    }
};

TEST_P(Monkey, PlaysWithoutFaultAndTheWayHomeStillReachesTheTitle) {
    const MonkeyRun& run = GetParam();
    Boot();
    App::MgrData()._Bus = BusData(int32_t(run.seed % 6));
    Scene::Get().LoadScene(run.scene);
    h->Seconds(1.5);
    ASSERT_EQ(Scene::Get().activeSceneName(), run.scene);
    const int errorsBefore = h->CountLog(LogLevel::Error);

    std::mt19937 rng(run.seed);
    Play(rng, 6);
    for (int f = 0; f < 6; ++f) h->Up(f, 0, 0);  // no finger left down
    h->Frame();
    EXPECT_FALSE(Engine::Get().quitting()) << "no back key was given where it ends the game";
    EXPECT_TRUE(GoHome()) << "stuck in '" << Scene::Get().activeSceneName() << "'; the input given:\n" << script.str();
    EXPECT_EQ(h->CountLog(LogLevel::Error), errorsBefore) << "errors logged; the input given:\n" << script.str();
}

// A few seeds a scene: seconds each, under the sanitizers too.
INSTANTIATE_TEST_SUITE_P(Scenes, Monkey,
                         ::testing::Values(MonkeyRun{"title", 1}, MonkeyRun{"title", 2}, MonkeyRun{"selectbus", 3}, MonkeyRun{"selectbus", 4},
                                           MonkeyRun{"builder", 5}, MonkeyRun{"builder", 6}, MonkeyRun{"select_exp", 7},
                                           MonkeyRun{"select_exp", 8}, MonkeyRun{"exp_meadow", 9}, MonkeyRun{"exp_meadow", 10},
                                           MonkeyRun{"exp_ocean", 11}, MonkeyRun{"exp_ocean", 12}, MonkeyRun{"exp_town", 13},
                                           MonkeyRun{"exp_town", 14}, MonkeyRun{"exp_sky", 15}, MonkeyRun{"exp_sky", 16},
                                           MonkeyRun{"exp_snow", 17}, MonkeyRun{"exp_snow", 18}),
                         [](const ::testing::TestParamInfo<MonkeyRun>& i) {
                             return std::string(i.param.scene) + "_seed" + std::to_string(i.param.seed);
                         });

}  // namespace
}  // namespace sr::test
