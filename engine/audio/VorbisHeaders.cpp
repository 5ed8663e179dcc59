// The browser build decodes with stb_vorbis, which checks its own headers (VorbisClip.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/audio/VorbisHeaders.h"

#include <SDL.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstring>

namespace sr {

namespace {

// Everything libogg and libvorbis hold while the headers are read, freed on every way out.
struct HeaderReader {
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    // The stream state can be set up only when the first page gives its serial number; until then
    // there is nothing to clear.
    bool streamOpen = false;
    HeaderReader() {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~HeaderReader() {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (streamOpen) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    // A copy would free the same libogg and libvorbis memory twice.
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;
};

bool StartsVorbis(const ogg_page& page) {
    static const char kIdent[] = "\x01vorbis";
    // The length is tested first, so the comparison cannot run past a short page; 7 leaves out the
    // literal's closing zero.
    return page.body_len >= 7 && std::memcmp(page.body, kIdent, 7) == 0;
}

// Passes 4096-byte chunks to libogg, takes whole pages out of them and packets out of the pages,
// until three headers are accepted or the file ends. What is not an Ogg file gives no page and is
// read to its end.
VorbisHeaders Read(SDL_RWops* rw, std::string& why) {
    HeaderReader r;
    int headers = 0;
    for (;;) {
        char* buffer = ogg_sync_buffer(&r.sync, 4096);
        if (!buffer) {
            why = "its headers cannot be buffered";
            return VorbisHeaders::Damaged;
        }
        size_t got = SDL_RWread(rw, buffer, 1, 4096);
        ogg_sync_wrote(&r.sync, long(got));
        ogg_page page;
        int out;
        // 1 is a whole page, 0 asks for more data, and a negative value means bytes were skipped.
        while ((out = ogg_sync_pageout(&r.sync, &page)) != 0) {
            if (out < 0) continue;  // bytes skipped to the next page; a lost page shows below
            if (!r.streamOpen) {
                // The first page decides; the file is not searched for a Vorbis stream that begins
                // later.
                if (!StartsVorbis(page)) return VorbisHeaders::NotVorbis;
                ogg_stream_init(&r.stream, ogg_page_serialno(&page));
                r.streamOpen = true;
            }
            if (ogg_page_serialno(&page) != r.stream.serialno) continue;  // another stream's page
            ogg_stream_pagein(&r.stream, &page);
            ogg_packet packet;
            int p;
            // Stops at three, so an audio packet sharing the page with the setup header is not
            // taken for a header.
            while (headers < 3 && (p = ogg_stream_packetout(&r.stream, &packet)) != 0) {
                if (p < 0) {
                    why = "a page of its headers is missing";
                    return VorbisHeaders::Damaged;
                }
                // libvorbis accepts the headers only in their fixed order, so the number already
                // read tells which one failed: 1 means the comment header.
                if (vorbis_synthesis_headerin(&r.info, &r.comment, &packet) != 0) {
                    why = headers == 0 ? "its identification header is corrupt"
                          : headers == 1 ? "its comment header is corrupt"
                                         : "its setup header is corrupt";
                    return VorbisHeaders::Damaged;
                }
                ++headers;
            }
            if (headers == 3) return VorbisHeaders::Whole;
        }
        // Tested after the pages are drained, so that pages completed by the last chunk still
        // count.
        if (got == 0) break;
    }
    if (!r.streamOpen) return VorbisHeaders::NotVorbis;
    why = "it ends inside its headers (" + std::to_string(headers) + " of 3 read)";
    return VorbisHeaders::Damaged;
}

}  // namespace

VorbisHeaders CheckVorbisHeaders(SDL_RWops* rw, std::string& why) {
    Sint64 start = SDL_RWtell(rw);
    VorbisHeaders result = Read(rw, why);
    // Put back whatever the result, since the caller hands the same stream to the decoder; if the
    // position could not be told, it goes to the start.
    SDL_RWseek(rw, start < 0 ? 0 : start, RW_SEEK_SET);
    return result;
}

}  // namespace sr
#endif
