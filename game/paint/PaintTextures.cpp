/*
 * Turns a picture name into a texture whose bytes can be read, and hands the same texture to later
 * callers while anyone still holds it. A name under "Textures/" is loaded as a resource; any other
 * is looked up in the atlases and its rectangle copied out of the page.
 */
#include "game/paint/PaintTextures.h"

#include <cstring>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace sr {

std::shared_ptr<Texture> CopySpritePixels(const Sprite& sprite) {
    const Texture* page = sprite.texture.get();
    if (!page || sprite.w <= 0 || sprite.h <= 0 || sprite.x < 0 || sprite.y < 0 || sprite.x + sprite.w > page->width() ||
        sprite.y + sprite.h > page->height())
        return nullptr;
    auto tex = Texture::Create(sprite.w, sprite.h);
    tex->name = sprite.name;
    auto src = page->GetRawTextureData();
    auto dst = tex->MutableRawTextureData();
    const size_t row = size_t(sprite.w) * 4;
    // Sprite rectangles count rows from the page's top; textures from the bottom.
    const int firstRow = page->height() - sprite.y - sprite.h;
    // On a page 100 rows high, a sprite at y 10 with h 20 starts at row 100 - 10 - 20 = 70, so
    // rows 70 to 89 are copied.
    for (int i = 0; i < sprite.h; ++i)
        std::memcpy(dst.data() + size_t(i) * row,
                    src.data() + (size_t(firstRow + i) * size_t(page->width()) + size_t(sprite.x)) * 4, row);
    return tex;
}

std::shared_ptr<Texture> LoadReadableTexture(std::string_view name) {
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
    if (name.empty()) return nullptr;
    // An entry whose texture has been released falls through to a fresh load, which replaces it
    // below.
    if (auto it = cache.find(name); it != cache.end())
        if (auto t = it->second.lock()) return t;
    std::shared_ptr<Texture> tex;
    if (name.rfind("Textures/", 0) == 0) {
        tex = Texture::LoadResource(name);
    } else if (auto sprite = Atlas::FindSprite(name)) {
        tex = CopySpritePixels(*sprite);
        if (!tex) Log::Warning("Paint: sprite '" + std::string(name) + "' lies outside its atlas page");
    }
    // Failures are not remembered, so the next call with that name tries again.
    if (tex) cache[std::string(name)] = tex;
    return tex;
}

}  // namespace sr
