/*
 * Scrolls by moving the view's own entity, which carries the widgets below it along, while the
 * clip area stays fixed around the position recorded in Awake. Drag moves the content with the
 * finger and builds up a velocity; Release ends the hold, and from then on Update spends that
 * velocity as a glide and springs back. Both rely on Overshoot, which compares the widgets'
 * combined rectangle with the clip area. Positions, velocity and overshoot are kept in the
 * parent's units, so they can be added straight to localPosition.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIWidget.h"

namespace sr {

namespace {
Mat4 ParentToWorld(const Transform& t) { return t.parent() ? t.parent()->localToWorldMatrix() : Mat4::Identity(); }

// Every widget on the active entities below `e` (not e's own), without collecting them.
template <class Fn>
void ForEachWidgetBelow(const Entity& e, Fn& fn) {
    for (Transform* ch : e.transform().children()) {
        const Entity& c = ch->entity();
        // An inactive child cuts off its whole subtree. A widget's own enabled flag is not looked
        // at, so a disabled one still counts towards the content's size.
        if (!c.activeInHierarchy()) continue;
        for (const auto& comp : c.components())
            if (auto* w = dynamic_cast<UIWidget*>(comp.get()); w && !comp->destroyed()) fn(*w);
        ForEachWidgetBelow(c, fn);
    }
}
}  // namespace

// The clip area, Overshoot and ResetPosition all measure from this point, so it must be taken
// before anything scrolls.
void UIScrollView::Awake() { m_origin = transform().localPosition(); }

Vec2 UIScrollView::Mask(Vec2 v) const {
    if (movement == Movement::Horizontal) v.y = 0;
    if (movement == Movement::Vertical) v.x = 0;
    return v;
}

void UIScrollView::ClipWorld(Vec3& lo, Vec3& hi) const {
    Mat4 m = ParentToWorld(transform());
    // With the origin at 0,0, no clipCenter and a clipSize of 1024 x 768, the corners are
    // -512,-384 and 512,384 in the parent's space.
    Vec2 c = m_origin.xy() + clipCenter, h = clipSize * 0.5f;
    lo = m.MultiplyPoint3x4({c.x - h.x, c.y - h.y, m_origin.z});
    hi = m.MultiplyPoint3x4({c.x + h.x, c.y + h.y, m_origin.z});
}

bool UIScrollView::ClipContains(Vec3 world) const {
    // Tested in the parent's space, where the area is axis-aligned. Depth is ignored and the edges
    // count as inside.
    Vec3 p = ParentToWorld(transform()).Inverse().MultiplyPoint3x4(world);
    Vec2 c = m_origin.xy() + clipCenter, h = clipSize * 0.5f;
    return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y;
}

const std::vector<Ref<UIWidget>>& UIScrollView::Content() const {
    const uint64_t structure = Scene::Get().structureVersion();
    if (structure != m_contentStructure) {
        m_contentStructure = structure;
        m_content.clear();
        auto collect = [this](UIWidget& w) { m_content.emplace_back(&w); };
        ForEachWidgetBelow(entity(), collect);
    }
    return m_content;
}

// Returns false and leaves lo and hi untouched when there is no widget to measure.
bool UIScrollView::ContentRect(Vec2& lo, Vec2& hi) const {
    Mat4 toParent = ParentToWorld(transform()).Inverse();
    bool any = false;
    for (const Ref<UIWidget>& ref : Content()) {
        UIWidget* w = ref.get();
        if (!w) continue;
        Vec3 c[4];
        w->WorldCorners(c);
        for (const Vec3& wc : c) {
            Vec2 p = toParent.MultiplyPoint3x4(wc).xy();
            // The first corner seeds both ends, as the caller passes them in unset.
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            any = true;
        }
    }
    return any;
}

Vec2 UIScrollView::Overshoot() const {
    Vec2 lo, hi;
    if (!ContentRect(lo, hi)) return {};
    Vec2 c = m_origin.xy() + clipCenter, h = clipSize * 0.5f;
    Vec2 vlo = c - h, vhi = c + h;
    auto axis = [](float clo, float chi, float lo_, float hi_, bool startAtMax) {
        // Content smaller than the view rests at its start edge (top, or left).
        if (chi - clo <= hi_ - lo_) return startAtMax ? hi_ - chi : lo_ - clo;
        if (clo > lo_) return lo_ - clo;
        if (chi < hi_) return hi_ - chi;
        return 0.f;
    };
    // Masking keeps a vertical view from being pulled sideways by content wider than its clip
    // area, and likewise for a horizontal one.
    return Mask({axis(lo.x, hi.x, vlo.x, vhi.x, false), axis(lo.y, hi.y, vlo.y, vhi.y, true)});
}

void UIScrollView::Drag(Vec2 deltaPixels, Camera* camera) {
    if (!isActiveAndEnabled() || !camera) return;
    // A scroll is not a tap on the item it started on.
    if (UITouch* t = UIEvents::currentTouch(); t && t->clickNotification == ClickNotification::Always)
        t->clickNotification = ClickNotification::BasedOnDelta;
    // Depth along the camera's view direction, so that pixels are converted to units at the view's
    // own distance.
    float dist = Vec3::Dot(transform().position() - camera->transform().position(), camera->transform().forward());
    // Screen y grows downwards.
    Vec3 a = camera->ScreenToWorldPoint({0, 0, dist});
    Vec3 b = camera->ScreenToWorldPoint({deltaPixels.x, deltaPixels.y, dist});
    Vec2 d = Mask(ParentToWorld(transform()).Inverse().MultiplyVector(b - a).xy());
    // Measured before this move, so the drag that first crosses an end still goes at full pace.
    Vec2 over = Overshoot();
    // Pulled past an end, the content follows at half the finger's pace.
    if (over.x != 0 && (over.x > 0) != (d.x > 0)) d.x *= 0.5f;
    if (over.y != 0 && (over.y > 0) != (d.y > 0)) d.y *= 0.5f;
    Vec3 p = transform().localPosition();
    transform().localPosition({p.x + d.x, p.y + d.y, p.z});
    // The floor of one millisecond keeps the division below finite.
    float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    // Averages the old and new speed to smooth uneven drags: 10 units in 0.02 s is 500 per second,
    // which from rest gives 250.
    m_velocity = Vec2::Lerp(m_velocity, d / dt, 0.5f);
    m_dragging = true;
    m_dragFrame = Time::frameCount();
}

// The velocity is kept on purpose: it is what Update glides on.
void UIScrollView::Release() { m_dragging = false; }

void UIScrollView::ResetPosition() {
    m_velocity = {};
    transform().localPosition(m_origin);
}

void UIScrollView::Update() {
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    if (m_dragging) {
        // A finger that holds still takes the speed out of the coming release.
        if (m_dragFrame != Time::frameCount()) m_velocity *= std::exp(-40 * dt);
        return;
    }
    Vec3 p = transform().localPosition();
    // The squared length is compared, so a glide slower than 0.01 units per second counts as
    // stopped.
    if (m_velocity.SqrLength() > 1e-4f) {
        p += Vec3(m_velocity * dt, 0);
        // Exponential decay slows the glide alike at any frame rate.
        m_velocity *= std::exp(-momentumDamping * dt);
        transform().localPosition(p);
    } else {
        m_velocity = {};
    }
    Vec2 over = Overshoot();
    if (over.x != 0 || over.y != 0) {
        // A springy return: most of the way in a quarter of a second.
        float k = 1 - std::exp(-12 * dt);
        // Ends the glide on the axis that ran past its end, so it does not work against the
        // spring.
        if (over.x != 0) m_velocity.x = 0;
        if (over.y != 0) m_velocity.y = 0;
        // At 100 units over and 1/60 s, k is about 0.18 and the step 18 units. The last half unit
        // is taken at once, as the decay alone would never arrive.
        Vec2 step = std::fabs(over.x) + std::fabs(over.y) < 0.5f ? over : over * k;
        transform().localPosition({p.x + step.x, p.y + step.y, p.z});
    }
}

void UIScrollView::Reflect(Fields& f) {
    f("movement", movement);
    f("clipping", clipping);
    f("clipCenter", clipCenter);
    f("clipSize", clipSize);
    f("momentumDamping", momentumDamping);
}

SR_COMPONENT(UIScrollView);

}  // namespace sr
