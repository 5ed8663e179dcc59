#pragma once
// An OGG Vorbis stream's three header packets read before the decoder sees the file:
// libsndfile 1.2 leaves its Vorbis setup allocated when it fails on damaged headers, so
// those are refused here, where everything read is freed again.
#include <string>

struct SDL_RWops;

namespace sr {

enum class VorbisHeaders {
    NotVorbis,  // not an Ogg stream whose first packet is a Vorbis identification header
    Whole,      // identification, comment and setup headers all read
    Damaged,    // a Vorbis stream whose headers are cut short or corrupt; `why` says how
};

// Reads from the stream's current position and seeks back to it afterwards.
VorbisHeaders CheckVorbisHeaders(SDL_RWops* rw, std::string& why);

}  // namespace sr
