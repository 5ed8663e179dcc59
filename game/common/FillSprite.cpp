/*
 * Shows part of a picture by cutting its quad at the position of another entity, `_Pos`. Create
 * builds the full quad and its material, and Update moves one edge of it to that entity while the
 * opposite edge, chosen by _FixedBorder, stays put. Vertices and texture coordinates change
 * together, so the picture is cut and not squeezed.
 */
#include "game/common/FillSprite.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(FillSprite);

void FillSprite::Reflect(Fields& f) {
    f("_FixedBorder", _FixedBorder);
    f("_Tex", _Tex);
    f("_Pos", _Pos);
    f.state("m_Rate", m_Rate);
    f.state("m_LastFB", m_LastFB);
    f.state("m_LastTex", m_LastTex);
    f.state("m_Pos", m_Pos);
    f.state("m_Width", m_Width);
    f.state("m_Height", m_Height);
}

void FillSprite::Start() {
    m_LastTex = _Tex;
    if (auto* filter = GetComponent<MeshFilter>()) m_Mesh = filter->mesh;
    // No quad prepared in the document: build it now.
    if (!m_Mesh) Create();
}

void FillSprite::Create() {
    m_Texture = _Tex.empty() ? nullptr : Texture::LoadResource(_Tex);
    if (!m_Texture) {
        Log::Warning("FillSprite: no texture \"" + _Tex + "\" on " + entity().name);
        m_Width = m_Height = 0;
    } else {
        // 100 pixels make one world unit, so a 200 pixel texture is 2 units wide.
        m_Width = m_Texture->width() * 0.01f;
        m_Height = m_Texture->height() * 0.01f;
    }
    const float w = m_Width / 2, h = m_Height / 2;
    // Corner order is top left, bottom left, top right, bottom right; the cuts in Update rely on
    // these indices, and m_UVs follows the same order.
    m_Vs = {{-w, h, 0}, {-w, -h, 0}, {w, h, 0}, {w, -h, 0}};
    m_UVs = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    m_Mesh = std::make_shared<Mesh>();
    m_Mesh->name = entity().name + " fill";
    m_Mesh->vertices = m_Vs;
    m_Mesh->uv = m_UVs;
    m_Mesh->triangles = {0, 1, 2, 2, 1, 3};
    m_Mesh->MarkChanged();
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = entity().AddComponent<MeshFilter>();
    filter->mesh = m_Mesh;
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = entity().AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("Sprites/Default");
    material->mainTexture(m_Texture);
    renderer->sharedMaterial = material;
}

void FillSprite::Update() {
    if (!_Pos) return;
    // A new fixed border needs a full quad again, because the edge cut so far would otherwise stay
    // where it was.
    if (_FixedBorder != m_LastFB || _Tex != m_LastTex) {
        Create();
        m_LastFB = _FixedBorder;
        m_LastTex = _Tex;
    }
    // A missing texture leaves the size at 0, which must not reach the divisions below.
    if (!m_Mesh || m_Vs.size() != 4 || m_UVs.size() != 4 || m_Width <= 0 || m_Height <= 0) return;
    // In the quad's own space, so a turned or scaled parent (a sign held up by a character)
    // cuts along the picture's edges.
    Vec3 p = transform().InverseTransformPoint(_Pos->transform().position());
    const float w = m_Width / 2, h = m_Height / 2;
    // Clamping to the quad keeps m_Rate between 0 and 1 however far away the entity is.
    p.x = std::clamp(p.x, -w, w);
    p.y = std::clamp(p.y, -h, h);
    m_Pos = transform().TransformPoint(p);
    switch (_FixedBorder) {
        case 0:
            // Left edge fixed: with width 2 and p.x 0.5, the rate is (0.5 + 1) / 2 = 0.75, and the
            // right edge moves to 0.5 with u 0.75.
            m_Rate = (p.x + w) / m_Width;
            m_UVs[2].x = m_UVs[3].x = m_Rate;
            m_Vs[2].x = m_Vs[3].x = p.x;
            break;
        case 1:
            // Right edge fixed: the same p.x leaves a rate of 0.25, and the left edge takes u
            // 0.75.
            m_Rate = (w - p.x) / m_Width;
            m_UVs[0].x = m_UVs[1].x = 1 - m_Rate;
            m_Vs[0].x = m_Vs[1].x = p.x;
            break;
        case 2:
            // Top edge fixed, the bottom follows.
            m_Rate = (h - p.y) / m_Height;
            m_UVs[1].y = m_UVs[3].y = 1 - m_Rate;
            m_Vs[1].y = m_Vs[3].y = p.y;
            break;
        case 3:
            // Bottom edge fixed, the top follows.
            m_Rate = (p.y + h) / m_Height;
            m_UVs[0].y = m_UVs[2].y = m_Rate;
            m_Vs[0].y = m_Vs[2].y = p.y;
            break;
        default: return;
    }
    m_Mesh->vertices = m_Vs;
    m_Mesh->uv = m_UVs;
    m_Mesh->MarkChanged();
}

}  // namespace sr
