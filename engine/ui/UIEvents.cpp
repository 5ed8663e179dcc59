/*
 * Tracks each finger from landing to lifting and sends the resulting events to the entities
 * concerned. Process runs once a frame: it drops fingers the input has lost, then routes each
 * touch by phase to Began, Moved or Ended. These find the object under the finger through Raycast,
 * publish the touch as the current one in the shared state, and call listeners and handlers
 * through Deliver. The state owns the touches, and a finished one lives until the next pass so
 * that the current touch stays readable.
 */
#include "engine/ui/UIEvents.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/core/Entity.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventCamera.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIWidget.h"

namespace sr {

namespace {

// Touches are held by pointer so that a UITouch keeps its address when the vector grows or when it
// moves from touches to finished; current relies on this.
struct State {
    std::vector<std::unique_ptr<UITouch>> touches;
    // Touches that ended last frame stay readable as the current touch until the next pass.
    std::vector<std::unique_ptr<UITouch>> finished;
    UITouch* current = nullptr;
    int currentId = -1;
    Ref<Camera> camera;
    Vec3 lastHit;
    UIEvents::ColliderRaycast colliders;
};
State g;

UITouch* FindTouch(int id) {
    for (auto& t : g.touches)
        if (t->id == id) return t.get();
    return nullptr;
}

// Hands the touch over to finished instead of destroying it, since g.current may still point to
// it. Sends no events.
void Finish(int id) {
    for (auto it = g.touches.begin(); it != g.touches.end(); ++it)
        if ((*it)->id == id) {
            g.finished.push_back(std::move(*it));
            g.touches.erase(it);
            return;
        }
}

void MakeCurrent(UITouch* t) {
    g.current = t;
    g.currentId = t->id;
    g.camera = t->camera;
}

// Calls every listener and handler of the entity; any of them may destroy it.
template <class OnListener, class OnHandler>
void Deliver(Entity* e, OnListener&& onListener, OnHandler&& onHandler) {
    if (!e || !e->activeInHierarchy()) return;
    Ref<Entity> alive(e);
    // The components are copied as Refs before any call, because a handler may add or remove
    // components and so disturb the entity's own list. Each is checked again just before its turn,
    // so one that an earlier handler disabled is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : e->components())
        if (!c->destroyed()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        if (!alive) return;
        Component* c = ref.get();
        if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* l = dynamic_cast<UIEventListener*>(c)) onListener(*l, *e);
        if (!alive) return;
        if (auto* h = dynamic_cast<UIEventHandler*>(c)) onHandler(*h);
    }
}

// The search starts at the entity itself and goes up, so the innermost active scroll view wins; a
// disabled one is passed over in favour of one further out.
UIScrollView* ScrollViewOf(Entity* e) {
    for (; e; e = e->parent())
        if (auto* v = e->GetComponent<UIScrollView>(); v && v->isActiveAndEnabled()) return v;
    return nullptr;
}

bool MultiTouchAllowed() {
    thread_local std::vector<Camera*> cams;
    Camera::allCameras(cams);
    for (Camera* c : cams)
        if (auto* ec = c->GetComponent<UIEventCamera>(); ec && ec->isActiveAndEnabled() && !ec->multiTouch) return false;
    return true;
}

Entity* Under(UITouch& t) {
    UIHit hit;
    if (!UIEvents::Raycast(t.position, hit)) return nullptr;
    g.lastHit = hit.point;
    return hit.entity;
}

void Began(const Touch& touch) {
    auto t = std::make_unique<UITouch>();
    t->id = touch.fingerId;
    t->position = touch.position;
    UIHit hit;
    // A finger that hits nothing is still recorded, with no pressed object. It sends no events
    // later, even if it slides onto something, but it counts as the one finger when multi-touch is
    // off.
    if (UIEvents::Raycast(touch.position, hit)) {
        t->pressed = t->current = hit.entity;
        t->camera = hit.camera;
        g.lastHit = hit.point;
    }
    UITouch* raw = t.get();
    g.touches.push_back(std::move(t));
    MakeCurrent(raw);
    Deliver(raw->pressed.get(), [](UIEventListener& l, Entity& e) { l.onPress.Invoke(e, true); },
            [](UIEventHandler& h) { h.OnPress(true); });
}

void Moved(UITouch& t, const Touch& touch) {
    Vec2 delta = touch.position - t.position;
    t.position = touch.position;
    // This is the net offset from where the finger landed, not the length of its path: 20 pixels
    // right and 20 back give 0. The two flags below do not revert, though, so a finger that
    // returns still drags and still cannot click.
    t.totalDelta += delta;
    Entity* before = t.current.get();
    Entity* now = Under(t);
    t.current = now;
    if (t.clickNotification == ClickNotification::BasedOnDelta && t.totalDelta.Length() > UIEvents::clickThreshold)
        t.clickNotification = ClickNotification::None;
    Entity* pressed = t.pressed.get();
    if (!pressed) return;
    // Movement before the threshold is not made up for: with a threshold of 6, two moves of 4
    // pixels the same way start the drag on the second, and OnDrag receives 4, not 8.
    if (!t.dragStarted && t.totalDelta.Length() > UIEvents::dragThreshold) t.dragStarted = true;
    if (!t.dragStarted) return;
    MakeCurrent(&t);
    Deliver(pressed, [delta](UIEventListener& l, Entity& e) { l.onDrag.Invoke(e, delta); },
            [delta](UIEventHandler& h) { h.OnDrag(delta); });
    // The pressed entity is read from its Ref again, as a drag handler may have destroyed it.
    if (UIScrollView* view = ScrollViewOf(t.pressed.get())) view->Drag(delta, t.camera.get());
    if (now && now != before && t.pressed) {
        Entity* dragged = t.pressed.get();
        Deliver(now, [dragged](UIEventListener& l, Entity& e) { l.onDragOver.Invoke(e, dragged); },
                [dragged](UIEventHandler& h) { h.OnDragOver(dragged); });
    }
}

void Ended(UITouch& t, const Touch& touch) {
    // The finger may lift away from its last reported position, so the remaining movement is added
    // and the click threshold tested once more before the click is decided.
    t.totalDelta += touch.position - t.position;
    t.position = touch.position;
    if (t.clickNotification == ClickNotification::BasedOnDelta && t.totalDelta.Length() > UIEvents::clickThreshold)
        t.clickNotification = ClickNotification::None;
    t.current = Under(t);
    MakeCurrent(&t);
    Entity* pressed = t.pressed.get();
    if (!pressed) return;
    if (UIScrollView* view = ScrollViewOf(pressed)) view->Release();
    Deliver(pressed, [](UIEventListener& l, Entity& e) { l.onPress.Invoke(e, false); },
            [](UIEventHandler& h) { h.OnPress(false); });
    // Tested after OnPress(false), whose handlers may destroy the pressed entity or change
    // clickNotification. BasedOnDelta that survived the threshold still clicks.
    if (t.clickNotification != ClickNotification::None && t.pressed && t.current == t.pressed) {
        Trace::Emit("click", {{"object", t.pressed->name}, {"touch", t.id}});
        Deliver(t.pressed.get(), [](UIEventListener& l, Entity& e) { l.onClick.Invoke(e); },
                [](UIEventHandler& h) { h.OnClick(); });
    }
}

}  // namespace

