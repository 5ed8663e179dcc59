#pragma once
// QiQiu: a balloon on a string. The bus touching it takes it (seven times in ten) to the bus's
// `_QiQiuPos`, and the first balloon taken starts the bus's balloon lift; otherwise it only
// sways loose on its string. A tap lets it go; ExitBalloonArea pops every balloon on the bus.
// The lift ends when the last balloon has left the bus (Bus::CheckQiQiu).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Animator;
class Collider2D;
class HingeJoint2D;
class Mgr_Exp;

class QiQiu : public Component {
public:
    Ref<Entity> _QiQiu;            // the touchable part, with the trigger
    Ref<Animator> _QiQiuAni;       // "Balloom 1" when it goes
    Ref<Mgr_Exp> m_Exp;
    Ref<HingeJoint2D> m_HingeJoint;  // the string
    bool m_Taken = false;          // heard the bus once

    void BalloomExplosion();

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnBusTouch(Collider2D& other);
    void OnTap();
    void LetGo();                  // string off, loose, off the bus
    void HideLater();
};

}  // namespace sr
