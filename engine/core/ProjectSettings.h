#pragma once
// ProjectSettings: facts the engine works with but does not know, handed in by the game as one
// document it ships (<assets>/ProjectSettings.json), read when the engine starts:
//
//   { "layers": { "8": "Props", "9": "Carts" },           entity layers 0..31 by number
//     "ignoreLayerCollisions": [["Props", "Default"]] }    pairs of layers that never touch
//
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in.
// Every layer collides with every other unless a pair is listed. A missing document leaves the
// built-ins; a damaged one, or an entry in it, is an error in the log and the rest still applies.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace sr {

class Value;

class ProjectSettings {
public:
    static constexpr const char* kFileName = "ProjectSettings.json";

    // Back to the built-ins, then the document at `file` (if any); false when it is damaged.
    static bool Load(const std::string& file);
    // Back to the built-ins, then `root`; `source` names it in messages. False on any error.
    static bool Apply(const Value& root, const std::string& source);
    // Built-in layer names only, every pair colliding.
    static void Reset();

    // The layers that `layer` collides with, one bit each (what a new physics world starts with).
    static uint32_t CollisionMask(int layer);
    // Raised after every Load, Apply and Reset: a running world takes the new matrix.
    static Event<>& changed();
};

}  // namespace sr
