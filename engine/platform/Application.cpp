#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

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
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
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

// Holds a windowed run to the target frame rate by sleeping out the rest of each frame.
class FramePacer final : public EngineSystem {
public:
    const char* name() const override { return "frame pacer"; }
    int order() const override { return 1000; }  // last: after rendering and presenting
    void EndFrame() override {
        const EngineOptions& o = Engine::Get().options();
        uint64_t now = SDL_GetPerformanceCounter();
        int fps = g_targetFrameRate;
        if (fps > 0 && !o.headless && o.step <= 0 && m_last) {
            double freq = double(SDL_GetPerformanceFrequency());
            double elapsed = double(now - m_last) / freq;
            double wait = 1.0 / fps - elapsed;
            if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
            now = SDL_GetPerformanceCounter();
        }
        m_last = now;
    }

private:
    uint64_t m_last = 0;
};

}  // namespace

SR_ENGINE_SYSTEM(FramePacer);

}  // namespace sr
