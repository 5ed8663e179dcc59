#pragma once
// A sound emitter on an entity: a clip, a loop flag, volume (0..1) and pitch (1 = normal;
// 2 plays an octave up in half the time). Its position in the clip runs on the game's
// unscaled clock (with --step the virtual one), so `isPlaying` turns false when a clip ends
// whether or not a sound card is there; OpenAL only makes the sound audible. A streamed clip
// is fed to the voice as it plays (ClipStream).
//
// Play starts from the beginning (or resumes a paused source) and reports
// `sound {clip, how}` to the trace, `how` being this source's word for its starts.
// The sound stops when the component is disabled or its entity destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sr {

class AudioClip;
class ClipStream;

class AudioSource final : public Component {
public:
    bool loop = false;
    float volume = 1.f;      // clamped to 0..1 when it reaches the mixer
    float pitch = 1.f;       // clamped to 0..3
    bool playOnAwake = true; // start when enabled, if a clip is set
    std::string how = "play";  // reported with every start: "play", "mult", "persistent"

    AudioSource();
    ~AudioSource() override;

    // The clip in use; setting one stops the current sound. Documents give it by resource
    // path ("clip": "Audios/engine_start").
    std::shared_ptr<AudioClip> clip() const;
    void clip(std::shared_ptr<AudioClip> c);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    // Seconds into the clip (pitch included: a 1 s clip at pitch 2 ends at time 1 after 0.5 s).
    float time() const { return float(m_time); }
    void time(float seconds);

    // What OpenAL holds for this source's voice, for tests: -1 without a voice.
    float backendGain() const;
    float backendPitch() const;
    bool hasVoice() const { return m_voice != 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

    // --- device use ---
    static const std::vector<AudioSource*>& All();
    // Moves a playing source along by `seconds` of clock time; ends a finished one-shot.
    void Advance(double seconds);
    // Sends changed volume, pitch and loop to OpenAL.
    void SyncVoice();
    // Device closing: forget the voice without touching OpenAL afterwards.
    void DropVoice();

private:
    enum class State { Stopped, Playing, Paused };
    bool ResolveClip() const;
    void StartVoice();
    void ReleaseVoice();
    float ClampedVolume() const;
    float ClampedPitch() const;

    mutable std::shared_ptr<AudioClip> m_clip;
    std::string m_clipPath;    // as written in data; resolved on first use
    mutable std::string m_loadedPath;
    State m_state = State::Stopped;
    double m_time = 0;
    bool m_playing = false;   // mirrors m_state for the inspector and --watch
    unsigned m_voice = 0;     // OpenAL source name, held while playing or paused
    std::unique_ptr<ClipStream> m_stream;  // a streamed clip's buffers on the voice
    float m_sentGain = -1, m_sentPitch = -1;
    int m_sentLoop = -1;
};

}  // namespace sr
