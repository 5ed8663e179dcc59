// The windowed size and the full-screen choice come back at the next start, unless the
// command line says otherwise. A real SDL window on SDL's off-screen video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/window/Window.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

class WindowShape : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Settings::Open((m_dir / "prefs").string());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        m_options.identity.title = "Shape test";
        m_options.width = 640;
        m_options.height = 480;
    }
    void TearDown() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    static void Resize(Window& w, int width, int height) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(w.sdlWindow()), width, height);
        w.PollEvents([](const InputEvent&) {});
    }
    TempDir m_dir{"window-shape"};
    EngineOptions m_options;
};

TEST_F(WindowShape, TheLastWindowedSizeAndFullScreenComeBack) {
    {
        Window w;
        ASSERT_TRUE(w.Open(m_options)) << SDL_GetError();
        EXPECT_EQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(w.sdlWindow())), std::string("Shape test"));
        Resize(w, 900, 500);
        w.Close();
    }
    EXPECT_EQ(Settings::GetString("WindowSize"), "900x500");
    EXPECT_EQ(Settings::GetInt("WindowFullscreen", -1), 0);
    {
        Window w;
        ASSERT_TRUE(w.Open(m_options));
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(w.sdlWindow()), &ww, &wh);
        EXPECT_EQ(ww, 900);
        EXPECT_EQ(wh, 500);
        w.ToggleFullscreen();
        w.Close();
    }
    EXPECT_EQ(Settings::GetInt("WindowFullscreen", -1), 1);
    EXPECT_EQ(Settings::GetString("WindowSize"), "900x500") << "full screen keeps the windowed size";
}

TEST_F(WindowShape, TheCommandLineWinsOverTheRememberedShape) {
    Settings::SetString("WindowSize", "900x500");
    Settings::SetInt("WindowFullscreen", 1);
    m_options.sizeGiven = m_options.fullscreenGiven = true;
    Window w;
    ASSERT_TRUE(w.Open(m_options));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(w.sdlWindow()), &ww, &wh);
    EXPECT_EQ(ww, 640);
    EXPECT_EQ(wh, 480);
    EXPECT_FALSE(w.fullscreen());
}

TEST_F(WindowShape, ADamagedRememberedSizeIsIgnored) {
    for (const char* bad : {"", "huge", "0x0", "100000x100000", "800x600x3", "-5x600"}) {
        Settings::SetString("WindowSize", bad);
        Window w;
        ASSERT_TRUE(w.Open(m_options));
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(w.sdlWindow()), &ww, &wh);
        EXPECT_EQ(ww, 640) << bad;
        EXPECT_EQ(wh, 480) << bad;
    }
}

}  // namespace
}  // namespace sr
