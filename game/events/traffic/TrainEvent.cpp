/*
 * Runs the crossing as a cycle around m_Action: the bus at a side trigger starts the train and
 * lowers it, and the train at _StopTrigger is put back and raises it. The horn works apart from
 * this cycle, with m_isHonking as its own latch from the honk until "Top" leaves.
 */
#include "game/events/traffic/TrainEvent.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/traffic/Train.h"

namespace sr {

SR_COMPONENT(TrainEvent);

void TrainEvent::Reflect(Fields& f) {
    f("_Train", _Train);
    f("_StopTrigger", _StopTrigger);
    f("_LeftTrigger", _LeftTrigger);
    f("_RightTrigger", _RightTrigger);
    f("_Trigger", _Trigger);
    f.state("m_Action", m_Action);
    f.state("m_isHonking", m_isHonking);
    MgrAudio::Plays(f, {"cartoon_train-horn"});
}

void TrainEvent::Start() {
    // Both sides share one handler, so the bus may come from either direction; the second side,
    // crossed during the same pass, finds m_Action false.
    for (const Ref<Entity>& side : {_LeftTrigger, _RightTrigger})
        if (side)
            Collider2DEvent::Get(*side).Event_TriggerEnter2D.Add(
                *this, [this](Entity&, Collider2D& other) { OnBus(other); });
    if (_StopTrigger)
        Collider2DEvent::Get(*_StopTrigger).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
            if (!other.entity().CompareTag(TagName::_Train) || !_Train) return;
            // The train is back at its start before m_Action allows another run.
            _Train->RestTrainPos();
            m_Action = true;
        });
    if (!_Trigger) return;
    Collider2DEvent& horn = Collider2DEvent::Get(*_Trigger);
    // Listens to stay rather than enter, because "Top" may arrive while off screen and must still
    // honk once both are visible.
    horn.Event_TriggerStay2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (m_isHonking || other.entity().name != "Top") return;
        auto* top = other.entity().GetComponent<Renderer>();
        Bus* bus = Mgr_Exp::SceneBus();
        if (!top || !top->isVisible() || !bus || !bus->_BodySR || !bus->_BodySR->isVisible()) return;
        App::MgrAudio().Play("cartoon_train-horn", false, 1, 1);
        m_isHonking = true;
    });
    horn.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (other.entity().name == "Top") m_isHonking = false;
    });
}

void TrainEvent::OnBus(Collider2D& other) {
    if (!m_Action || !_Train || !other.entity().CompareTag(TagName::_Bus)) return;
    _Train->_TrainState(Train::TrainState::Driving);
    m_Action = false;
}

}  // namespace sr
