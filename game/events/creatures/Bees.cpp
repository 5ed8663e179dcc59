/*
 * Moves a bee in three ways: hovering side to side through a repeated IdleFly, chasing `_Target`
 * from Update while the state is Fly, and BackCellular's one-way trip that ends in its
 * destruction. The `_State` setter starts and cancels the repeating call. A chase that gets within
 * 0.5 units turns into hovering as a child of the target.
 */
#include "game/events/creatures/Bees.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/events/creatures/Cellular.h"

namespace sr {

SR_COMPONENT(Bees);

void Bees::Reflect(Fields& f) {
    f.state("m_State", m_State);
    f("_Cellular", _Cellular);
    f("_Target", _Target);
    f("_Offest", _Offest);
    f("_Speed", _Speed);
    f("_randomTime", _randomTime);
    f("_Reaportime", _Reaportime);
    f("_isIdle", _isIdle);
    f("x", x);
    f("scaleRate", scaleRate);
    f.state("Pos", Pos);
    f.state("m_SR", m_SR);
    f.method("IdleFly", &Bees::IdleFly);
}

void Bees::Take() {
    if (!m_SR) m_SR = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
}

void Bees::Start() {
    Take();
    if (!_isIdle) return;
    scaleRate = 0.1f * float(Random::Range(5, 10));
    transform().localScale({scaleRate, scaleRate, scaleRate});
    if (m_SR) m_SR->sortingOrder = 150;
    _State(State::Idle);
}

void Bees::_State(State v) {
    // Without this, setting Idle twice would schedule IdleFly twice.
    if (v == m_State) return;
    m_State = v;
    if (v == State::Idle) InvokeRepeating("IdleFly", _randomTime, _Reaportime);
    else CancelInvoke("IdleFly");
}

void Bees::IdleFly() {
    Take();
    if (!m_SR || !m_SR->isVisible()) return;
    x = -x;
    Vec3 s = transform().localScale();
    // `s.y` supplies the size, because `s.x` may already carry the minus sign of a mirrored bee.
    transform().localScale({x < 0 ? s.y : -s.y, s.y, s.z});
    Vec3 p = transform().localPosition();
    // Lasts one repeat period, so each leg ends as the next begins.
    TweenPosition::Begin(entity(), _Reaportime, {p.x + float(x), p.y, 0});
}

void Bees::Update() {
    if (m_State == State::Fly && _Target) Fly();
}

void Bees::Fly() {
    Vec3 s = transform().localScale();
    transform().localScale({-s.y, s.y, s.y});
    Pos = _Target->transform().position() + _Offest;
    Vec3 p = transform().position();
    Vec3 to = Pos - p;
    float d = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    if (d < 0.5f) {
        // Both times are set before the state, since the setter passes them to InvokeRepeating.
        _randomTime = 0;
        _Reaportime = 1;
        _State(State::Idle);
        transform().SetParent(&_Target->transform());
        return;
    }
    // Capped at the distance left to prevent overshoot: at `_Speed` 1 a 0.02 s frame moves 0.16
    // units.
    float step = std::min(d, float(_Speed) * 8 * Time::deltaTime());
    transform().position(p + to * (step / d));
}

void Bees::BackCellular(Vec3 pos) {
    Vec3 p = transform().position();
    Vec3 to = pos - p;
    // The floor of 1 avoids dividing by zero; 16 units at `_Speed` 2 take 1 s.
    float duration = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z) / (float(std::max(_Speed, 1)) * 8);
    Vec3 s = transform().localScale();
    transform().localScale({pos.x < p.x ? s.y : -s.y, s.y, s.z});
    if (_Cellular && _Cellular->_Parent) transform().SetParent(&_Cellular->_Parent->transform());
    Ref<Bees> self(*this);
    App::MgrTool().YieldMethod(entity(), duration / 2, [self] {
        if (self && self->m_SR) self->m_SR->sortingOrder = 100;
    });
    TweenPosition::Begin(entity(), duration, pos, true);
    // Same duration as the tween, so the bee disappears on arrival.
    Destroy(&entity(), duration);
}

}  // namespace sr
