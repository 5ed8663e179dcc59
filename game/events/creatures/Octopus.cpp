/*
 * Raises and lowers an octopus as the bus enters and leaves a trigger, and squirts ink at the view
 * on each entry. Move handles both directions, while IE_PenMoZi runs the splash on its own
 * timeline. Leaving the trigger does not stop that routine, so the ink still comes if the bus
 * passes quickly.
 */
#include "game/events/creatures/Octopus.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(Octopus);

void Octopus::Reflect(Fields& f) {
    f("_Trigger", _Trigger);
    f("_Oct", _Oct);
    f("_Inkjet", _Inkjet);
    f("_InkjectPar", _InkjectPar);
    f.state("m_InkAni", m_InkAni);
    f.state("m_InkTS", m_InkTS);
    MgrAudio::Plays(f, {"mouse_up", "mouse_down", "spit_2", "cartoon-slide_down"});
}

void Octopus::Start() {
    if (_Inkjet) {
        m_InkAni = Ref<Animator>(_Inkjet->GetComponent<Animator>());
        m_InkTS = Ref<TweenScale>(_Inkjet->GetComponent<TweenScale>());
    }
    if (!_Trigger) {
        Log::Error("Octopus " + entity().name + ": no _Trigger, it never rises");
        return;
    }
    auto& relay = Collider2DEvent::Get(*_Trigger);
    relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus)) return;
        App::MgrAudio().MultPlay("mouse_up", 1, 1);
        Move(-3);
        StartRoutine(IE_PenMoZi());
    });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus)) return;
        App::MgrAudio().MultPlay("mouse_down", 1, 1);
        Move(-7.5f);
    });
}

// Only the local height changes; x and z are kept, so the octopus can be placed anywhere along its
// pool.
void Octopus::Move(float y) {
    if (!_Oct) return;
    Vec3 p = _Oct->transform().localPosition();
    TweenPosition::Begin(*_Oct, 0.5f, {p.x, y, p.z});
}

Routine Octopus::IE_PenMoZi() {
    // Matches the 0.5 s rise, so the ink leaves once the octopus is up. `_Inkjet` is tested again
    // after each wait because it may have been destroyed meanwhile.
    co_await WaitForSeconds(0.5f);
    if (!_Inkjet) co_return;
    _Inkjet->SetActive(true);
    if (m_InkTS) {
        m_InkTS->ResetToBeginning();
        m_InkTS->PlayForward();
    }
    App::MgrAudio().MultPlay("spit_2", 1, 1);
    // As a child of the camera, the splash flies to a point 6 units along the view's z axis and
    // stays with the view as the bus drives on.
    if (Camera* cam = Camera::main()) _Inkjet->transform().SetParent(&cam->transform());
    TweenPosition::Begin(*_Inkjet, 0.5f, {0, 0, 6});
    // The flight takes 0.5 s and the ink then sits still for another 0.5 s. It runs off from 1.5 s
    // after the bus entered and is hidden at 2.6 s.
    co_await WaitForSeconds(1);
    if (!_Inkjet) co_return;
    if (m_InkAni) m_InkAni->Play("Inkjet");
    App::MgrAudio().Play("cartoon-slide_down", false, 1, 1);
    co_await WaitForSeconds(1.1f);
    if (!_Inkjet) co_return;
    if (m_InkAni) m_InkAni->Play("Empty");
    _Inkjet->SetActive(false);
    // Taken off the camera and put back at its home's origin, so that the next squirt starts from
    // there and not from the middle of the view. Without an `_InkjectPar` this entity serves as
    // the home.
    _Inkjet->transform().SetParent(_InkjectPar ? &_InkjectPar->transform() : &transform(), false);
    _Inkjet->transform().localPosition(Vec3{});
}

}  // namespace sr
