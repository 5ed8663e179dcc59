/*
 * Draws the mesh of the entity's MeshFilter and reports the world box around it. ActiveMesh finds
 * the mesh for drawing, bounds and index alike, so a mesh swapped at run time is picked up at the
 * next call. Mesh versions tell when the validity check and the bounds key are out of date.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderContext.h"

namespace sr {

SR_COMPONENT(MeshRenderer);
SR_COMPONENT(MeshFilter);

void MeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("texture", texturePath);
}

void MeshRenderer::Awake() {
    Renderer::Awake();
    // A texture already set by code wins over the path.
    if (!texture && !texturePath.empty()) texture = Texture::LoadResource(texturePath);
}

Mesh* MeshRenderer::ActiveMesh() const {
    // The filter found once is kept while it lives: asked every frame, the search casts each
    // component of the entity.
    MeshFilter* filter = m_filter.get();
    if (!filter || filter->destroyed()) {
        filter = entity().GetComponent<MeshFilter>();
        m_filter = filter;
    }
    return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

Texture* MeshRenderer::DrawnTexture() const {
    if (sharedMaterial)
        if (auto drawn = sharedMaterial->drawnTexture()) return drawn.get();
    return texture.get();
}

bool MeshRenderer::GetBoundsKey(BoundsKey& key) const {
    Mesh* mesh = ActiveMesh();
    // The address tells a swapped mesh, the version an edited one; no mesh gives 0, 0.
    key = {uint64_t(reinterpret_cast<uintptr_t>(mesh)), mesh ? mesh->version() : 0};
    return true;
}

bool MeshRenderer::IndexBox(Bounds& box, std::vector<ObjectId>& notices) const {
    Mesh* mesh = ActiveMesh();
    if (!mesh) return false;
    // The watch covers the next MarkChanged, so it is added anew at each call.
    mesh->changeWatch().Add(Id(), notices);
    box = worldBounds();
    return true;
}

Bounds MeshRenderer::bounds() const {
    Bounds out;
    Mesh* mesh = ActiveMesh();
    if (!mesh || mesh->vertices.empty()) return out;
    const Bounds& lb = mesh->bounds();
    const Mat4& m = transform().localToWorldMatrix();
    // The bits of i choose the corner: 5 is max x, min y, max z. Boxing all eight keeps the box
    // around a rotated mesh, if loosely.
    for (int i = 0; i < 8; ++i)
        out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? lb.max.x : lb.min.x, i & 2 ? lb.max.y : lb.min.y, i & 4 ? lb.max.z : lb.min.z}));
    return out;
}

void MeshRenderer::Draw(RenderContext& ctx) {
    Mesh* mesh = ActiveMesh();
    if (!mesh) return;
    // Checked once per change of the mesh, so a broken mesh logs once and draws nothing.
    if (m_checkedVersion != mesh->version() || m_checkedMesh != mesh) {
        m_checkedVersion = mesh->version();
        m_checkedMesh = mesh;
        m_meshValid = mesh->Valid();
    }
    if (!m_meshValid) return;
    Color tint = color;
    if (sharedMaterial) tint = tint * sharedMaterial->color;
    if (tint.a <= 0) return;
    ctx.AddMesh(DrawnTexture(), RenderContext::BlendFor(shaderName()), transform().localToWorldMatrix(), mesh->vertices,
                mesh->uv, mesh->colors, tint, mesh->triangles);
}

}  // namespace sr
