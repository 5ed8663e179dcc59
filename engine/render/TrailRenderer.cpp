/*
 * Keeps a list of timed positions, oldest first, and draws it as one strip of quads in world
 * space. LateUpdate drops expired points, then appends or moves the newest one; Draw and bounds
 * only read the list. Enabling the component or calling Clear empties it, and nothing is drawn
 * until it holds two points.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderContext.h"

namespace sr {

SR_COMPONENT(TrailRenderer);

void TrailRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("time", time);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    f("minVertexDistance", minVertexDistance);
    f("emitting", emitting);
    f("sprite", spriteName);
    f.method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Awake() {
    Renderer::Awake();
    // The sprite is looked up once here, so a later change of spriteName does not reach m_sprite.
    if (!spriteName.empty()) m_sprite = Atlas::FindSprite(spriteName);
}

// A trail starts where the entity is when it is switched on, not where it was last seen.
void TrailRenderer::OnEnable() { m_points.clear(); }

void TrailRenderer::LateUpdate() {
    const double now = Time::timeD();
    // Expiry comes before the emitting test, so a trail that has stopped emitting still ages and
    // empties.
    std::erase_if(m_points, [&](const Point& p) { return now - p.born > double(time); });
    if (!emitting) return;
    Vec3 pos = transform().position();
    if (m_points.empty() || Vec3::Distance(m_points.back().position, pos) >= minVertexDistance)
        m_points.push_back({pos, now});
    else
        m_points.back() = {pos, now};  // the head follows the entity between samples
}

Bounds TrailRenderer::bounds() const {
    Bounds b;
    // Half the larger width pads each point, enough for the ribbon at any age.
    float w = std::max(startWidth, endWidth) * 0.5f;
    for (const Point& p : m_points) {
        b.Encapsulate(p.position - Vec3{w, w, 0});
        b.Encapsulate(p.position + Vec3{w, w, 0});
    }
    return b;
}

void TrailRenderer::Draw(RenderContext& ctx) {
    // Two points give every point a direction and keep n - 1 above zero; a positive time keeps the
    // age division valid.
    if (m_points.size() < 2 || time <= 0) return;
    const double now = Time::timeD();
    Texture* tex = m_sprite ? m_sprite->texture.get() : nullptr;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (m_sprite) {
        u0 = m_sprite->u0();
        u1 = m_sprite->u1();
        v0 = m_sprite->v0();
        v1 = m_sprite->v1();
    }
    const BlendMode blend = RenderContext::BlendFor(shaderName());
    // A strip with two vertices a point, from the oldest point (tail) to the newest (head).
    thread_local std::vector<Vec3> pos;
    thread_local std::vector<Vec2> uv;
    thread_local std::vector<Color32> col;
    thread_local std::vector<int> tri;
    pos.clear();
    uv.clear();
    col.clear();
    tri.clear();
    const size_t n = m_points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = m_points[i];
        // The newest point has no successor, so it reuses the direction of the segment before it.
        Vec3 dir = i + 1 < n ? m_points[i + 1].position - p.position : p.position - m_points[i - 1].position;
        Vec2 side = Vec2{-dir.y, dir.x}.Normalized();
        float age = Clamp01(float(now - p.born) / time);  // 0 at the head, 1 at the tail
        float w = Lerp(startWidth, endWidth, age) * 0.5f;
        pos.push_back(p.position + Vec3{side.x * w, side.y * w, 0});
        pos.push_back(p.position - Vec3{side.x * w, side.y * w, 0});
        // u is spread by index, not by distance: the third of 5 points gets the middle of the
        // sprite.
        float u = Lerp(u0, u1, float(i) / float(n - 1));
        uv.push_back({u, v1});
        uv.push_back({u, v0});
        Color32 c = Color32::From(Color::Lerp(startColor, endColor, age));
        col.push_back(c);
        col.push_back(c);
        if (i > 0) {
            // For i = 1, a is 0 and the triangles 0, 1, 3 and 0, 3, 2 join the previous vertex
            // pair to this one.
            int a = int(2 * i - 2);
            tri.insert(tri.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    ctx.AddMesh(tex, blend, Mat4::Identity(), pos, uv, col, color, tri);
}

}  // namespace sr
