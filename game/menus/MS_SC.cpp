/*
 * Starts the music and, on each update, places five layers at fixed fractions of the x of
 * `_MoveTarget`.
 */
#include "game/menus/MS_SC.h"

#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

SR_COMPONENT(MS_SC);

void MS_SC::Reflect(Fields& f) {
    f("_MoveTarget", _MoveTarget);
    f("_Sea", _Sea);
    f("_01", _01);
    f("_02", _02);
    f("_03", _03);
    f("_04", _04);
    f.state("m_OnClick", m_OnClick);
    f.state("X", X);
}

void MS_SC::Start() { App::MgrAudio().PlayMusic("sunny-road-trip_loop10", 1); }

void MS_SC::Update() {
    if (!_MoveTarget) return;
    X = _MoveTarget->transform().position().x;
    // Each x is computed afresh from X, not added up, so no drift builds up: a target at 10 puts
    // `_01` at 9 and `_04` at 3.
    auto follow = [this](Ref<Entity>& layer, float factor) {
        if (!layer) return;
        Transform& t = layer->transform();
        t.position({X * factor, t.position().y, 0});
    };
    follow(_01, 0.9f);
    follow(_Sea, 0.8f);
    follow(_02, 0.7f);
    follow(_03, 0.5f);
    follow(_04, 0.3f);
}

}  // namespace sr
