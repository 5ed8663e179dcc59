#pragma once
// ShootStar: one shooting star of a MeteorShower's pool. It flies (picture, trail, collider,
// dynamic body) until it meets the bus (a sparkle, a sound, the passengers react) or a
// collider tagged "ShootStarStop" at the end of its flight; stopped, it is free for the pool
// again 0.4 s later, when Restore() sends it flying once more.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Bus;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;

class ShootStar : public Component {
public:
    Ref<Entity> _Trail;
    std::string _ShootStarPs;            // burst template, "Prefabs/..."

    bool m_isRestore = false;            // free for the pool
    Ref<Collider2D> m_Collider2D;
    Ref<SpriteRenderer> m_Spriter;
    Ref<TrailRenderer> m_TrailRenderer;
    Ref<Entity> m_Transform;
    Ref<Bus> m_Bus;

    void Init();
    void InitExplosionEffect();
    void Restore();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    void OnEnter(Collider2D& other);
    void Stop();
    bool m_inited = false;
    // Seconds until a stopped star is free; a countdown of its own rather than a delayed call,
    // so that a warm pool makes nothing on the heap as its stars come and go.
    float m_freeIn = -1;
};

}  // namespace sr
