/*
 * Drops bursts of pooled snowballs around the bus. The trigger is another entity, so Start() hooks
 * its enter and exit events through Collider2DEvent, and these start and cancel the repeating
 * DownSnow(). Each DownSnow() runs its own IE_DownSnow() routine, which calls InitSnowBall() once
 * per ball. InitSnowBall() reads the bus's state and position at that moment, then reuses a ball
 * from _SnowList or has TestSnow::Make() create one.
 */
#include "game/events/weather/RandomDropSnow.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/DropPool.h"
#include "game/events/weather/TestSnow.h"

namespace sr {

SR_COMPONENT(RandomDropSnow);

void RandomDropSnow::Reflect(Fields& f) {
    f("_SnowPre", _SnowPre);
    f("_Trigger", _Trigger);
    f("_InitY", _InitY);
    f("_SnowNum", _SnowNum);
    f.state("_SnowList", _SnowList);
    f.state("m_DropPos", m_DropPos);
    f.state("m_Bus", m_Bus);
    f.state("m_isReturn", m_isReturn);
    f.state("randX", randX);
    f.method("DownSnow", &RandomDropSnow::DownSnow);
    f.method("InitSnowBall", &RandomDropSnow::InitSnowBall);
    if (!_SnowPre.empty()) f.places("Prefabs/" + _SnowPre);
}

void RandomDropSnow::Start() {
    m_Bus = Mgr_Exp::SceneBus();
    if (!_Trigger) {
        Log::Error("RandomDropSnow " + entity().name + ": no _Trigger, no snow falls");
        return;
    }
    auto& relay = Collider2DEvent::Get(*_Trigger);
    relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_Bus)) return;
        // A second chance to find the bus if there was none yet when Start() ran; without one
        // InitSnowBall() drops nothing.
        if (!m_Bus) m_Bus = Mgr_Exp::SceneBus();
        CancelInvoke("DownSnow");
        InvokeRepeating("DownSnow", 0, 1);
    });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) {
        // This stops only the repeat. A burst whose routine has already started still drops its
        // remaining balls.
        if (other.entity().CompareTag(TagName::_Bus)) CancelInvoke("DownSnow");
    });
}

void RandomDropSnow::DownSnow() { StartRoutine(IE_DownSnow()); }

Routine RandomDropSnow::IE_DownSnow() {
    // Waits 0.2 to 0.5 s (factor 2 to 5), so that bursts don't fall on an exact one-second beat;
    // the balls within a burst are then 0.12 to 0.28 s apart.
    co_await WaitForSeconds(0.1f * float(Random::Range(2, 6)));
    for (int32_t i = 0; i < _SnowNum; ++i) {
        InitSnowBall();
        co_await WaitForSeconds(0.04f * float(Random::Range(3, 8)));
    }
}

// Offsets lean towards the direction of travel: Forword gives 0 to 20 in steps of 4, Back gives
// -20 to 4 in steps of 4, and any other state gives -20 to 20 in steps of 5, even on both sides.
int32_t RandomDropSnow::RandX(int32_t state) {
    switch (Bus::BusState(state)) {
        case Bus::BusState::Forword: return 4 * Random::Range(0, 6);
        case Bus::BusState::Back: return 4 * Random::Range(-5, 2);
        default: return 5 * Random::Range(-4, 5);
    }
}

void RandomDropSnow::InitSnowBall() {
    if (!m_Bus) return;
    randX = RandX(int32_t(m_Bus->_BusState()));
    Vec3 bus = m_Bus->body() ? m_Bus->body()->transform().position() : m_Bus->transform().position();
    m_DropPos = {bus.x + float(randX), bus.y + float(_InitY), bus.z};
    TestSnow* ball = nullptr;
    switch (DropPool::Draw(_SnowList, m_isReturn, [](TestSnow& s) { return s._isRestore; }, ball)) {
        case DropPool::Reuse: {
            ball->transform().SetParent(&transform());
            // The ball is moved before Rest() makes it solid and able to burst again, so its new
            // fall starts at the drop point and not where it last landed.
            ball->transform().position(m_DropPos);
            if (auto* body = ball->GetComponent<Rigidbody2D>()) body->gravityScale(4);
            ball->Rest();
            return;
        }
        case DropPool::Make: {
            // A copy, because the ball may arrive after the next InitSnowBall() has overwritten
            // m_DropPos.
            Vec3 at = m_DropPos;
            TestSnow::Make(*this, _SnowPre, [this] { return &_SnowList; }, [at](Entity& go) {
                go.transform().position(at);
                if (auto* body = go.GetComponent<Rigidbody2D>()) body->gravityScale(4);
            });
            return;
        }
        case DropPool::Skip:
        case DropPool::Full: return;
    }
}

}  // namespace sr
