/*
 * Keeps a play state and a position in the clip for each source, and gives it an OpenAL voice when
 * one can be had. Play, Pause, UnPause and Stop change the state, Advance moves the position by
 * clock time, and SyncVoice passes changed settings to the voice or refills its stream. State and
 * position do not depend on the voice, so a source without one still plays, loops and ends on
 * time. Every start goes through StartVoice, which picks up at m_time, and every end through
 * ReleaseVoice.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipStream.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Entity.h"

namespace sr {

namespace {
// A function-local static is built on first use, so a source constructed during static
// initialisation still finds the list ready.
std::vector<AudioSource*>& Registry() {
    static std::vector<AudioSource*> all;
    return all;
}
bool g_warnedNoVoices = false;
}  // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
    ReleaseVoice();
    std::erase(Registry(), this);
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

bool AudioSource::ResolveClip() const {
    if (m_clipPath != m_loadedPath) {
        // Remembered before the result is known: a path that fails to load is warned about once
        // and not tried again until the path changes.
        m_loadedPath = m_clipPath;
        m_clip = m_clipPath.empty() ? nullptr : AudioClip::Load(m_clipPath);
        if (!m_clip && !m_clipPath.empty())
            Log::Warning("AudioSource on " + entity().name + ": no audio clip \"" + m_clipPath + "\"");
    }
    return m_clip != nullptr;
}

std::shared_ptr<AudioClip> AudioSource::clip() const {
    ResolveClip();
    return m_clip;
}

void AudioSource::clip(std::shared_ptr<AudioClip> c) {
    // The same clip is not enough to return early: if m_clipPath was rewritten and not yet
    // resolved, the path must still be brought back in step below.
    if (c == m_clip && m_clipPath == m_loadedPath) return;
    // Stopping first takes the old clip's buffer or stream off the voice before the last reference
    // to that clip may go.
    Stop();
    m_clip = std::move(c);
    // Assigned in place (no temporary), so a pooled source that changes clips allocates nothing.
    if (m_clip) m_clipPath = m_clip->path();
    else m_clipPath.clear();
    // Marks the path as resolved, so ResolveClip keeps this very object and does not load one by
    // path.
    m_loadedPath = m_clipPath;
}

float AudioSource::ClampedVolume() const { return std::clamp(volume, 0.f, 1.f); }
float AudioSource::ClampedPitch() const { return std::clamp(pitch, 0.f, 3.f); }

void AudioSource::Play() {
    if (!ResolveClip()) return;
    if (m_state == State::Paused) {
        UnPause();
    } else {
        // A source that is already playing starts over: its voice is given up and a new one begins
        // at 0.
        m_time = 0;
        ReleaseVoice();
        // Must come before StartVoice, which sets the voice going only when the state is Playing.
        m_state = State::Playing;
        StartVoice();
    }
    m_playing = true;
    Trace::Emit("sound", {{"clip", m_clip->name()}, {"how", how}});
}

void AudioSource::Pause() {
    if (m_state != State::Playing) return;
    m_state = State::Paused;
    m_playing = false;
    if (m_voice) alSourcePause(m_voice);
}

void AudioSource::UnPause() {
    if (m_state != State::Paused) return;
    m_state = State::Playing;
    m_playing = true;
    // A paused source may have no voice, because none was free or DropVoice took it; StartVoice
    // then makes one at the kept m_time.
    if (m_voice)
        alSourcePlay(m_voice);
    else
        StartVoice();
}

void AudioSource::Stop() {
    m_state = State::Stopped;
    m_playing = false;
    m_time = 0;
    ReleaseVoice();
}

void AudioSource::time(float seconds) {
    double len = ResolveClip() ? m_clip->length() : 0;
    // On a 2 s clip, 5 becomes 2 and -1 becomes 0; without a clip the length is 0, so the position
    // is 0 too.
    m_time = std::clamp(double(seconds), 0.0, len);
    if (m_stream) {
        ReleaseVoice();  // the stream starts again from the new place
        StartVoice();
    } else if (m_voice) {
        alSourcef(m_voice, AL_SEC_OFFSET, float(m_time));
    }
}

void AudioSource::StartVoice() {
    if (!AudioDevice::hasContext() || !m_clip) return;
    const bool streamed = m_clip->streamed();
    unsigned buffer = streamed ? 0 : m_clip->buffer();
    if (!buffer && !streamed) return;
    // Clears any earlier error, so that the check below speaks for alGenSources alone.
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) {
        // OpenAL has a fixed number of voices; beyond it a sound keeps time but is not heard.
        if (!g_warnedNoVoices) Log::Warning("Sound: out of OpenAL voices; further sounds play silently");
        g_warnedNoVoices = true;
        return;
    }
    m_voice = voice;
    // Placed at zero relative to the listener, the voice is not made quieter by distance.
    alSourcei(m_voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_voice, AL_POSITION, 0, 0, 0);
    // -1 lies outside the clamped ranges, so the first SyncVoice sends each setting to the new
    // voice.
    m_sentGain = m_sentPitch = -1;
    m_sentLoop = -1;
    if (streamed) {
        m_stream = ClipStream::Start(m_voice, *m_clip, m_time, loop);
        if (!m_stream) {
            ReleaseVoice();
            return;
        }
        m_sentLoop = 0;  // the stream loops by reading on, never the voice
    } else {
        alSourcei(m_voice, AL_BUFFER, ALint(buffer));
    }
    // Gain and pitch go out before alSourcePlay, so nothing is heard at OpenAL's defaults.
    SyncVoice();
    // The offset applies to the buffer attached above; a stream has already been opened at m_time.
    if (m_time > 0 && !streamed) alSourcef(m_voice, AL_SEC_OFFSET, float(m_time));
    if (m_state == State::Playing) alSourcePlay(m_voice);
}

void AudioSource::ReleaseVoice() {
    if (!m_voice) return;
    // The stream goes before the voice, since its destructor still uses the voice to unqueue its
    // buffers.
    m_stream.reset();
    if (AudioDevice::hasContext()) {
        alSourceStop(m_voice);
        alSourcei(m_voice, AL_BUFFER, 0);
        alDeleteSources(1, &m_voice);
    }
    m_voice = 0;
}

void AudioSource::DropVoice() {
    ReleaseVoice();
}

void AudioSource::SyncVoice() {
    if (!m_voice) return;
    float gain = ClampedVolume(), p = ClampedPitch();
    int lp = loop ? 1 : 0;
    if (gain != m_sentGain) alSourcef(m_voice, AL_GAIN, m_sentGain = gain);
    if (p != m_sentPitch) alSourcef(m_voice, AL_PITCH, m_sentPitch = p);
    // A stream takes the loop flag with each refill, so AL_LOOPING stays off on its voice.
    if (m_stream) {
        m_stream->Refill(loop, m_state == State::Playing);
        return;
    }
    if (lp != m_sentLoop) alSourcei(m_voice, AL_LOOPING, (m_sentLoop = lp) ? AL_TRUE : AL_FALSE);
}

void AudioSource::Advance(double seconds) {
    if (m_state != State::Playing) return;
    double len = m_clip ? m_clip->length() : 0;
    // Half a second at pitch 2 adds 1 s; at pitch 0 the position stands still and the sound does
    // not end.
    m_time += seconds * ClampedPitch();
    if (m_time < len) return;
    if (loop && len > 0) {
        // The overshoot is kept: in a 2 s clip, 1.9 plus 0.3 gives 2.2 and goes on at 0.2. The len
        // > 0 test above keeps fmod from dividing by zero.
        m_time = std::fmod(m_time, len);
        return;
    }
    Stop();
}

float AudioSource::backendGain() const {
    if (!m_voice) return -1;
    ALfloat v = -1;
    alGetSourcef(m_voice, AL_GAIN, &v);
    return v;
}

float AudioSource::backendPitch() const {
    if (!m_voice) return -1;
    ALfloat v = -1;
    alGetSourcef(m_voice, AL_PITCH, &v);
    return v;
}

void AudioSource::OnEnable() {
    // OnDisable stops the source, so enabling it again starts the clip from the beginning; one
    // already playing or paused is left as it is.
    if (playOnAwake && m_state == State::Stopped) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Reflect(Fields& f) {
    // Only the path passes through here; the clip itself follows at the next ResolveClip.
    f("clip", m_clipPath);
    f.plays(m_clipPath);
    f("loop", loop);
    f("volume", volume);
    f("pitch", pitch);
    f("playOnAwake", playOnAwake);
    f.state("how", how);
    f.state("isPlaying", m_playing);
    f.state("time", m_time);
    f.method("Play", &AudioSource::Play);
    f.method("Pause", &AudioSource::Pause);
    f.method("UnPause", &AudioSource::UnPause);
    f.method("Stop", &AudioSource::Stop);
}

SR_COMPONENT(AudioSource);

}  // namespace sr
