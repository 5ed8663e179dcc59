/*
 * Turns a wheel's collisions into sounds, chosen by the tag of what was hit and gated by how hard
 * the hit was. Contact with land also keeps a clock in m_Dalta, which the exit handler restarts
 * and the enter handler reads to tell a real landing from a small hop.
 */
#include "game/driving/WheelsHitAudo.h"

#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Bus.h"

namespace sr {

SR_COMPONENT(WheelsHitAudo);

void WheelsHitAudo::Reflect(Fields& f) {
    f.state("m_Dalta", m_Dalta);
    MgrAudio::Plays(f, {"car_falldown_hit", "cartoon_squash_hit"});
}

// The bus this wheel belongs to is the expedition's bus.
void WheelsHitAudo::Start() { m_Bus = entity().GetComponentInParent<Bus>(); }

void WheelsHitAudo::OnCollisionEnter2D(const Collision2D& other) {
    if (!other.entity) return;
    float speed = other.relativeVelocity.Length();
    if (other.entity->CompareTag(TagName::_Land)) {
        // Leaving the ground at 12.0 s and landing at 12.8 s is silent; landing at 13.2 s thumps
        // if the impact is faster than 10. Restarting the clock after a thump keeps another land
        // contact from thumping within the next second.
        if (speed > 10 && Time::time() - m_Dalta > 1) {
            App::MgrAudio().MultPlay("car_falldown_hit", 1, 1);
            m_Dalta = Time::time();
            if (m_Bus) m_Bus->RandomPlayDinoState(false);
        }
    } else if (other.entity->CompareTag(TagName::_Obs)) {
        auto* rb = GetComponent<Rigidbody2D>();
        // This is the wheel's own sideways speed, not the impact speed, so an obstacle touched
        // while nearly standing still makes no sound.
        float vx = rb ? rb->velocity().x : 0;
        if (vx > 2 || vx < -2) App::MgrAudio().MultPlay("car_falldown_hit", 1, 1);
    } else if (other.entity->CompareTag("AD")) {
        if (speed > 6) App::MgrAudio().MultPlay("cartoon_squash_hit", 1, 1);
    }
}

void WheelsHitAudo::OnCollisionExit2D(const Collision2D& other) {
    if (other.entity && other.entity->CompareTag(TagName::_Land)) m_Dalta = Time::time();
}

}  // namespace sr
