/*
 * Holds one instance's pose apart from the shared SkeletonData, and computes world matrices from
 * it. The setup-pose methods and Apply write local values; UpdateWorldTransform then derives the
 * matrices. Apply neither does that step nor changes the pose version, so it must be followed by
 * UpdateWorldTransform before world positions are read. Live bones and slots share their indices
 * with the data, which lets timelines address them directly.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

namespace sr {

namespace {
// Unique across skeletons, so a skeleton made where another was freed never matches its past.
uint64_t NextPoseVersion() {
    static uint64_t last = 0;
    return ++last;
}
}  // namespace

// Scales first, then rotates, then moves. With 90 degrees and scale (2, 1), the point (1, 0)
// becomes (2, 0), then (0, 2), and t is added last.
Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
}

// The right-hand map is applied first, so parent.world * local takes a point from bone space
// through the parent.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

// Measured from where the x axis lands, so a negative x scale reads as a half turn.
float Affine2::Rotation() const { return std::atan2(c, a) * kRad2Deg; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    m_bones.resize(m_data->bones.size());
    // These pointers aim into the shared data, which m_data keeps alive as long as the skeleton.
    // The data passed in must not be null.
    for (size_t i = 0; i < m_bones.size(); ++i) m_bones[i].data = &m_data->bones[i];
    m_slots.resize(m_data->slots.size());
    for (size_t i = 0; i < m_slots.size(); ++i) m_slots[i].data = &m_data->slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = m_data->FindBone(name);
    return i < 0 ? nullptr : &m_bones[size_t(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = m_data->FindSlot(name);
    return i < 0 ? nullptr : &m_slots[size_t(i)];
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = FindSlot(slot);
    if (!s) return false;
    if (attachment.empty()) {
        s->attachment = -1;
        m_poseVersion = NextPoseVersion();
        return true;
    }
    int a = s->data->FindAttachment(attachment);
    // An unknown attachment leaves both the slot and the version as they were.
    if (a < 0) return false;
    s->attachment = a;
    m_poseVersion = NextPoseVersion();
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    m_poseVersion = NextPoseVersion();
    for (Bone& b : m_bones) b.local = {b.data->position, b.data->rotation, b.data->scale};
}

void Skeleton::SetSlotsToSetupPose() {
    m_poseVersion = NextPoseVersion();
    for (Slot& s : m_slots) {
        s.attachment = s.data->attachment;
        s.color = s.data->color;
    }
}

void Skeleton::UpdateWorldTransform() {
    m_poseVersion = NextPoseVersion();
    for (Bone& b : m_bones) {
        Affine2 local = Affine2::TRS(b.local.position, b.local.rotation, b.local.scale);
        // Parents precede their children in the list, so their world matrix is ready.
        b.world = b.data->parent < 0 ? local : m_bones[size_t(b.data->parent)].world * local;
    }
}

// Channels the animation does not key keep their present values, so a pose left by an earlier
// animation stays until a setup-pose call clears it.
void Skeleton::Apply(const Animation& animation, float time) {
    for (const BoneTimeline& t : animation.bones) {
        Bone& b = m_bones[size_t(t.bone)];
        const BoneData& setup = *b.data;
        if (!t.rotate.empty()) {
            float r[1] = {0};
            SampleKeys(t.rotate, time, r);
            // Set from the setup value, not added to the current one, so repeated calls do not
            // drift: setup 30 with a key of 10 gives 40 every time.
            b.local.rotation = setup.rotation + r[0];
        }
        if (!t.translate.empty()) {
            float p[2] = {0, 0};
            SampleKeys(t.translate, time, p);
            b.local.position = setup.position + Vec2{p[0], p[1]};
        }
        if (!t.scale.empty()) {
            float s[2] = {1, 1};
            SampleKeys(t.scale, time, s);
            b.local.scale = {setup.scale.x * s[0], setup.scale.y * s[1]};
        }
    }
    for (const SlotTimeline& t : animation.slots) {
        Slot& s = m_slots[size_t(t.slot)];
        if (!t.attachment.empty()) {
            // Before the first key the slot shows its setup attachment.
            int shown = s.data->attachment;
            // The last key at or before the time wins. With keys at 0.2 and 0.5, time 0.3 shows
            // the first and 0.5 already shows the second.
            for (const AttachmentKey& k : t.attachment) {
                if (k.time > time) break;
                shown = k.attachment;
            }
            s.attachment = shown;
        }
        if (!t.color.empty()) {
            float c[4] = {1, 1, 1, 1};
            SampleKeys(t.color, time, c);
            // Unlike bone channels, a keyed colour replaces the setup colour outright.
            s.color = {c[0], c[1], c[2], c[3]};
        }
    }
}

}  // namespace sr
