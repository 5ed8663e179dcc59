#pragma once
// Renderer: what every drawn component has in common. Drawn by sorting layer, then order in
// layer, then distance from the camera (far first). Its world bounds are tested against the
// cameras every frame; when the result changes, OnBecameVisible / OnBecameInvisible reach every
// component of its entity, exactly once per change. A renderer counts as seen only while it is
// enabled and its entity active; switching it off while seen reports it invisible once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace sr {

class RenderContext;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;
    Color color = Color::White();          // tint with alpha
    std::string shader = "Sprites/Default";
    // When set, its shader and textures win over `shader`.
    std::shared_ptr<Material> sharedMaterial;

    const std::string& shaderName() const { return sharedMaterial ? sharedMaterial->shader : shader; }
    int sortingLayerValue() const;
    // Seen by a camera in the last visibility pass.
    bool isVisible() const { return m_visible; }

    // World-space box of what it draws; empty when it draws nothing.
    virtual Bounds bounds() const = 0;
    // Emits its triangles for the camera being drawn.
    virtual void Draw(RenderContext& ctx) = 0;

    void Reflect(Fields& f) override;
    // Joins the render system's list. Subclasses that override Awake call Renderer::Awake().
    void Awake() override;

    // Sorting layers by name, lower values drawn first. "Default" is 0.
    static void DefineSortingLayer(std::string name, int value);
    static int SortingLayerValue(std::string_view name);  // unknown: 0, one warning per name

    // Render system use.
    void SetVisible(bool visible);  // raises the hooks on a change
    size_t registryIndex = SIZE_MAX;
    mutable int cachedLayer = 0;
    mutable uint64_t cachedLayerVersion = 0;

private:
    bool m_visible = false;
};

}  // namespace sr
