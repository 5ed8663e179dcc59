#include "engine/window/Window.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/render/Texture.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#endif

namespace sr {

namespace {
// Under the leak checker, the libraries the graphics driver loads stay loaded until exit. The
// driver keeps what it allocates in its own globals; once SDL unloads it, those blocks look
// leaked and their frames cannot be named. Kept loaded, the checker scans its globals as it
// does every library's, so nothing of the driver's is hidden by a rule and ours is still seen.
struct DriverStart {
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
    std::set<std::string> before = Loaded();
    ~DriverStart() {
        for (const std::string& path : Loaded())
            if (!before.count(path)) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    static std::set<std::string> Loaded() {
        std::set<std::string> paths;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
                return 0;
            },
            &paths);
        return paths;
    }
#endif
};

uint64_t g_devices = 0;
// The windowed size and the full-screen choice are remembered between starts.
constexpr const char* kSizeKey = "WindowSize";
constexpr const char* kFullscreenKey = "WindowFullscreen";
// In full screen the cursor hides after this long without motion.
constexpr Uint32 kCursorHideMs = 3000;
// Touch ids for game code: the smallest free number, shared with the mouse (always 0),
// so the first finger is 0 as on a phone.
struct Finger {
    int id;
    float x, y;  // where it was last seen, in pixels
};
std::map<SDL_FingerID, Finger> g_fingers;
int FreeFingerId(bool mouseDown) {
    std::set<int> used;
    for (auto& [f, finger] : g_fingers) used.insert(finger.id);
    if (mouseDown) used.insert(0);
    int id = 0;
    while (used.count(id)) ++id;
    return id;
}
}  // namespace

Window::~Window() { Close(); }

bool Window::Open(const EngineOptions& options) {
    [[maybe_unused]] DriverStart driver;
    m_headless = options.headless;
    if (m_headless) return OpenHeadless(options);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches come as touches only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!options.identity.appId.empty()) {
        // Docks match a window to its desktop entry by this class (X11) or app id (Wayland);
        // one the user set is kept.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.identity.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.identity.appId.c_str(), 0);
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Window: cannot start video: ") + SDL_GetError());
            return false;
        }
        m_ownsVideo = true;
    }
    int width = options.width, height = options.height;
    bool fullscreen = options.fullscreen;
    RememberedShape(options, width, height, fullscreen);
    // A size asked for on the command line is taken as it is; the page's canvas takes the page's.
    SDL_Rect usable{};
    bool fit = false;
#ifndef __EMSCRIPTEN__
    fit = !options.sizeGiven && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
#endif
    if (fit) FitInside(width, height, usable.w, usable.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(options.identity.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        return false;
    }
    // The frame the desktop adds around the window is only known now: it must fit as well.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (fit && !fullscreen &&
        SDL_GetWindowBordersSize(static_cast<SDL_Window*>(m_window), &top, &left, &bottom, &right) == 0 &&
        (width + left + right > usable.w || height + top + bottom > usable.h)) {
        FitInside(width, height, usable.w - left - right, usable.h - top - bottom);
        SDL_SetWindowSize(static_cast<SDL_Window*>(m_window), width, height);
        SDL_SetWindowPosition(static_cast<SDL_Window*>(m_window), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_windowedWidth = width;
    m_windowedHeight = height;
    m_fullscreen = fullscreen;
    m_remember = true;
    m_screenSaverAllowed = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    m_screenSaverChosen = SDL_GetHintBoolean(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, SDL_FALSE) == SDL_TRUE;
    SetIcon(options.identity.iconPath);
    m_lastMotion = SDL_GetTicks();
    m_renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(m_window), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m_renderer) {
        m_backend = Backend::OpenGL;
    } else {
        Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        m_renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(m_window), -1, SDL_RENDERER_SOFTWARE);
        m_backend = Backend::Software;
    }
    if (!m_renderer) {
        Log::Error(std::string("Window: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(static_cast<SDL_Renderer*>(m_renderer), &info);
    if (std::string(info.name) == "software") m_backend = Backend::Software;
    m_presentWaits = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(m_window));
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        m_refreshRate = mode.refresh_rate;
    // Measured: raw RGBA uploads are fast as RGBA32 on OpenGL and as ARGB8888 in software.
    m_textureFormat = m_backend == Backend::Software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    Texture::liveDevice = ++g_devices;
    RefreshSize();
    return true;
}

bool Window::OpenHeadless(const EngineOptions& options) {
    // The target (60 ms and tens of megabytes for OpenGL on llvmpipe) waits for a capture.
    m_headlessTitle = options.identity.title;
    m_targetTried = false;
    // Events run headless too, so a run can be driven through them (pause and resume, quit).
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) m_ownsEvents = true;
    m_width = options.width;
    m_height = options.height;
    return true;
}

