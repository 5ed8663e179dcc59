/*
 * Draws a texture, or the part between uvMin and uvMax, over the widget's rectangle. Loading from
 * texturePath on first need and handing a texture in both fill the same cached pointer.
 */
#include "engine/ui/UITexture.h"

#include <cmath>

#include "engine/core/Fields.h"

namespace sr {

std::shared_ptr<Texture> UITexture::mainTexture() const {
    if (!texturePath.empty() && texturePath != m_loadedPath) {
        // Recorded before the load, so a failed path is not tried again on each draw.
        m_loadedPath = texturePath;
        m_texture = Texture::LoadResource(texturePath);
    }
    return m_texture;
}

void UITexture::mainTexture(std::shared_ptr<Texture> tex) {
    m_texture = std::move(tex);
    // A path not yet loaded would otherwise replace the given texture on the next read.
    texturePath.clear();
    m_loadedPath.clear();
}

void UITexture::MakePixelPerfect() {
    if (auto t = mainTexture()) {
        // A texture 256 pixels wide with u from 0.25 to 0.75 gives a width of 128.
        width = int32_t(std::lround(t->width() * (uvMax.x - uvMin.x)));
        height = int32_t(std::lround(t->height() * (uvMax.y - uvMin.y)));
    }
}

void UITexture::Draw(RenderContext& ctx) {
    auto t = mainTexture();
    if (!t) return;
    DrawRect(ctx, t.get(), uvMin.x, uvMin.y, uvMax.x, uvMax.y);
}

void UITexture::Reflect(Fields& f) {
    UIWidget::Reflect(f);
    f("texture", texturePath);
    f("uvMin", uvMin);
    f("uvMax", uvMax);
}

SR_COMPONENT(UITexture);

}  // namespace sr
