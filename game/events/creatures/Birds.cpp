/*
 * Moves a roadside bird between two spots as the bus enters and leaves a trigger. Awake records
 * the resting spot and subscribes to both trigger events, which Pass handles with a flag for the
 * direction. Nothing is used up, so the cycle repeats on every pass.
 */
#include "game/events/creatures/Birds.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenPosition.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(Birds);

void Birds::Reflect(Fields& f) {
    f("_Bird", _Bird);
    f("_Trigger", _Trigger);
    f("_Target", _Target);
    f.state("m_BirdAni", m_BirdAni);
    f.state("m_OriginsPos", m_OriginsPos);
    MgrAudio::Plays(f, {"wing_flaps"});
}

void Birds::Awake() {
    if (_Bird) {
        m_BirdAni = Ref<Animator>(_Bird->GetComponent<Animator>());
        // Read before any tween moves the bird, since this is the spot every exit returns it to.
        m_OriginsPos = _Bird->transform().localPosition();
    }
    if (!_Trigger) {
        Log::Error("Birds " + entity().name + ": no _Trigger, the bird never flies");
        return;
    }
    auto& relay = Collider2DEvent::Get(*_Trigger);
    relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) { Pass(other, true); });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) { Pass(other, false); });
}

void Birds::Pass(Collider2D& other, bool entering) {
    if (!_Bird || !other.entity().CompareTag(TagName::_Bus)) return;
    if (entering) App::MgrAudio().MultPlay("wing_flaps", 1, 1);
    if (m_BirdAni) m_BirdAni->Play(entering ? "Bird_Up" : "Bird_Down");
    // Both spots are local positions, so `_Target` marks the right place only if its parent's
    // space matches the bird's. Without a `_Target` the bird flaps where it sat.
    Vec3 to = entering ? (_Target ? _Target->transform().localPosition() : m_OriginsPos) : m_OriginsPos;
    TweenPosition::Begin(*_Bird, 0.5f, to);
}

}  // namespace sr
