/*
 * Draws one atlas sprite, chosen by two names that can change at any time. The setters only store
 * names; Resolve compares them with the ones last looked up and refreshes the cached atlas and
 * sprite. Drawing, sizing and the getters all go through it, so they see the current names.
 */
#include "engine/ui/UISprite.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace sr {

void UISprite::spriteName(std::string_view name) { m_spriteName = std::string(name); }

void UISprite::SetSprite(std::string_view fullName) {
    size_t slash = fullName.find('/');
    // Without a slash both names stay as they were.
    if (slash == std::string_view::npos) {
        Log::Warning("UISprite: '" + std::string(fullName) + "' is not an \"atlas/sprite\" name");
        return;
    }
    // Splits at the first slash: "Common/icons/star" gives atlas "Common" and sprite "icons/star".
    m_atlasName = std::string(fullName.substr(0, slash));
    m_spriteName = std::string(fullName.substr(slash + 1));
}

// Data and game code change the names freely; what they name is looked up on first use.
void UISprite::Resolve() const {
    if (m_resolvedAtlas != m_atlasName) {
        m_resolvedAtlas = m_atlasName;
        m_atlas = m_atlasName.empty() ? nullptr : Atlas::Load(m_atlasName);
        // Forces a new lookup below even if the sprite name is unchanged, since the old sprite
        // belongs to the previous atlas.
        m_resolvedSprite.clear();
        m_sprite = nullptr;
    }
    if (m_resolvedSprite != m_spriteName || (!m_sprite && !m_spriteName.empty() && m_atlas)) {
        m_resolvedSprite = m_spriteName;
        m_sprite = nullptr;
        if (m_atlas && !m_spriteName.empty()) {
            m_sprite = m_atlas->Find(m_spriteName);
            if (!m_sprite) Log::Warning("UISprite: no sprite '" + m_spriteName + "' in atlas '" + m_atlasName + "'");
        }
    }
}

std::shared_ptr<const Atlas> UISprite::atlas() const {
    Resolve();
    return m_atlas;
}

std::shared_ptr<const Sprite> UISprite::sprite() const {
    Resolve();
    return m_sprite;
}

void UISprite::MakePixelPerfect() {
    // With no sprite resolved, the widget keeps its size.
    if (auto s = sprite()) {
        width = s->w;
        height = s->h;
    }
}

void UISprite::Draw(RenderContext& ctx) {
    auto s = sprite();
    if (!s) return;
    DrawRect(ctx, s->texture.get(), s->u0(), s->v0(), s->u1(), s->v1());
}

void UISprite::Reflect(Fields& f) {
    UIWidget::Reflect(f);
    f("atlas", m_atlasName);
    f("spriteName", m_spriteName);
    f.shows(m_atlasName);
}

SR_COMPONENT(UISprite);

}  // namespace sr
