#pragma once
// FollowBone: keeps its entity on a bone of a skeleton, so a prop (the sign a character holds
// up, a hat) moves with the part it belongs to. Position always; rotation and scale optional.
//
//   { "type": "FollowBone", "skeleton": {"ref": 1}, "bone": "arm", "followRotation": true }
#include <string>

#include "engine/core/Component.h"

namespace sr {

class SkeletonAnimation;

class FollowBone : public Component {
public:
    Ref<SkeletonAnimation> skeleton;
    std::string bone;
    bool followRotation = true;
    bool followScale = false;

    // Places the entity now; false when the skeleton or the bone is missing.
    bool Place();

    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    int m_bone = -1;
    std::string m_boneName;
    bool m_warned = false;
};

}  // namespace sr
