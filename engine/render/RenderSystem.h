#pragma once
// RenderSystem: the engine system that owns the window and draws the frame.
//
//   AfterLateUpdate   visibility: the renderers a camera may see (RenderIndex) tested against
//                     every camera, each frame
//   Render(capture)   build the frame (cull, sort, project, batch into a DrawList) and draw it;
//                     headless runs draw only when a screenshot is due, and build the draw list
//                     when frames are measured
//
// The registries of renderers and cameras are process-wide, so components work in tests
// without a window; BuildFrame and UpdateVisibility need no device at all.
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace sr {

class Renderer;
class Camera;
class Texture;
class Window;

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    static RenderSystem* Get();  // null before the engine starts it

    const char* name() const override { return "render"; }
    int order() const override { return -100; }
    bool Startup() override;
    void PollEvents() override;
    void AfterLateUpdate() override;
    void Render(bool capture) override;
    void Shutdown() override;

    Window& window() { return *m_window; }
    bool hasWindow() const { return m_window != nullptr; }

    // The CPU half of a frame: cull, sort, project and batch for every camera.
    static void BuildFrame(DrawList& out, int screenW, int screenH);
    // Tests each renderer against the cameras and raises visibility changes.
    static void UpdateVisibility();

    // Draws the current frame now (uploading changed textures) and keeps it on the target.
    void DrawFrame();
    // The last drawn frame's pixels (row 0 at the bottom), or null without a device.
    std::shared_ptr<Texture> ReadScreen();
    // Draws and writes a PNG; false with an error in the log.
    bool SaveScreenshot(const std::string& path);

    // The GUI layer: drawn over every camera after the scene and before the frame is read or
    // shown. Listeners draw with DrawScreenTexture or, the debug console, on window().sdlRenderer().
    // What they draw is what the last GUI pass (OnGUI) prepared.
    static Event<RenderSystem&>& guiLayer();
    // Stretches a texture over the whole screen, tinted (the fade overlay).
    void DrawScreenTexture(Texture& tex, Color tint);

    // Sends a texture's changed pixels to the device (done for every texture drawn).
    void Upload(Texture& tex);
    const DrawList& lastFrame() const { return m_list; }
    int uploadsLastFrame() const { return m_uploads; }

    // Registries (kept by the components themselves). Inside a visibility handler the list
    // of renderers may hold nulls where renderers were destroyed during the pass.
    static const std::vector<Renderer*>& renderers();
    static const std::vector<Camera*>& cameras();
    static void Register(Renderer& r);
    static void Unregister(Renderer& r);
    static void Register(Camera& c);
    static void Unregister(Camera& c);

private:
    void Submit(const DrawList& list);
    // Textured triangles cut smaller for the software renderer (see RenderSystem.cpp).
    std::vector<ScreenVertex> m_pieces;
    std::vector<int> m_pieceIndices;
    std::vector<ScreenVertex> m_flat;
    std::vector<int> m_flatIndices;
    bool SaveScreenshotOfDrawn(const std::string& path);
    std::unique_ptr<Window> m_window;
    DrawList m_list;
    int m_uploads = 0;
};

}  // namespace sr
