#pragma once
// SkeletonAnimation: plays a skeleton's animations on its entity. Its SkeletonRenderer (added
// on Awake when the entity has none) draws the pose. Switching this component off freezes the
// pose where it is; the renderer keeps drawing it.
//
//   { "type": "SkeletonAnimation", "skeletonData": "Animations/dino_0",
//     "animationName": "dengdai", "loop": true }
//
// The character's drawing order is its renderer's: renderer()->sortingOrder = 200.
//
// Animation events call the handler named in the data on the entity's components (see
// AnimationEvents.h); each start is written to the automation trace as "animation".
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"

namespace sr {

class SkeletonRenderer;

class SkeletonAnimation : public Component {
public:
    std::string skeletonData;   // resource path of the skeleton JSON
    std::string animationName;  // played on track 0 when the data loads
    bool loop = true;
    float timeScale = 1;

    // Null while no data could be loaded. Loads on first use.
    AnimationState* state();
    Skeleton* skeleton();
    // (Re)loads skeletonData, dropping the current pose and tracks.
    bool Initialize();
    // Uses data built in code rather than a resource.
    bool Initialize(std::shared_ptr<const SkeletonData> data);

    // Track 0 shortcuts that do nothing (and return null) without data.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    // Name and length of what plays on a track; "" and 0 when nothing does.
    std::string CurrentName(int track = 0);
    float CurrentDuration(int track = 0);
    bool HasAnimation(std::string_view name);
    SkeletonRenderer* renderer() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    bool EnsureLoaded();
    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    std::string m_loadedPath;
    bool m_triedLoad = false;
    std::string m_Current;  // for watches
    uint64_t m_appliedChanges = 0;  // the state's count when the pose was last applied
    const AnimationState* m_appliedState = nullptr;
};

}  // namespace sr
