/*
 * Lets the bus through a barrier and shuts it again. Entering the trigger makes the parent's
 * collider a trigger, switches off this entity's own collider and swings the arm up.
 * CloseWhenClear then waits, reschedules itself while the bus is in the way, and finally undoes
 * all three. With its own collider off, the gate cannot start a second closing sequence during the
 * first.
 */
#include "game/driving/JiaSu.h"

#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenRotation.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"

namespace sr {

SR_COMPONENT(JiaSu);

void JiaSu::Reflect(Fields& f) {
    f("_Bar", _Bar);
    f("_OpenAngle", _OpenAngle);
    f.state("m_ClosedRotation", m_ClosedRotation);
}

void JiaSu::Start() {
    if (_Bar) m_ClosedRotation = _Bar->transform().localEulerAngles();
}

void JiaSu::Swing(bool open) {
    if (!_Bar) return;
    // Up quickly, ahead of the bus; down gently behind it.
    const Vec3 to = open ? Vec3{m_ClosedRotation.x, m_ClosedRotation.y, _OpenAngle} : m_ClosedRotation;
    TweenRotation::Begin(*_Bar, open ? 0.3f : 0.6f, to)->method = UITweener::Method::EaseOut;
}

namespace {
// Compares bounding boxes with strict signs, so boxes that only touch do not meet: x ranges 0 to 2
// and 2 to 4 fail at 2 < 2. A collider that has no bounds meets nothing.
bool BoundsMeet(const Collider2D& a, const Collider2D& b) {
    Vec2 amin, amax, bmin, bmax;
    if (!a.Bounds(amin, amax) || !b.Bounds(bmin, bmax)) return false;
    return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y;
}

// Any solid part of the bus (its body or a wheel) where the barrier stands.
bool InTheWay(const Collider2D& barrier, const Bus& bus) {
    // Triggers and disabled colliders are passed over because they block nothing. The wheels are
    // separate entities, so they are tested one by one after the body.
    auto solidMeets = [&](const Entity& e) {
        for (Collider2D* c : e.GetComponents<Collider2D>())
            if (!c->isTrigger && c->enabled() && BoundsMeet(barrier, *c)) return true;
        return false;
    };
    if (solidMeets(bus.entity())) return true;
    for (const Ref<Entity>& w : bus._Wheels)
        if (w && solidMeets(*w)) return true;
    return false;
}
}  // namespace

void JiaSu::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    Entity* parent = entity().parent();
    Ref<Collider2D> barrier = parent ? parent->GetComponent<Collider2D>() : nullptr;
    Ref<Collider2D> own = GetComponent<Collider2D>();
    Ref<Bus> bus = other.entity().GetComponent<Bus>();
    if (barrier) barrier->SetTrigger(true);
    if (own) own->enabled(false);
    Swing(true);
    CloseWhenClear(barrier, own, bus, 5);
}

void JiaSu::CloseWhenClear(Ref<Collider2D> barrier, Ref<Collider2D> own, Ref<Bus> bus, float after) {
    Ref<JiaSu> self(*this);
    App::MgrTool().YieldMethod(entity(), after, [self, barrier, own, bus] {
        if (!self) return;
        if (barrier && bus && InTheWay(*barrier, *bus)) {
            self->CloseWhenClear(barrier, own, bus, 0.5f);
            return;
        }
        if (barrier) barrier->SetTrigger(false);
        if (own) own->enabled(true);
        self->Swing(false);
    });
}

}  // namespace sr
