#pragma once
// SnowBall: a single snowball that falls and bursts once, on the bus ("Bus": always heard,
// and the dinosaurs react) or the ground ("Land": heard only while `_Visible` is seen), then
// removes itself 1 s later.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class SpriteRenderer;

class SnowBall : public Component {
public:
    std::string _PSE;  // template of the burst effect
    Ref<Entity> _Visible;
    bool _isRestore = false;
    Ref<Collider2D> m_Collider;
    Ref<SpriteRenderer> m_SpriteR;
    bool m_hit = false;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;

    void InitSnowPar();  // the burst where the ball is, gone after 0.6 s
    void Rest();         // solid and falling again

private:
    void Stop();
    void Done();
};

}  // namespace sr
