#include "engine/render/RenderContext.h"

#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace sr {

RenderContext::RenderContext(DrawList& list, const Camera& camera, int pass)
    : m_list(list), m_camera(camera), m_pass(pass), m_view(camera.worldToCameraMatrix()), m_ortho(camera.orthographic) {
    int x, y, w, h;
    camera.PixelRect(x, y, w, h);
    float hw, hh;
    camera.HalfExtents(hw, hh);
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
    sy = m_cy - v.y * inv * m_sy;
    return true;
}

void RenderContext::AddQuad(Texture* tex, BlendMode blend, const Mat4& localToWorld, const Vec3 corners[4],
                            const Vec2 uvs[4], Color32 color) {
    Mat4 mv = m_view * localToWorld;
    Vec3 v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Apply(mv, corners[i]);
        if (v[i].z < m_near) return;
    }
    int base = m_list.Reserve(tex, blend, 4, 6);
    ScreenVertex* out = &m_list.vertices[size_t(base)];
    for (int i = 0; i < 4; ++i) {
        float inv = m_ortho ? 1.f : 1.f / v[i].z;
        out[i] = {m_cx + v[i].x * inv * m_sx, m_cy - v[i].y * inv * m_sy, color, uvs[i].x, uvs[i].y};
    }
    m_list.indices.insert(m_list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void RenderContext::AddWorldQuad(Texture* tex, BlendMode blend, const Vec3 corners[4], const Vec2 uvs[4], Color32 color) {
    AddQuad(tex, blend, Mat4::Identity(), corners, uvs, color);
}

void RenderContext::AddMesh(Texture* tex, BlendMode blend, const Mat4& localToWorld, std::span<const Vec3> positions,
                            std::span<const Vec2> uvs, std::span<const Color32> colors, Color tint,
                            std::span<const int> triangles) {
    if (positions.empty() || triangles.empty()) return;
    Mat4 mv = m_view * localToWorld;
    const size_t n = positions.size();
    int base = m_list.Reserve(tex, blend, int(n), 0);
    ScreenVertex* out = &m_list.vertices[size_t(base)];
    // Vertices behind the near plane make their triangles drop out.
    thread_local std::vector<uint8_t> behind;
    behind.assign(n, 0);
    const Color32 t32 = Color32::From(tint);
    const bool plainTint = t32 == Color32{};
    for (size_t i = 0; i < n; ++i) {
        Vec3 v = Apply(mv, positions[i]);
        behind[i] = v.z < m_near;
        float inv = m_ortho ? 1.f : (behind[i] ? 0.f : 1.f / v.z);
        Color32 c = t32;
        if (!colors.empty()) {
            const Color32& vc = colors[i];
            c = plainTint ? vc
                          : Color32{uint8_t(vc.r * t32.r / 255), uint8_t(vc.g * t32.g / 255), uint8_t(vc.b * t32.b / 255),
                                    uint8_t(vc.a * t32.a / 255)};
        }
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
    m_list.batches.back().indexCount += added;
}

}  // namespace sr
