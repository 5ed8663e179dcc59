// The browser build's decoder: stb_vorbis over the file's bytes (there is no libsndfile for it);
// the desktop build's is in SampleReader.cpp. Logs nothing, as that one: it may run as a job.
#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SampleReader.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace sr {

namespace {

class VorbisReader final : public SampleReader {
public:
    VorbisReader(std::vector<unsigned char> bytes, std::string file) : m_bytes(std::move(bytes)), m_file(std::move(file)) {}
    ~VorbisReader() override {
        if (m_vorbis) stb_vorbis_close(m_vorbis);
    }
    // The decoder reads the bytes in place, so they are kept as long as it is.
    bool Start(std::string& error) {
        int err = 0;
        m_vorbis = stb_vorbis_open_memory(m_bytes.data(), int(m_bytes.size()), &err, nullptr);
        if (!m_vorbis) {
            error = "cannot decode " + m_file + ": not a readable Ogg Vorbis stream";
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(m_vorbis);
        m_channels = info.channels;
        m_frequency = int(info.sample_rate);
        m_frames = int64_t(stb_vorbis_stream_length_in_samples(m_vorbis));
        if (m_channels < 1 || m_channels > 2 || m_frequency <= 0) {
            error = m_file + " has " + std::to_string(m_channels) + " channels; only mono and stereo clips are played";
            return false;
        }
        return true;
    }
    int64_t Read(int16_t* out, int64_t frames) override {
        const int got = stb_vorbis_get_samples_short_interleaved(m_vorbis, m_channels, out, int(frames * m_channels));
        return got > 0 ? int64_t(got) : 0;
    }
    bool Seek(int64_t frame) override {
        return frame == 0 ? stb_vorbis_seek_start(m_vorbis) != 0 : stb_vorbis_seek(m_vorbis, unsigned(frame)) != 0;
    }

private:
    std::vector<unsigned char> m_bytes;
    std::string m_file;
    stb_vorbis* m_vorbis = nullptr;
};

}  // namespace

std::unique_ptr<SampleReader> SampleReader::Open(const std::string& file, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        error = "cannot open " + file + ": " + SDL_GetError();
        return nullptr;
    }
    std::vector<unsigned char> bytes(size_t(std::max<Sint64>(SDL_RWsize(rw), 0)));
    const size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    if (bytes.empty() || got != bytes.size()) {
        error = "cannot decode " + file + ": not a readable Ogg Vorbis stream";
        return nullptr;
    }
    auto reader = std::make_unique<VorbisReader>(std::move(bytes), file);
    if (!reader->Start(error)) return nullptr;
    return reader;
}

}  // namespace sr
#endif
