/*
 * Idles until the ball sets `_Target`, then closes in each frame and, within 0.5 units, counts
 * itself on the ball and is destroyed.
 */
#include "game/events/collectibles/Gold.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/events/collectibles/SuctionGoldBall.h"

namespace sr {

SR_COMPONENT(Gold);

void Gold::Reflect(Fields& f) {
    f("_Target", _Target);
    f("_Speed", _Speed);
    MgrAudio::Plays(f, {"sfx_coinCollect"});
}

void Gold::Update() {
    if (!_Target) return;
    Vec3 to = _Target->transform().position() - transform().position();
    float d = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // Arrival returns early, so the division by `d` below never meets a zero distance.
    if (d < 0.5f) {
        App::MgrAudio().MultPlay("sfx_coinCollect", 1, 1);
        if (auto* ball = _Target->GetComponent<SuctionGoldBall>()) {
            // Raised first, because ShowStar chooses its mark from GoldNum.
            ++ball->GoldNum;
            ball->ShowStar();
            ball->Flashing();
        }
        transform().SetParent(&_Target->transform(), true);
        // Cleared so that another Update could not count the star twice.
        _Target = nullptr;
        Destroy(&entity());
        return;
    }
    // Along the direction in world axes: the star is not turned, so its own axes are those.
    transform().Translate(to * (1 / d) * (Time::deltaTime() * 10 * _Speed));
}

}  // namespace sr
