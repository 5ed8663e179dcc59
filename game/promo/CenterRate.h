#pragma once
// The rate dialog in the middle of the screen: the store's badge, a few words in the device's
// language, OK and Later. It shows from the screen's fourth start on, counted in
// "CenterRateInterval", and rests ten starts after either answer. OK goes through the number
// gate to the rating page, like every link out of the game.
#include <vector>

#include "engine/core/Component.h"

namespace sr {

class CenterRate : public Component {
public:
    // --- designer settings ---
    Ref<Entity> _All;  // the dialog root
    Ref<Entity> _OK, _Late;
    std::vector<Ref<Entity>> _Platforms;  // store badges: [0] Google, [1] Amazon, [2] HuaWei
    std::vector<Ref<Entity>> _Chinese, _ChineseTr, _English;
    int32_t _Num = 2;
    bool _First = false;

    // --- run-time state ---
    bool m_Listening = false;  // the buttons answer (one second after the dialog shows)

    // The stored counter, read back within [its rest value, kMostStarts].
    static constexpr int32_t kMostStarts = 1000000;
    static int32_t _RateInterval();
    static void _RateInterval(int32_t value);

    void Start() override;
    void Reflect(Fields& f) override;

    void OnOK();
    void OnLate();

private:
    void AddListeners();
    void Answered();
};

}  // namespace sr
