/*
 * Lets a stone break under the front wheel. Start listens for collisions on this entity's own
 * relay, OnHit decides by tag, direction and chance, and StoneFracture opens the road and swaps
 * the whole stone for debris. The listeners are cleared only after a break, so a stone that held
 * is tried again at the next hit.
 */
#include "game/events/bridges/StoneSwith.h"

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(StoneSwith);

void StoneSwith::Reflect(Fields& f) {
    f("_StonePs", _StonePs);
    f("_Stones", _Stones);
    f("_Gan", _Gan);
    f("_LandCollider", _LandCollider);
    f.state("m_Collider2D", m_Collider2D);
}

void StoneSwith::Start() {
    m_Collider2D = GetComponent<Collider2D>();
    Collider2DEvent::Get(entity()).Event_ColliderEnter2D.Add(
        *this, [this](Entity& go, const Collision2D& other) { OnHit(go, other); });
}

void StoneSwith::OnHit(Entity& go, const Collision2D& other) {
    if (!other.entity || !other.entity->CompareTag(TagName::_RightWheel)) return;
    Vec2 rv = other.relativeVelocity;
    // Compares squares to spare a root: 64 stands for an impact speed of 8.
    if (rv.x * rv.x + rv.y * rv.y > 64) App::MgrAudio().MultPlay("car_falldown_hit", 1, 1);
    Rigidbody2D* wheel = other.rigidbody;
    // A wheel at exactly zero sideways speed still counts as going forwards; only one rolling back
    // is refused. The random draw comes last, so it is made only for hits that could break the
    // stone.
    if (wheel && !(wheel->velocity().x < 0) && Random::value() > 0.5f) {
        StoneFracture();
        Collider2DEvent::Get(go).Event_ColliderEnter2D.Clear();
    }
}

void StoneSwith::StoneFracture() {
    if (m_Collider2D) m_Collider2D->enabled(false);
    if (_Gan) _Gan->SetTrigger(true);
    App::MgrAudio().MultPlay("rock_crack", 1, 1);
    if (_LandCollider) {
        int layer = LayerFromName("IgronBus");
        // A negative result means the name is unknown; the land then keeps its old layer.
        if (layer < 0) Log::Error("StoneSwith: the project has no layer \"IgronBus\"");
        else _LandCollider->layer = layer;
    }
    if (Bus* bus = Mgr_Exp::SceneBus()) bus->RandomPlayDinoState(true);
    // Without a template only the debris is left out; the stone still breaks.
    if (!_StonePs.empty()) {
        Ref<StoneSwith> self(*this);
        App::MgrPrefab().Create(
            &entity(), _StonePs, Vec3{},
            [self](Entity& debris) {
                // The debris is handed over in a callback, so this component is tested again
                // before its entity is used as the timer's owner.
                if (!self) return;
                Ref<Entity> d(debris);
                App::MgrTool().YieldMethod(self->entity(), 3.f, [d] {
                    if (d) d->SetActive(false);
                });
            },
            PrefabFrom::Auto);
    }
    if (_Stones) _Stones->SetActive(false);
}

}  // namespace sr
