/*
 * Hooks its handlers in Start: a trigger contact shows the effect and plays a random sound, and
 * two visibility events stop and resume the drift. `m_Open` is the latch between contact and
 * timer: cleared when the show starts, set again when the delayed call hides the effect.
 */
#include "game/events/collectibles/FireWork.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenPosition.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(FireWork);

void FireWork::Reflect(Fields& f) {
    f("_Pos", _Pos);
    f("_FireWork", _FireWork);
    f.state("m_Open", m_Open);
    MgrAudio::Plays(f, {"fireworks_1", "fireworks_2", "fireworks_3"});
}

void FireWork::Start() {
    if (_FireWork) _FireWork->SetActive(false);
    Collider2DEvent::Get(entity()).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        // Contacts during the 3.5 s show are dropped, so the bus cannot restart it midway.
        if (!m_Open || !other.entity().CompareTag(TagName::_Bus)) return;
        App::MgrAudio().RandomPlay({"fireworks_1", "fireworks_2", "fireworks_3"}, false);
        if (_FireWork) _FireWork->SetActive(true);
        m_Open = false;
        // The delayed call checks this Ref because the component may be destroyed within the 3.5
        // s.
        Ref<FireWork> self(*this);
        App::MgrTool().YieldMethod(entity(), 3.5f, [self] {
            if (!self) return;
            if (self->_FireWork) self->_FireWork->SetActive(false);
            self->m_Open = true;
        });
    });
    if (_Pos != 1) return;
    m_TP = GetComponent<TweenPosition>();
    VisibleEvent& seen = VisibleEvent::Get(entity());
    seen.Event_BecameInvisible.Add(*this, [this] {
        if (m_TP) m_TP->enabled(false);
    });
    seen.Event_BecameVisible.Add(*this, [this] {
        if (m_TP) m_TP->enabled(true);
    });
}

}  // namespace sr
