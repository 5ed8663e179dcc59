/*
 * Keeps the occupancy of one place in _DinoID and fills it through a callback that may run later.
 * InitDino asks the prefab manager for a dinosaur, and its arrival sets _Dino and _DinoID. Update
 * mirrors that state onto the collider when _CheckCollider is set. If creation fails, a reserved
 * place becomes free again and returns to its station's list.
 */
#include "game/driving/Platform.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/TweenScale.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/driving/Dino.h"
#include "game/driving/Station.h"

namespace sr {

SR_COMPONENT(Platform);

void Platform::Reflect(Fields& f) {
    f("_PlatformID", _PlatformID);
    f("_DinoPos", _DinoPos);
    f("_CheckCollider", _CheckCollider);
    f.state("_Station", _Station);
    f.state("_Dino", _Dino);
    f.state("_DinoID", _DinoID);
    f.state("_Collider", _Collider);
}

void Platform::Awake() {
    if (Entity* p = entity().parent()) _Station = p->GetComponent<Station>();
    _Collider = GetComponent<Collider2D>();
}

void Platform::Update() {
    if (!_CheckCollider || !_Collider) return;
    bool free = IsFree();
    // The collider is touched only when its state has to change, not on every frame.
    if (_Collider->enabled() != free) _Collider->enabled(free);
}

void Platform::ShowPlatform() {
    m_Ts = GetComponent<TweenScale>();
    if (!m_Ts) {
        // Without an authored pop-in the platform still appears, with a bounce of our own.
        transform().localScale({0.001f, 0.001f, 0.001f});
        TweenScale* t = TweenScale::Begin(entity(), 0.4f, {1, 1, 1});
        t->method = UITweener::Method::BounceOut;
        m_Ts = t;
        return;
    }
    // Rewinding first makes the pop-in play from its beginning even if the tween has already run.
    m_Ts->ResetToBeginning();
    m_Ts->PlayForward();
}

void Platform::ClosePlatform() { TweenScale::Begin(entity(), 0.5f, {0.001f, 0.001f, 0.001f}); }

void Platform::InitDino(int32_t dinoID) {
    if (!_DinoPos) {
        Log::Warning("Platform " + entity().name + ": no _DinoPos to put dino_" + std::to_string(dinoID) + " on");
        return;
    }
    Ref<Platform> self(*this);
    // Shared with the callback, which may run inside Create or long after this method has
    // returned. Once Create returns, the flag tells which it was; only for Resources does "not
    // yet" mean that nothing will come.
    auto arrived = std::make_shared<bool>(false);
    // A place kept for a dinosaur that never comes would stay an empty cloud that refuses
    // every rider and that no fallen dinosaur can come back to.
    auto giveBack = [self] {
        // Acts only on a place that is still reserved, so one that has since been filled or freed
        // is left as it is, and a second call does nothing.
        if (!self || self->_DinoID != kReserved) return;
        self->_DinoID = kFree;
        if (!self->_Station) return;
        auto& list = self->_Station->_PlatformList;
        // The search keeps the same ID from being listed twice, which would offer one place to two
        // dinosaurs.
        if (std::find(list.begin(), list.end(), self->_PlatformID) == list.end()) list.push_back(self->_PlatformID);
    };
    App::MgrPrefab().Create(_DinoPos.get(), "dino_" + std::to_string(dinoID), Vec3{},
                            [self, arrived, giveBack](Entity& go) {
                                *arrived = true;
                                // The platform or its seat point may have been destroyed while the
                                // template was loading.
                                if (!self || !self->_DinoPos) return;
                                // The parent comes first, since the scale and position after it
                                // are local: the dinosaur ends up exactly on the seat point at
                                // normal size.
                                go.transform().SetParent(&self->_DinoPos->transform(), false);
                                go.transform().localScale({1, 1, 1});
                                go.transform().localPosition({0, 0, 0});
                                Dino* dino = go.GetComponent<Dino>();
                                if (!dino) {
                                    Log::Warning("Platform: " + go.name + " has no Dino");
                                    Destroy(&go);
                                    giveBack();
                                    return;
                                }
                                self->_Dino = dino;
                                // Replaces kReserved, so from here giveBack no longer applies and
                                // IsFree() stays false.
                                self->_DinoID = dino->_DinoID;
                                dino->_Station = self->_Station;
                            },
                            PrefabFrom::Auto);
    // From the game's own files a template comes at once or not at all (said in the log).
    if (!*arrived && MgrPrefab::SourceOf(PrefabFrom::Auto) == PrefabFrom::Resources) giveBack();
}

// Has a lasting effect only while _CheckCollider is off; otherwise the next Update sets the
// collider from _DinoID again. The same holds for ClosePlatformCollider.
void Platform::OpenPlatformCollider() {
    if (_Collider) _Collider->enabled(true);
}

void Platform::ClosePlatformCollider() {
    if (_Collider) _Collider->enabled(false);
}

}  // namespace sr
