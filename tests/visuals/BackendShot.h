#pragma once
// The real engine and the built game assets, headless, drawn by the backend a test names:
// "software" (the exact rasteriser) or "opengl" (llvmpipe, linear filtering, as players see
// it). With SR_SHOTS_DIR set every frame read is also kept there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "EngineHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace sr::test {

class BackendShot : public ::testing::TestWithParam<const char*> {
protected:
    void Boot(int w, int h) {
        setenv("SR_HEADLESS_RENDERER", GetParam(), 1);
        EngineOptions o = EngineHarness::Defaults();
        o.width = w;
        o.height = h;
        harness = std::make_unique<EngineHarness>(o);
        ASSERT_NE(RenderSystem::Get(), nullptr);
    }
    void TearDown() override {
        frame.reset();
        harness.reset();
        unsetenv("SR_HEADLESS_RENDERER");
    }
    Camera* MakeCamera(bool orthographic, Vec3 at, Color background) {
        Entity* e = Entity::Create("Main Camera");
        e->tag = "MainCamera";
        e->transform().position(at);
        auto* c = e->AddComponent<Camera>();
        c->orthographic = orthographic;
        c->backgroundColor = background;
        return c;
    }
    // Draws the frame now and keeps it for At().
    void Shoot(const std::string& name) {
        RenderSystem::Get()->DrawFrame();
        frame = RenderSystem::Get()->ReadScreen();
        ASSERT_NE(frame, nullptr);
        if (const char* dir = std::getenv("SR_SHOTS_DIR"))
            frame->SavePNG(std::string(dir) + "/" + name + "_" + GetParam() + ".png");
    }
    int width() const { return frame->width(); }
    int height() const { return frame->height(); }
    Color32 At(int x, int y) const { return frame->GetPixel32(x, frame->height() - 1 - y); }  // origin top-left

    std::unique_ptr<EngineHarness> harness;
    std::shared_ptr<Texture> frame;
};

inline int Distance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

}  // namespace sr::test
