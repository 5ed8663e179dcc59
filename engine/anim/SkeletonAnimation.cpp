/*
 * Ties a Skeleton and an AnimationState to an entity and moves them forward each frame. Accessors
 * and playback calls load the data on first use through EnsureLoaded, which leads to Initialize.
 * Update advances the tracks and poses the skeleton; LateUpdate poses it again only when the state
 * has changed since. Handlers on the state pass starts to the trace and animation events to the
 * entity's components.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr {

SR_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::Reflect(Fields& f) {
    f("skeletonData", skeletonData);
    f.animates(skeletonData);
    f("animationName", animationName);
    f("loop", loop);
    f("timeScale", timeScale);
    f.state("m_Current", m_Current);
}

bool SkeletonAnimation::EnsureLoaded() {
    if (m_state && m_loadedPath == skeletonData) return true;
    // A path that failed is remembered, so a missing file is not read and logged every frame.
    // Changing skeletonData, or calling Initialize, tries again.
    if (m_triedLoad && m_loadedPath == skeletonData) return false;
    return Initialize();
}

bool SkeletonAnimation::Initialize() {
    return Initialize(skeletonData.empty() ? nullptr : SkeletonData::Load(skeletonData));
}

bool SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    m_triedLoad = true;
    // Also recorded for data built in code, so EnsureLoaded accepts that data until skeletonData
    // changes.
    m_loadedPath = skeletonData;
    // Forgotten with the old state, because a new one could be allocated at the same address and
    // be taken for already applied.
    m_appliedState = nullptr;
    m_state.reset();
    m_skeleton.reset();
    m_Current.clear();
    m_data = std::move(data);
    if (!m_data) return false;
    m_skeleton = std::make_unique<Skeleton>(m_data);
    m_state = std::make_unique<AnimationState>(m_data);
    // The handlers hold a Ref rather than this, and do nothing once it no longer resolves.
    Ref<SkeletonAnimation> self(this);
    m_state->onStart.Add(*this, [self](TrackEntry& e) {
        SkeletonAnimation* me = self.get();
        if (!me) return;
        // Other tracks may start animations too, but the watched name follows track 0 alone.
        if (e.track() == 0) me->m_Current = e.name();
        if (Trace::Active())
            Trace::Emit("animation", {{"entity", me->entity().name}, {"name", e.name()}, {"track", e.track()},
                                      {"loop", e.loop}});
    });
    m_state->onEvent.Add(*this, [self](TrackEntry&, const AnimationEvent& ev) {
        if (SkeletonAnimation* me = self.get()) SendAnimationEvent(me->entity(), ev.name, ev.text);
    });
    // Comes after the handlers are added, so they can hear of this first start.
    if (!animationName.empty()) m_state->SetAnimation(0, animationName, loop);
    // Pose at once, so the first frame (and its visibility test) sees the real shape.
    m_state->Apply(*m_skeleton);
    return true;
}

// The raw pointers from here and skeleton() die with the next Initialize; fetch them again rather
// than storing them.
AnimationState* SkeletonAnimation::state() { return EnsureLoaded() ? m_state.get() : nullptr; }
Skeleton* SkeletonAnimation::skeleton() { return EnsureLoaded() ? m_skeleton.get() : nullptr; }

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view name, bool looped) {
    AnimationState* s = state();
    return s ? s->SetAnimation(track, name, looped) : nullptr;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, std::string_view name, bool looped,
                                                            float delay) {
    AnimationState* s = state();
    return s ? s->AddAnimation(track, name, looped, delay) : nullptr;
}

std::string SkeletonAnimation::CurrentName(int track) {
    AnimationState* s = state();
    auto e = s ? s->GetCurrent(track) : nullptr;
    return e ? e->name() : std::string();
}

float SkeletonAnimation::CurrentDuration(int track) {
    AnimationState* s = state();
    auto e = s ? s->GetCurrent(track) : nullptr;
    return e ? e->duration() : 0.f;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) {
    // The order matters: m_data is only known to be non-null once EnsureLoaded has returned true.
    return EnsureLoaded() && m_data->FindAnimation(name) != nullptr;
}

SkeletonRenderer* SkeletonAnimation::renderer() const { return entity().GetComponent<SkeletonRenderer>(); }

void SkeletonAnimation::Awake() {
    EnsureLoaded();
    if (!entity().GetComponent<SkeletonRenderer>()) entity().AddComponent<SkeletonRenderer>();
}

void SkeletonAnimation::Update() {
    if (!EnsureLoaded()) return;
    m_state->Update(Time::deltaTime() * timeScale);
    // Posed now for anything that reads bones in LateUpdate, and again in LateUpdate only if
    // another component's Update changed the animation after this one.
    m_state->Apply(*m_skeleton);
    m_appliedState = m_state.get();
    // The count alone cannot tell one state from its replacement, so it is kept together with the
    // state's address.
    m_appliedChanges = m_state->changes();
}

void SkeletonAnimation::LateUpdate() {
    // Does not load anything: without a state there is no pose to refresh, and Update has already
    // made the attempt if it ran.
    if (!m_state || !m_skeleton) return;
    if (m_appliedState == m_state.get() && m_appliedChanges == m_state->changes()) return;
    m_state->Apply(*m_skeleton);
    m_appliedState = m_state.get();
    m_appliedChanges = m_state->changes();
}

}  // namespace sr
