#pragma once
// Font: the game's one font (Latin and Chinese glyphs, Resources::fontPath()) at a pixel
// size, through SDL2_ttf. Renders UTF-8 text into textures.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace sr {

class Font {
public:
    ~Font();
    // Cached by size; null (and one error) when the font file cannot be opened.
    static std::shared_ptr<Font> Get(int pixelSize);
    static void ClearCache();

    int pixelSize() const { return m_size; }
    int lineHeight() const;
    // White glyphs on transparent pixels, wrapped at wrapWidth pixels when > 0; null for "".
    std::shared_ptr<Texture> Render(std::string_view utf8, int wrapWidth = 0) const;
    bool Measure(std::string_view utf8, int& w, int& h) const;

private:
    Font() = default;
    void* m_font = nullptr;  // TTF_Font
    int m_size = 0;
};

}  // namespace sr
