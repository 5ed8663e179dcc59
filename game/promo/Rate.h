#pragma once
// The rate sign: a dinosaur holding up a "rate us" board in the device's language, with an
// OK button that goes through the number gate to the store's rating page. It shows from the
// screen's third start on, counted in "RateInterval"; after a rating it rests five starts.
#include "engine/core/Component.h"

namespace sr {

class SkeletonAnimation;

class Rate : public Component {
public:
    // --- designer settings ---
    Ref<Entity> OK;  // inactive until the sign shows
    Ref<Entity> _Chinese, _English;

    // --- run-time state ---
    Ref<SkeletonAnimation> m_SkeletonAni;

    // The stored counter, read back within [its rest value, kMostStarts].
    static constexpr int32_t kMostStarts = 1000000;
    static int32_t _RateInterval();
    static void _RateInterval(int32_t value);

    void Start() override;
    void Reflect(Fields& f) override;

    void OnOK();
    // One of the three fidgets, then back to holding up the board.
    void PlayRandomAnimation();
};

}  // namespace sr
