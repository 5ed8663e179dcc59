#pragma once
// UILabel: text in the game's font (Latin and Chinese), white glyphs tinted by the colour
// and final alpha. The widget takes the size of its text: one font pixel per UI unit,
// wrapped at maxWidth units when that is above zero.
// Not to be confused with TextLabel: UILabel is a UI widget (menus, buttons, the gate's digits)
// under a UIRoot, anchored and faded with its panel; TextLabel is a renderer placed in the world.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/UIWidget.h"

namespace sr {

class UILabel : public UIWidget {
public:
    const std::string& text() const { return m_text; }
    void text(std::string t);
    int32_t fontSize = 32;
    int32_t maxWidth = 0;

    // Builds the text's picture now and sizes the widget to it.
    void Refresh();
    Texture* TextTexture();

    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;
    void Awake() override;

private:
    std::string m_text;
    std::shared_ptr<Texture> m_texture;
    std::string m_builtText;
    int32_t m_builtSize = 0, m_builtWidth = -1;
};

}  // namespace sr
