#pragma once
// Renderer: what every drawn component has in common. Drawn by sorting layer, then order in
// layer, then distance from the camera (far first). Its world bounds are tested against the
// cameras every frame it may be seen (RenderIndex keeps one that stands still out of the way
// until a view nears it or it changes); when the result changes, OnBecameVisible /
// OnBecameInvisible reach every component of its entity, exactly once per change. A renderer
// counts as seen only while it is enabled and its entity active; switching it off while seen
// reports it invisible once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // bounds(), kept while the transform and the renderer's bounds key are unchanged: what
    // visibility and the frame build use, so a still renderer is measured once.
    const Bounds& worldBounds() const;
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
    size_t awakeSlot = SIZE_MAX, seenSlot = SIZE_MAX;  // RenderIndex's lists
    struct IndexPlace {
        int32_t cell = -1;         // the cell it is filed in; -1: not filed
        uint32_t slot = 0;         // its place in that cell or the wide list
        bool filed = false, wide = false;
        uint32_t stillFrames = 0;  // passes it has been found unchanged in, while awake
        uint64_t lastTransform = 0;
        Bounds lastBox;
        uint64_t stamp = 0;        // the last gathering it was taken into
    } indexPlace;
    mutable int cachedLayer = 0;
    mutable uint64_t cachedLayerVersion = 0;
    // What the last visibility test saw: with the same box, layer and views (their generation,
    // 0: none) it is not redone.
    struct VisibilityMemo {
        Bounds bounds;
        int layer = 0;
        uint64_t generation = 0;
    } visibilityMemo;

protected:
    // Everything besides the transform that bounds() depends on, packed in two words. A class
    // that can say so returns true; the default (false) has bounds() asked every time. A class
    // overriding bounds() overrides this too.
    struct BoundsKey {
        uint64_t a = 0, b = 0;
        bool operator==(const BoundsKey&) const = default;
    };
    virtual bool GetBoundsKey(BoundsKey& /*key*/) const { return false; }
    // For the render index, which stops asking a renderer that has stood still until it hears
    // of a change: a world box holding whatever it may draw until its transform changes or it
    // calls BoxChanged. Whatever else its box follows it watches, adding its id and `notices`
    // (ChangeWatch). A class whose box follows things that cannot be watched keeps the default
    // (false) and is asked every frame. Its flips, colour, layer or being switched on or off
    // need no notice: the box holds them, or they are checked whenever a view may see it.
    virtual bool IndexBox(Bounds& /*box*/, std::vector<ObjectId>& /*notices*/) const { return false; }
    // The box may have changed in a way IndexBox's watches do not tell.
    void BoxChanged();

private:
    friend class RenderIndex;
    bool m_visible = false;
    mutable Bounds m_bounds;
    mutable BoundsKey m_boundsKey;
    mutable uint64_t m_boundsTransform = 0;  // 0: not cached
};

}  // namespace sr
