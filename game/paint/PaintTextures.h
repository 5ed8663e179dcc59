#pragma once
// Textures whose pixels the paint tools read: a canvas design, a brush, a pattern, a sticker.
// A name is an atlas sprite ("paintkit/brush_round"), copied out of its page into a texture
// of its own, or a picture resource ("Textures/x"). Copies are cached while anyone holds them,
// so a brush is decoded once however many buttons name it.
#include <memory>
#include <string_view>

namespace sr {

class Texture;
struct Sprite;

// Null, with a warning naming it, when there is no such sprite or picture.
std::shared_ptr<Texture> LoadReadableTexture(std::string_view name);
// The pixels of a sprite's rectangle as a texture of that size (row 0 at the bottom).
std::shared_ptr<Texture> CopySpritePixels(const Sprite& sprite);

}  // namespace sr
