#pragma once
// Octopus: rises out of its pool while the bus ("Bus") is in `_Trigger` and sinks back when it
// has gone; half a second after rising it squirts a splash of ink over the view, which runs
// off and is gone 2.1 s later.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class Animator;
class TweenScale;

class Octopus : public Component {
public:
    Ref<Entity> _Trigger;
    Ref<Entity> _Oct;
    Ref<Entity> _Inkjet;      // the splash: an animator and a scale tween
    Ref<Entity> _InkjectPar;  // the splash's home
    Ref<Animator> m_InkAni;
    Ref<TweenScale> m_InkTS;

    void Start() override;
    void Reflect(Fields& f) override;
    Routine IE_PenMoZi();

private:
    void Move(float y);
};

}  // namespace sr
