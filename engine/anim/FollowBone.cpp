/*
 * Each LateUpdate copies a bone's place in the scene to this entity, looking the bone up by name
 * and remembering its index.
 */
#include "engine/anim/FollowBone.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace sr {

SR_COMPONENT(FollowBone);

void FollowBone::Reflect(Fields& f) {
    f("skeleton", skeleton);
    f("bone", bone);
    f("followRotation", followRotation);
    f("followScale", followScale);
}

bool FollowBone::Place() {
    SkeletonAnimation* anim = skeleton.get();
    Skeleton* sk = anim ? anim->skeleton() : nullptr;
    if (!sk) return false;
    // The name at the remembered index is compared as well, since another skeleton may have a
    // different bone there.
    if (m_boneName != bone || m_bone < 0 || size_t(m_bone) >= sk->bones().size() ||
        sk->bones()[size_t(m_bone)].data->name != bone) {
        m_boneName = bone;
        m_bone = sk->data().FindBone(bone);
        if (m_bone < 0) {
            // Warns once per component, though the search repeats on each call until the bone is
            // found.
            if (!m_warned) Log::Warning("FollowBone on \"" + entity().name + "\": no bone \"" + bone + "\"");
            m_warned = true;
            return false;
        }
    }
    const Affine2& w = sk->bones()[size_t(m_bone)].world;
    Transform& owner = anim->transform();
    Transform& self = transform();
    Vec3 z = self.position();
    // The bone's position is relative to the skeleton's entity, whose transform takes it into the
    // scene. This entity keeps its own z.
    Vec3 p = owner.TransformPoint({w.tx, w.ty, 0});
    self.position({p.x, p.y, z.z});
    if (followRotation) {
        float angle = owner.eulerAngles().z + w.Rotation();
        Vec3 e = self.eulerAngles();
        self.eulerAngles({e.x, e.y, angle});
    }
    if (followScale) {
        Vec3 s = self.localScale();
        // Comes from the bone alone and is set as local scale; the owner's scale is not included.
        self.localScale({std::sqrt(w.a * w.a + w.c * w.c), std::sqrt(w.b * w.b + w.d * w.d), s.z});
    }
    return true;
}

void FollowBone::LateUpdate() { Place(); }

}  // namespace sr
