#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderContext.h"

namespace sr {

SR_COMPONENT(SpriteRenderer);

void SpriteRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("sprite", m_spriteName);
    if (size_t slash = m_spriteName.find('/'); slash != std::string::npos && !m_spriteName.starts_with("runtime/"))
        f.shows(std::string_view(m_spriteName).substr(0, slash));
    // Any visitor may have written the name; the next use looks it up again.
    m_nameChanged = true;
    BoxChanged();
    f("flipX", flipX);
    f("flipY", flipY);
}

void SpriteRenderer::Awake() {
    Renderer::Awake();
    Resolve();
}

void SpriteRenderer::SetSprite(std::string_view fullName) {
    m_spriteName = std::string(fullName);
    m_nameChanged = true;
    Resolve();
    BoxChanged();
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    m_sprite = std::move(sprite);
    m_spriteName.clear();
    if (m_sprite) {
        // An atlas region keeps its name; anything else is named for the run.
        size_t slash = m_sprite->name.find('/');
        auto atlas = slash == std::string::npos ? nullptr : Atlas::Loaded(m_sprite->name.substr(0, slash));
        bool fromAtlas = atlas && atlas->Find(m_sprite->name.substr(slash + 1)) == m_sprite;
        m_spriteName = fromAtlas ? m_sprite->name : Atlas::RegisterRuntimeSprite(m_sprite);
    }
    m_nameChanged = false;
    BoxChanged();
}

// Data may change the name after construction; the sprite follows the name on first use. A
// name whose atlas is not loaded yet is looked up again at each use until it is found.
void SpriteRenderer::Resolve() {
    if (!m_nameChanged && (m_sprite || m_spriteName.empty())) return;
    m_nameChanged = false;
    m_sprite = m_spriteName.empty() ? nullptr : Atlas::FindSprite(m_spriteName);
}

namespace {
void Corners(const Sprite& s, bool flipX, bool flipY, Vec3 out[4]) {
    Vec2 size = s.size();
    float l = -s.pivot.x * size.x, r = (1.f - s.pivot.x) * size.x;
    float b = -s.pivot.y * size.y, t = (1.f - s.pivot.y) * size.y;
    // Mirroring moves each corner (and its texture coordinate) to the other side of the pivot.
    if (flipX) { l = -l; r = -r; }
    if (flipY) { b = -b; t = -t; }
    out[0] = {l, b, 0};
    out[1] = {l, t, 0};
    out[2] = {r, t, 0};
    out[3] = {r, b, 0};
}
}  // namespace

bool SpriteRenderer::GetBoundsKey(BoundsKey& key) const {
    const_cast<SpriteRenderer*>(this)->Resolve();
    // Atlas sprites never change once made: the one shown and the flips say it all.
    key = {uint64_t(reinterpret_cast<uintptr_t>(m_sprite.get())), uint64_t(flipX) | uint64_t(flipY) << 1};
    return true;
}

// Both flips at once: a flip, which tells nobody, stays inside.
bool SpriteRenderer::IndexBox(Bounds& box, std::vector<ObjectId>&) const {
    const_cast<SpriteRenderer*>(this)->Resolve();
    if (!m_sprite) return false;
    Vec3 c[4];
    Corners(*m_sprite, false, false, c);
    const float x = std::max(std::fabs(c[0].x), std::fabs(c[2].x)), y = std::max(std::fabs(c[0].y), std::fabs(c[1].y));
    MappedBounds mapped(transform().localToWorldMatrix());
    for (Vec3 p : {Vec3{-x, -y, 0}, Vec3{-x, y, 0}, Vec3{x, y, 0}, Vec3{x, -y, 0}}) mapped.Add(p);
    box = mapped.Result();
    return true;
}

Bounds SpriteRenderer::bounds() const {
    const_cast<SpriteRenderer*>(this)->Resolve();
    Bounds out;
    if (!m_sprite) return out;
    Vec3 c[4];
    Corners(*m_sprite, flipX, flipY, c);
    MappedBounds mapped(transform().localToWorldMatrix());
    for (const Vec3& p : c) mapped.Add(p);
    return mapped.Result();
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    Resolve();
    if (!m_sprite || color.a <= 0) return;
    Vec3 c[4];
    Corners(*m_sprite, flipX, flipY, c);
    // Flipping mirrors the corners, so the texture coordinates stay with them.
    const float u0 = m_sprite->u0(), u1 = m_sprite->u1(), v0 = m_sprite->v0(), v1 = m_sprite->v1();
    const Vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    ctx.AddQuad(m_sprite->texture.get(), RenderContext::BlendFor(shaderName()), transform().localToWorldMatrix(), c, uv,
                Color32::From(color));
}

}  // namespace sr
