#pragma once
// UIWidget: a rectangle of the UI, width x height units around its pivot, in its entity's
// plane. Under a UIRoot one unit is one design pixel (1024 x 768). The base class draws
// nothing and serves as a group: its alpha reaches every widget below it, because a widget
// is drawn with its own alpha times that of the nearest widget above it in the tree.
//
// Depth is the renderer's order in layer: deeper widgets are drawn over and touched before
// shallower ones. A widget takes touches when `collider` is set or when its entity listens
// for UI events (a UIEventListener or a component that is a UIEventHandler).
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace sr {

class UIScrollView;

class UIWidget : public Renderer {
public:
    int32_t width = 100;
    int32_t height = 100;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
    bool collider = false;

    int32_t depth() const { return sortingOrder; }
    void depth(int32_t d) { sortingOrder = d; }
    float alpha() const { return color.a; }
    void alpha(float a) { color.a = a; }
    // Own alpha times every widget's above it.
    float finalAlpha() const;
    // The widget's rectangle in its local units: x, y of the bottom-left corner, and size.
    void LocalRect(float& x, float& y, float& w, float& h) const;
    // Corners bottom-left, top-left, top-right, bottom-right in world space.
    void WorldCorners(Vec3 out[4]) const;
    // Takes touches (see above) and is enabled on an active entity.
    bool TakesTouches() const;
    // A world point (in the widget's plane) inside the rectangle and inside any scroll
    // view's clip area above it.
    bool ContainsWorldPoint(Vec3 world) const;

    Bounds bounds() const override;
    void Draw(RenderContext&) override {}
    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    ~UIWidget() override;

    // Enabled widgets on active entities, in the order they were enabled.
    static const std::vector<UIWidget*>& active();
    size_t activeIndex = SIZE_MAX;  // in active(); its list's use

protected:
    // Draws `tex` (region u0..u1, v0..v1, v = 0 at the bottom) over the rectangle, tinted by
    // the colour and final alpha, cut to the clip area of an enclosing scroll view.
    void DrawRect(RenderContext& ctx, Texture* tex, float u0, float v0, float u1, float v1);

    bool GetBoundsKey(BoundsKey& key) const override;

private:
    UIScrollView* ClipView() const;
};

}  // namespace sr
