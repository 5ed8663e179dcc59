/*
 * Plays one of two smash clips at random and tells whether an entity is being drawn. Play() and
 * Needs() use the same list, so a clip added there is both played and declared for loading. A null
 * reference or an entity without a Renderer counts as unseen.
 */
#include "game/events/weather/SnowSmash.h"

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/Renderer.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"

namespace sr {

namespace {
const std::vector<std::string> kSmash = {"snow_ball_smash_1", "snow_ball_smash_2"};
}

void SnowSmash::Play() { App::MgrAudio().RandomPlay(kSmash, false); }

void SnowSmash::Needs(Fields& f) { MgrAudio::Plays(f, kSmash); }

bool SnowSmash::Seen(const Ref<Entity>& e) { return e && Seen(*e); }

bool SnowSmash::Seen(const Entity& e) {
    const Renderer* r = e.GetComponent<Renderer>();
    return r && r->isVisible();
}

}  // namespace sr
