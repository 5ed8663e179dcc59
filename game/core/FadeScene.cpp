/*
 * Draws a tinted one-pixel texture over the screen through a listener on the GUI layer. FadeOut
 * and FadeIn set the starting alpha and direction through Init, OnGUI moves the alpha, and Draw
 * shows the result until it reaches zero.
 */
#include "game/core/FadeScene.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace sr {

SR_COMPONENT(FadeScene);

FadeScene* FadeScene::_Fade = nullptr;

void FadeScene::Reflect(Fields& f) {
    f.state("m_Color", m_Color);
    f.state("m_Dir", m_Dir);
}

FadeScene& FadeScene::Fade() {
    // The return below relies on AddComponent having run Awake, which is what fills _Fade.
    if (!_Fade) Entity::Create("Fade Scene")->AddComponent<FadeScene>();
    return *_Fade;
}

void FadeScene::FadeOut() { Fade().Init(0, 1); }
void FadeScene::FadeIn() { Fade().Init(1, -1); }

void FadeScene::Init(float startA, float dir) {
    entity().DontDestroyOnLoad();
    m_Color = Color{1, 1, 1, startA};
    m_Dir = dir;
    if (!m_Tex) {
        m_Tex = Texture::Create(1, 1, Color32{255, 255, 255, 255});
        m_Tex->name = "Fade Scene";
    }
}

void FadeScene::Awake() {
    if (!_Fade) _Fade = this;
    m_Layer = RenderSystem::guiLayer().Add(*this, [this](RenderSystem& render) { Draw(render); });
}

void FadeScene::OnDestroy() {
    RenderSystem::guiLayer().Remove(m_Layer);
    if (_Fade == this) _Fade = nullptr;
}

void FadeScene::OnGUI() {
    // The clamp lets m_Dir stay set after a fade: the alpha simply rests at 0 or 1 until the next
    // Init.
    m_Color.a = std::clamp(m_Color.a + m_Dir * 3.f * Time::deltaTime(), 0.f, 1.f);
}

void FadeScene::Draw(RenderSystem& render) {
    // The layer draws for every live overlay; a disabled or inactive one shows nothing.
    if (!m_Tex || m_Color.a <= 0 || !isActiveAndEnabled()) return;
    render.DrawScreenTexture(*m_Tex, m_Color);
}

}  // namespace sr
