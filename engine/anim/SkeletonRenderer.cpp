/*
 * Reads the posed skeleton from the sibling SkeletonAnimation and turns each slot with a visible
 * attachment into a quad in entity space. bounds() and Draw() both get their quads from
 * ForEachQuad, so the two agree on geometry. Sprites come through a lookup cache that the const
 * methods fill as they go, which is why its fields are mutable.
 */
#include "engine/anim/SkeletonRenderer.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderContext.h"

namespace sr {

SR_COMPONENT(SkeletonRenderer);

// The cache is indexed [slot][attachment] and rebuilt when a different SkeletonData arrives. Both
// indices must be in range, so ForEachQuad calls this only after the slot has returned a current
// attachment. The raw pointer stays owned by m_sprites.
const Sprite* SkeletonRenderer::SpriteFor(const std::shared_ptr<const SkeletonData>& dataPtr, size_t slot,
                                         int attachment) const {
    const SkeletonData& data = *dataPtr;
    if (m_cachedFor != dataPtr) {
        m_cachedFor = dataPtr;
        m_sprites.assign(data.slots.size(), {});
        m_looked.assign(data.slots.size(), {});
        for (size_t i = 0; i < data.slots.size(); ++i) {
            m_sprites[i].resize(data.slots[i].attachments.size());
            m_looked[i].assign(data.slots[i].attachments.size(), false);
        }
    }
    auto a = size_t(attachment);
    // A separate flag is needed because a null entry in m_sprites can also mean "searched and not
    // found".
    if (!m_looked[slot][a]) {
        // Looked up once: a missing sprite is reported once, then simply not drawn.
        m_looked[slot][a] = true;
        m_sprites[slot][a] = Atlas::FindSprite(data.slots[slot].attachments[a].sprite);
    }
    return m_sprites[slot][a].get();
}

template <class Fn>
void SkeletonRenderer::ForEachQuad(Fn&& fn) const {
    auto* anim = entity().GetComponent<SkeletonAnimation>();
    Skeleton* sk = anim ? anim->skeleton() : nullptr;
    if (!sk) return;
    const auto& bones = sk->bones();
    const auto& slots = sk->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const AttachmentData* att = s.current();
        if (!att) continue;
        const Sprite* sprite = SpriteFor(sk->dataPtr(), i, s.attachment);
        if (!sprite) continue;
        Affine2 m = bones[size_t(s.data->bone)].world * Affine2::TRS(att->position, att->rotation, att->scale);
        Vec2 size = sprite->size();
        // The pivot is a fraction of the size: 100 wide with pivot 0.5 gives x0 = -50 and x1 = 50.
        float x0 = -sprite->pivot.x * size.x, x1 = x0 + size.x;
        float y0 = -sprite->pivot.y * size.y, y1 = y0 + size.y;
        // Draw lists its uvs in this same corner order; change both together.
        Vec3 corners[4] = {Vec3(m.Apply({x0, y0})), Vec3(m.Apply({x0, y1})), Vec3(m.Apply({x1, y1})),
                           Vec3(m.Apply({x1, y0}))};
        fn(*sprite, corners, s);
    }
}

// Slots tinted fully transparent still count here, although Draw skips them.
Bounds SkeletonRenderer::bounds() const {
    Bounds b;
    const Mat4& world = transform().localToWorldMatrix();
    ForEachQuad([&](const Sprite&, const Vec3 (&corners)[4], const Slot&) {
        for (const Vec3& c : corners) b.Encapsulate(world.MultiplyPoint3x4(c));
    });
    return b;
}

void SkeletonRenderer::Draw(RenderContext& ctx) {
    const Mat4& world = transform().localToWorldMatrix();
    BlendMode blend = RenderContext::BlendFor(shaderName());
    ForEachQuad([&](const Sprite& sprite, const Vec3 (&corners)[4], const Slot& slot) {
        Color c = color * slot.color;
        if (c.a <= 0) return;
        const Vec2 uvs[4] = {{sprite.u0(), sprite.v0()}, {sprite.u0(), sprite.v1()}, {sprite.u1(), sprite.v1()},
                             {sprite.u1(), sprite.v0()}};
        ctx.AddQuad(sprite.texture.get(), blend, world, corners, uvs, Color32::From(c));
    });
}

}  // namespace sr
