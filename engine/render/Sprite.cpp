#include "engine/render/Sprite.h"

namespace sr {

// Stored rows are bottom first, so an image row y (from the top) sits at v = 1 - y / height.
float Sprite::u0() const { return texture && texture->width() ? float(x) / float(texture->width()) : 0.f; }
float Sprite::u1() const { return texture && texture->width() ? float(x + w) / float(texture->width()) : 1.f; }
float Sprite::v0() const { return texture && texture->height() ? 1.f - float(y + h) / float(texture->height()) : 0.f; }
float Sprite::v1() const { return texture && texture->height() ? 1.f - float(y) / float(texture->height()) : 1.f; }

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, Vec2 pivot, float pixelsPerUnit) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = tex->name;
    s->w = tex->width();
    s->h = tex->height();
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->texture = std::move(tex);
    return s;
}

}  // namespace sr