bool UIEvents::Raycast(Vec2 screen, UIHit& hit) {
    std::vector<Camera*> cams = Camera::allCameras();
    // Drawn last is on top: ask the highest depth (and the later of equals) first.
    std::reverse(cams.begin(), cams.end());
    // The first camera with a hit ends the search. Within one camera widgets come before
    // colliders, whatever their distance.
    for (Camera* cam : cams) {
        auto* ec = cam->GetComponent<UIEventCamera>();
        if (!ec || !ec->isActiveAndEnabled()) continue;
        int px, py, pw, ph;
        cam->PixelRect(px, py, pw, ph);
        if (screen.x < px || screen.y < py || screen.x > px + pw || screen.y > py + ph) continue;
        Ray ray = cam->ScreenPointToRay(screen);
        // A layer must be in both masks. The default receiver mask of -1 has every bit set, so it
        // leaves the culling mask as it is.
        uint32_t mask = uint32_t(cam->cullingMask) & uint32_t(ec->eventReceiverMask);
        UIWidget* best = nullptr;
        float bestDist = 0;
        Vec3 bestPoint;
        for (UIWidget* w : UIWidget::active()) {
            int layer = w->entity().layer;
            if (layer < 0 || layer >= 32 || !((mask >> layer) & 1u) || !w->TakesTouches()) continue;
            Vec3 n = w->transform().forward();
            float denom = Vec3::Dot(n, ray.direction);
            if (std::fabs(denom) < 1e-6f) continue;
            // Distance along the ray to the widget's plane: with the normal and the ray both (0,
            // 0, 1), the origin at z 0 and the widget at z 10, it is 10 / 1 = 10. A denom near
            // zero means the plane is seen edge-on and would make the division blow up; a negative
            // distance lies behind the ray's origin.
            float dist = Vec3::Dot(n, w->transform().position() - ray.origin) / denom;
            if (dist < 0) continue;
            Vec3 p = ray.GetPoint(dist);
            if (!w->ContainsWorldPoint(p)) continue;
            // Deeper wins; at equal depth the nearer, then the later enabled.
            if (!best || w->depth() > best->depth() || (w->depth() == best->depth() && dist <= bestDist)) {
                best = w;
                bestDist = dist;
                bestPoint = p;
            }
        }
        if (best) {
            hit = {&best->entity(), cam, bestPoint};
            return true;
        }
        Entity* e = nullptr;
        Vec3 p;
        if (g.colliders && g.colliders(ray, int32_t(mask), e, p) && e) {
            hit = {e, cam, p};
            return true;
        }
    }
    return false;
}

