#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/FrameSchedule.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace sr {

namespace {
std::string g_storeCountry;
int g_targetFrameRate = -1;
}  // namespace

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__IPHONEOS__)  // SDL_platform.h, from TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::Desktop;
#endif
}

const std::string& Application::storeCountryCode() { return g_storeCountry; }
void Application::storeCountryCode(std::string code) { g_storeCountry = std::move(code); }

bool Application::IsOpenableURL(std::string_view url) {
    // Refuses spaces and control characters; a zero byte would also cut the address short at
    // c_str().
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    // Schemes match in any case, so "HTTPS" passes; the cast is there because tolower is undefined
    // for negative values.
    for (char c : url.substr(0, colon)) scheme += char(std::tolower(static_cast<unsigned char>(c)));
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    if (scheme == "market" || scheme == "itms-apps") return !rest.empty();
    return false;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL: refused \"" + Trace::Escape(url) + "\": only http, https, market and itms-apps addresses are opened");
        return false;
    }
    Trace::Emit("open_url", {{"url", url}});
    // A headless run opens nothing but reports success; the trace above still records the request.
    if (Engine::Get().options().headless) return true;
    std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("OpenURL: the system could not open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void Application::Quit(int exitCode) { Engine::Get().Quit(exitCode); }  // the engine reports it

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::targetFrameRate(int fps) { g_targetFrameRate = fps > 0 ? fps : -1; }

namespace {

// Holds a real-time windowed run to a frame rate by sleeping out the rest of each frame: the
// target frame rate where one is set (phones), else the display's rate once presenting is seen
// not to wait for the display (no vsync, or a driver that grants it and does not wait), so the
// loop never spins a whole core drawing frames nobody sees.
class FramePacer final : public EngineSystem {
public:
    const char* name() const override { return "frame pacer"; }
    int order() const override { return 1000; }  // last: after rendering and presenting
    void EndFrame() override {
        const EngineOptions& o = Engine::Get().options();
        uint64_t now = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
        constexpr bool kPaced = false;  // the page's animation frames pace the loop
#else
        constexpr bool kPaced = true;
#endif
        if (kPaced && !o.headless && o.step <= 0 && m_last) {
            double freq = double(SDL_GetPerformanceFrequency());
            double elapsed = double(now - m_last) / freq;
            int fps = g_targetFrameRate > 0 ? g_targetFrameRate : DisplayRate(elapsed);
            if (uint32_t ms = m_schedule.SleepMs(double(now) / freq, fps)) {
                SDL_Delay(ms);
                now = SDL_GetPerformanceCounter();
            }
        }
        m_last = now;
    }

private:
    // The display's rate once presenting is known not to pace the loop; 0 until then.
    int DisplayRate(double frameSeconds) {
        RenderSystem* render = RenderSystem::Get();
        if (!render || !render->hasWindow()) return 0;
        const Window& window = render->window();
        if (!m_unpaced) {
            // A vsynced frame lasts the display's interval; a run of very short ones was not held.
            m_quickFrames = frameSeconds < 0.25 / window.refreshRate() ? m_quickFrames + 1 : 0;
            m_unpaced = !window.presentWaits() || m_quickFrames >= 30;
            if (m_unpaced)
                Log::Info("Frames are held to " + std::to_string(window.refreshRate()) +
                          " a second: presenting does not wait for the display");
        }
        return m_unpaced ? window.refreshRate() : 0;
    }

    FrameSchedule m_schedule;
    uint64_t m_last = 0;
    int m_quickFrames = 0;
    bool m_unpaced = false;
};

}  // namespace

SR_ENGINE_SYSTEM(FramePacer);

}  // namespace sr
