/*
 * Answers the first knock from the bus or the land with a clack, then lets timed steps fade the
 * ball and put it away. m_OpenHit ties them together: the collision raises it and the last step
 * lowers it, so bounces in between are ignored and the ball is ready for another use.
 */
#include "game/events/traffic/OceanQiu.h"

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenAlpha.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(OceanQiu);

void OceanQiu::Reflect(Fields& f) {
    f.state("m_OpenHit", m_OpenHit);
    MgrAudio::Plays(f, {"ball_clip_1", "ball_clip_2", "ball_clip_3"});
}

void OceanQiu::OnCollisionEnter2D(const Collision2D& other) {
    if (m_OpenHit || !other.entity) return;
    bool bus = other.entity->CompareTag(TagName::_Bus);
    if (!bus && !other.entity->CompareTag(TagName::_Land)) return;
    m_OpenHit = true;
    App::MgrAudio().RandomPlay({"ball_clip_1", "ball_clip_2", "ball_clip_3"}, false);
    if (bus)
        if (Bus* b = other.entity->GetComponentInParent<Bus>()) b->RandomPlayDinoState(true);
    IgnoreBus(entity());
    Ref<OceanQiu> self(*this);
    // The fade starts at 1 s and takes 0.5 s, so it ends at 1.5 s, just when the second timer
    // switches the entity off.
    App::MgrTool().YieldMethod(entity(), 1, [self] {
        if (self) TweenAlpha::Begin(self->entity(), 0.5f, 0);
    });
    App::MgrTool().YieldMethod(entity(), 1.5f, [self] {
        if (!self) return;
        if (auto* rb = self->GetComponent<Rigidbody2D>()) rb->isKinematic(true);
        self->entity().SetActive(false);
        self->entity().layer = LayerFromName("Default");
        self->m_OpenHit = false;
    });
}

}  // namespace sr
