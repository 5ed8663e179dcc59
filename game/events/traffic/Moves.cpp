/*
 * Small helpers shared by the traffic props: one moves an entity, one changes its layer and one
 * startles the passengers.
 */
#include "game/events/traffic/Moves.h"

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/driving/Bus.h"
#include "game/driving/Dino.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"

namespace sr {

void MoveAlongOwnX(Entity& e, float distance) {
    Vec3 step = e.transform().right() * distance;
    auto* rb = e.GetComponent<Rigidbody2D>();
    // MovePosition is kept for a kinematic, simulated body; a dynamic or unsimulated one is
    // shifted by its transform like an entity without a body.
    if (rb && rb->isKinematic() && rb->simulated()) rb->MovePosition(rb->position() + Vec2{step.x, step.y});
    else e.transform().Translate(step);
}

namespace {
void SetLayer(Entity& e, int layer) {
    e.layer = layer;
    for (Transform* ch : e.transform().children()) SetLayer(ch->entity(), layer);
}
}  // namespace

void IgnoreBus(Entity& e) {
    int layer = LayerFromName("IgronBus");
    // A missing layer gives a negative index, which must not be written to the entities.
    if (layer < 0) {
        Log::Error("the project has no layer \"IgronBus\"");
        return;
    }
    SetLayer(e, layer);
}

void SurpriseSeated(bool angry) {
    Bus* bus = Mgr_Exp::SceneBus();
    if (!bus) return;
    for (const Ref<Platform>& seat : bus->_Seats) {
        // Unlike the overload taking a Bus, this one does not look at `_DinoID`.
        if (!seat || !seat->_Dino) continue;
        if (angry) seat->_Dino->isPlayAngryAudio = true;
        seat->_Dino->_DinoState(Dino::DinoState::Suprise);
    }
}

}  // namespace sr
