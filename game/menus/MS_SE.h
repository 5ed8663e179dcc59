#pragma once
// The expedition selection: a guide dinosaur jumps in and idles with little gestures and
// voices while the expedition buttons pop up one by one (each an `ExpButton`).
#include "game/core/MgrScene.h"
#include "engine/core/Fields.h"

namespace sr {

class SkeletonAnimation;

class MS_SE : public MgrScene {
public:
    Ref<Entity> _Dino;  // the guide; hidden until it jumps in
    Ref<SkeletonAnimation> m_SkeAni;

    void Start() override;
    void Reflect(Fields& f) override;

    // The guide jumps in and starts its idle gestures.
    void ShowGuide();
    // One idle gesture, drawn at random.
    void GuideGesture();
};

}  // namespace sr
