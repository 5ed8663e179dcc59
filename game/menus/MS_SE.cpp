/*
 * Brings in the guide one second after the scene starts and keeps it lively. Start looks up the
 * skeleton that ShowGuide and GuideGesture both animate; ShowGuide wakes the guide and hands
 * GuideGesture to a random timer. Each gesture is a one-shot followed by the same waiting loop.
 */
#include "game/menus/MS_SE.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(MS_SE);

void MS_SE::Reflect(Fields& f) {
    f("_Dino", _Dino);
    f.state("m_SkeAni", m_SkeAni);
    f.method("ShowGuide", &MS_SE::ShowGuide);
    f.method("GuideGesture", &MS_SE::GuideGesture);
}

void MS_SE::Start() {
    if (_Dino) m_SkeAni = _Dino->GetComponent<SkeletonAnimation>();
    App::MgrAudio().PlayMusic("loop10_sunny-road-trip", 0.5f);
    Ref<MS_SE> self(*this);
    App::MgrTool().YieldMethod(entity(), 1.f, [self] {
        if (self) self->ShowGuide();
    });
}

void MS_SE::ShowGuide() {
    // With no guide set, neither the sound nor the gesture timer starts.
    if (!_Dino) return;
    _Dino->SetActive(true);
    App::MgrAudio().Play("jump", false, 1, 1);
    if (m_SkeAni) {
        m_SkeAni->SetAnimation(0, "chuxian", false);
        m_SkeAni->AddAnimation(0, "dengdai", true, 0);
    }
    Ref<MS_SE> self(*this);
    App::MgrTool().RandomMethod(&entity(), std::function<void()>([self] {
                                    if (self) self->GuideGesture();
                                }),
                                5.f, 10.f);
}

void MS_SE::GuideGesture() {
    // Without a skeleton the voices are skipped too, so no sound is heard without its movement.
    if (!m_SkeAni) return;
    // Plays a gesture once and queues the waiting loop behind it, so every case ends in the same
    // resting state.
    auto gesture = [this](const char* name) {
        m_SkeAni->SetAnimation(0, name, false);
        m_SkeAni->AddAnimation(0, "dengdai", true, 0);
    };
    // Four draws have their own case and `default` takes the rest, so each draw gives a gesture;
    // case 1 is the silent one.
    switch (Random::Range(0, 5)) {
        case 0:
            gesture("a");
            App::MgrAudio().Play("m_aha_3", false, 1, 1);
            break;
        case 1: gesture("dengdaizhayan"); break;
        case 2:
            gesture("jiao");
            App::MgrAudio().RandomPlay({"m_aha_1", "m_aha_2", "m_aha_3", "m_aha_4", "m_aha_7", "m_aha_8"}, false);
            break;
        case 3:
            gesture("xiangshangkan");
            App::MgrAudio().RandomPlay({"er_1", "er_2"}, false);
            break;
        default:
            gesture("zuoyoukan");
            App::MgrAudio().RandomPlay({"en_3", "en_2"}, false);
            break;
    }
}

}  // namespace sr
