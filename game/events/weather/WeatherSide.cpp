/*
 * Finds a weather emitter under the main camera and sets its rate when the bus crosses a marker.
 * Find() hands back the emitter along with its current rate, which the caller keeps and passes to
 * Switch() as `on`. Switch() itself stores nothing.
 */
#include "game/events/weather/WeatherSide.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/TagName.h"

namespace sr {

Ref<ParticleSystem> WeatherSide::Find(const std::string& name, const Entity& marker, float& rate) {
    Camera* cam = Camera::main();
    Transform* child = cam ? cam->transform().Find(name) : nullptr;
    ParticleSystem* ps = child ? child->entity().GetComponent<ParticleSystem>() : nullptr;
    if (!ps) {
        Log::Warning(marker.name + ": the main camera has no \"" + name + "\" emitter");
        return {};
    }
    rate = ps->emissionRate;
    return Ref<ParticleSystem>(ps);
}

void WeatherSide::Switch(const Ref<ParticleSystem>& emitter, const Entity& marker, Collider2D& other, int dir,
                         bool entering, float on) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    float d = other.entity().transform().position().x - marker.transform().position().x;
    // With dir 0 and `on` 20, a bus entering at d = -3 is on its way out to the right, so the rate
    // becomes 0; if it turns back and leaves at d = -3, the rate is 20 again.
    auto rate = Rate(dir, entering, d, on);
    if (rate && emitter) emitter->emissionRate = *rate;
}

}  // namespace sr
