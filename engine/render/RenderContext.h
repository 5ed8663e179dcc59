#pragma once
// RenderContext: what a renderer gets while one camera is drawn. It projects local-space
// geometry through the entity's matrix and the camera onto the screen and appends it to the
// frame's draw list. Triangles with a corner behind the near plane are dropped; a renderer
// under a ShapeClip has its triangles cut to the clip's rectangle.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace sr {

class Camera;

class RenderContext {
public:
    RenderContext(DrawList& list, const Camera& camera, int pass);

    const Camera& camera() const { return m_camera; }
    DrawList& list() { return m_list; }

    // A world point to screen pixels (origin top-left); false behind the near plane.
    bool Project(const Mat4& localToWorld, Vec3 local, float& sx, float& sy) const;

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(Texture* tex, BlendMode blend, const Mat4& localToWorld, const Vec3 corners[4],
                 const Vec2 uvs[4], Color32 color);
    // Colours may be empty (then `tint` alone); otherwise each vertex's colour times `tint`.
    void AddMesh(Texture* tex, BlendMode blend, const Mat4& localToWorld, std::span<const Vec3> positions,
                 std::span<const Vec2> uvs, std::span<const Color32> colors, Color tint,
                 std::span<const int> triangles);
    // World-space quads without a matrix (particles, trails): corners as above.
    void AddWorldQuad(Texture* tex, BlendMode blend, const Vec3 corners[4], const Vec2 uvs[4], Color32 color);

    static BlendMode BlendFor(const std::string& shader);

    // What the next renderer draws is cut to this outline of the clip's space (null: not cut).
    void SetClip(const class ShapeClip* clip);


private:
    struct ClipVertex {
        Vec3 world;
        Vec2 at;  // in the clip's space
        Vec2 uv;
        Color32 color;
    };
    struct Outline {
        const std::vector<Vec2>* points;
        float turn;  // +1 or -1: its winding
    };
    ClipVertex MakeClipVertex(const Mat4& localToWorld, Vec3 local, Vec2 uv, Color32 color) const;
    void AddClippedTriangle(Texture* tex, BlendMode blend, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void AddClippedPiece(Texture* tex, BlendMode blend, const Outline& outline, const ClipVertex& a,
                         const ClipVertex& b, const ClipVertex& c);

    DrawList& m_list;
    const Camera& m_camera;
    int m_pass;
    // The camera's world-to-view transform and projection scales, cached at construction.
    Mat4 m_view;
    bool m_ortho;
    float m_sx, m_sy, m_cx, m_cy, m_near;
    bool m_clipped = false;
    Mat4 m_clipFromWorld;
    std::vector<Outline> m_outlines;
};

}  // namespace sr
