/*
 * Opens the SDL window or off-screen target with its renderer, and turns SDL events into
 * InputEvents. Open either creates a window and tries an accelerated renderer before a software
 * one, or hands over to OpenHeadless. Both paths settle the backend, texture format and size, then
 * give Texture::liveDevice a new number, which Close sets back to 0. PollEvents reports positions
 * in drawable pixels, so it relies on the size that RefreshSize keeps current.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace sr {

namespace {
// Counts the devices opened so far. It is raised before use, so a live device is never numbered 0,
// the value Close sets for none.
uint64_t g_devices = 0;
// Touch ids for game code: the smallest free number, shared with the mouse (always 0),
// so the first finger is 0 as on a phone.
std::map<SDL_FingerID, int> g_fingers;
// With fingers 0 and 2 held the next one gets 1. While the mouse button is down 0 counts as taken,
// so a first finger gets 1.
int FreeFingerId(bool mouseDown) {
    std::set<int> used;
    for (auto& [f, id] : g_fingers) used.insert(id);
    if (mouseDown) used.insert(0);
    int id = 0;
    while (used.count(id)) ++id;
    return id;
}
}  // namespace

Window::~Window() { Close(); }

// A failure returns with whatever was already made still held in the members; Close, which the
// destructor also calls, releases it.
bool Window::Open(const EngineOptions& options) {
    m_headless = options.headless;
    if (m_headless) return OpenHeadless(options);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches come as touches only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Window: cannot start video: ") + SDL_GetError());
            return false;
        }
        // Remembers who started video, so Close does not shut down a subsystem that was already
        // running.
        m_ownsVideo = true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Sunny Road", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!m_window) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        return false;
    }
    m_fullscreen = options.fullscreen;
    m_renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(m_window), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m_renderer) {
        m_backend = Backend::OpenGL;
    } else {
        Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        // Second attempt on the same window; only when this fails too does Open give up.
        m_renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(m_window), -1, SDL_RENDERER_SOFTWARE);
        m_backend = Backend::Software;
    }
    if (!m_renderer) {
        Log::Error(std::string("Window: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(static_cast<SDL_Renderer*>(m_renderer), &info);
    // The renderer's own name has the last word, since the texture format below is chosen by
    // backend.
    if (std::string(info.name) == "software") m_backend = Backend::Software;
    // Measured: raw RGBA uploads are fast as RGBA32 on OpenGL and as ARGB8888 in software.
    m_textureFormat = m_backend == Backend::Software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    // Set only after a renderer exists, so a failed Open leaves the previous value alone.
    Texture::liveDevice = ++g_devices;
    RefreshSize();
    return true;
}

// Tries OpenGL on a hidden window first, then a software renderer on a plain surface. Each failed
// step of the first attempt falls through to the second.
bool Window::OpenHeadless(const EngineOptions& options) {
    const char* choice = SDL_getenv("SR_HEADLESS_RENDERER");  // "software" forces the exact rasteriser
    bool wantGL = !(choice && std::string(choice) == "software");
    // The driver hint is read when video starts, so the attempt is skipped if video is already
    // running.
    if (wantGL && !SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            m_ownsVideo = true;
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            m_window = SDL_CreateWindow("Sunny Road", 0, 0, options.width, options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (m_window) m_renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(m_window), -1, SDL_RENDERER_ACCELERATED);
            if (m_renderer) {
                m_backend = Backend::OpenGL;
                m_textureFormat = SDL_PIXELFORMAT_RGBA32;
            } else {
                Log::Info(std::string("Window: off-screen OpenGL unavailable (") + SDL_GetError() + "), using software");
                // The window is of no use without its renderer. Video itself stays up and is shut
                // down by Close through m_ownsVideo.
                if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
                m_window = nullptr;
            }
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        }
    }
    if (!m_renderer) {
        auto* surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            Log::Error(std::string("Window: cannot create the off-screen target: ") + SDL_GetError());
            return false;
        }
        // The renderer draws into this surface without owning it, so the member keeps it until
        // Close has destroyed the renderer.
        m_surface = surface;
        m_renderer = SDL_CreateSoftwareRenderer(surface);
        if (!m_renderer) {
            Log::Error(std::string("Window: cannot create the software renderer: ") + SDL_GetError());
            return false;
        }
        m_backend = Backend::Software;
        m_textureFormat = SDL_PIXELFORMAT_ARGB8888;
    }
    // The requested size is taken as it is, with no high-DPI scaling.
    m_width = options.width;
    m_height = options.height;
    Texture::liveDevice = ++g_devices;
    return true;
}

// The order matters: the renderer goes before the surface or window it draws into, and liveDevice
// is cleared first because destroying an SDL renderer also frees its textures. The pointers end up
// null, so a second call, such as the destructor's after an explicit Close, finds nothing to
// release.
void Window::Close() {
    if (m_renderer) {
        Texture::liveDevice = 0;
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(m_renderer));
    }
    if (m_surface) SDL_FreeSurface(static_cast<SDL_Surface*>(m_surface));
    if (m_window) SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    m_renderer = m_surface = m_window = nullptr;
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
    m_backend = Backend::None;
    g_fingers.clear();
}

// Needs a window as well as a renderer; a surface target keeps the size set when it was opened.
void Window::RefreshSize() {
    if (m_renderer && m_window) SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(m_renderer), &m_width, &m_height);
}

void Window::ToggleFullscreen() {
    // Headless runs are refused even when they have a hidden window.
    if (!m_window || m_headless) return;
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_window), m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

void Window::PollEvents(const std::function<void(const InputEvent&)>& input) {
    // A headless software run may never have started video, and then no events are read.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Mouse positions are in window points; the drawable may have more pixels (high DPI).
    float scaleX = 1, scaleY = 1;
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(m_window), &ww, &wh);
        if (ww > 0 && wh > 0) {
            // A window 800 points wide with a 1600-pixel drawable gives 2, so a mouse x of 100 is
            // reported as 200. Without a window the factor stays 1.
            scaleX = float(m_width) / float(ww);
            scaleY = float(m_height) / float(wh);
        }
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: Engine::Get().Quit(0); break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) RefreshSize();
                break;
            case SDL_KEYDOWN: {
                // A held key repeats its event; only the first press is passed on.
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
                // Mouse events that SDL makes from touches are dropped here as well as by the hint
                // in Open, or one tap would arrive twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                m_mouseDown = true;
                input({InputEvent::Type::Down, 0, float(ev.button.x) * scaleX, float(ev.button.y) * scaleY, 0});
                break;
            case SDL_MOUSEMOTION:
                // Motion is passed on only while the left button is held, so game code gets drags
                // and no hovering.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
                input({InputEvent::Type::Move, 0, float(ev.motion.x) * scaleX, float(ev.motion.y) * scaleY, 0});
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a recorded press is dropped, so each mouse Up follows a Down.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
                m_mouseDown = false;
                input({InputEvent::Type::Up, 0, float(ev.button.x) * scaleX, float(ev.button.y) * scaleY, 0});
                break;
            case SDL_FINGERDOWN: {
                int id = FreeFingerId(m_mouseDown);
                g_fingers[ev.tfinger.fingerId] = id;
                // SDL gives finger positions as 0..1 of the window, so they are multiplied by the
                // drawable size and not by scaleX: 0.5 on 1600 pixels is 800.
                input({InputEvent::Type::Down, id, ev.tfinger.x * float(m_width), ev.tfinger.y * float(m_height), 0});
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = g_fingers.find(ev.tfinger.fingerId);
                // A finger without a recorded press, such as one still held when Close cleared the
                // map, is ignored.
                if (it == g_fingers.end()) break;
                input({InputEvent::Type::Move, it->second, ev.tfinger.x * float(m_width), ev.tfinger.y * float(m_height), 0});
                break;
            }
            case SDL_FINGERUP: {
                auto it = g_fingers.find(ev.tfinger.fingerId);
                if (it == g_fingers.end()) break;
                // Copied out because erase invalidates the iterator. The number is free again
                // before the callback runs.
                int id = it->second;
                g_fingers.erase(it);
                input({InputEvent::Type::Up, id, ev.tfinger.x * float(m_width), ev.tfinger.y * float(m_height), 0});
                break;
            }
            default: break;
        }
    }
}

}  // namespace sr
