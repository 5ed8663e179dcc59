#pragma once
// CloudSpreadOut: a cloud platform. The bus comes up through it (a puff), and once it has
// left it upward the cloud turns solid under it; landing on it gives the bus back to the
// player (this is where a spring pad's launch ends). Driving on into the cloud's own trigger
// with both wheels lets the bus sink softly through it again.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;
class Bus;
class Collider2D;
class ParticleSystem;
struct Collision2D;

class CloudSpreadOut : public Component {
public:
    Ref<Collider2D> _CloudLandCo;        // trigger while passable, solid while standable
    Ref<Animator> _CloudAni;             // "Cloud1": the bus sinks in
    Ref<Animator> _CenterCloudAni;       // "Cloud2": the bus comes up through
    Ref<ParticleSystem> _PS;             // the puff

    bool m_isLeft = false, m_isRight = false;
    bool m_Open = true;                  // turns solid once the bus has passed up through
    bool m_Across = false;               // solid, waiting for the bus to land

    void Start() override;
    void Reflect(Fields& f) override;

private:
    float Above(const Entity& e) const;  // its world y minus the cloud's
    void OnOwnEnter(Collider2D& other);
    void OnOwnExit(Collider2D& other);
    void OnLandEnter(Collider2D& other);
    void OnLandExit(Collider2D& other);
    void OnLandHit(const Collision2D& other);
    void Across();
    void SinkIn(Bus& bus);
};

}  // namespace sr
