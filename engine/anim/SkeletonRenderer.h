#pragma once
// SkeletonRenderer: draws the pose of the SkeletonAnimation on its entity, one textured quad
// per slot that shows an attachment, back to front in slot order. Its sortingOrder is the
// character's drawing order against everything else.
//
// The quads are worked out once per pose shown (Skeleton::poseVersion) and shared by the
// visibility test, the frame's culling and drawing.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace sr {

class SkeletonAnimation;
class SkeletonData;
class Skeleton;

class SkeletonRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;

protected:
    bool GetBoundsKey(BoundsKey& key) const override;

private:
    struct Quad {
        const Sprite* sprite;
        Vec2 corners[4];  // entity space (z = 0)
        Color color;      // the slot's
    };
    // An attachment's sprite and its corners in its bone's space, which never change.
    struct Shape {
        std::shared_ptr<const Sprite> sprite;
        Vec2 corners[4];
        bool looked = false;
    };
    Skeleton* CurrentSkeleton() const;
    // The quads of the pose shown now.
    const std::vector<Quad>& Quads() const;
    void ShapesFor(const std::shared_ptr<const SkeletonData>& data) const;  // the data in use
    const Shape& ShapeFor(size_t slot, int attachment) const;
    mutable std::shared_ptr<const SkeletonData> m_cachedFor;  // held: a reload cannot reuse its address
    mutable std::vector<std::vector<Shape>> m_shapes;
    mutable Ref<SkeletonAnimation> m_animation;
    mutable std::vector<Quad> m_quads;
    mutable Vec2 m_quadsMin, m_quadsMax;  // their box
    mutable const Skeleton* m_quadsOf = nullptr;
    mutable uint64_t m_quadsPose = 0;
};

}  // namespace sr
