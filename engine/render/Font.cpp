/*
 * Opens the font at a pixel size through SDL_ttf and turns UTF-8 text into textures or
 * measurements. Get is the way in: it looks in a shared cache, starts SDL_ttf when first needed,
 * and hands even a failed attempt to the cache as null. The other methods use the handle it
 * stored.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace sr {

namespace {
ResourceCache<Font, int>& Cache() {
    static ResourceCache<Font, int> cache("fonts");
    return cache;
}
}  // namespace

Font::~Font() {
    // A font may outlive SDL_ttf, for instance in the static cache at exit, and must not be closed
    // after TTF_Quit.
    if (m_font && TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(m_font));
}

std::shared_ptr<Font> Font::Get(int pixelSize) {
    // Clamped before the lookup, so requests for 1 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto& cache = Cache();
    if (auto hit = cache.Find(pixelSize)) return *hit;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Font: cannot start SDL_ttf: ") + TTF_GetError());
        return cache.Put(pixelSize, nullptr);
    }
    const std::string path = Resources::fontPath();
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        // One flag serves all sizes, so a missing file is logged once and not per size.
        static bool reported = false;
        if (!reported) Log::Error("Font: cannot open '" + path + "': " + TTF_GetError());
        reported = true;
        return cache.Put(pixelSize, nullptr);
    }
    std::shared_ptr<Font> font(new Font());
    font->m_font = f;
    font->m_size = pixelSize;
    return cache.Put(pixelSize, font);
}

void Font::ClearCache() { Cache().Clear(); }

int Font::lineHeight() const { return TTF_FontLineSkip(static_cast<TTF_Font*>(m_font)); }

bool Font::Measure(std::string_view utf8, int& w, int& h) const {
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    std::string s(utf8);
    return TTF_SizeUTF8(static_cast<TTF_Font*>(m_font), s.c_str(), &w, &h) == 0;
}

std::shared_ptr<Texture> Font::Render(std::string_view utf8, int wrapWidth) const {
    if (utf8.empty()) return nullptr;
    std::string s(utf8);
    const SDL_Color white{255, 255, 255, 255};
    auto* font = static_cast<TTF_Font*>(m_font);
    SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, Uint32(wrapWidth))
                                         : TTF_RenderUTF8_Blended(font, s.c_str(), white);
    if (!surface) {
        Log::Error("Font: cannot render '" + s + "': " + TTF_GetError());
        return nullptr;
    }
    return Texture::FromSDLSurface(surface, "text:" + s);
}

}  // namespace sr
