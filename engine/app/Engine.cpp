#include "engine/app/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/RepeatedFailure.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr {

namespace {
std::vector<Engine::SystemFactory>& Factories() {
    static std::vector<Engine::SystemFactory> f;
    return f;
}
double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }
// Fixed steps allowed in one frame: a slow frame must not snowball into more work.
constexpr int kMaxFixedSteps = 8;
}  // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

bool RegisterEngineSystem(SystemFactory factory) { return Engine::RegisterSystem(factory); }

const EngineOptions& RunOptions() { return Engine::Get().options(); }

// The result only gives SR_ENGINE_SYSTEM a value to initialise its static with.
bool Engine::RegisterSystem(SystemFactory factory) {
    Factories().push_back(factory);
    return true;
}

bool Engine::Init(const EngineOptions& options) {
    if (m_initialised) Shutdown();
#if defined(__GLIBC__)
    // Decoded pictures are megabytes each and come and go with scenes. glibc raises its mmap
    // threshold to the size of the last such buffer freed, after which they come from the heap
    // and its arenas (one a decoding thread), which keep the pages: a whole run then held a
    // third more than it used. Above a megabyte, memory goes back when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    m_options = options;
    m_quit = false;
    m_exitCode = 0;
    m_pauseReasons = 0;
    Time::Reset();
    // Unseeded runs must differ from one another: the source's built-in start would give every
    // start of the game the same draws (the same sums behind the grown-ups' gate, in the same places).
    if (options.seeded) Random::Seed(options.seed);
    else Random::Seed((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}());
    if (!options.assetsDir.empty()) Resources::SetAssetRoot(options.assetsDir);
    if (!options.identity.application.empty())
        Settings::SetApplication(options.identity.organisation, options.identity.application);
    ProjectSettings::Load(Resources::assetRoot() + "/" + ProjectSettings::kFileName);
    Scene::Get().SetSceneDirectory(Resources::sceneDir());
    if (!options.traceFile.empty() && !Trace::Open(options.traceFile))
        Log::Error("The trace file " + options.traceFile + " cannot be written");
    Settings::Open(options.prefsDir);
    SetFieldOverrides(options.sets);

    m_systems.clear();
    for (SystemFactory f : Factories()) m_systems.push_back(f());
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    for (auto& s : m_systems) {
        if (!s->Startup()) {
            Log::Error(std::string("The ") + s->name() + " system could not start");
            return false;
        }
    }
    m_lastCounter = Now();
    m_frameStats.Take();
    m_frameStats.Enable(options.frameStats);
    m_presented = 0;
    m_sceneEnding = Scene::Get().sceneEnding().Connect([this](const std::string& name) {
        if (m_frameStats.enabled()) ReportFrameStats(name);
    });
    m_initialised = true;
    return true;
}

void Engine::ReportFrameStats(const std::string& scene) {
    FrameStats::Summary s = m_frameStats.Take();
    if (s.frames + s.loadFrames == 0) return;
    auto ms = [](double v) { return std::round(v * 1000) / 1000; };  // to the microsecond
    Trace::Emit("frame_stats", {{"scene", scene}, {"frames", s.frames}, {"p50", ms(s.p50)}, {"p95", ms(s.p95)},
                                {"p99", ms(s.p99)}, {"max", ms(s.max)}, {"load_frames", s.loadFrames},
                                {"load_max", ms(s.loadMax)}});
}

void Engine::PushInput(const InputEvent& e) {
    for (auto& s : m_systems) s->OnInput(e);
}

void Engine::SetPaused(PauseReason reason, bool on) {
    const bool was = paused();
    if (on) m_pauseReasons |= uint8_t(reason);
    else m_pauseReasons &= uint8_t(~uint8_t(reason));
    if (paused() == was) return;
    static const char* kNames[] = {"", "minimised", "unfocused", "", "background"};
    Trace::Emit(on ? "pause" : "resume", {{"reason", kNames[uint8_t(reason)]}});
    if (!on) m_lastCounter = Now();  // the time away is not a frame's delta
    for (auto& s : m_systems) s->OnPause(on);
    m_pauseChanged.Invoke(on);
}

