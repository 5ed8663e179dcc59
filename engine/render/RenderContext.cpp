/*
 * Turns quads and meshes into screen-space vertices and batched indices in a DrawList. The
 * constructor fixes the camera's view matrix and pixel scale; the Add calls then take points from
 * local to world to view space, drop what lies before the near plane, divide by depth for a
 * perspective camera and append. After SetClip with a clip, the same calls first cut their
 * triangles against its outlines in the clip's local plane, until SetClip(nullptr) ends it.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeClip.h"
#include "engine/render/Shader.h"

namespace sr {

RenderContext::RenderContext(DrawList& list, const Camera& camera, int pass)
    : m_list(list), m_camera(camera), m_pass(pass), m_view(camera.worldToCameraMatrix()), m_ortho(camera.orthographic) {
    int x, y, w, h;
    camera.PixelRect(x, y, w, h);
    float hw, hh;
    camera.HalfExtents(hw, hh);
    // Pixels per view unit: a width of 800 and a half extent of 4 give 100.
    m_sx = float(w) * 0.5f / hw;
    m_sy = float(h) * 0.5f / hh;
    m_cx = float(x) + float(w) * 0.5f;
    m_cy = float(y) + float(h) * 0.5f;
    m_near = camera.nearClipPlane;
}

BlendMode RenderContext::BlendFor(const std::string& shader) {
    const Shader* s = Shader::Find(shader);
    return (s ? *s : Shader::Default()).blend;
}

namespace {
// View-space point of a local point through a combined affine matrix.
inline Vec3 Apply(const Mat4& m, Vec3 p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}
}  // namespace

bool RenderContext::Project(const Mat4& localToWorld, Vec3 local, float& sx, float& sy) const {
    Vec3 v = Apply(m_view, localToWorld.MultiplyPoint3x4(local));
    if (v.z < m_near) return false;
    float inv = m_ortho ? 1.f : 1.f / v.z;
    sx = m_cx + v.x * inv * m_sx;
    // The sign flips because view y grows upwards and screen y downwards.
    sy = m_cy - v.y * inv * m_sy;
    return true;
}

void RenderContext::SetClip(const ShapeClip* clip) {
    m_clipped = clip != nullptr;
    // Old outlines may stay behind here, since m_clipped alone decides whether they are used.
    if (!clip) return;
    m_clipFromWorld = clip->transform().worldToLocalMatrix();
    m_outlines.clear();
    // Every usable outline on the entity counts. If there is none, m_outlines is empty and clipped
    // drawing yields nothing.
    for (const ShapeClip* c : clip->entity().GetComponents<ShapeClip>()) {
        if (!c->isActiveAndEnabled() || c->points.size() < 3) continue;
        float area = 0;
        const auto& p = c->points;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            // Twice the signed area; its sign tells the winding, and the turn of 1 or -1 makes
            // inside positive for both directions.
            area += a.x * b.y - b.x * a.y;
        }
        // Points are borrowed, not copied, so the components must live and keep their vectors
        // while this clip is in use.
        m_outlines.push_back({&c->points, area < 0 ? -1.f : 1.f});
    }
}

RenderContext::ClipVertex RenderContext::MakeClipVertex(const Mat4& localToWorld, Vec3 local, Vec2 uv,
                                                        Color32 color) const {
    const Vec3 world = localToWorld.MultiplyPoint3x4(local);
    const Vec3 at = m_clipFromWorld.MultiplyPoint3x4(world);
    return {world, {at.x, at.y}, uv, color};
}

namespace {
// The added 0.5 rounds to nearest, as the cast cuts off.
inline uint8_t Mix(uint8_t a, uint8_t b, float t) { return uint8_t(float(a) + (float(b) - float(a)) * t + 0.5f); }
}  // namespace

void RenderContext::AddClippedTriangle(Texture* tex, BlendMode blend, const ClipVertex& a, const ClipVertex& b,
                                       const ClipVertex& c) {
    // Each outline is cut separately, so the pieces add up and overlapping outlines draw their
    // common area twice.
    for (const Outline& o : m_outlines) AddClippedPiece(tex, blend, o, a, b, c);
}

void RenderContext::AddClippedPiece(Texture* tex, BlendMode blend, const Outline& outline, const ClipVertex& a,
                                    const ClipVertex& b, const ClipVertex& c) {
    // Sutherland-Hodgman against each side of the outline in turn.
    const std::vector<Vec2>& edge = *outline.points;
    thread_local std::vector<ClipVertex> poly[2];
    // A convex piece gains at most one corner per side, so a triangle ends with no more than 3
    // plus the side count. The two buffers swap roles after each side.
    poly[0].assign(3 + edge.size(), {});
    poly[1].assign(3 + edge.size(), {});
    int n = 3;
    poly[0][0] = a;
    poly[0][1] = b;
    poly[0][2] = c;
    int cur = 0;
    for (size_t side = 0; side < edge.size() && n > 0; ++side) {
        const Vec2 e0 = edge[side], e1 = edge[(side + 1) % edge.size()];
        // Positive on the inner side of the line through e0 and e1. Keeping what is inside all
        // such lines matches the outline when it is convex.
        auto dist = [&](const ClipVertex& v) {
            return outline.turn * ((e1.x - e0.x) * (v.at.y - e0.y) - (e1.y - e0.y) * (v.at.x - e0.x));
        };
        const ClipVertex* in = poly[cur].data();
        ClipVertex* out = poly[1 - cur].data();
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const ClipVertex& p = in[i];
            const ClipVertex& q = in[(i + 1) % n];
            const float dp = dist(p), dq = dist(q);
            if (dp >= 0) out[m++] = p;
            if ((dp >= 0) != (dq >= 0)) {
                // One distance is negative and the other not, so the divisor is never zero; 3 and
                // -1 give t = 0.75 from p to q.
                const float t = dp / (dp - dq);
                out[m++] = {p.world + (q.world - p.world) * t, p.at + (q.at - p.at) * t, p.uv + (q.uv - p.uv) * t,
                            {Mix(p.color.r, q.color.r, t), Mix(p.color.g, q.color.g, t), Mix(p.color.b, q.color.b, t),
                             Mix(p.color.a, q.color.a, t)}};
            }
        }
        n = m;
        cur = 1 - cur;
    }
    if (n < 3) return;
    thread_local std::vector<ScreenVertex> v;
    v.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const ClipVertex& c = poly[cur][size_t(i)];
        const Vec3 view = Apply(m_view, c.world);
        // One corner before the near plane drops the whole piece, and nothing has been reserved
        // yet.
        if (view.z < m_near) return;
        const float inv = m_ortho ? 1.f : 1.f / view.z;
        v[size_t(i)] = {m_cx + view.x * inv * m_sx, m_cy - view.y * inv * m_sy, c.color, c.uv.x, c.uv.y};
    }
    const int base = m_list.Reserve(tex, blend, n, (n - 2) * 3);
    for (int i = 0; i < n; ++i) m_list.vertices[size_t(base + i)] = v[size_t(i)];
    // A fan from the first corner works as the piece is convex: 5 corners give 3 triangles and the
    // 9 indices announced above.
    for (int i = 1; i + 1 < n; ++i) m_list.indices.insert(m_list.indices.end(), {base, base + i, base + i + 1});
}

void RenderContext::AddQuad(Texture* tex, BlendMode blend, const Mat4& localToWorld, const Vec3 corners[4],
                            const Vec2 uvs[4], Color32 color) {
    if (m_clipped) {
        ClipVertex c[4];
        for (int i = 0; i < 4; ++i) c[i] = MakeClipVertex(localToWorld, corners[i], uvs[i], color);
        // The quad is split along the diagonal from corner 0 to 2, as in the unclipped path below.
        AddClippedTriangle(tex, blend, c[0], c[1], c[2]);
        AddClippedTriangle(tex, blend, c[0], c[2], c[3]);
        return;
    }
    Mat4 mv = m_view * localToWorld;
    Vec3 v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Apply(mv, corners[i]);
        if (v[i].z < m_near) return;
    }
    float sx[4], sy[4];
    for (int i = 0; i < 4; ++i) {
        float inv = m_ortho ? 1.f : 1.f / v[i].z;
        sx[i] = m_cx + v[i].x * inv * m_sx;
        sy[i] = m_cy - v[i].y * inv * m_sy;
    }
    // A picture shrunk to well under a pixel (a pop-in waiting at a thousandth of its size)
    // would still light a stray pixel now and then: it draws nothing.
    const auto [x0, x1] = std::minmax({sx[0], sx[1], sx[2], sx[3]});
    const auto [y0, y1] = std::minmax({sy[0], sy[1], sy[2], sy[3]});
    if (x1 - x0 < 0.5f && y1 - y0 < 0.5f) return;
    int base = m_list.Reserve(tex, blend, 4, 6);
    ScreenVertex* out = &m_list.vertices[size_t(base)];
    for (int i = 0; i < 4; ++i) out[i] = {sx[i], sy[i], color, uvs[i].x, uvs[i].y};
    m_list.indices.insert(m_list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void RenderContext::AddWorldQuad(Texture* tex, BlendMode blend, const Vec3 corners[4], const Vec2 uvs[4], Color32 color) {
    AddQuad(tex, blend, Mat4::Identity(), corners, uvs, color);
}

// Callers must pass indices in range, and uvs and colors either empty or as long as positions;
// MeshRenderer ensures this with Mesh::Valid.
void RenderContext::AddMesh(Texture* tex, BlendMode blend, const Mat4& localToWorld, std::span<const Vec3> positions,
                            std::span<const Vec2> uvs, std::span<const Color32> colors, Color tint,
                            std::span<const int> triangles) {
    if (positions.empty() || triangles.empty()) return;
    const Color32 t32 = Color32::From(tint);
    const bool plainTint = t32 == Color32{};
    auto colorOf = [&](size_t i) {
        if (colors.empty()) return t32;
        const Color32& vc = colors[i];
        // Integer scaling that cuts off: 200 times 128 over 255 gives 100.
        return plainTint ? vc
                         : Color32{uint8_t(vc.r * t32.r / 255), uint8_t(vc.g * t32.g / 255), uint8_t(vc.b * t32.b / 255),
                                   uint8_t(vc.a * t32.a / 255)};
    };
    if (m_clipped) {
        auto vertex = [&](int i) {
            return MakeClipVertex(localToWorld, positions[size_t(i)], uvs.empty() ? Vec2{} : uvs[size_t(i)],
                                  colorOf(size_t(i)));
        };
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            AddClippedTriangle(tex, blend, vertex(triangles[t]), vertex(triangles[t + 1]), vertex(triangles[t + 2]));
        return;
    }
    Mat4 mv = m_view * localToWorld;
    const size_t n = positions.size();
    // No indices are announced yet, as the number of surviving triangles is known only after the
    // loop.
    int base = m_list.Reserve(tex, blend, int(n), 0);
    ScreenVertex* out = &m_list.vertices[size_t(base)];
    // Vertices behind the near plane make their triangles drop out.
    thread_local std::vector<uint8_t> behind;
    behind.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        Vec3 v = Apply(mv, positions[i]);
        behind[i] = v.z < m_near;
        // A zero factor avoids dividing by a depth of zero; the vertex is still written so that
        // base plus index stays right.
        float inv = m_ortho ? 1.f : (behind[i] ? 0.f : 1.f / v.z);
        const Color32 c = colorOf(i);
        Vec2 uv = uvs.empty() ? Vec2{} : uvs[i];
        out[i] = {m_cx + v.x * inv * m_sx, m_cy - v.y * inv * m_sy, c, uv.x, uv.y};
    }
    int added = 0;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (behind[size_t(a)] || behind[size_t(b)] || behind[size_t(c)]) continue;
        m_list.indices.insert(m_list.indices.end(), {base + a, base + b, base + c});
        added += 3;
    }
    // The total goes to the batch Reserve gave, so no other Reserve may come in between.
    m_list.batches.back().indexCount += added;
}

}  // namespace sr
