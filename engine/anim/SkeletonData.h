#pragma once
// The shared, read-only description of a skeleton: bones in a hierarchy, slots that show
// sprite attachments in drawing order, and animations that key the bones and slots. Loaded
// from JSON resources under "Animations/" and cached by path; the live pose is a Skeleton.
//
//   { "name": "dino_0", "mix": 0.12,
//     "import": ["Animations/dino_moves"],          // shared animations, keyed by bone name
//     "motionScale": { "tail": 1.5 },               // per-rig emphasis of imported motion
//     "bones": [ { "name": "root" },
//                { "name": "body", "parent": "root", "position": [0, 0.8], "rotation": 0, "scale": [1, 1] } ],
//     "slots": [ { "name": "body", "bone": "body", "attachment": "body", "color": [1, 1, 1, 1],
//                  "attachments": { "body": { "sprite": "dinos/dino0_body", "position": [0, 0.1],
//                                             "rotation": 0, "scale": [1, 1] } } } ],
//     "animations": { "dengdai": { "duration": 1.2,
//        "bones": { "body": { "rotate": [[0, 0], [0.6, 4, "easeInOut"], [1.2, 0]],
//                             "translate": [[0, 0, 0]], "scale": [[0, 1, 1, "easeOutBack"]] } },
//        "slots": { "lid": { "attachment": [[0, null], [1.0, "lid"]], "color": [[0, 1, 1, 1, 1]] } },
//        "events": [[0.1, "AE_PlayAudio", "jump"]] } } }
//
// Units are world units (100 sprite pixels each), angles degrees counter-clockwise. Bone keys
// are offsets from the setup pose (rotation and translation added, scale multiplied), so one
// animation serves every rig with the same bone names. A key's curve shapes the motion from
// it to the next key. An animation's own "animations" replace imported ones of the same name.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace sr {

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, always lower than this bone's
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct AttachmentData {
    std::string name;
    std::string sprite;  // "atlas/sprite"
    Vec2 position;       // the sprite's pivot, in bone space
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // setup attachment: index into attachments, -1 none
    Color color;
    std::vector<AttachmentData> attachments;
    int FindAttachment(std::string_view name) const;
};

template <int N>
struct CurveKey {
    float time = 0;
    float value[N] = {};
    Curve curve;
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // -1 hides the slot
};

struct AnimationEvent {
    float time = 0;
    std::string name;  // a handler method, e.g. "AE_PlayAudio"
    std::string text;  // its argument (may be empty)
};

struct BoneTimeline {
    int bone = 0;
    std::vector<CurveKey<1>> rotate;
    std::vector<CurveKey<2>> translate;
    std::vector<CurveKey<2>> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<CurveKey<4>> color;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AnimationEvent> events;  // sorted by time
};

class SkeletonData {
public:
    std::string name;
    std::string source;  // resource path or file, for messages
    float defaultMix = 0.12f;  // seconds of cross-fade when one animation follows another
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // in drawing order, back to front
    std::vector<Animation> animations;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    // The atlases its attachments show (each once, sorted): what a scene with it decodes ahead.
    std::vector<std::string> atlases() const;

    // A cached resource ("Animations/dino_0"); null and an error in the log when it is
    // missing or malformed. Problems inside a usable file (an unknown bone in a timeline)
    // are logged and that part skipped.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
    // From an already parsed tree; imports are loaded as resources, each read once and shared
    // by every skeleton that imports it while one of them lives.
    static std::shared_ptr<const SkeletonData> FromValue(const Value& root, const std::string& source);
    static void ClearCache();

private:
    std::vector<std::shared_ptr<const Value>> m_imports;  // the libraries it imported, shared
    std::unordered_map<std::string, size_t> m_animationIndex;
    void Index();
};

// Value of a keyed channel at a time: before the first key the first key's value, after the
// last the last's, between two keys the first key's curve shapes the blend. Angles blend as
// plain numbers, so a key of 360 spins once round.
template <int N>
void SampleKeys(const std::vector<CurveKey<N>>& keys, float time, float (&out)[N]) {
    if (keys.empty()) return;
    size_t hi = 0;
    while (hi < keys.size() && keys[hi].time <= time) ++hi;
    if (hi == 0 || hi == keys.size()) {
        const auto& k = keys[hi == 0 ? 0 : keys.size() - 1];
        for (int i = 0; i < N; ++i) out[i] = k.value[i];
        return;
    }
    const auto& a = keys[hi - 1];
    const auto& b = keys[hi];
    float span = b.time - a.time;
    float t = a.curve.Apply(span > 0 ? (time - a.time) / span : 1.f);
    for (int i = 0; i < N; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * t;
}

}  // namespace sr
