// The desktop build's decoder: libsndfile, reading through SDL_RWops so the same code reads
// from an app package on phones. The browser build's is in VorbisClip.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/audio/SampleReader.h"

#include <SDL.h>
#include <sndfile.h>

#include "engine/audio/VorbisHeaders.h"

namespace sr {

namespace {

sf_count_t RwLength(void* user) { return sf_count_t(SDL_RWsize(static_cast<SDL_RWops*>(user))); }
// Maps the C constants by name, so nothing depends on SDL using the same numbers.
sf_count_t RwSeek(sf_count_t offset, int whence, void* user) {
    int w = whence == SEEK_SET ? RW_SEEK_SET : whence == SEEK_CUR ? RW_SEEK_CUR : RW_SEEK_END;
    return sf_count_t(SDL_RWseek(static_cast<SDL_RWops*>(user), offset, w));
}
// An item size of 1 makes SDL's count of items the count of bytes libsndfile expects.
sf_count_t RwRead(void* ptr, sf_count_t count, void* user) {
    return sf_count_t(SDL_RWread(static_cast<SDL_RWops*>(user), ptr, 1, size_t(count)));
}
// The file is opened with SFM_READ only; this just fills the slot in the callback table.
sf_count_t RwWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t RwTell(void* user) { return sf_count_t(SDL_RWtell(static_cast<SDL_RWops*>(user))); }

class SndfileReader final : public SampleReader {
public:
    // Takes over both handles and closes them in its destructor.
    SndfileReader(SDL_RWops* rw, SNDFILE* sf, const SF_INFO& info, std::string file)
        : m_rw(rw), m_sf(sf), m_file(std::move(file)) {
        m_channels = info.channels;
        m_frequency = info.samplerate;
        m_frames = int64_t(info.frames);
    }
    ~SndfileReader() override {
        // libsndfile reaches the file through rw, so it is closed while rw is still open.
        sf_close(m_sf);
        SDL_RWclose(m_rw);
    }
    int64_t Read(int16_t* out, int64_t frames) override {
        const sf_count_t got = sf_readf_short(m_sf, out, sf_count_t(frames));
        // Only an empty read looks for an error, so samples decoded before the damage are still
        // delivered. At a plain end m_error stays empty, which is how a caller tells the two
        // apart.
        if (got <= 0 && sf_error(m_sf) != SF_ERR_NO_ERROR) m_error = m_file + " is damaged: " + sf_strerror(m_sf);
        return got > 0 ? int64_t(got) : 0;
    }
    bool Seek(int64_t frame) override { return sf_seek(m_sf, sf_count_t(frame), SEEK_SET) >= 0; }

private:
    SDL_RWops* m_rw;
    SNDFILE* m_sf;
    std::string m_file;
};

}  // namespace

// Each failure closes what was opened so far; on success the reader owns it all.
std::unique_ptr<SampleReader> SampleReader::Open(const std::string& file, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        error = "cannot open " + file + ": " + SDL_GetError();
        return nullptr;
    }
    // Only Damaged is refused. NotVorbis, such as a WAV file, goes on to libsndfile, and the check
    // has put the position back.
    if (std::string why; CheckVorbisHeaders(rw, why) == VorbisHeaders::Damaged) {
        error = "cannot decode " + file + ": " + why;
        SDL_RWclose(rw);
        return nullptr;
    }
    SF_VIRTUAL_IO io{RwLength, RwSeek, RwRead, RwWrite, RwTell};
    // libsndfile wants the format field to be zero when it opens a file for reading.
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, rw);
    if (!sf) {
        // There is no handle after a failed open, so the reason is asked for with null.
        error = "cannot decode " + file + ": " + sf_strerror(nullptr);
        SDL_RWclose(rw);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        error = file + " has " + std::to_string(info.channels) + " channels; only mono and stereo clips are played";
        sf_close(sf);
        SDL_RWclose(rw);
        return nullptr;
    }
    return std::make_unique<SndfileReader>(rw, sf, info, file);
}

}  // namespace sr
#endif
