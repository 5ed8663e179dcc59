#pragma once
// A sound: WAV or OGG read once into 16-bit samples (SampleReader) and handed to OpenAL as one
// buffer that every source playing the clip shares; or, for long tunes, a streamed clip, of
// which only the length and format are known until a source plays it a piece at a time
// (ClipStream). Clips are cached by resource path ("Audios/engine_start"); a clip's name is the
// last part of that path.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jobs/JobQueue.h"

namespace sr {

class AudioClip {
public:
    // The clip at a resource path (".ogg" or ".wav" under the resource root), decoded on the
    // first request and shared afterwards. Null when there is none or it cannot be decoded
    // (a damaged file is logged; a missing one is left to the caller to report).
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // The same, decoded on the job queue so no frame waits for it: `done` runs on the main
    // thread with the clip (null when there is none or it cannot be decoded) unless `owner` is
    // gone by then; a cached clip is handed over at the next delivery too. Loads of one path
    // made before its decode ends share that decode.
    using Loaded = std::function<void(std::shared_ptr<AudioClip>)>;
    static void LoadAsync(std::string_view path, JobOwner owner, Loaded done);
    // The clip at a resource path, streamed: read while it plays rather than decoded whole,
    // so opening it costs a header's read. Null (logged) when it cannot be decoded. Cached
    // apart from decoded clips of the same path.
    static std::shared_ptr<AudioClip> LoadStreamed(std::string_view path);
    // A clip from a file outside the resources (tools, tests); not cached. Null + error log.
    static std::shared_ptr<AudioClip> FromFile(const std::string& file, std::string name = {});
    // Clips cached now (Resources::UnloadUnused drops those no source holds any more).
    static size_t cachedCount();

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }  // resource path; "" for FromFile clips
    float length() const { return m_frequency > 0 ? float(double(m_frames) / m_frequency) : 0.f; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    int64_t samples() const { return m_frames; }  // frames, as in one per channel

    bool streamed() const { return !m_file.empty(); }
    const std::string& file() const { return m_file; }  // a streamed clip's; "" otherwise

    // The OpenAL buffer, uploaded on first use while the device is open; 0 without one, and
    // for streamed clips.
    unsigned buffer();
    // Device closing: every clip gives its buffer back and the cache is emptied, so clips
    // load afresh on the next device. A clip still held keeps its length but plays silently.
    static void ReleaseBuffers();

    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> pcm);
    // A streamed clip of `frames` frames read from `file`.
    AudioClip(std::string name, int channels, int frequency, int64_t frames, std::string file);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    std::string m_name, m_path, m_file;
    int m_channels = 0, m_frequency = 0;
    int64_t m_frames = 0;
    std::vector<int16_t> m_pcm;  // dropped once OpenAL holds a copy
    unsigned m_buffer = 0;
};

}  // namespace sr
