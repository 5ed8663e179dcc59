// Minimising, losing focus or going to the background pauses the app: game and real time,
// routines and sound stand still until every reason is undone. Driven through SDL's own
// window and application events, as the platform sends them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "support/EngineHarness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace sr {
namespace {

struct Sleeper : Component {
    int gameWaits = 0, realWaits = 0;
    Routine IE_Game() {
        for (;;) {
            co_await WaitForSeconds(0.5f);
            ++gameWaits;
        }
    }
    Routine IE_Real() {
        for (;;) {
            co_await WaitForSecondsRealtime(0.5f);
            ++realWaits;
        }
    }
};
SR_COMPONENT(Sleeper);

void Send(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(Pause, WindowAndAppEventsStopTimeRoutinesAndSoundUntilAllAreUndone) {
    EngineHarness h;
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_EVENTS)) << "headless runs read events too";
    Entity* e = Entity::Create("sleeper");
    auto* sleeper = e->AddComponent<Sleeper>();
    sleeper->StartRoutine(sleeper->IE_Game());
    sleeper->StartRoutine(sleeper->IE_Real());
    auto* source = e->AddComponent<AudioSource>();
    source->loop = true;
    source->clip(std::make_shared<AudioClip>("hum", 1, 22050, std::vector<int16_t>(22050 * 2, 1000)));
    source->Play();
    std::vector<bool> heard;
    Engine::Get().pauseChanged().Add(*sleeper, [&](bool paused) { heard.push_back(paused); });
    h.Frames(20);
    ASSERT_TRUE(source->isPlaying());

    struct Clocks {
        double game, real;
        int frame, gameWaits, realWaits;
        float sound;
    };
    auto now = [&] {
        return Clocks{Time::timeD(), Time::unscaledTimeD(), Time::frameCount(), sleeper->gameWaits, sleeper->realWaits,
                      source->time()};
    };
    auto expectStill = [&](const Clocks& a) {
        Clocks b = now();
        EXPECT_EQ(a.game, b.game);
        EXPECT_EQ(a.real, b.real);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.gameWaits, b.gameWaits);
        EXPECT_EQ(a.realWaits, b.realWaits);
        EXPECT_EQ(a.sound, b.sound);
    };

    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    h.Frame();  // reads the event and finishes
    EXPECT_TRUE(Engine::Get().paused());
    EXPECT_TRUE(AudioDevice::paused());
    EXPECT_TRUE(source->isPlaying()) << "a paused app keeps each sound's own state";
    const Clocks minimised = now();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    h.Frames(100);
    expectStill(minimised);

    // Focus lost while minimised: restoring the window alone does not resume.
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    h.Frames(50);
    expectStill(minimised);
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    h.Frame();
    EXPECT_FALSE(Engine::Get().paused());
    EXPECT_FALSE(AudioDevice::paused());
    EXPECT_EQ(Time::frameCount(), minimised.frame + 1);
    EXPECT_NEAR(Time::unscaledTimeD() - minimised.real, 1 / 60.0, 1e-9) << "the time away is not counted";

    // A phone sends the app to the background and back.
    h.Seconds(1.0);
    Send(SDL_APP_DIDENTERBACKGROUND);
    h.Frame();
    const Clocks background = now();
    h.Frames(100);
    expectStill(background);
    Send(SDL_APP_DIDENTERFOREGROUND);
    h.Seconds(1.0);
    EXPECT_FALSE(Engine::Get().paused());
    EXPECT_NEAR(sleeper->gameWaits, (20 + 2 + 60 + 60) / 30, 1) << "game waits count only the frames that ran";
    EXPECT_EQ(sleeper->gameWaits, sleeper->realWaits);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(h.TraceEvents("pause").size(), 2u);
    EXPECT_EQ(h.TraceEvents("resume").size(), 2u);
    EXPECT_NE(h.TraceEvents("pause")[0].find("\"minimised\""), std::string::npos) << h.TraceEvents("pause")[0];
}

// A finger held down as the app goes away is lifted, so nothing is still pressed on return.
TEST(Pause, HeldFingersAreLiftedAndTheGameComesBackWithNothingPressed) {
    EngineHarness h;
    h.Frame();
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 7;
    down.tfinger.x = 0.75f;
    down.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    h.Frames(2);
    ASSERT_EQ(Input::fingersDown(), 1);
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    h.Frames(3);
    Send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    h.Frames(2);
    EXPECT_FALSE(Engine::Get().paused());
    EXPECT_EQ(Input::fingersDown(), 0);
    // The finger's own lift, when it finally comes, changes nothing.
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    h.Frames(2);
    EXPECT_EQ(Input::fingersDown(), 0);
}

}  // namespace
}  // namespace sr
