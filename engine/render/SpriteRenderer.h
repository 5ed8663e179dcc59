#pragma once
// SpriteRenderer: one atlas sprite at the entity's transform, around the sprite's pivot,
// tinted by `color` (alpha included) and optionally mirrored.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace sr {

class SpriteRenderer : public Renderer {
public:
    bool flipX = false;
    bool flipY = false;

    // "atlas/sprite"; empty draws nothing.
    const std::string& spriteName() const { return m_spriteName; }
    void SetSprite(std::string_view fullName);
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::shared_ptr<const Sprite>& sprite() const { return m_sprite; }

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;
    void Awake() override;

protected:
    bool GetBoundsKey(BoundsKey& key) const override;
    bool IndexBox(Bounds& box, std::vector<ObjectId>& notices) const override;

private:
    std::string m_spriteName;
    std::shared_ptr<const Sprite> m_sprite;
    bool m_nameChanged = true;  // m_sprite may not match m_spriteName
    void Resolve();
};

}  // namespace sr