void Engine::Frame() {
    if (paused()) {
        // Only events move a paused app: the resume comes through them.
        for (auto& s : m_systems) s->PollEvents();
        if (paused()) {
#ifndef __EMSCRIPTEN__
            if (m_options.step <= 0) SDL_Delay(20);
#endif
            return;
        }
    }
    double dt;
    if (m_options.step > 0) {
        dt = m_options.step;
    } else {
        double now = Now();
        dt = now - m_lastCounter;
        m_lastCounter = now;
    }
    Time::BeginFrame(dt);
    m_frameStats.BeginWork();
    for (auto& s : m_systems) s->PollEvents();
    for (auto& s : m_systems) s->BeginFrame();

    Scene& scene = Scene::Get();
    if (scene.BeginFrame()) m_frameStats.MarkLoad();  // this frame builds a scene
    int steps = Time::ConsumeFixedSteps(kMaxFixedSteps);
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        scene.FixedUpdate();
        for (auto& s : m_systems) s->FixedStep();
        Scheduler::Tick(Scheduler::Phase::AfterFixedStep);
        Time::EndFixedStep();
    }
    scene.Update();
    Scheduler::Tick(Scheduler::Phase::AfterUpdate);
    scene.LateUpdate();
    for (auto& s : m_systems) s->AfterLateUpdate();
    // The GUI pass prepares what the render system's GUI layer draws over this frame.
    scene.GUI();
    bool capture = !pendingScreenshot.empty();
    // Rasterising and presenting are not the game's work; the render system counts its
    // draw-list build back in.
    m_frameStats.EndWork();
    for (auto& s : m_systems) s->Render(capture);
    m_frameStats.BeginWork();
    scene.EndOfFrame();
    for (auto& s : m_systems) s->EndFrame();
    m_frameStats.EndFrame();
    if (!m_options.headless && m_frameStats.enabled() && m_presented++ == 0) m_firstPresent = Now();
    if (m_options.quitAfter > 0 && Time::unscaledTimeD() >= m_options.quitAfter) Quit(0);
}

int Engine::Run() {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: a frame per animation frame, and the page lives on after quit.
    // A fixed step runs frames back to back, as the desktop's does (the page still takes input
    // and paints between them).
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& engine = *static_cast<Engine*>(self);
            static bool unpaced = false;
            if (engine.m_options.step > 0 && !std::exchange(unpaced, true))
                emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
            engine.Frame();
            if (engine.m_quit) {
                emscripten_cancel_main_loop();
                engine.Shutdown();
            }
        },
        this, 0, 1);
#else
    while (!m_quit) Frame();
#endif
    return m_exitCode;
}

void Engine::Quit(int code) {
    if (!m_quit && m_frameStats.enabled()) {
        ReportFrameStats(Scene::Get().activeSceneName());
        if (!m_options.headless && m_presented > 1) {
            const double seconds = Now() - m_firstPresent;
            std::printf("Frame rate shown: %.1f frames a second (%lld frames in %.1f s)\n",
                        double(m_presented - 1) / std::max(seconds, 1e-6), static_cast<long long>(m_presented), seconds);
            std::fflush(stdout);
        }
    }
    if (!m_quit) Trace::Emit("quit", {});
    m_quit = true;
    m_exitCode = code;
}

void Engine::Shutdown() {
    m_sceneEnding.Disconnect();
    Scene::Get().Clear();
    Scheduler::Clear();
    for (auto it = m_systems.rbegin(); it != m_systems.rend(); ++it) (*it)->Shutdown();
    m_systems.clear();
    RepeatedFailure::ReportOutstanding();  // after the job queue's last writes
    Trace::Close();
    m_initialised = false;
}

}  // namespace sr
