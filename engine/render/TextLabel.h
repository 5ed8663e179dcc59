#pragma once
// TextLabel: a line (or wrapped block) of text drawn at the entity, 100 font pixels a world
// unit, tinted by `color`, placed by `pivot` (0..1 from the bottom-left of the text's box).
// Not to be confused with UILabel: TextLabel is a world renderer (a sign on the road, seen by
// the scene's cameras, sorted by sorting layer and culled like a sprite); UILabel is a UI
// widget, laid out in UI units under a UIRoot and drawn by the UI camera with its panel's alpha.
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace sr {

class TextLabel : public Renderer {
public:
    std::string text;
    int32_t fontSize = 32;      // pixels
    int32_t maxWidth = 0;       // pixels; 0 = one line
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // Size of the rendered text in world units (zero when empty).
    Vec2 size() const;
    // The texture holding the current text (rebuilt when text, size or width changed).
    Texture* TextTexture() const;

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;

private:
    void Refresh() const;
    mutable std::shared_ptr<Texture> m_texture;
    mutable std::string m_builtText;
    mutable int m_builtSize = 0, m_builtWidth = -1;
};

}  // namespace sr
