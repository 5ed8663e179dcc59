#pragma once
// The studio's jingle on the first scene: five sounds in a row, the brand mark settles down
// a little, then the logo scene.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sr {

class SplashScreen : public Component {
public:
    Ref<Entity> BrandLogo;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    Routine IE_Splash();
};

}  // namespace sr
