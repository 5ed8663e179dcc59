/*
 * Plays queued animation entries on numbered tracks and poses a skeleton from them. Calls that
 * start, end or advance entries first bring the tracks up to date while collecting notices in a
 * local list, and only then run the handlers, so a handler may call back in and even grow the
 * track list. Update moves the clocks and brings in queued entries; Apply turns the clocks into
 * bone poses. Apply also records the pose track 0 showed, which is what the next entry on that
 * track fades from.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scratch.h"

namespace sr {

float TrackEntry::animationTime() const {
    float d = m_animation->duration;
    // A zero-length animation stays at 0, which also keeps fmod from dividing by zero.
    if (d <= 0) return 0;
    if (!loop) return std::min(m_time, d);
    return std::fmod(m_time, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

AnimationState::Track& AnimationState::TrackAt(int track) {
    if (track < 0) track = 0;
    // Growing the vector can move every Track, so a reference from an earlier call must not be
    // kept across this one.
    if (size_t(track) >= m_tracks.size()) m_tracks.resize(size_t(track) + 1);
    return m_tracks[size_t(track)];
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, std::string_view name, bool loop) {
    const Animation* a = m_data->FindAnimation(name);
    if (!a) {
        Log::Warning("Skeleton \"" + m_data->source + "\" has no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->m_animation = a;
    e->m_track = track < 0 ? 0 : track;
    e->loop = loop;
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    ++m_changes;
    auto e = Make(track, name, loop);
    // Leaves before the track is touched, so an unknown name neither stops the current entry nor
    // empties the queue.
    if (!e) return nullptr;
    Track& t = TrackAt(track);
    Scratch<Notice> notices;
    // Whatever was queued belonged to the old plan.
    for (auto& q : t.queue) {
        // These entries get an End although they never had a Start; a handler that pairs the two
        // must allow for that.
        q->m_ended = true;
        notices->push_back({Notice::End, q});
    }
    t.queue.clear();
    Begin(t, e, *notices);
    Deliver(*notices);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    ++m_changes;
    auto e = Make(track, name, loop);
    if (!e) return nullptr;
    Track& t = TrackAt(track);
    e->m_delay = delay;
    // A queue never stands behind an empty track: with no current entry the new one begins at
    // once, and ClearTrack drops both together.
    const std::shared_ptr<TrackEntry>& before = t.queue.empty() ? t.current : t.queue.back();
    if (!before) {
        Scratch<Notice> notices;
        Begin(t, e, *notices);
        Deliver(*notices);
        return e;
    }
    float d = before->duration();
    if (delay > 0) {
        e->m_startAt = delay;
    } else if (before == t.current && before->loop && d > 0) {
        // End of the cycle now playing, on the current entry's clock: with d = 2 and a time of 5,
        // ceil(2.5) * 2 = 6. The max makes an entry still at time 0 play one full cycle first.
        e->m_startAt = d * std::max(1.f, std::ceil(before->m_time / d));
    } else {
        // A looped entry that is itself still queued also lands here and gets one cycle, since its
        // clock will start from 0.
        e->m_startAt = d;
    }
    t.queue.push_back(e);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || size_t(track) >= m_tracks.size()) return nullptr;
    return m_tracks[size_t(track)].current;
}

void AnimationState::ClearTrack(int track) {
    ++m_changes;
    if (track < 0 || size_t(track) >= m_tracks.size()) return;
    Track& t = m_tracks[size_t(track)];
    Scratch<Notice> notices;
    for (auto& q : t.queue) {
        q->m_ended = true;
        notices->push_back({Notice::End, q});
    }
    t.queue.clear();
    if (t.current) {
        t.current->m_ended = true;
        notices->push_back({Notice::End, t.current});
        t.current.reset();
    }
    Deliver(*notices);
}

void AnimationState::ClearTracks() {
    // Indexed, with the size read again each round, because the handlers ClearTrack runs may add
    // tracks.
    for (size_t i = 0; i < m_tracks.size(); ++i) ClearTrack(int(i));
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    ++m_changes;
    // One row per ordered pair: a mix from A to B says nothing about B to A.
    for (Mix& m : m_mixes)
        if (m.from == from && m.to == to) {
            m.seconds = seconds;
            return;
        }
    m_mixes.push_back({std::string(from), std::string(to), seconds});
}

float AnimationState::GetMix(const Animation* from, const Animation& to) const {
    if (!from) return 0;
    for (const Mix& m : m_mixes)
        if (m.from == from->name && m.to == to.name) return m.seconds;
    return m_data->defaultMix;
}

void AnimationState::Begin(Track& t, std::shared_ptr<TrackEntry> next, std::vector<Notice>& notices) {
    const Animation* previous = nullptr;
    if (t.current) {
        previous = t.current->m_animation;
        t.current->m_ended = true;
        notices.push_back({Notice::End, t.current});
    }
    // Interrupting a fade continues from the blended pose on screen. Only track 0 records a shown
    // pose, so on higher tracks this is empty and the mix is 0.
    t.from = t.shown;
    t.mixTime = 0;
    // Overwrites any mixDuration set while the entry was queued; change it from onStart or later.
    // After ClearTrack there is no previous animation, so the default is a cut.
    next->mixDuration = t.from.empty() ? 0 : GetMix(previous, *next->m_animation);
    t.current = next;
    next->m_started = true;
    notices.push_back({Notice::Start, next});
}

// Events and completions met while an entry's clock runs from `from` to `to`.
void AnimationState::Advance(const std::shared_ptr<TrackEntry>& self, float from, float to,
                             std::vector<Notice>& notices) {
    TrackEntry& e = *self;
    const Animation& a = *e.m_animation;
    float d = a.duration;
    // The range excludes its upper end unless closed, so an event lying exactly where two steps
    // meet fires once, in the later step.
    auto fire = [&](float lo, float hi, bool closed) {
        for (const AnimationEvent& ev : a.events)
            if (ev.time >= lo && (ev.time < hi || (closed && ev.time <= hi))) notices.push_back({Notice::Fire, self, &ev});
    };
    if (d <= 0) {
        if (e.m_completions == 0) {
            fire(0, 0, true);
            ++e.m_completions;
            notices.push_back({Notice::Complete, self});
        }
        return;
    }
    if (!e.loop) {
        // Already past the end: without this, Complete would be reported again on each update.
        if (from >= d) return;
        bool reaches = to >= d;
        fire(from, std::min(to, d), reaches);
        if (reaches) {
            ++e.m_completions;
            notices.push_back({Notice::Complete, self});
        }
        return;
    }
    // Start of the cycle holding `from`. With d = 2, going from 3.5 to 4.5 fires [1.5, 2), reports
    // Complete, then fires [0, 0.5) of the next cycle.
    float cycle = std::floor(from / d) * d;
    // A huge step (a stalled frame) reports at most a few cycles rather than spinning.
    for (int guard = 0; guard < 8; ++guard) {
        float lo = from - cycle, hi = to - cycle;
        if (hi >= d) {
            fire(lo, d, false);
            ++e.m_completions;
            notices.push_back({Notice::Complete, self});
            cycle += d;
            from = cycle;
            continue;
        }
        fire(lo, hi, false);
        break;
    }
}

void AnimationState::Update(float delta) {
    ++m_changes;
    delta *= timeScale;
    Scratch<Notice> notices;  // its own list: a handler may re-enter (Scratch)
    for (Track& t : m_tracks) {
        if (!t.current) continue;
        TrackEntry& e = *t.current;
        float step = delta * e.timeScale;
        float before = e.m_time;
        e.m_time += step;
        t.mixTime += step;
        // The first update also fires events keyed at time 0.
        Advance(t.current, before, e.m_time, *notices);
        // Loops so that one long step can pass through several short entries. An entry due at 2
        // when the clock reads 2.3 starts at 0.3, and its fade is 0.3 along too, so no time is
        // lost.
        while (!t.queue.empty() && t.current->m_time >= t.queue.front()->m_startAt) {
            auto next = t.queue.front();
            t.queue.pop_front();
            // Must be worked out before Begin, which replaces t.current.
            float overflow = t.current->m_time - next->m_startAt;
            Begin(t, next, *notices);
            next->m_time = overflow;
            t.mixTime = overflow;
            Advance(next, 0, overflow, *notices);
        }
    }
    Deliver(*notices);
}

void AnimationState::Apply(Skeleton& skeleton) {
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        Track& t = m_tracks[i];
        if (!t.current) continue;
        TrackEntry& e = *t.current;
        std::vector<Bone>& bones = skeleton.bones();
        if (i == 0) {
            skeleton.SetBonesToSetupPose();
            // Slots return to their setup look when a new animation begins, so a blink or a
            // hidden part does not stick once the animation that keyed it is gone.
            if (e.m_resetSlots) skeleton.SetSlotsToSetupPose();
        }
        // Slots are reset only on an entry's first Apply; later changes to them then last while it
        // plays.
        e.m_resetSlots = false;
        skeleton.Apply(e.animation(), e.animationTime());
        if (i == 0) {
            // The size check skips the fade when no pose was recorded or it came from a skeleton
            // with another bone count. At 0.1 s of a 0.4 s fade, k is 0.25 and is smoothed to
            // about 0.16.
            if (e.mixDuration > 0 && t.mixTime < e.mixDuration && t.from.size() == bones.size()) {
                float k = std::max(0.f, t.mixTime / e.mixDuration);
                // Smoothstep the fade so motion eases out of the old pose and into the new.
                k = k * k * (3 - 2 * k);
                for (size_t b = 0; b < bones.size(); ++b) {
                    BonePose& p = bones[b].local;
                    const BonePose& f = t.from[b];
                    p.position = Vec2::Lerp(f.position, p.position, k);
                    p.rotation = f.rotation + DeltaAngle(f.rotation, p.rotation) * k;
                    p.scale = Vec2::Lerp(f.scale, p.scale, k);
                }
            }
            // Taken after the fade but before higher tracks are laid over, so their keys do not
            // leak into the next fade.
            t.shown.resize(bones.size());
            for (size_t b = 0; b < bones.size(); ++b) t.shown[b] = bones[b].local;
        }
    }
    skeleton.UpdateWorldTransform();
}

void AnimationState::Deliver(std::vector<Notice>& notices) {
    // Each notice shares ownership of its entry, so the entry outlives a handler that clears the
    // track. The entry's own handlers run before the state's.
    for (Notice& n : notices) {
        TrackEntry& e = *n.entry;
        switch (n.kind) {
            case Notice::Start: e.onStart(e); onStart(e); break;
            case Notice::Complete: e.onComplete(e); onComplete(e); break;
            case Notice::End: e.onEnd(e); onEnd(e); break;
            case Notice::Fire: e.onEvent(e, *n.event); onEvent(e, *n.event); break;
        }
    }
}

}  // namespace sr
