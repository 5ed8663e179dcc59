#pragma once
// MeshRenderer: draws the entity's MeshFilter mesh with its material's drawn texture (the one
// its shader names, Shader.h) tinted by `color` and the material colour.
// Designer fields: "texture" names a resource texture, used when there is no material.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace sr {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() { shader = "Unlit/Transparent"; }

    std::string texturePath;             // "Textures/water"
    std::shared_ptr<Texture> texture;    // used without a material

    // The texture drawn, after the material's rules.
    Texture* DrawnTexture() const;

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;
    void Awake() override;

protected:
    bool GetBoundsKey(BoundsKey& key) const override;
    // Its mesh is watched; a filter given another mesh is noticed when a view may see it.
    bool IndexBox(Bounds& box, std::vector<ObjectId>& notices) const override;

private:
    Mesh* ActiveMesh() const;
    mutable Ref<MeshFilter> m_filter;
    const Mesh* m_checkedMesh = nullptr;
    uint64_t m_checkedVersion = 0;
    bool m_meshValid = false;
};

}  // namespace sr
