#pragma once
// AutoAnimatorEnable: the entity's animator runs only while its renderer is seen by a
// camera; an animated prop off-screen stays frozen where it is until it comes into view.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;

class AutoAnimatorEnable : public Component {
public:
    Ref<Animator> m_Animator;

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void Reflect(Fields& f) override;

private:
    bool m_Started = false;
};

}  // namespace sr
