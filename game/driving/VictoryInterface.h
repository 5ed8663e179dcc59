#pragma once
// The victory screen, made by GameOver at the view's centre: the ribbons start, the
// celebrating character plays its animation and calls out, the big stars pop in one by one
// with a sparkle each, and then the game goes back to the title. The bus stands in front.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class SkeletonAnimation;

class VictoryInterface : public Component {
public:
    // --- designer settings ---
    int32_t _ID = 0;                      // which voice timing (1..6; others: no voice)
    Ref<SkeletonAnimation> _PlayerSke;
    std::string _PlayerSkeAniName;
    Ref<Entity> _CaiDaiAni;               // the ribbons: shown to start
    std::vector<Ref<Entity>> _Stars;      // authored at scale zero
    std::vector<Ref<Entity>> _SmallStars; // a sparkle per star

    float m_AniTime = 0;
    // The sorting layer the bus is drawn in during the victory, above the screen's own.
    static constexpr const char* kFront = "VictoryFront";

    void Start() override;
    void Reflect(Fields& f) override;

    // Delay and clips of the voice for an `_ID`; false when that ID has none.
    static bool VoiceFor(int32_t id, float& delay, std::vector<std::string>& clips);

private:
    void Celebrate();
    Routine IE_Stars();
    // Sized for the camera's current distance, so the screen fills the view as authored.
    void FitToView();
};

}  // namespace sr
