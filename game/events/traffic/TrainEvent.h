#pragma once
// TrainEvent: a level crossing. The bus at either of its triggers sets the train off (once a
// pass); the train reaching `_StopTrigger` is put back to wait for the next bus. While the
// train's "Top" is in `_Trigger` and both it and the bus are on screen, it honks once.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class Collider2D;
class Train;

class TrainEvent : public Component {
public:
    Ref<Train> _Train;
    Ref<Entity> _StopTrigger, _LeftTrigger, _RightTrigger, _Trigger;
    bool m_Action = true;           // the train may be started
    bool m_isHonking = false;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    void OnBus(Collider2D& other);
};

}  // namespace sr
