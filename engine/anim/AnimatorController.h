#pragma once
// The states an Animator can play, loaded from a JSON resource under "Animations/" and shared
// by every animator that names it. Each state is a clip of keyed properties of the entity or
// of its children (by path), with its own length, loop flag and events.
//
//   { "default": "Idle",
//     "states": {
//       "Idle":   { "duration": 1, "loop": true, "curves": [] },
//       "Rotate": { "duration": 0.8, "loop": true,
//                   "curves": [ { "path": "", "property": "scale", "keys": [[0, 1, 1], [0.4, -1, 1, "easeInOut"], [0.8, 1, 1]] },
//                               { "path": "Shine", "property": "alpha", "keys": [[0, 0], [0.4, 1]] },
//                               { "path": "", "property": "sprite", "keys": [[0, "fx/coin_a"], [0.4, "fx/coin_b"]] } ],
//                   "events": [[0.1, "AE_PlayAudio", "coin"]] },
//       "Hit1":   { "duration": 0.5, "loop": false, "next": "Idle", "curves": [] } } }
//
// Properties: "position" (x, y[, z]), "rotation" (z degrees), "scale" (x, y[, z]) of the
// local transform, as absolute values; "alpha" and "color" (r, g, b, a) of the entity's
// renderer or UI widget; "sprite" (a sprite name, held until the next key) of its
// SpriteRenderer or UISprite;
// "active" (true/false, held) of the entity. A state that does not loop holds its last pose,
// or goes on to "next" when it ends. A transform curve with "relative": true keys offsets from
// where the designer placed the entity (position and rotation added, scale multiplied), so
// one controller serves props of any size and place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace sr {

struct AnimatorCurve {
    enum class Property { Position, Rotation, Scale, Alpha, Color, Sprite, Active };
    std::string path;
    Property property = Property::Position;
    int components = 1;                  // numbers per key actually given
    bool relative = false;
    std::vector<CurveKey<4>> keys;       // numeric properties
    struct TextKey {
        float time;
        std::string text;
    };
    std::vector<TextKey> textKeys;       // sprite names; "true"/"false" for active
};

struct AnimatorState {
    std::string name;
    float duration = 0;
    bool loop = false;
    std::string next;
    std::vector<AnimatorCurve> curves;
    std::vector<AnimationEvent> events;
};

class AnimatorController {
public:
    std::string source;
    std::string defaultState;
    std::vector<AnimatorState> states;
    const AnimatorState* Find(std::string_view name) const;

    // Cached; null and an error in the log when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    static std::shared_ptr<const AnimatorController> FromValue(const Value& root, const std::string& source);
    static void ClearCache();
};

}  // namespace sr
