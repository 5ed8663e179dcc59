/*
 * Drives both leaves of a drawbridge from the bus's position. An approach trigger turns on the
 * leaf trigger of its own side and turns off the other, so one wheel at a time sets the angle.
 * While that wheel stays in the leaf trigger, its distance past the leaf's origin becomes an angle
 * through SetAngle. Leaving an approach trigger outwards starts RaiseLeaves, whose tweens SetAngle
 * stops when a wheel takes over again.
 */
#include "game/events/bridges/RotateBridge.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenRotation.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(RotateBridge);

void RotateBridge::Reflect(Fields& f) {
    f("_LeftTrigger", _LeftTrigger);
    f("_RightTrigger", _RightTrigger);
    f("_LeftBridgeTri", _LeftBridgeTri);
    f("_RightBridgeTri", _RightBridgeTri);
    f("_LeftBridge", _LeftBridge);
    f("_RightBridge", _RightBridge);
    f("_BridgeHight", _BridgeHight);
    f("_MaxAngle", _MaxAngle);
}

void RotateBridge::Init() {
    if (_LeftBridgeTri) _LeftBridgeTri->enabled(false);
    if (_RightBridgeTri) _RightBridgeTri->enabled(false);
    SetAngle(_MaxAngle);
}

void RotateBridge::Start() {
    if (!_LeftTrigger || !_RightTrigger || !_LeftBridgeTri || !_RightBridgeTri || !_LeftBridge || !_RightBridge)
        Log::Error("RotateBridge \"" + entity().name + "\": a trigger or leaf is not set; the missing side does nothing");
    // The stay handlers divide by this value. The tiny replacement keeps the division valid and
    // brings the leaves flat as soon as the wheel is 0.001 past the leaf's origin. Written as a
    // negation, the test also catches NaN.
    if (!(_BridgeHight > 0)) {
        Log::Error("RotateBridge \"" + entity().name + "\": _BridgeHight must be above 0; the leaves come down at once");
        _BridgeHight = 1e-3f;
    }
    Init();
    if (_LeftTrigger) {
        auto& relay = Collider2DEvent::Get(*_LeftTrigger);
        relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { OnEnterLeft(o); });
        relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnExitLeft(o); });
    }
    if (_RightTrigger) {
        auto& relay = Collider2DEvent::Get(*_RightTrigger);
        relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { OnEnterRight(o); });
        relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnExitRight(o); });
    }
    if (_LeftBridgeTri)
        Collider2DEvent::Get(_LeftBridgeTri->entity())
            .Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& o) { OnStayLeft(o); });
    if (_RightBridgeTri)
        Collider2DEvent::Get(_RightBridgeTri->entity())
            .Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& o) { OnStayRight(o); });
}

void RotateBridge::SetAngle(float degrees) {
    for (auto& leaf : {_LeftBridge, _RightBridge}) {
        if (!leaf) continue;
        // A raising tween still running would undo the wheel's angle next frame.
        if (auto* tween = leaf->GetComponent<TweenRotation>()) tween->enabled(false);
        // Only z is replaced; the leaf's own x and y angles are kept.
        Vec3 e = leaf->transform().localEulerAngles();
        leaf->transform().localEulerAngles({e.x, e.y, degrees});
    }
}

void RotateBridge::RaiseLeaves() {
    App::MgrAudio().MultPlay("rotate_down", 1, 1);
    for (auto& leaf : {_LeftBridge, _RightBridge}) {
        if (!leaf) continue;
        Vec3 e = leaf->transform().localEulerAngles();
        TweenRotation::Begin(*leaf, 0.5f, {e.x, e.y, _MaxAngle});
    }
}

static float XOf(const Collider2D& c) { return c.entity().transform().position().x; }
static float XOf(const Entity& e) { return e.transform().position().x; }

void RotateBridge::OnEnterLeft(Collider2D& other) {
    // Only a bus still on the outer side counts as approaching. One that has crossed from the
    // right arrives here with a larger x and is ignored, so the sound and the triggers stay as
    // they are.
    if (!other.entity().CompareTag(TagName::_Bus) || XOf(other) > XOf(*_LeftTrigger)) return;
    App::MgrAudio().MultPlay("rotate_up", 1, 1);
    if (_LeftBridgeTri) _LeftBridgeTri->enabled(true);
    if (_RightBridgeTri) _RightBridgeTri->enabled(false);
}

void RotateBridge::OnEnterRight(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus) || XOf(other) < XOf(*_RightTrigger)) return;
    App::MgrAudio().MultPlay("rotate_up", 1, 1);
    if (_RightBridgeTri) _RightBridgeTri->enabled(true);
    if (_LeftBridgeTri) _LeftBridgeTri->enabled(false);
}

void RotateBridge::OnExitLeft(Collider2D& other) {
    // Position tells the two ways out apart: a bus that leaves to the left has backed out or
    // finished crossing, while one that leaves to the right is driving onto the bridge and must
    // not have the leaves raised under it.
    if (other.entity().CompareTag(TagName::_Bus) && XOf(other) <= XOf(*_LeftTrigger)) RaiseLeaves();
}

void RotateBridge::OnExitRight(Collider2D& other) {
    if (other.entity().CompareTag(TagName::_Bus) && XOf(other) >= XOf(*_RightTrigger)) RaiseLeaves();
}

void RotateBridge::OnStayLeft(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_RightWheel) || !_LeftBridge) return;
    // With the default height 10 and angle 25, a wheel 4 units past the leaf's origin gives 25 -
    // 25 * 4 / 10 = 15 degrees. The clamp holds 25 before the origin and 0 from 10 units on.
    float d = std::clamp(XOf(other) - XOf(*_LeftBridge), 0.f, _BridgeHight);
    SetAngle(_MaxAngle - _MaxAngle * d / _BridgeHight);
}

void RotateBridge::OnStayRight(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_LeftWheel) || !_RightBridge) return;
    // Mirrored, because the bus moves towards smaller x: with the leaf at x 20 and the wheel at
    // 16, d is 4 and the angle again 15.
    float d = std::clamp(XOf(*_RightBridge) - XOf(other), 0.f, _BridgeHight);
    SetAngle(_MaxAngle - _MaxAngle * d / _BridgeHight);
}

}  // namespace sr
