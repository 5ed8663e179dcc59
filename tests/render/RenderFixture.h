#pragma once
// A headless engine with a temporary asset root holding a test atlas, and helpers to read
// the drawn frame. Each test picks the backend: the exact software rasteriser or OpenGL on
// llvmpipe, so colour paths of both (ARGB8888 and RGBA32 uploads) are exercised.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "EngineHarness.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace sr::test {

// The atlas "test": regions "red" (20x10, pivot centre), "green" (10x10, pivot bottom-left)
// and "split" (20x10: left half blue, right half yellow).
void WriteTestAssets(const std::string& root);

class RenderTest : public ::testing::Test {
protected:
    // `backend` is "software" or "opengl".
    void Boot(const std::string& backend, int w = 400, int h = 300);
    void TearDown() override;

    // An orthographic camera at z = -10 seeing `halfHeight` units above and below its centre.
    Camera* OrthoCamera(float halfHeight, Vec3 at = {0, 0, -10});
    // Draws now and returns the pixel at (x, y), origin top-left.
    Color32 Pixel(int x, int y);
    void Draw();
    Color32 At(int x, int y) const;  // from the last Draw
    int CountWhere(int x0, int y0, int x1, int y1, bool (*pred)(Color32)) const;

    std::unique_ptr<EngineHarness> harness;
    std::shared_ptr<Texture> frame;
    TempDir assets{"render"};
};

inline bool Near(Color32 a, Color32 b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace sr::test

namespace sr {
inline std::ostream& operator<<(std::ostream& o, const Color32& c) {
    return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace sr
