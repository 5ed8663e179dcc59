/*
 * Makes the bus hop at random moments and, on a tap, shakes the button, plays its sound, asks for
 * the builder scene and stores the chosen bus. The scene's m_OnClick flag is shared between the
 * buttons, so once one tap is taken the others return early.
 */
#include "game/menus/CarButton.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenScale.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrTool.h"
#include "game/menus/MS_SC.h"

namespace sr {

SR_COMPONENT(CarButton);

void CarButton::Reflect(Fields& f) {
    f("_Bus", _Bus);
    f("_ID", _ID);
    f("_AudioName", _AudioName);
    f.method("Hop", &CarButton::Hop);
}

void CarButton::Start() {
    if (!_Bus) return;
    // The callback can outlive the button, so it holds a Ref and tests it before hopping.
    Ref<CarButton> self(*this);
    App::MgrTool().RandomMethod(_Bus.get(), std::function<void()>([self] {
                                    if (self) self->Hop();
                                }),
                                2.f, 5.f);
}

void CarButton::Hop() {
    if (!_Bus) return;
    if (auto* rb = _Bus->GetComponent<Rigidbody2D>()) rb->AddForce({0, 15.f}, ForceMode2D::Impulse);
}

void CarButton::OnClick() {
    // In a scene that is not an MS_SC the cast gives null and the shared flag is skipped.
    auto* scene = dynamic_cast<MS_SC*>(&App::MgrScene());
    if (scene) {
        if (scene->m_OnClick) return;
        scene->m_OnClick = true;
    }
    OnClickShake(entity(), 0);
    App::MgrAudio().Play(_AudioName, false, 1, 1);
    App::MgrLevel().Load("builder", 1, LoadType::LoadingCacheStreamFadeInAsync);
    App::MgrData()._Bus = BusData(_ID);
    if (auto* c = GetComponent<Collider2D>()) c->enabled(false);
}

void CarButton::OnClickShake(Entity& go, float delay) { StartRoutine(IE_TweenPressShake(Ref<Entity>(go), delay)); }

// Static, with the Ref taken by value: the coroutine keeps its own copy across the waits and needs
// no button.
Routine CarButton::IE_TweenPressShake(Ref<Entity> go, float delay) {
    co_await WaitForSeconds(delay);
    struct Step {
        float scale, duration;
    };
    // Relative to the unit scale, unlike the shared shake, so a repeat never grows the bus.
    static constexpr Step kSteps[] = {{1.2f, 0.1f}, {0.9f, 0.09f}, {1.1f, 0.08f}, {1.0f, 0.07f}, {1.05f, 0.06f}, {1.f, 0.05f}};
    // The steps run one after another, 0.45 s in all after the delay. The entity may go during a
    // wait, so it is tested before each tween.
    for (const Step& s : kSteps) {
        if (!go) co_return;
        TweenScale::Begin(*go, s.duration, {s.scale, s.scale, s.scale});
        co_await WaitForSeconds(s.duration);
    }
}

}  // namespace sr
