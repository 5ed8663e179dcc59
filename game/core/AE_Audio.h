#pragma once
// Sounds from animation events: an animation clip names a handler and a clip name. The
// "only while visible" handlers stay quiet while the entity's renderer is off screen, so a
// dinosaur walking out of view stops stamping.
#include <string>

#include "engine/core/Component.h"

namespace sr {

class Renderer;

class AE_Audio : public Component {
public:
    Ref<Renderer> m_Sprite;  // the entity's sprite renderer (or, on a skeleton, its renderer)

    void AE_DefaultPlayAudio(const std::string& audioName);
    void AE_DefaultMultPlayAudio(const std::string& audioName);
    void AE_PlayAudio(const std::string& audioName);      // only while visible
    void AE_MultPlayAudio(const std::string& audioName);  // only while visible
    void AE_PlayLoopAudio(const std::string& audioName);
    void AE_StopAudio(const std::string& audioName);
    // Only while visible: one of the space-separated names, once.
    void AE_PlayRandomAudio(const std::string& audioNames);

    bool visible() const;
    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
