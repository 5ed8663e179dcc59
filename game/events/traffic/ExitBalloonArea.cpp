/*
 * Ends a balloon lift when the bus enters, acting just while `_LiftUp` is set. It bursts the
 * balloons under `_QiQiuPos`, then clears the flag and switches off the lifting body.
 */
#include "game/events/traffic/ExitBalloonArea.h"

#include "engine/core/Entity.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/traffic/QiQiu.h"

namespace sr {

SR_COMPONENT(ExitBalloonArea);

void ExitBalloonArea::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    Mgr_Exp* exp = Mgr_Exp::Current();
    Bus* bus = other.entity().GetComponentInParent<Bus>();
    if (!exp || !exp->_LiftUp || !bus) return;
    if (bus->_QiQiuPos)
        for (QiQiu* balloon : bus->_QiQiuPos->GetComponentsInChildren<QiQiu>(true)) balloon->BalloomExplosion();
    // With the flag cleared, another collider of the bus entering later finds no lift and changes
    // nothing.
    exp->_LiftUp = false;
    if (bus->_Up) {
        bus->_Up->gravityScale(-1);
        bus->_Up->entity().SetActive(false);
    }
}

}  // namespace sr
