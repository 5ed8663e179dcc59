// The windowed size and the full-screen choice come back at the next start, unless the
// command line says otherwise. A real SDL window on SDL's off-screen video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuiltAssets.h"
#include "Run.h"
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

// A kept size larger than the display shrinks to its usable area, keeping its shape.
TEST_F(WindowShape, AKeptSizeLargerThanTheDisplayShrinksToFit) {
    SDL_Rect usable{};
    {
        Window probe;
        ASSERT_TRUE(probe.Open(m_options));
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    }
    Settings::SetString("WindowSize", std::to_string(usable.w * 2) + "x" + std::to_string(usable.h * 3));
    Window w;
    ASSERT_TRUE(w.Open(m_options));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(w.sdlWindow()), &ww, &wh);
    EXPECT_LE(ww, usable.w);
    EXPECT_EQ(wh, usable.h) << "as tall as the display allows";
    EXPECT_NEAR(double(ww) / wh, 2.0 / 3.0 * usable.w / usable.h, 0.01) << "the same shape";
    w.Close();
    EXPECT_EQ(Settings::GetString("WindowSize"), std::to_string(ww) + "x" + std::to_string(wh)) << "the fitted size is kept";
}

TEST(WindowFit, TheLargestSizeOfTheSameShapeInsideTheArea) {
    struct Case {
        int w, h, areaW, areaH, wantW, wantH;
    } cases[] = {
        {1024, 768, 1366, 705, 940, 705},    // a 1366x768 laptop below its panel and title bar
        {1024, 768, 1920, 1050, 1024, 768},  // fits: unchanged
        {1024, 768, 1024, 768, 1024, 768},   // exactly
        {3000, 1000, 1500, 2000, 1500, 500}, // too wide only
        {800, 600, 0, 0, 800, 600},          // no area known: unchanged
        {4000, 3000, 1, 1, 1, 1},            // never below one pixel
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        Window::FitInside(w, h, c.areaW, c.areaH);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
    }
}

// SDL keeps the screen saver off while the game's window is open; once the game pauses in the
// background (unfocused, minimised) it may run again, and it is held off again on return.
TEST_F(WindowShape, TheScreenSaverMayRunWhileTheGameIsAway) {
    Window w;
    ASSERT_TRUE(w.Open(m_options));
    auto send = [&](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(w.sdlWindow()));
        SDL_PushEvent(&e);
        w.PollEvents([](const InputEvent&) {});
    };
    w.PollEvents([](const InputEvent&) {});
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "held off while playing";
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "allowed while unfocused";
    send(SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "still away: unfocused";
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "held off again on return";
    w.Close();
}

// A full-screen game hides the mouse pointer once it rests, and shows it again when it moves;
// a window keeps it (SDL's own cursor state, which the platform's pointer follows).
TEST_F(WindowShape, AnIdlePointerHidesInFullScreenOnly) {
    Window w;
    ASSERT_TRUE(w.Open(m_options));
    w.PollEvents([](const InputEvent&) {});
    SDL_Delay(3100);
    w.PollEvents([](const InputEvent&) {});
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a window keeps its pointer";

    w.ToggleFullscreen();
    w.PollEvents([](const InputEvent&) {});
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "not hidden the moment full screen begins";
    SDL_Delay(3100);
    w.PollEvents([](const InputEvent&) {});
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "hidden after three seconds at rest";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(w.sdlWindow()));
    motion.motion.x = 10;
    motion.motion.y = 10;
    SDL_PushEvent(&motion);
    w.PollEvents([](const InputEvent&) {});
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "a moving mouse brings it back";
    w.Close();
}

// The game binary in a real window (SDL's off-screen video driver) sets its icon from the
// built assets; without the icon it still runs and says which file it missed.
TEST(GameWindow, TheIconComesFromTheAssetsAndIsMissedAloud) {
    const TempDir dir("window-icon");
    auto run = [&](const fs::path& assets) {
        const fs::path trace = dir / "trace.jsonl";
        desktop::RunResult r = desktop::RunCommand(
            "SDL_VIDEODRIVER=offscreen " + desktop::Quote(SR_GAME_BINARY) + " --step 0.0166667 --quit-after 0.5 --assets " +
            desktop::Quote(assets.string()) + " --prefs " + desktop::Quote((dir / "prefs").string()) + " --trace " +
            desktop::Quote(trace.string()));
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream in(trace);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string whole = run(test::BuiltAssets());
    EXPECT_NE(whole.find(R"("event":"quit")"), std::string::npos) << whole;
    EXPECT_EQ(whole.find("no icon"), std::string::npos) << whole;

    test::LinkBuiltAssets(dir / "assets", {"icons/sunnyroad.png"});
    const std::string without = run(dir / "assets");
    EXPECT_NE(without.find("Window: no icon at " + (dir / "assets" / "icons" / "sunnyroad.png").string()), std::string::npos)
        << without;
}

}  // namespace
}  // namespace sr
