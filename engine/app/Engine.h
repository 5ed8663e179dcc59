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
// registered from their own .cpp files with SR_ENGINE_SYSTEM (EngineSystem.h). A system that
// only needs that, or only the options (EngineOptions.h), includes just that header.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/EngineOptions.h"
#include "engine/app/EngineSystem.h"
#include "engine/app/FrameStats.h"
#include "engine/core/Event.h"

namespace sr {

class Engine {
public:
    static Engine& Get();
    using SystemFactory = sr::SystemFactory;
    static bool RegisterSystem(SystemFactory factory);

    // Creates the systems, opens settings and the trace, seeds randomness.
    bool Init(const EngineOptions& options);
    void Frame();
    int Run();  // frames until Quit; returns the exit code
    void Shutdown();
    bool initialised() const { return m_initialised; }

    void Quit(int code = 0);
    bool quitting() const { return m_quit; }
    int exitCode() const { return m_exitCode; }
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
    // The game's own work a frame, per scene (on with --frame-stats, or Enable it).
    FrameStats& frameStats() { return m_frameStats; }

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
    void ReportFrameStats(const std::string& scene);
    FrameStats m_frameStats;
    Connection m_sceneEnding;
    int64_t m_presented = 0;  // windowed frames shown since the first
    double m_firstPresent = 0;
};

}  // namespace sr