bool Window::MakeHeadlessTarget() {
    m_targetTried = true;
    [[maybe_unused]] DriverStart driver;
    const char* choice = SDL_getenv("SR_HEADLESS_RENDERER");  // "software" forces the exact rasteriser
    bool wantGL = !(choice && std::string(choice) == "software");
    if (wantGL && !SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            m_ownsVideo = true;
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            m_window = SDL_CreateWindow(m_headlessTitle.c_str(), 0, 0, m_width, m_height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (m_window) m_renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(m_window), -1, SDL_RENDERER_ACCELERATED);
            if (m_renderer) {
                m_backend = Backend::OpenGL;
                m_textureFormat = SDL_PIXELFORMAT_RGBA32;
            } else {
                Log::Info(std::string("Window: off-screen OpenGL unavailable (") + SDL_GetError() + "), using software");
                if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
                m_window = nullptr;
            }
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        }
    }
    if (!m_renderer) {
        auto* surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            Log::Error(std::string("Window: cannot create the off-screen target: ") + SDL_GetError());
            return false;
        }
        m_surface = surface;
        m_renderer = SDL_CreateSoftwareRenderer(surface);
        if (!m_renderer) {
            Log::Error(std::string("Window: cannot create the software renderer: ") + SDL_GetError());
            return false;
        }
        m_backend = Backend::Software;
        m_textureFormat = SDL_PIXELFORMAT_ARGB8888;
    }
    Texture::liveDevice = ++g_devices;
    return true;
}

Window::Backend Window::backend() {
    if (m_headless && !m_targetTried) MakeHeadlessTarget();
    return m_backend;
}

void* Window::sdlRenderer() {
    if (m_headless && !m_targetTried) MakeHeadlessTarget();
    return m_renderer;
}

void Window::FitInside(int& width, int& height, int areaWidth, int areaHeight) {
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return;
    if (width <= areaWidth && height <= areaHeight) return;
    // Whole pixels: the limiting side takes the area's exact size.
    const int64_t w = width, h = height;
    if (w * areaHeight > h * areaWidth) {
        width = areaWidth;
        height = int(std::max<int64_t>(1, h * areaWidth / w));
    } else {
        height = areaHeight;
        width = int(std::max<int64_t>(1, w * areaHeight / h));
    }
}

void Window::RememberedShape(const EngineOptions& options, int& width, int& height, bool& fullscreen) {
    if (!options.sizeGiven) {
        int w = 0, h = 0, used = 0;
        std::string size = Settings::GetString(kSizeKey);
        if (std::sscanf(size.c_str(), "%dx%d%n", &w, &h, &used) == 2 && size_t(used) == size.size() && w >= 160 &&
            h >= 120 && w <= 16384 && h <= 16384) {
            width = w;
            height = h;
        }
    }
    if (!options.fullscreenGiven && Settings::HasKey(kFullscreenKey)) fullscreen = Settings::GetInt(kFullscreenKey) != 0;
}

void Window::SaveShape() {
    if (!m_remember || !m_window) return;
    std::string size = std::to_string(m_windowedWidth) + "x" + std::to_string(m_windowedHeight);
    if (Settings::GetString(kSizeKey) != size) Settings::SetString(kSizeKey, size);
    if (!Settings::HasKey(kFullscreenKey) || (Settings::GetInt(kFullscreenKey) != 0) != m_fullscreen)
        Settings::SetInt(kFullscreenKey, m_fullscreen ? 1 : 0);
}

void Window::SetIcon(const std::string& relativePath) {
    if (relativePath.empty() || !m_window) return;
    std::string path = Resources::assetRoot() + "/" + relativePath;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        Log::Warning("Window: no icon at " + path + " (" + IMG_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(static_cast<SDL_Window*>(m_window), icon);
    SDL_FreeSurface(icon);
}

void Window::UpdateCursor(bool moved) {
    if (!m_window || m_headless) return;
    Uint32 now = SDL_GetTicks();
    if (moved) m_lastMotion = now;
    bool hide = m_fullscreen && now - m_lastMotion >= kCursorHideMs;
    if (hide != m_cursorHidden) {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
        m_cursorHidden = hide;
    }
}

void Window::Close() {
    SaveShape();
    m_remember = false;
    if (m_cursorHidden) SDL_ShowCursor(SDL_ENABLE);
    m_cursorHidden = false;
    if (m_renderer) {
        Texture::liveDevice = 0;
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(m_renderer));
    }
    if (m_surface) SDL_FreeSurface(static_cast<SDL_Surface*>(m_surface));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    m_renderer = m_surface = m_window = nullptr;
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (m_ownsEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    m_ownsVideo = m_ownsEvents = false;
    m_targetTried = false;
    m_backend = Backend::None;
    g_fingers.clear();
}

// Needs a window as well as a renderer; a surface target keeps the size set when it was opened.
void Window::RefreshSize() {
    if (m_renderer && m_window) SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(m_renderer), &m_width, &m_height);
}

