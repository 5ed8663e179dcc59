#pragma once
// The bus selection: a row of buses over a seaside whose layers scroll with parallax behind
// the moving reference. The first bus tapped wins.
#include "engine/core/Routine.h"
#include "game/core/MgrScene.h"

namespace sr {

class MS_SC : public MgrScene {
public:
    Ref<Entity> _MoveTarget;
    Ref<Entity> _Sea;
    Ref<Entity> _01, _02, _03, _04;

    bool m_OnClick = false;
    float X = 0;

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
