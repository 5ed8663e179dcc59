#pragma once
// TestSnow: a pooled falling snowball. It bursts on the bus ("Bus") or the ground ("Land"):
// it hides and stops where it is, shows `_SnowParticle` for 1 s and is then free
// (`_isRestore`) for its dropper to Rest() and drop again. The smash sounds only while
// `_Visible` is seen.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class SpriteRenderer;

class TestSnow : public Component {
public:
    Ref<Entity> _SnowParticle;
    Ref<Entity> _Visible;
    bool _isRestore = false;
    Ref<Collider2D> m_Co;
    Ref<SpriteRenderer> m_Sprite;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;

    // Falls again: not free, solid, shown, dynamic.
    void Rest();
    // A new ball from `snowTemplate` under `dropper`, put in place by `place` and added to
    // `pool` if the dropper still lives when it arrives.
    static void Make(Component& dropper, const std::string& snowTemplate,
                     std::function<std::vector<Ref<TestSnow>>*()> pool, std::function<void(Entity&)> place);

private:
    void Take();
    bool m_falling = true;  // between Rest() and the impact: one impact per fall
    // Game time at which the burst ends and the ball is free; negative: none due. A time, not a
    // routine, so the thousands of impacts of a long snowfall allocate nothing.
    double m_restoreAt = -1;
};

}  // namespace sr
