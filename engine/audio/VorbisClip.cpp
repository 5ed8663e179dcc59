// The browser build decodes clips with stb_vorbis (there is no libsndfile for it); the desktop
// build's decoder is in AudioClip.cpp. Logs nothing, as that one: it may run as a job.
#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace sr {

std::string DecodeVorbisFile(const std::string& file, int& channels, int& frequency, std::vector<int16_t>& pcm) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return "cannot open " + file + ": " + SDL_GetError();
    std::vector<unsigned char> bytes(size_t(std::max<Sint64>(SDL_RWsize(rw), 0)));
    size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    short* out = nullptr;
    int frames = got == bytes.size() && !bytes.empty()
                     ? stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &frequency, &out)
                     : -1;
    if (frames < 0 || !out) {
        std::free(out);
        return "cannot decode " + file + ": not a readable Ogg Vorbis stream";
    }
    std::string error;
    if (channels < 1 || channels > 2 || frequency <= 0)
        error = file + " has " + std::to_string(channels) + " channels; only mono and stereo clips are played";
    else
        pcm.assign(out, out + size_t(frames) * size_t(channels));
    std::free(out);
    return error;
}

}  // namespace sr
#endif
