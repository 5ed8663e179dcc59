/*
 * Provides the rectangle, touch test, alpha and clipped drawing that UI elements share. LocalRect
 * turns size and pivot into a local rectangle, from which the corners, hit test and quad are all
 * derived. ClipView finds the scroll view that limits a widget, and both DrawRect and
 * ContainsWorldPoint use it, so a part that is cut away cannot be touched either. Enabling and
 * disabling keep the shared list of active widgets up to date.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/SlotList.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIScrollView.h"

namespace sr {

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
SlotList<UIWidget, &UIWidget::activeIndex>& Active() {
    static SlotList<UIWidget, &UIWidget::activeIndex> list;
    return list;
}
}  // namespace

const std::vector<UIWidget*>& UIWidget::active() { return Active().compacted(); }

void UIWidget::OnEnable() { Active().Add(*this); }
void UIWidget::OnDisable() { Active().Remove(*this); }
// Removed here as well, so the list holds no pointer to a destroyed widget even if OnDisable did
// not run.
UIWidget::~UIWidget() { Active().Remove(*this); }

float UIWidget::finalAlpha() const {
    float a = color.a;
    for (Entity* p = entity().parent(); p; p = p->parent())
        if (auto* w = p->GetComponent<UIWidget>()) return a * w->finalAlpha();
    return a;
}

void UIWidget::LocalRect(float& x, float& y, float& w, float& h) const {
    w = float(width);
    h = float(height);
    // A 100 x 100 widget with a centred pivot starts at -50,-50; with pivot 0,1 it starts at
    // 0,-100.
    x = -pivot.x * w;
    y = -pivot.y * h;
}

void UIWidget::WorldCorners(Vec3 out[4]) const {
    float x, y, w, h;
    LocalRect(x, y, w, h);
    const Mat4& m = transform().localToWorldMatrix();
    out[0] = m.MultiplyPoint3x4({x, y, 0});
    out[1] = m.MultiplyPoint3x4({x, y + h, 0});
    out[2] = m.MultiplyPoint3x4({x + w, y + h, 0});
    out[3] = m.MultiplyPoint3x4({x + w, y, 0});
}

bool UIWidget::TakesTouches() const {
    if (!isActiveAndEnabled()) return false;
    if (collider) return true;
    for (const auto& c : entity().components()) {
        // A disabled listener or handler does not make the widget touchable.
        if (c->destroyed() || !c->enabled()) continue;
        if (dynamic_cast<UIEventListener*>(c.get()) || dynamic_cast<UIEventHandler*>(c.get())) return true;
    }
    return false;
}

// Starts at the parent, so a view does not clip a widget on its own entity. Views that are
// disabled or have clipping off are passed over, and only the nearest remaining one applies.
UIScrollView* UIWidget::ClipView() const {
    for (Entity* p = entity().parent(); p; p = p->parent())
        if (auto* v = p->GetComponent<UIScrollView>(); v && v->isActiveAndEnabled() && v->clipping) return v;
    return nullptr;
}

bool UIWidget::ContainsWorldPoint(Vec3 world) const {
    Vec3 local = transform().InverseTransformPoint(world);
    float x, y, w, h;
    LocalRect(x, y, w, h);
    if (local.x < x || local.x > x + w || local.y < y || local.y > y + h) return false;
    UIScrollView* view = ClipView();
    return !view || view->ClipContains(world);
}

namespace {
// std::bit_cast, which the browser toolchain's library lacks.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
}  // namespace

bool UIWidget::GetBoundsKey(BoundsKey& key) const {
    // Packs the four values LocalRect depends on, 32 bits each. Going through uint32_t stops a
    // negative height from sign-extending over the width's half.
    key = {uint64_t(uint32_t(width)) << 32 | uint32_t(height), uint64_t(Bits(pivot.x)) << 32 | Bits(pivot.y)};
    return true;
}

Bounds UIWidget::bounds() const {
    Bounds b;
    Vec3 c[4];
    WorldCorners(c);
    for (const Vec3& p : c) b.Encapsulate(p);
    return b;
}

void UIWidget::DrawRect(RenderContext& ctx, Texture* tex, float u0, float v0, float u1, float v1) {
    Color tint = color;
    tint.a = finalAlpha();
    // Also guarantees that w and h are not zero in the divisions below.
    if (tint.a <= 0 || width <= 0 || height <= 0) return;
    float x, y, w, h;
    LocalRect(x, y, w, h);
    float l = x, r = x + w, b = y, t = y + h;
    if (UIScrollView* view = ClipView()) {
        // The clip area in this widget's units (widgets in a scroll view are not rotated).
        Vec3 lo, hi;
        view->ClipWorld(lo, hi);
        Vec3 a = transform().InverseTransformPoint(lo), c = transform().InverseTransformPoint(hi);
        // Min and max put the corners in order, since a mirrored transform can swap them.
        float cl = std::max(l, std::min(a.x, c.x)), cr = std::min(r, std::max(a.x, c.x));
        float cb = std::max(b, std::min(a.y, c.y)), ct = std::min(t, std::max(a.y, c.y));
        if (cl >= cr || cb >= ct) return;
        // Trims the texture in step with the rectangle, so the picture is cut rather than
        // squeezed: 25 units off the left of a 100-unit width moves u from 0 to 0.25.
        auto lerpU = [&](float px) { return u0 + (u1 - u0) * (px - x) / w; };
        auto lerpV = [&](float py) { return v0 + (v1 - v0) * (py - y) / h; };
        // All four are computed before any is stored, because the lambdas read u0 to v1 by
        // reference.
        float nu0 = lerpU(cl), nu1 = lerpU(cr), nv0 = lerpV(cb), nv1 = lerpV(ct);
        l = cl, r = cr, b = cb, t = ct;
        u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
    }
    const Vec3 corners[4] = {{l, b, 0}, {l, t, 0}, {r, t, 0}, {r, b, 0}};
    const Vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    ctx.AddQuad(tex, RenderContext::BlendFor(shaderName()), transform().localToWorldMatrix(), corners, uv,
                Color32::From(tint));
}

void UIWidget::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("width", width);
    f("height", height);
    f("pivot", pivot);
    // Depth has no field of its own; it is the renderer's sortingOrder under another name.
    f("depth", sortingOrder);
    f("collider", collider);
}

SR_COMPONENT(UIWidget);

}  // namespace sr
