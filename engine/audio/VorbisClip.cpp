// The browser build decodes clips with stb_vorbis (there is no libsndfile for it); the desktop
// build's decoder is in AudioClip.cpp.
#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace sr {

std::shared_ptr<AudioClip> DecodeVorbisClip(const std::string& file, std::string name) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        Log::Error("AudioClip: cannot open " + file + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<unsigned char> bytes(size_t(std::max<Sint64>(SDL_RWsize(rw), 0)));
    size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = got == bytes.size() && !bytes.empty()
                     ? stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &out)
                     : -1;
    if (frames < 0 || !out) {
        std::free(out);
        Log::Error("AudioClip: cannot decode " + file + ": not a readable Ogg Vorbis stream");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (channels < 1 || channels > 2 || rate <= 0)
        Log::Error("AudioClip: " + file + " has " + std::to_string(channels) +
                   " channels; only mono and stereo clips are played");
    else
        clip = std::make_shared<AudioClip>(std::move(name), channels, rate,
                                           std::vector<int16_t>(out, out + size_t(frames) * size_t(channels)));
    std::free(out);
    return clip;
}

}  // namespace sr
#endif
