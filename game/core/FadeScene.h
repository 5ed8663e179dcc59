#pragma once
// The white full-screen overlay that covers every scene change. One persistent entity
// "Fade Scene"; its alpha moves by 3 a second of game time in each GUI pass, so a fade lasts a
// third of a second and freezes with the game clock.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class Texture;
class RenderSystem;

class FadeScene : public Component {
public:
    static FadeScene* _Fade;

    std::shared_ptr<Texture> m_Tex;  // 1 x 1 white, stretched over the screen
    Color m_Color{1, 1, 1, 0};       // its alpha is the overlay's opacity
    float m_Dir = -1;                // -1 fading in (overlay going), +1 fading out (coming)

    // The overlay, made on first use.
    static FadeScene& Fade();
    static void FadeOut();  // transparent to white
    static void FadeIn();   // white to transparent
    void Init(float startA, float dir);

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;
    void Reflect(Fields& f) override;

private:
    void Draw(RenderSystem& render);
    uint64_t m_Layer = 0;  // our listener on the render system's GUI layer
};

}  // namespace sr
