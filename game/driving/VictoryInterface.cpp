/*
 * Runs the victory screen as a chain of timed callbacks. Start sizes the screen, lifts the bus to
 * the front layer and books the ribbons at 0.6 s and Celebrate at 1 s. Celebrate keeps the length
 * of the character's animation in m_AniTime, which sets when the stars begin and when the title is
 * loaded. Callbacks that use this component hold a Ref and test it, since the screen may be gone
 * by then.
 */
#include "game/driving/VictoryInterface.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenScale.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(VictoryInterface);

namespace {
// The screen is authored for a camera 10 units away, the distance of a bus at rest.
constexpr float kAuthoredDistance = 10;
const std::vector<std::string> kAha = {"m_aha_2", "m_aha_5", "m_aha_6"};
const std::vector<std::string> kSneeze = {"aqie_3", "aqie_5", "aqie_6", "aqie_7", "aqie_8"};
}  // namespace

void VictoryInterface::Reflect(Fields& f) {
    f("_ID", _ID);
    f("_PlayerSke", _PlayerSke);
    f("_PlayerSkeAniName", _PlayerSkeAniName);
    f("_CaiDaiAni", _CaiDaiAni);
    f("_Stars", _Stars);
    f("_SmallStars", _SmallStars);
    f.state("m_AniTime", m_AniTime);
    MgrAudio::Plays(f, kAha);
    MgrAudio::Plays(f, kSneeze);
    MgrAudio::Plays(f, {"coin_magic"});
}

// The delay counts from Celebrate, which runs 1 s after Start, so the voice of ID 3 comes about
// 2.5 s in. For an ID outside 1 to 6 both outputs are left untouched.
bool VictoryInterface::VoiceFor(int32_t id, float& delay, std::vector<std::string>& clips) {
    switch (id) {
        case 1: delay = 0.2f; clips = kAha; return true;
        case 2: delay = 1.f; clips = kAha; return true;
        case 3: delay = 1.5f; clips = kSneeze; return true;
        case 4: delay = 0.6f; clips = kAha; return true;
        case 5: delay = 1.f; clips = kAha; return true;
        case 6: delay = 1.2f; clips = kAha; return true;
        default: return false;
    }
}

void VictoryInterface::FitToView() {
    Camera* cam = Camera::main();
    if (!cam || cam->orthographic) return;
    // In a perspective view things look smaller with distance, so the scale grows in proportion:
    // at 15 units k is 1.5. It multiplies the current scale, so a second call would enlarge the
    // screen again.
    float distance = std::abs(transform().position().z - cam->transform().position().z);
    if (distance <= 0.01f) return;
    float k = distance / kAuthoredDistance;
    Vec3 s = transform().localScale();
    transform().localScale({s.x * k, s.y * k, s.z});
}

void VictoryInterface::Start() {
    FitToView();
    // The child's own bus, painted as it left the workshop, is the star: it stands in front of
    // the rainbow and the glow, with its riders.
    Renderer::DefineSortingLayer(kFront, 1);
    if (Bus* bus = Mgr_Exp::SceneBus())
        for (Renderer* r : bus->entity().GetComponentsInChildren<Renderer>(true)) r->sortingLayerName = kFront;
    Ref<VictoryInterface> self(*this);
    MgrTool& tool = App::MgrTool();
    tool.YieldMethod(entity(), 0.6f, [self] {
        if (self && self->_CaiDaiAni) self->_CaiDaiAni->SetActive(true);
    });
    tool.YieldMethod(entity(), 1.f, [self] {
        if (self) self->Celebrate();
    });
}

void VictoryInterface::Celebrate() {
    // Without a character this stays 0: the stars start at once and the title follows 4 s later.
    m_AniTime = 0;
    if (_PlayerSke) {
        _PlayerSke->SetAnimation(0, _PlayerSkeAniName, false);
        m_AniTime = _PlayerSke->CurrentDuration(0);
    }
    float delay = 0;
    std::vector<std::string> clips;
    MgrTool& tool = App::MgrTool();
    if (VoiceFor(_ID, delay, clips))
        tool.YieldMethod(entity(), delay, [clips] { App::MgrAudio().RandomPlay(clips, false); });
    Ref<VictoryInterface> self(*this);
    tool.YieldMethod(entity(), m_AniTime, [self] {
        if (self) self->StartRoutine(self->IE_Stars());
    });
    // A star takes 0.6 s in IE_Stars, so 4 s leave room for six of them (3.6 s); a longer list
    // needs more time here.
    tool.YieldMethod(entity(), m_AniTime + 4.f, [] { App::MgrLevel().Load("title", 0, LoadType::LoadingCacheStreamFadeAsync); });
}

Routine VictoryInterface::IE_Stars() {
    for (size_t i = 0; i < _Stars.size(); ++i) {
        App::MgrAudio().MultPlay("coin_magic", 1, 1);
        if (_Stars[i]) TweenScale::Begin(*_Stars[i], 0.5f, {1, 1, 1});
        co_await WaitForSeconds(0.5f);
        // _SmallStars may be shorter than _Stars: a star without a sparkle keeps the same rhythm.
        Ref<Entity> sparkle = i < _SmallStars.size() ? _SmallStars[i] : Ref<Entity>();
        if (sparkle) sparkle->SetActive(true);
        co_await WaitForSeconds(0.1f);
        if (sparkle) sparkle->SetActive(false);
    }
}

}  // namespace sr
