/*
 * Turns a posed skeleton into textured quads in two cached stages. Sprite rectangles are first
 * placed in bone space, which depends on the skeleton data alone; the bones' current world
 * matrices then carry those corners into entity space. Bounds, the bounds key and drawing go
 * through Quads(), which brings both stages up to date, so they work from the same geometry.
 */
#include "engine/anim/SkeletonRenderer.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderContext.h"

namespace sr {

SR_COMPONENT(SkeletonRenderer);

void SkeletonRenderer::ShapesFor(const std::shared_ptr<const SkeletonData>& dataPtr) const {
    if (m_cachedFor == dataPtr) return;
    const SkeletonData& data = *dataPtr;
    m_cachedFor = dataPtr;
    // Emptying the table first drops the previous data's shapes; the fresh entries start with
    // looked false, so ShapeFor fills each on first use.
    m_shapes.assign(data.slots.size(), {});
    for (size_t i = 0; i < data.slots.size(); ++i) m_shapes[i].resize(data.slots[i].attachments.size());
}

const SkeletonRenderer::Shape& SkeletonRenderer::ShapeFor(size_t slot, int attachment) const {
    const SkeletonData& data = *m_cachedFor;
    Shape& shape = m_shapes[slot][size_t(attachment)];
    if (!shape.looked) {
        // Looked up once: a missing sprite is reported once, then simply not drawn.
        shape.looked = true;
        const AttachmentData& att = data.slots[slot].attachments[size_t(attachment)];
        shape.sprite = Atlas::FindSprite(att.sprite);
        if (const Sprite* sprite = shape.sprite.get()) {
            Affine2 m = Affine2::TRS(att.position, att.rotation, att.scale);
            Vec2 size = sprite->size();
            // The pivot is a fraction of the size and lands on the local origin: a 2 by 1 sprite
            // with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1.
            float x0 = -sprite->pivot.x * size.x, x1 = x0 + size.x;
            float y0 = -sprite->pivot.y * size.y, y1 = y0 + size.y;
            shape.corners[0] = m.Apply({x0, y0});
            shape.corners[1] = m.Apply({x0, y1});
            shape.corners[2] = m.Apply({x1, y1});
            shape.corners[3] = m.Apply({x1, y0});
        }
    }
    return shape;
}

Skeleton* SkeletonRenderer::CurrentSkeleton() const {
    SkeletonAnimation* anim = m_animation.get();
    if (!anim || anim->destroyed()) {
        anim = entity().GetComponent<SkeletonAnimation>();
        m_animation = anim;
    }
    return anim ? anim->skeleton() : nullptr;
}

const std::vector<SkeletonRenderer::Quad>& SkeletonRenderer::Quads() const {
    Skeleton* sk = CurrentSkeleton();
    if (!sk) {
        m_quads.clear();
        m_quadsOf = nullptr;
        return m_quads;
    }
    // Both are compared because two skeletons can share a version number.
    if (sk == m_quadsOf && sk->poseVersion() == m_quadsPose) return m_quads;
    m_quadsOf = sk;
    m_quadsPose = sk->poseVersion();
    m_quads.clear();
    const auto& bones = sk->bones();
    const auto& slots = sk->slots();
    // Starts inside out so the first corner replaces both ends. With no quads it stays that way,
    // hence the empty check in bounds().
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    // Must precede ShapeFor, which indexes the table sized here. The old quads are already
    // cleared, as they point at sprites the old table keeps alive.
    ShapesFor(sk->dataPtr());
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        if (s.attachment < 0) continue;
        const Shape& shape = ShapeFor(i, s.attachment);
        if (!shape.sprite) continue;
        const Affine2& bone = bones[size_t(s.data->bone)].world;
        Quad& q = m_quads.emplace_back();
        q.sprite = shape.sprite.get();
        q.color = s.color;
        for (int k = 0; k < 4; ++k) {
            const Vec2 c = bone.Apply(shape.corners[k]);
            q.corners[k] = c;
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
    }
    m_quadsMin = lo;
    m_quadsMax = hi;
    return m_quads;
}

bool SkeletonRenderer::GetBoundsKey(BoundsKey& key) const {
    // Called for its side effect: it refreshes the two members that form the key.
    Quads();
    key = {uint64_t(reinterpret_cast<uintptr_t>(m_quadsOf)), m_quadsPose};
    return true;
}

Bounds SkeletonRenderer::bounds() const {
    MappedBounds b(transform().localToWorldMatrix());
    const std::vector<Quad>& quads = Quads();
    if (quads.empty()) return b.Result();
    // An aligned box needs just its two extreme corners; otherwise every quad corner is mapped.
    if (b.aligned()) {
        b.Add(Vec3(m_quadsMin));
        b.Add(Vec3(m_quadsMax));
    } else {
        for (const Quad& q : quads)
            for (const Vec2& c : q.corners) b.Add(Vec3(c));
    }
    return b.Result();
}

void SkeletonRenderer::Draw(RenderContext& ctx) {
    const Mat4& world = transform().localToWorldMatrix();
    BlendMode blend = RenderContext::BlendFor(shaderName());
    for (const Quad& q : Quads()) {
        // Tinting here lets the renderer's colour change without rebuilding quads.
        Color c = color * q.color;
        if (c.a <= 0) continue;
        const Sprite& sprite = *q.sprite;
        // Listed in the same order as Shape::corners, so each corner keeps its texture coordinate.
        const Vec2 uvs[4] = {{sprite.u0(), sprite.v0()}, {sprite.u0(), sprite.v1()}, {sprite.u1(), sprite.v1()},
                             {sprite.u1(), sprite.v0()}};
        const Vec3 corners[4] = {Vec3(q.corners[0]), Vec3(q.corners[1]), Vec3(q.corners[2]), Vec3(q.corners[3])};
        ctx.AddQuad(sprite.texture.get(), blend, world, corners, uvs, Color32::From(c));
    }
}

}  // namespace sr
