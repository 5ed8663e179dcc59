#pragma once
// UISprite: an atlas sprite stretched over the widget's rectangle, tinted by its colour and
// final alpha. MakePixelPerfect sizes the widget to the sprite's pixels.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Atlas.h"
#include "engine/ui/UIWidget.h"

namespace sr {

class UISprite : public UIWidget {
public:
    const std::string& atlasName() const { return m_atlasName; }
    const std::string& spriteName() const { return m_spriteName; }
    // A sprite of the current atlas by its short name.
    void spriteName(std::string_view name);
    // "atlas/sprite".
    void SetSprite(std::string_view fullName);
    std::shared_ptr<const Atlas> atlas() const;
    std::shared_ptr<const Sprite> sprite() const;
    void MakePixelPerfect();

    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;

private:
    void Resolve() const;
    std::string m_atlasName, m_spriteName;
    mutable std::string m_resolvedAtlas, m_resolvedSprite;
    mutable std::shared_ptr<const Atlas> m_atlas;
    mutable std::shared_ptr<const Sprite> m_sprite;
};

}  // namespace sr
