#pragma once
// Sprite: a rectangle of a texture with a pivot, at 100 pixels a world unit.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace sr {

struct Sprite {
    std::string name;                   // "atlas/sprite" for atlas regions
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, w = 0, h = 0;     // pixels, from the image's top-left
    Vec2 pivot{0.5f, 0.5f};             // 0..1 from the bottom-left of the rectangle
    float pixelsPerUnit = 100;

    Vec2 size() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }  // world units
    // Texture coordinates of the rectangle (v = 0 at the image's bottom).
    float u0() const;
    float u1() const;
    float v0() const;  // bottom edge
    float v1() const;  // top edge

    // A whole texture as one sprite.
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> tex, Vec2 pivot = {0.5f, 0.5f},
                                                     float pixelsPerUnit = 100);
};

}  // namespace sr
