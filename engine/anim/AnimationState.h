#pragma once
// Which animations play on a skeleton, and when. Each track plays one entry at a time; more
// entries can be queued behind it. A new entry cross-fades from the pose last shown, so
// switching never jumps. Track 0 poses the whole skeleton from its setup pose; higher tracks
// are laid over it and key only what they key.
//
//   state.SetAnimation(0, "chuxian", false);      // now, once
//   state.AddAnimation(0, "dengdai", true, 0);    // then looped, when "chuxian" completes
//
// Queue timing: with delay > 0 the queued entry starts that many seconds after the one
// before it started; with delay <= 0 when the one before completes (its end, or for a looped
// one the end of the cycle it is in). Adding to an empty track starts at once.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Event.h"

namespace sr {

class TrackEntry {
public:
    const Animation& animation() const { return *m_animation; }
    const std::string& name() const { return m_animation->name; }
    float duration() const { return m_animation->duration; }
    int track() const { return m_track; }
    bool loop = false;
    float timeScale = 1;
    float mixDuration = 0;  // cross-fade in from the previous pose, seconds; may be changed
    float delay() const { return m_delay; }
    float trackTime() const { return m_time; }  // seconds since it started
    float animationTime() const;                 // position within the animation
    bool started() const { return m_started; }
    bool ended() const { return m_ended; }
    int completions() const { return m_completions; }

    Event<TrackEntry&> onStart, onComplete, onEnd;
    Event<TrackEntry&, const AnimationEvent&> onEvent;

private:
    friend class AnimationState;
    const Animation* m_animation = nullptr;
    int m_track = 0;
    float m_delay = 0, m_time = 0, m_startAt = 0;  // m_startAt: on the previous entry's clock
    bool m_started = false, m_ended = false, m_resetSlots = true;
    int m_completions = 0;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& data() const { return *m_data; }

    // Null (and a warning) for an unknown name; the track then plays on unchanged.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // Cross-fade length between two animations, overriding the skeleton's default.
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float GetMix(const Animation* from, const Animation& to) const;

    void Update(float delta);
    void Apply(Skeleton& skeleton);
    // Counts the calls that can change the pose (set, add, clear, mix, update): the same count
    // means Apply would show what it showed last time.
    uint64_t changes() const { return m_changes; }

    float timeScale = 1;
    Event<TrackEntry&> onStart, onComplete, onEnd;
    Event<TrackEntry&, const AnimationEvent&> onEvent;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
        std::vector<BonePose> shown, from;  // last applied pose; pose faded from
        float mixTime = 0;
    };
    struct Notice {
        enum Kind { Start, Complete, End, Fire } kind;
        std::shared_ptr<TrackEntry> entry;
        const AnimationEvent* event = nullptr;
    };
    Track& TrackAt(int track);
    std::shared_ptr<TrackEntry> Make(int track, std::string_view name, bool loop);
    void Begin(Track& t, std::shared_ptr<TrackEntry> next, std::vector<Notice>& notices);
    void Advance(const std::shared_ptr<TrackEntry>& e, float from, float to, std::vector<Notice>& notices);
    void Deliver(std::vector<Notice>& notices);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Track> m_tracks;
    struct Mix {
        std::string from, to;
        float seconds;
    };
    std::vector<Mix> m_mixes;
    uint64_t m_changes = 0;
};

}  // namespace sr
