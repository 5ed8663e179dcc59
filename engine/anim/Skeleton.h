#pragma once
// The live pose of one skeleton instance: each bone's local pose and its world matrix in the
// skeleton's own space, and each slot's current attachment and colour.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace sr {

// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
    Affine2 operator*(const Affine2& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    float Rotation() const;  // degrees of the x axis
};

struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct Bone {
    const BoneData* data = nullptr;
    BonePose local;
    Affine2 world;  // skeleton space, valid after UpdateWorldTransform
    float worldRotation() const { return world.Rotation(); }
    Vec2 worldPosition() const { return {world.tx, world.ty}; }
};

struct Slot {
    const SlotData* data = nullptr;
    int attachment = -1;
    Color color;
    const AttachmentData* current() const {
        return attachment >= 0 ? &data->attachments[size_t(attachment)] : nullptr;
    }
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return m_data; }
    std::vector<Bone>& bones() { return m_bones; }
    const std::vector<Bone>& bones() const { return m_bones; }
    std::vector<Slot>& slots() { return m_slots; }
    const std::vector<Slot>& slots() const { return m_slots; }

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    // Shows the named attachment in a slot (empty name hides it); false if either is unknown.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void SetToSetupPose() { SetBonesToSetupPose(); SetSlotsToSetupPose(); }
    void UpdateWorldTransform();

    // Changes with every pose shown: UpdateWorldTransform, the setup poses and SetAttachment.
    // Edits made straight through bones() or slots() count from the next UpdateWorldTransform.
    uint64_t poseVersion() const { return m_poseVersion; }

    // Poses the bones and slots an animation keys, at a time in seconds (already wrapped for
    // loops). Bones are set from the setup pose plus the keyed offsets.
    void Apply(const Animation& animation, float time);

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    uint64_t m_poseVersion = 0;
};

}  // namespace sr
