/*
 * Knocks a prop away on the bus's first touch, with a random thump, an impulse and a change of
 * layer.
 */
#include "game/events/traffic/Obstacles.h"

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/events/traffic/Moves.h"

namespace sr {

SR_COMPONENT(Obstacles);

void Obstacles::Reflect(Fields& f) {
    f.state("m_Co", m_Co);
    MgrAudio::Plays(f, {"hit_1", "hit_2"});
}

void Obstacles::Start() { m_Co = GetComponent<Collider2D>(); }

void Obstacles::OnCollisionEnter2D(const Collision2D& other) {
    if (!other.entity || !other.entity->CompareTag(TagName::_Bus)) return;
    App::MgrAudio().RandomPlay({"hit_1", "hit_2"}, false);
    // An impulse acts at once and is divided by mass, so heavier props hop less. Without a body
    // the prop still thumps and changes layer.
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->AddForce({2, float(Random::Range(7, 10))}, ForceMode2D::Impulse);
    IgnoreBus(entity());
}

}  // namespace sr
