#pragma once
// SkeletonRenderer: draws the pose of the SkeletonAnimation on its entity, one textured quad
// per slot that shows an attachment, back to front in slot order. Its sortingOrder is the
// character's drawing order against everything else.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace sr {

class SkeletonAnimation;
class SkeletonData;
struct Slot;
struct Bone;

class SkeletonRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

private:
    // Calls fn(sprite, corners in entity space, slot) for every drawn slot.
    template <class Fn>
    void ForEachQuad(Fn&& fn) const;
    const Sprite* SpriteFor(const std::shared_ptr<const SkeletonData>& data, size_t slot, int attachment) const;
    mutable std::shared_ptr<const SkeletonData> m_cachedFor;  // held: a reload cannot reuse its address
    mutable std::vector<std::vector<std::shared_ptr<const Sprite>>> m_sprites;
    mutable std::vector<std::vector<bool>> m_looked;
};

}  // namespace sr
