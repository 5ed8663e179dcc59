#pragma once
// Animation events reach game code by method name: every component of the animated entity
// that registered a method of that name in Reflect is called, with the event's text when the
// method takes one (f.method("AE_PlayAudio", &AE_Audio::AE_PlayAudio)). An event that no
// component handles is reported once per entity name and handler.
#include <string_view>

namespace sr {

class Entity;

// Returns the number of components called.
int SendAnimationEvent(Entity& entity, std::string_view method, std::string_view text);

}  // namespace sr