Entity* UIEvents::ObjectUnder(Vec2 screen) {
    UIHit hit;
    return Raycast(screen, hit) ? hit.entity : nullptr;
}

UITouch* UIEvents::currentTouch() { return g.current; }
int UIEvents::currentTouchID() { return g.currentId; }
Camera* UIEvents::currentCamera() { return g.camera.get(); }
Vec3 UIEvents::lastHit() { return g.lastHit; }
Entity* UIEvents::hoveredObject() { return g.current ? g.current->current.get() : nullptr; }

void UIEvents::SetColliderRaycast(ColliderRaycast fn) { g.colliders = std::move(fn); }

void UIEvents::Process() {
    const std::vector<Touch> touches = Input::touches();  // a copy: handlers may read input
    // Fingers the input no longer knows (a reset) end without events.
    std::vector<int> gone;
    for (auto& t : g.touches)
        if (std::none_of(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId == t->id; }))
            gone.push_back(t->id);
    // The ids are collected first because Finish erases from g.touches, which would invalidate the
    // loop over it.
    for (int id : gone) Finish(id);
    // The current touch may be one of those in finished, so it must be cleared before they are
    // destroyed on the next line or it would dangle.
    if (std::none_of(g.touches.begin(), g.touches.end(), [](const auto& t) { return t.get() == g.current; }))
        g.current = nullptr;
    g.finished.clear();
    bool multi = MultiTouchAllowed();
    for (const Touch& touch : touches) {
        UITouch* t = FindTouch(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                // A finger that lands again under an id still in use replaces the old touch
                // without events, which keeps ids unique for FindTouch.
                if (t) Finish(t->id);
                // The ignored finger gets no entry, so its later Moved and Ended phases find no
                // touch and do nothing.
                if (!multi && !g.touches.empty()) break;  // one finger at a time: ignored
                Began(touch);
                break;
            case TouchPhase::Moved:
                if (t) Moved(*t, touch);
                break;
            case TouchPhase::Ended:
                if (!t) break;
                Ended(*t, touch);
                Finish(touch.fingerId);
                break;
            case TouchPhase::Stationary: break;
        }
    }
}

void UIEvents::Reset() {
    // The collider hook is set at Startup, not per pass, so it is carried over the reset.
    ColliderRaycast keep = std::move(g.colliders);
    g = State{};
    g.colliders = std::move(keep);
}

namespace {
// The 2D world under a camera ray: each collider where the ray crosses its own depth (a boat on
// a river behind the road is tapped where it is drawn), solid colliders before triggers, so a
// zone that only senses the bus does not swallow taps. Props stand within kPropDepth of the road.
constexpr float kPropDepth = 20;
bool WorldColliderHit(const Ray& ray, int32_t layerMask, Entity*& hit, Vec3& point) {
    // The range starts at the camera if that is inside it: an origin at z -1000 gives -20, one at
    // z -10 gives -10.
    const float zNear = std::max(ray.origin.z, -kPropDepth);
    Collider2D* c = Physics2D::PickAlongRay(ray.origin, ray.direction, zNear, kPropDepth, point, layerMask);
    if (!c) return false;
    hit = &c->entity();
    return true;
}

// Runs after the input system, so the touches of the frame are in place.
class UIEventSystem final : public EngineSystem {
public:
    const char* name() const override { return "ui-events"; }
    int order() const override { return -90; }
    bool Startup() override {
        UIEvents::SetColliderRaycast(WorldColliderHit);
        return true;
    }
    void BeginFrame() override { UIEvents::Process(); }
    void Shutdown() override { UIEvents::Reset(); }
};
}  // namespace
SR_ENGINE_SYSTEM(UIEventSystem);

}  // namespace sr
