#pragma once
// Reads a sound file as 16-bit samples a piece at a time: the one decoder behind clips decoded
// whole and tunes streamed while they play. The desktop build reads WAV and OGG with libsndfile
// (SampleReader.cpp), the browser build OGG with stb_vorbis (VorbisClip.cpp). Logs nothing, so
// it may run on a worker; one reader is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <string>

namespace sr {

class SampleReader {
public:
    // Null, with the reason in `error`, when the file cannot be opened or decoded or is
    // neither mono nor stereo.
    static std::unique_ptr<SampleReader> Open(const std::string& file, std::string& error);
    virtual ~SampleReader() = default;

    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Frames (one sample per channel) as the file's header gives them: for compressed files an
    // estimate, so readers read until Read gives 0.
    int64_t frames() const { return m_frames; }

    // Up to `frames` frames into `out` (room for frames * channels samples); 0 at the end or on
    // damage, which error() then names.
    virtual int64_t Read(int16_t* out, int64_t frames) = 0;
    // Moves to a frame from the start; false when the file cannot.
    virtual bool Seek(int64_t frame) = 0;
    const std::string& error() const { return m_error; }

protected:
    int m_channels = 0, m_frequency = 0;
    int64_t m_frames = 0;
    std::string m_error;
};

}  // namespace sr
