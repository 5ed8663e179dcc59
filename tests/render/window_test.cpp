// SDL events become engine input: the mouse is finger 0, touches take the smallest free id,
// Escape and the Android back key are Back. Needs the off-screen video driver (it has an
// event queue); the software fallback has none.
#include <SDL.h>

#include "RenderFixture.h"
#include "engine/window/Window.h"

namespace sr::test {
namespace {

std::vector<InputEvent> g_seen;

class InputRecorder final : public EngineSystem {
public:
    const char* name() const override { return "test-input-recorder"; }
    void OnInput(const InputEvent& e) override { g_seen.push_back(e); }
};
SR_ENGINE_SYSTEM(InputRecorder);

class WindowInput : public RenderTest {
protected:
    void SetUp() override {
        Boot("opengl", 400, 300);
        if (RenderSystem::Get()->window().backend() != Window::Backend::OpenGL) GTEST_SKIP() << "no off-screen video";
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        g_seen.clear();
    }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID f, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = f;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowInput, MouseTouchesAndBack) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 15, 25);
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);  // while the mouse is down: id 1
    Finger(SDL_FINGERDOWN, 78, 0.25f, 0.f);  // id 2
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, 15, 25);
    Finger(SDL_FINGERDOWN, 79, 1.f, 1.f);    // the smallest free id again: 0
    Finger(SDL_FINGERMOTION, 12345, 0, 0);   // an unknown finger is ignored
    Key(SDLK_ESCAPE);
    Key(SDLK_AC_BACK);
    Key(SDLK_a);
    harness->Frame();
    using T = InputEvent::Type;
    struct Want {
        T type;
        int id;
        float x, y;
    } want[] = {{T::Down, 0, 10, 20}, {T::Move, 0, 15, 25}, {T::Down, 1, 200, 150}, {T::Down, 2, 100, 0},
                {T::Up, 1, 200, 150},  {T::Up, 0, 15, 25},   {T::Down, 0, 400, 300}, {T::Back, 0, 0, 0},
                {T::Back, 0, 0, 0},    {T::Key, 0, 0, 0}};
    ASSERT_EQ(g_seen.size(), std::size(want));
    for (size_t i = 0; i < g_seen.size(); ++i) {
        EXPECT_EQ(g_seen[i].type, want[i].type) << i;
        EXPECT_EQ(g_seen[i].id, want[i].id) << i;
        EXPECT_FLOAT_EQ(g_seen[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(g_seen[i].y, want[i].y) << i;
    }
    EXPECT_EQ(g_seen.back().key, int(SDLK_a));
}

TEST_F(WindowInput, QuitEventStopsTheEngine) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    harness->Frame();
    EXPECT_TRUE(Engine::Get().quitting());
}

}  // namespace
}  // namespace sr::test
