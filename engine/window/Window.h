#pragma once
// Window: the SDL window and its renderer, or in headless runs an off-screen target of the
// same size. Windowed: resizable, high-DPI aware (sizes are drawable pixels), fullscreen
// toggled with F11 or --fullscreen; the windowed size and the full-screen choice are stored
// with the settings and come back at the next start, shrunk to the display's usable area if
// they no longer fit; in full screen an idle cursor hides; paused in the background, the
// screen saver may run. Headless: SDL's "offscreen" video driver with OpenGL on llvmpipe when
// it works, else SDL's software renderer drawing into a surface.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/EngineOptions.h"
#include "engine/app/EngineSystem.h"

namespace sr {

class Window {
public:
    enum class Backend { None, OpenGL, Software };

    ~Window();
    // False (with an error in the log) when no window or target could be made.
    bool Open(const EngineOptions& options);
    void Close();

    // Forwards SDL events: touches and the mouse (finger 0) as InputEvents, Escape and the
    // Android back key as Back, other keys as Key; handles F11, resizes and quit requests;
    // minimising, losing focus and going to the background pause the engine until undone.
    void PollEvents(const std::function<void(const InputEvent&)>& input);
    void ToggleFullscreen();
    // The largest size of the same shape that fits the area; a size that fits is kept.
    static void FitInside(int& width, int& height, int areaWidth, int areaHeight);
    bool fullscreen() const { return m_fullscreen; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    // The backend drawn with. A headless window makes its off-screen target when first asked
    // (this, or sdlRenderer()), so a run that captures nothing never starts a GPU context.
    Backend backend();
    bool headless() const { return m_headless; }
    // SDL_Renderer*, SDL_Window*: for the render system and the debug console only.
    void* sdlRenderer();
    void* sdlWindow() const { return m_window; }
    // Whether the target exists yet (asking makes none).
    bool hasRenderer() const { return m_renderer != nullptr; }
    // The pixel format used for textures on this backend (an SDL_PixelFormatEnum).
    uint32_t textureFormat() const { return m_textureFormat; }
    // Whether presenting is meant to wait for the display (vsync granted), and the display's
    // refresh rate (60 where it cannot be read).
    bool presentWaits() const { return m_presentWaits; }
    int refreshRate() const { return m_refreshRate; }

private:
    bool OpenHeadless(const EngineOptions& options);
    bool MakeHeadlessTarget();
    std::string m_headlessTitle;
    bool m_targetTried = false;
    void RefreshSize();
    // The remembered windowed size and full-screen choice, unless the command line gave them.
    static void RememberedShape(const EngineOptions& options, int& width, int& height, bool& fullscreen);
    void SaveShape();
    void NoteWindowedSize();
    void SetIcon(const std::string& relativePath);
    void UpdateCursor(bool moved);
    void* m_window = nullptr;
    void* m_renderer = nullptr;
    void* m_surface = nullptr;  // software target in headless runs
    Backend m_backend = Backend::None;
    bool m_headless = false, m_fullscreen = false, m_ownsVideo = false, m_ownsEvents = false;
    int m_width = 0, m_height = 0;
    uint32_t m_textureFormat = 0;
    bool m_presentWaits = false;
    int m_refreshRate = 60;
    bool m_mouseDown = false;
    float m_mouseX = 0, m_mouseY = 0;  // where the held mouse button was last seen
    void Pause(PauseReason reason, const std::function<void(const InputEvent&)>& input);
    bool m_remember = false, m_cursorHidden = false;
    bool m_screenSaverAllowed = false, m_screenSaverChosen = false;
    int m_windowedWidth = 0, m_windowedHeight = 0;
    uint32_t m_lastMotion = 0;
};

}  // namespace sr
