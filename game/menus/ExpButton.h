#pragma once
// One expedition on the selection screen: a round button with a dinosaur standing on it.
// The dinosaur pops up `_ID` x 0.1 s after the scene starts; tapping it picks the
// expedition: the button shakes, every other button goes dead, the chosen bus's template is
// loaded into the game data and the expedition scene `_ExpName` is entered.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sr {

class SkeletonAnimation;
class Collider2D;

class ExpButton : public Component {
public:
    Ref<Entity> _Button;  // the picture that bounces when tapped
    Ref<Entity> _Dino;    // skeleton and collider; hidden until the button's turn
    int32_t _ID = 0;
    std::string _ExpName;
    std::string _DinoAudioName;

    Ref<Collider2D> _Collider;
    Ref<SkeletonAnimation> m_DinoSkeAni;
    Ref<SkeletonAnimation> m_CircleSkeAni;

    void Start() override;
    void Reflect(Fields& f) override;

    void ShowDino();
    void DinoIdle();
    void OnClickDino();
    // Loads the bus template and then the expedition.
    void EnterExpedition();
};

}  // namespace sr