void Window::ToggleFullscreen() {
    if (!m_window || m_headless) return;
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_window), m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
    UpdateCursor(true);
}

void Window::PollEvents(const std::function<void(const InputEvent&)>& input) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Mouse positions are in window points; the drawable may have more pixels (high DPI).
    float scaleX = 1, scaleY = 1;
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &ww, &wh);
        if (ww > 0 && wh > 0) {
            scaleX = float(m_width) / float(ww);
            scaleY = float(m_height) / float(wh);
        }
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: Engine::Get().Quit(0); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        NoteWindowedSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: Pause(PauseReason::Minimised, input); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: Engine::Get().SetPaused(PauseReason::Minimised, false); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Pause(PauseReason::Unfocused, input); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Get().SetPaused(PauseReason::Unfocused, false); break;
                    default: break;
                }
                break;
            // A phone sends the app to the background and brings it back.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: Pause(PauseReason::Background, input); break;
            case SDL_APP_DIDENTERFOREGROUND: Engine::Get().SetPaused(PauseReason::Background, false); break;
            case SDL_KEYDOWN: {
                if (ev.key.repeat) break;
                SDL_Keycode k = ev.key.keysym.sym;
                if (k == SDLK_F11) {
                    ToggleFullscreen();
                } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    input({InputEvent::Type::Back, 0, 0, 0, int(k)});
                } else {
                    input({InputEvent::Type::Key, 0, 0, 0, int(k)});
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                m_mouseDown = true;
                m_mouseX = float(ev.button.x) * scaleX, m_mouseY = float(ev.button.y) * scaleY;
                input({InputEvent::Type::Down, 0, m_mouseX, m_mouseY, 0});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) UpdateCursor(true);
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
                m_mouseX = float(ev.motion.x) * scaleX, m_mouseY = float(ev.motion.y) * scaleY;
                input({InputEvent::Type::Move, 0, m_mouseX, m_mouseY, 0});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
                m_mouseDown = false;
                input({InputEvent::Type::Up, 0, float(ev.button.x) * scaleX, float(ev.button.y) * scaleY, 0});
                break;
            case SDL_FINGERDOWN: {
                Finger f{FreeFingerId(m_mouseDown), ev.tfinger.x * float(m_width), ev.tfinger.y * float(m_height)};
                g_fingers[ev.tfinger.fingerId] = f;
                input({InputEvent::Type::Down, f.id, f.x, f.y, 0});
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = g_fingers.find(ev.tfinger.fingerId);
                if (it == g_fingers.end()) break;
                it->second.x = ev.tfinger.x * float(m_width), it->second.y = ev.tfinger.y * float(m_height);
                input({InputEvent::Type::Move, it->second.id, it->second.x, it->second.y, 0});
                break;
            }
            case SDL_FINGERUP: {
                auto it = g_fingers.find(ev.tfinger.fingerId);
                if (it == g_fingers.end()) break;
                int id = it->second.id;
                g_fingers.erase(it);
                input({InputEvent::Type::Up, id, ev.tfinger.x * float(m_width), ev.tfinger.y * float(m_height), 0});
                break;
            }
            default: break;
        }
    }
    UpdateCursor(false);
    // SDL keeps the screen saver off while a window is open; a game paused in the background
    // lets it come back, unless the user asked SDL to allow it all along.
    if (m_window && !m_headless && !m_screenSaverChosen && Engine::Get().paused() != m_screenSaverAllowed) {
        m_screenSaverAllowed = !m_screenSaverAllowed;
        if (m_screenSaverAllowed) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
    }
}

void Window::Pause(PauseReason reason, const std::function<void(const InputEvent&)>& input) {
    // A finger held as the app goes away is never seen lifted: lift it here, so nothing is
    // still pressed (a bus still driving) when the game comes back.
    for (auto& [sdlId, f] : g_fingers) input({InputEvent::Type::Up, f.id, f.x, f.y, 0});
    g_fingers.clear();
    if (m_mouseDown) input({InputEvent::Type::Up, 0, m_mouseX, m_mouseY, 0});
    m_mouseDown = false;
    Engine::Get().SetPaused(reason, true);
}

void Window::NoteWindowedSize() {
    if (!m_window || m_headless) return;
    Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(m_window));
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &m_windowedWidth, &m_windowedHeight);
}

}  // namespace sr
