#pragma once
// A headless engine with a 1024 x 768 screen, an orthographic main camera showing 100 pixels a
// world unit, and a canvas at the origin, so canvas pixel (x, y) sits under a known screen point.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineHarness.h"
#include "MainCamera.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/paint/AreaPaint.h"

namespace sr::test {

class PaintTest : public ::testing::Test {
protected:
    EngineHarness h;
    AreaPaint* paint = nullptr;
    std::shared_ptr<Texture> tex;

    static constexpr Color32 kGrey{100, 100, 100, 255};

    void SetUp() override { OrthoMainCamera(3.84f); }

    // A w x h canvas of `fill`; Start runs in the frame after.
    AreaPaint& MakeCanvas(int width, int height, Color32 fill = kGrey) {
        tex = Texture::Create(width, height, fill);
        tex->name = "test canvas";
        Entity* e = Entity::Create("Canvas");
        paint = e->AddComponent<AreaPaint>();
        paint->_LayerMask = -1;
        paint->_PaintTex = tex;
        h.Frame();
        return *paint;
    }

    // The screen point over the middle of canvas pixel (x, y).
    Vec2 At(float x, float y) const {
        return {512.f - float(tex->width()) / 2 + x + 0.5f, 384.f + float(tex->height()) / 2 - y - 0.5f};
    }
    void Down(float x, float y, int id = 0) { Vec2 p = At(x, y); h.Down(id, p.x, p.y); }
    void Move(float x, float y, int id = 0) { Vec2 p = At(x, y); h.Move(id, p.x, p.y); }
    void Up(float x, float y, int id = 0) { Vec2 p = At(x, y); h.Up(id, p.x, p.y); }
    void OffCanvasMove(int id = 0) { h.Move(id, 20, 20); }

    std::vector<uint8_t> Pixels() const {
        auto raw = tex->GetRawTextureData();
        return {raw.begin(), raw.end()};
    }
    Color32 Pixel(int x, int y) const { return tex->GetPixel32(x, y); }
    // The canvas as it would be after stamping the current brush at each point, from `start`.
    std::vector<uint8_t> Expected(std::vector<uint8_t> start, const std::vector<std::pair<int, int>>& points) const {
        paint::BlendWeights w(paint->m_AlphaStrength);
        for (auto [x, y] : points)
            paint::Stamp({start.data(), tex->width(), tex->height()},
                         {paint->m_BrushPixels.data(), paint->m_BrushWidth, paint->m_BrushHeight},
                         x - paint->m_BrushWidthHalf, y - paint->m_BrushHeightHalf, w);
        return start;
    }
    int Painted(const std::vector<uint8_t>& before) const {
        auto now = Pixels();
        int n = 0;
        for (size_t i = 0; i < now.size(); i += 4)
            n += now[i] != before[i] || now[i + 1] != before[i + 1] || now[i + 2] != before[i + 2];
        return n;
    }
};

}  // namespace sr::test
