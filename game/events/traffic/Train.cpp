/*
 * Pushes the wheels in each physics step while m_Move is set. The _TrainState setter is the switch
 * for that; RestTrainPos goes through it to brake, then undoes the carriages' travel using the
 * positions saved by Start.
 */
#include "game/events/traffic/Train.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr {

SR_COMPONENT(Train);

namespace {
Rigidbody2D* BodyOf(const Ref<Entity>& e) { return e ? e->GetComponent<Rigidbody2D>() : nullptr; }
}  // namespace

void Train::Reflect(Fields& f) {
    f("_Wheels", _Wheels);
    f("_BodyPos", _BodyPos);
    f("_Speed", _Speed);
    f.state("m_TrainState", m_TrainState);
    f.state("m_Move", m_Move);
    f.state("m_OriginPos", m_OriginPos);
}

void Train::Start() {
    m_OriginPos.clear();
    for (const Ref<Entity>& car : _BodyPos) {
        // An empty entry still stores a zero vector, so index i means the same carriage in both
        // lists.
        m_OriginPos.push_back(car ? car->transform().position() : Vec3{});
        if (Rigidbody2D* rb = BodyOf(car)) rb->isKinematic(true);
    }
}

void Train::FreezeWheels() {
    for (const Ref<Entity>& w : _Wheels)
        if (Rigidbody2D* rb = BodyOf(w)) rb->freezeRotation(true);
}

void Train::_TrainState(TrainState v) {
    if (v == m_TrainState) return;
    FreezeWheels();
    if (v == TrainState::Driving) {
        for (const Ref<Entity>& car : _BodyPos)
            if (Rigidbody2D* rb = BodyOf(car)) rb->isKinematic(false);
        m_Move = true;
    } else {
        m_Move = false;
    }
    m_TrainState = v;
}

void Train::RestTrainPos() {
    _TrainState(TrainState::Brake);
    for (size_t i = 0; i < _BodyPos.size() && i < m_OriginPos.size(); ++i) {
        if (!_BodyPos[i]) continue;
        _BodyPos[i]->transform().position(m_OriginPos[i]);
        if (Rigidbody2D* rb = BodyOf(_BodyPos[i])) {
            // Speed and spin are cleared, so the next pass starts from rest when the bodies are
            // made dynamic again.
            rb->velocity({0, 0});
            rb->angularVelocity(0);
            rb->isKinematic(true);
        }
    }
}

void Train::FixedUpdate() {
    if (!m_Move) return;
    float dt = Time::fixedDeltaTime();
    // With _Speed 100 and a 0.02 s step each wheel gets a force of 2 along world x.
    for (const Ref<Entity>& w : _Wheels)
        if (Rigidbody2D* rb = BodyOf(w)) rb->AddForce({_Speed * dt, 0});
}

}  // namespace sr
