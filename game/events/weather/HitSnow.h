#pragma once
// HitSnow: a lump of snow that hangs where it is placed until it comes into view, drops 0.2 s
// later, and shatters on the bus ("Bus"): the `_PSE` effect in its place, gone after 1 s.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class SpriteRenderer;

class HitSnow : public Component {
public:
    std::string _PSE;  // template of the shatter effect
    Ref<SpriteRenderer> m_Spriter;
    Ref<Collider2D> m_Collider;
    bool m_Open = true;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& other) override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
