/*
 * Plays splash sounds and sprays that remove themselves. PlaySound limits how often it calls
 * PlayOnce, using a time stamp owned by the caller, so each puddle can keep its own rhythm. Spray
 * hands the particle settings to a callback that sets up the object made from the template.
 */
#include "game/events/water/Splashes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrResource.h"

namespace sr {

void Splashes::PlayOnce(Entity& owner, const std::string& clip, float volume) {
    auto sound = App::MgrResource().Load<AudioClip>(clip, ResourceRoot::AudioRoot);
    if (!sound) {
        Log::Warning("There is no this audio clip : " + clip);
        return;
    }
    Entity* go = Entity::Create("Audio:" + clip, &owner);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip(sound);
    source->volume = volume;
    source->Play();
    // The carrier entity goes after the clip's length, so repeated sounds do not pile up under the
    // owner.
    Destroy(go, sound->length());
}

void Splashes::PlaySound(Entity& owner, const std::string& clip, float volume, float& lastTime) {
    float now = Time::time();
    // The gap is drawn anew on each call: 0.2 s after the last sound, a draw of 0.15 plays and one
    // of 0.25 stays silent.
    if (!(now - lastTime > Random::Range(0.15f, 0.3f))) return;
    PlayOnce(owner, clip, volume);
    lastTime = now;
}

void Splashes::Spray(Entity& owner, const std::string& splashTemplate, Vec3 localPos, const Vec3* euler, Color color,
                     float speed, float lifetime, const Renderer* drawnWith) {
    // Layer, order and angles are copied out of the pointers here, so the callback needs neither
    // the renderer nor the caller's vector.
    std::string layer = drawnWith ? drawnWith->sortingLayerName : "Default";
    int32_t order = drawnWith ? drawnWith->sortingOrder : 0;
    bool turn = euler != nullptr;
    Vec3 angles = euler ? *euler : Vec3{};
    App::MgrPrefab().Create(
        &owner, splashTemplate, localPos,
        [turn, angles, color, speed, lifetime, layer, order](Entity& go) {
            if (turn) go.transform().localEulerAngles(angles);
            if (auto* ps = go.GetComponentInChildren<ParticleSystem>(true)) {
                ps->startColor = color;
                ps->startSpeed = speed;
                ps->startSpeedMax = 0;
                ps->startLifetime = lifetime;
                ps->startLifetimeMax = 0;
                ps->sortingLayerName = layer;
                ps->sortingOrder = order;
                ps->Play();
            }
            // Outside the particle test, so an effect without a particle system is removed too.
            Destroy(&go, lifetime);
        },
        PrefabFrom::Auto);
}

}  // namespace sr
