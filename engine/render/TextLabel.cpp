/*
 * Turns a string into a textured quad. Refresh renders the text into a texture and keeps it until
 * the text, font size or wrap width changes. size() refreshes first and derives world units from
 * that texture, and bounds() and Draw() both start from size(), so culling and drawing use the
 * same box.
 */
#include "engine/render/TextLabel.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderContext.h"

namespace sr {

SR_COMPONENT(TextLabel);

void TextLabel::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("text", text);
    f("fontSize", fontSize);
    f("maxWidth", maxWidth);
    f("pivot", pivot);
    f("pixelsPerUnit", pixelsPerUnit);
}

void TextLabel::Refresh() const {
    if (m_builtText == text && m_builtSize == fontSize && m_builtWidth == maxWidth) return;
    // Recorded before rendering, so a font that fails to load is not tried again until one of the
    // three values changes.
    m_builtText = text;
    m_builtSize = fontSize;
    m_builtWidth = maxWidth;
    m_texture.reset();
    if (text.empty()) return;
    if (auto font = Font::Get(fontSize)) m_texture = font->Render(text, maxWidth);
}

Texture* TextLabel::TextTexture() const {
    Refresh();
    return m_texture.get();
}

Vec2 TextLabel::size() const {
    Refresh();
    if (!m_texture || pixelsPerUnit <= 0) return {};
    return {float(m_texture->width()) / pixelsPerUnit, float(m_texture->height()) / pixelsPerUnit};
}

namespace {
void Corners(Vec2 size, Vec2 pivot, Vec3 out[4]) {
    // A 200x50 pixel texture at 100 pixels a unit is 2 x 0.5; a centred pivot gives l = -1, r = 1,
    // b = -0.25, t = 0.25.
    float l = -pivot.x * size.x, r = l + size.x, b = -pivot.y * size.y, t = b + size.y;
    out[0] = {l, b, 0};
    out[1] = {l, t, 0};
    out[2] = {r, t, 0};
    out[3] = {r, b, 0};
}
}  // namespace

Bounds TextLabel::bounds() const {
    Bounds out;
    Vec2 s = size();
    if (s.x <= 0) return out;
    Vec3 c[4];
    Corners(s, pivot, c);
    const Mat4& m = transform().localToWorldMatrix();
    for (const Vec3& p : c) out.Encapsulate(m.MultiplyPoint3x4(p));
    return out;
}

void TextLabel::Draw(RenderContext& ctx) {
    // Must come before m_texture is used below: size() rebuilds it, and a positive width means it
    // exists.
    Vec2 s = size();
    if (s.x <= 0 || color.a <= 0) return;
    Vec3 c[4];
    Corners(s, pivot, c);
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ctx.AddQuad(m_texture.get(), BlendMode::Alpha, transform().localToWorldMatrix(), c, uv, Color32::From(color));
}

}  // namespace sr
