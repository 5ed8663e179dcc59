/*
 * Renders a string to a texture and takes the widget's size from it. Refresh compares the inputs
 * with those of the last build, so calling it on each draw is cheap, and a direct change to
 * fontSize or maxWidth shows at the next draw.
 */
#include "engine/ui/UILabel.h"

#include "engine/core/Fields.h"
#include "engine/render/Font.h"

namespace sr {

void UILabel::text(std::string t) {
    m_text = std::move(t);
    Refresh();
}

void UILabel::Awake() {
    UIWidget::Awake();
    Refresh();
}

void UILabel::Refresh() {
    if (m_builtText == m_text && m_builtSize == fontSize && m_builtWidth == maxWidth) return;
    m_builtText = m_text;
    m_builtSize = fontSize;
    m_builtWidth = maxWidth;
    m_texture.reset();
    if (!m_text.empty())
        if (auto font = Font::Get(fontSize)) m_texture = font->Render(m_text, maxWidth);
    // Without a texture, as for empty text, the widget shrinks to 0 by 0.
    width = m_texture ? m_texture->width() : 0;
    height = m_texture ? m_texture->height() : 0;
}

Texture* UILabel::TextTexture() {
    Refresh();
    return m_texture.get();
}

void UILabel::Draw(RenderContext& ctx) {
    if (Texture* t = TextTexture()) DrawRect(ctx, t, 0, 0, 1, 1);
}

void UILabel::Reflect(Fields& f) {
    UIWidget::Reflect(f);
    f("text", m_text);
    f("fontSize", fontSize);
    f("maxWidth", maxWidth);
}

SR_COMPONENT(UILabel);

}  // namespace sr
