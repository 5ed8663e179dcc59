#pragma once
// The engine loop. One frame:
//
//   systems PollEvents (window, touches -> PushInput)  and automation input
//   Scene::BeginFrame          scene loads complete, pending Start calls
//   fixed steps, each:         Scene::FixedUpdate, systems FixedStep (physics, contacts),
//                              routines waiting for FixedStep
//   Scene::Update, routines and delayed calls (AfterUpdate), Scene::LateUpdate
//   systems AfterLateUpdate    (visibility)
//   Scene::GUI                 (fade overlay, debug console: drawn by the GUI layer below)
//   systems Render             (headless: only when a screenshot is due; GUI layer on top)
//   routines at EndOfFrame, Scene::EndOfFrame (deferred destruction), systems EndFrame
//
// Platform pieces (renderer, input, physics, audio, automation) plug in as EngineSystems,
// registered from their own .cpp files with SR_ENGINE_SYSTEM.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace sr {

// Who the running game is. The game's main fills it in; the engine uses it for the window,
// the preference folder and the folder its assets are installed in.
struct AppIdentity {
    std::string title = "Game";       // window title
    std::string organisation, application;  // preference folder <organisation>/<application>
    std::string dataFolder;           // installed assets: <binary>/../share/<dataFolder>
    std::string iconPath;             // window icon, a PNG relative to the asset root
    std::string version;
};

struct EngineOptions {
    AppIdentity identity;
    bool headless = false;
    bool fullscreen = false;
    int width = 1024, height = 768;
    bool sizeGiven = false, fullscreenGiven = false;  // on the command line: not the remembered ones
    uint64_t seed = 0;
    bool seeded = false;
    double step = 0;        // > 0: fixed virtual step per frame, frames as fast as possible
    double quitAfter = 0;   // > 0: quit once the unscaled clock passes this
    std::string inputFile, traceFile;
    std::vector<std::pair<double, std::string>> screenshots;  // (time, png path)
    std::string lang;
    std::string prefsDir;
    std::vector<std::pair<std::string, std::string>> sets;    // ("App._AssetType", "Bundle")
    std::string scene;
    std::vector<std::string> watches;                          // "Bus._BusState"
    double watchEvery = 0;
    std::string assetsDir;
    bool console = false;
    std::vector<std::pair<std::string, std::string>> gameOptions;  // (name, value or "") as given
};

// Touch or key input in screen pixels, origin top-left. The mouse is finger 0.
struct InputEvent {
    enum class Type { Down, Move, Up, Back, Key } type = Type::Down;
    int id = 0;
    float x = 0, y = 0;
    int key = 0;  // SDL keycode for Type::Key
};

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* name() const = 0;
    virtual int order() const { return 0; }     // lower runs first in every phase
    virtual bool Startup() { return true; }     // false: the engine cannot run
    virtual void PollEvents() {}
    virtual void OnInput(const InputEvent&) {}
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void AfterLateUpdate() {}
    virtual void Render(bool /*capture*/) {}
    virtual void EndFrame() {}
    virtual void OnPause(bool /*paused*/) {}    // the app paused or resumed (Engine::SetPaused)
    virtual void Shutdown() {}
};

// Why the app is paused; several can hold at once.
enum class PauseReason : uint8_t { Minimised = 1, Unfocused = 2, Background = 4 };

class Engine {
public:
    static Engine& Get();
    using SystemFactory = std::unique_ptr<EngineSystem> (*)();
    static bool RegisterSystem(SystemFactory factory);

    // Creates the systems, opens settings and the trace, seeds randomness.
    bool Init(const EngineOptions& options);
    void Frame();
    int Run();  // frames until Quit; returns the exit code
    void Shutdown();
    bool initialised() const { return m_initialised; }

    void Quit(int code = 0);
    bool quitting() const { return m_quit; }
    const EngineOptions& options() const { return m_options; }
    EngineOptions& mutableOptions() { return m_options; }

    void PushInput(const InputEvent& e);

    // While any reason holds, frames stand still: events are still read, but no game or real
    // time passes and nothing updates, steps, waits or plays (systems hear OnPause). The frame
    // that reads the pause finishes; on resume the time away is not counted.
    void SetPaused(PauseReason reason, bool on);
    bool paused() const { return m_pauseReasons != 0; }
    // Raised with true on pausing and false on resuming, after the systems.
    Event<bool>& pauseChanged() { return m_pauseChanged; }

    template <class T>
    T* System() const {
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // A screenshot due this frame: Render(capture=true) writes it here (the renderer clears it).
    std::string pendingScreenshot;
    // Set by the renderer: a world point seen by the camera that draws `layer`, in screen
    // pixels (origin top-left); false if no camera sees it.
    std::function<bool(float wx, float wy, float wz, int layer, float& sx, float& sy)> worldToScreen;
    // Screen size in pixels (the window's drawable or the off-screen target).
    int screenWidth() const { return m_options.width; }
    int screenHeight() const { return m_options.height; }
    void SetScreenSize(int w, int h) { m_options.width = w; m_options.height = h; }

private:
    Engine() = default;
    EngineOptions m_options;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    bool m_initialised = false, m_quit = false;
    int m_exitCode = 0;
    double m_lastCounter = 0;
    uint8_t m_pauseReasons = 0;
    Event<bool> m_pauseChanged;
};

#define SR_ENGINE_SYSTEM(T)                                                          \
    [[maybe_unused]] static const bool SR_CONCAT(sr_system_registered_, __COUNTER__) = \
        ::sr::Engine::RegisterSystem([]() -> std::unique_ptr<::sr::EngineSystem> { return std::make_unique<T>(); })

}  // namespace sr

#include "engine/core/Component.h"  // SR_CONCAT
