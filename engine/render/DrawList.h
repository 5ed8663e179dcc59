#pragma once
// DrawList: one frame's geometry in screen pixels, batched by texture and blend mode in
// drawing order. The render system fills it (culling, sorting, projecting); a device then
// draws each batch with one SDL_RenderGeometry call, or a benchmark only records it.
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace sr {

enum class BlendMode : uint8_t { Alpha, Additive };

// Same layout as SDL_Vertex (checked where SDL is included).
struct ScreenVertex {
    float x, y;
    Color32 color;
    float u, v;  // SDL's convention: v = 0 at the first stored row, which is our bottom row
};

struct DrawBatch {
    Texture* texture = nullptr;  // null: untextured
    BlendMode blend = BlendMode::Alpha;
    int firstIndex = 0, indexCount = 0;
    // Index of the camera pass it belongs to (clip rectangle and clear).
    int pass = 0;
};

struct CameraPass {
    int x = 0, y = 0, w = 0, h = 0;  // viewport in pixels
    bool clear = false;              // solid colour clear
    Color32 clearColor;
};

class DrawList {
public:
    std::vector<ScreenVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> batches;
    std::vector<CameraPass> passes;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        passes.clear();
    }
    void BeginPass(const CameraPass& p) { passes.push_back(p); }
    // Room for `vertexCount` vertices and `indexCount` indices in the batch for this texture
    // and blend; returns the first new vertex's index. Indices are written by the caller
    // relative to the returned base.
    int Reserve(Texture* texture, BlendMode blend, int vertexCount, int indexCount);
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace sr
