/*
 * Drops snowballs on a repeating timer, asking DropPool each time whether to reuse a ball from
 * _SnowList, make a new one or do nothing.
 */
#include "game/events/weather/InitSnow.h"

#include "engine/core/Entity.h"
#include "game/events/DropPool.h"
#include "game/events/weather/TestSnow.h"

namespace sr {

SR_COMPONENT(InitSnow);

void InitSnow::Reflect(Fields& f) {
    f("_Snow", _Snow);
    f.state("_SnowList", _SnowList);
    f.state("m_isReturn", m_isReturn);
    // InvokeRepeating in Start looks the method up by this name, so the two strings must match.
    f.method("InitSnowLoop", &InitSnow::InitSnowLoop);
    if (!_Snow.empty()) f.places("Prefabs/" + _Snow);
}

void InitSnow::Start() { InvokeRepeating("InitSnowLoop", 4, 2); }

void InitSnow::InitSnowLoop() {
    TestSnow* ball = nullptr;
    // A fixed spot never skips a drop.
    switch (DropPool::Draw(_SnowList, m_isReturn, [](TestSnow& s) { return s._isRestore; }, ball, false)) {
        case DropPool::Reuse:
            // Cleared at once, because Draw is given this flag as the sign that a ball is free.
            // The parent is set before the position, so that zero means this entity's place.
            ball->_isRestore = false;
            ball->transform().SetParent(&transform());
            ball->transform().localPosition(Vec3{});
            ball->Rest();
            return;
        case DropPool::Make:
            TestSnow::Make(*this, _Snow, [this] { return &_SnowList; },
                           [](Entity& go) { go.transform().localPosition(Vec3{}); });
            return;
        case DropPool::Skip:
        case DropPool::Full: return;
    }
}

}  // namespace sr
